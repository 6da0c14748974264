struct Extra {};
