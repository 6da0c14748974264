#pragma once
// TFirstStartDlg: "Первый запуск", shown when no database configuration is
// registered. Offers the demo installation in the user's data folder, or a new
// configuration over a catalog folder, a server folder and a report folder
// the user chooses; Cancel ends the program.

#include <QDialog>

#include <string>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvf {

struct TFirstStartChoice {
    enum class Kind { Cancel, Demo, New };
    Kind What = Kind::Cancel;
    // For Kind::New.
    std::string Name, CatalogDir, ServerDir, ReportDir;
    std::string Database; // empty: SQLite files in the folders
};

class TFirstStartDlg : public QDialog {
    Q_OBJECT
public:
    // demoFolder: where the demo installation goes (shown to the user).
    explicit TFirstStartDlg(const std::string& demoFolder, QWidget* parent = nullptr);

    QRadioButton* DemoRadio() const { return demoRadio_; }
    QRadioButton* NewRadio() const { return newRadio_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QLineEdit* CatalogEdit() const { return catalogEdit_; }
    QLineEdit* ServerEdit() const { return serverEdit_; }
    QLineEdit* ReportEdit() const { return reportEdit_; }
    QLineEdit* DatabaseEdit() const { return databaseEdit_; }
    QPushButton* OkBut() const { return okBut_; }
    QPushButton* CancelBut() const { return cancelBut_; }

    // What was chosen; Kind::Cancel unless accepted.
    TFirstStartChoice Choice() const;

private:
    QLineEdit* folderRow(QGridLayout* grid, int row, const char* caption, const char* name);
    void updateControls();

    QRadioButton* demoRadio_;
    QRadioButton* newRadio_;
    QLineEdit* nameEdit_;
    QLineEdit* catalogEdit_ = nullptr;
    QLineEdit* serverEdit_ = nullptr;
    QLineEdit* reportEdit_ = nullptr;
    QLineEdit* databaseEdit_;
    QWidget* newPanel_;
    QPushButton* okBut_;
    QPushButton* cancelBut_;
};

} // namespace kvf
