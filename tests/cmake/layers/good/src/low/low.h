struct Low {};
