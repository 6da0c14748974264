#pragma once
// TPZExpVBHDlg: "Экспорт XML". Besides the common values it asks for the
// order list, a comment and whether to upload; after writing it uploads the
// file with a progress window that can cancel, and offers to open it. While
// the upload is on and no server is set, "Настройка FTP..." opens the FTP
// set-up from here.

#include "ui/dialogs/export_dlg.h"

class QCheckBox;

namespace kvf {

class TPZExpVBHDlg : public TPZExpDlg {
    Q_OBJECT
public:
    TPZExpVBHDlg(TAppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* OrderListEdit;
    QLineEdit* OrderCommentEdit;
    QCheckBox* UploadFTPCheck;
    QPushButton* FtpSetupBut;

private:
    void updateFtpSetupBut();

protected:
    void LoadValues(const TExportValues& values) override;
    void CompleteValues(TExportValues& values) const override;
    void AfterWrite(const TExportValues& values) override;
    void AnnounceWritten(const TExportValues&) override {}
};

} // namespace kvf
