#pragma once
// TFTPSetupDlg: "Настройка FTP" over the settings' FTP values; loaded when
// the dialog opens, written back on OK unless a field holds text
// Windows-1251 cannot hold or a control character (a line break pasted into
// the password would reach the server as a command of its own). The password
// shows in clear text.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace kvf {

class Prompter;
class TkvfSetup;

class TFTPSetupDlg : public QDialog {
    Q_OBJECT
public:
    TFTPSetupDlg(TkvfSetup& setup, Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* HostEdit;
    QLineEdit* PortEdit;
    QLineEdit* UserNameEdit;
    QLineEdit* PasswordEdit;
    QLineEdit* ftpDirEdit;
    QCheckBox* UploadFTPCheck;

    void accept() override;

private:
    TkvfSetup& setup_;
    Prompter& prompter_;
};

} // namespace kvf
