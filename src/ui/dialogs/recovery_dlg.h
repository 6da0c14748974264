#pragma once
// TRecoveryDlg: "Восстановление документов", the offer at start-up of the
// documents a program that did not end normally left in the recovery folder.
// One row a copy: when it was written, the document, what to do with it (open
// it, delete the copy, or keep the copy for the next start) and its file.
// A damaged copy can only be deleted or kept. OK does what the rows say;
// Cancel keeps every copy.

#include "config/recovery_folder.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace kvf {

enum class RecoveryChoice { Open, Discard, Keep };

class TRecoveryDlg : public QDialog {
    Q_OBJECT
public:
    // The file last: a long path may be cut, never the choice.
    enum Column { TimeColumn, DocumentColumn, ChoiceColumn, FileColumn };

    explicit TRecoveryDlg(const std::vector<RecoveredCopy>& copies, QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }
    QComboBox* ChoiceCombo(int row) const;
    // Chooses for a row; an action its copy does not offer is ignored.
    void SetChoice(int row, RecoveryChoice choice);
    RecoveryChoice Choice(int row) const;
    QPushButton* OkBut() const { return okBut_; }
    QPushButton* CancelBut() const { return cancelBut_; }

private:
    QTableWidget* table_;
    QPushButton* okBut_;
    QPushButton* cancelBut_;
};

} // namespace kvf
