#pragma once
// TOptionsDlg: "Параметры", five check boxes over the settings and the
// interval of the recovery copies (a check box and its minutes: unchecked
// stores 0); loaded when the dialog opens, written back on OK only.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace kvf {

class TkvfSetup;

class TOptionsDlg : public QDialog {
    Q_OBJECT
public:
    TOptionsDlg(TkvfSetup& setup, QWidget* parent = nullptr);

    QCheckBox* AlertIfNotFullCheck;
    QCheckBox* AutoLoadCurrencyCheck;
    QCheckBox* AutoRegCheck;
    QCheckBox* AutoOpenRegCheck;
    QCheckBox* MoveToRecycledCheck;
    QCheckBox* AutoSaveCheck;
    QSpinBox* AutoSaveMinutesSpin;

    void accept() override;

private:
    // The minutes the spin box shows while the copies are off.
    static constexpr int DefaultAutoSaveMinutes = 3;
    QGroupBox* autoSaveGroup(int minutes);

    TkvfSetup& setup_;
};

} // namespace kvf
