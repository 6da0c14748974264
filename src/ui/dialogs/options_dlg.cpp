/*
 * Shows the general, registry and crash-recovery options of TkvfSetup as check boxes and one spin
 * box. The constructor sets each control from the settings, and accept copies them all back;
 * Cancel writes nothing. Auto-save is stored as a single count of minutes, where 0 means off, and
 * is split here into a check box and a minute count.
 */
#include "ui/dialogs/options_dlg.h"

#include "config/setup.h"
#include "qt/ok_cancel_buttons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kvf {

TOptionsDlg::TOptionsDlg(TkvfSetup& setup, QWidget* parent) : QDialog(parent), setup_(setup) {
    setObjectName("OptionsDlg");
    setWindowTitle(QString::fromUtf8("Параметры"));
    auto* layout = new QVBoxLayout(this);
    // Each group gets its layout before check is called, because check adds the box through
    // group->layout().
    auto check = [this](QGroupBox* group, const char* name, const char* caption, bool value) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), group);
        box->setObjectName(name);
        box->setChecked(value);
        group->layout()->addWidget(box);
        return box;
    };
    auto* general = new QGroupBox(QString::fromUtf8("Общие"), this);
    general->setLayout(new QVBoxLayout);
    AlertIfNotFullCheck = check(general, "AlertIfNotFullCheck",
                                "Выдавать сообщение при расчете неполного заказа", setup.AlertIfNotFull);
    AutoLoadCurrencyCheck =
        check(general, "AutoLoadCurrencyCheck", "Автозагрузка курсов валют", setup.AutoLoadCurrency);
    layout->addWidget(general);
    auto* registry = new QGroupBox(QString::fromUtf8("Реестр и файлы заказов"), this);
    registry->setLayout(new QVBoxLayout);
    AutoRegCheck =
        check(registry, "AutoRegCheck", "Авторегистрация и обновление при сохранении заказа", setup.AutoReg);
    AutoOpenRegCheck = check(registry, "AutoOpenRegCheck", "Автоматическая загрузка реестра при загрузке",
                             setup.AutoOpenReg);
    MoveToRecycledCheck = check(registry, "MoveToRecycledCheck",
                                "Перемещать удаленные из реестра заказы в мусорку", setup.MoveToRecycled);
    layout->addWidget(registry);
    layout->addWidget(autoSaveGroup(setup.AutoSaveMinutes));
    layout->addWidget(OkCancelButtons(this));
}

QGroupBox* TOptionsDlg::autoSaveGroup(int minutes) {
    auto* group = new QGroupBox(QString::fromUtf8("Восстановление после сбоя"), this);
    auto* row = new QHBoxLayout(group);
    AutoSaveCheck =
        new QCheckBox(QString::fromUtf8("Сохранять копии несохраненных документов каждые"), group);
    AutoSaveCheck->setObjectName("AutoSaveCheck");
    // A value of 0 or less means off: the box is unchecked and the spin shows
    // DefaultAutoSaveMinutes greyed out, so turning the option on offers that value.
    AutoSaveCheck->setChecked(minutes > 0);
    AutoSaveMinutesSpin = new QSpinBox(group);
    AutoSaveMinutesSpin->setObjectName("AutoSaveMinutesSpin");
    // QSpinBox clamps a stored value outside 1 to 60, so 90 shows as 60 and is saved as 60 on OK.
    AutoSaveMinutesSpin->setRange(1, 60);
    AutoSaveMinutesSpin->setValue(minutes > 0 ? minutes : DefaultAutoSaveMinutes);
    AutoSaveMinutesSpin->setEnabled(minutes > 0);
    // The spin box is enabled only while the check box is checked.
    connect(AutoSaveCheck, &QCheckBox::toggled, AutoSaveMinutesSpin, &QWidget::setEnabled);
    row->addWidget(AutoSaveCheck);
    row->addWidget(AutoSaveMinutesSpin);
    row->addWidget(new QLabel(QString::fromUtf8("мин"), group));
    row->addStretch();
    return group;
}

void TOptionsDlg::accept() {
    setup_.AlertIfNotFull = AlertIfNotFullCheck->isChecked();
    setup_.AutoLoadCurrency = AutoLoadCurrencyCheck->isChecked();
    setup_.AutoReg = AutoRegCheck->isChecked();
    setup_.AutoOpenReg = AutoOpenRegCheck->isChecked();
    setup_.MoveToRecycled = MoveToRecycledCheck->isChecked();
    // An unchecked box stores 0 whatever the spin shows; a checked box stores 1 to 60.
    setup_.AutoSaveMinutes = AutoSaveCheck->isChecked() ? AutoSaveMinutesSpin->value() : 0;
    QDialog::accept();
}

} // namespace kvf
