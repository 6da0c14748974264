/*
 * Drives the order properties dialog through its widgets, found by object name, and checks what it
 * writes back into a TkvfOrder, what it refuses and the messages it records with the prompter. The
 * fixture first adds systems, colours, handles, rebate types and a material to the catalog tables
 * and reopens them, so the dialog's lookups and filters see these rows. Each test builds an order,
 * opens the dialog with open(), edits fields and clicks OkBut. Tests with several cases clear the
 * prompter's records between cases, so messages() returns only that case's texts. One test reaches
 * the dialog through an order window's properties request instead.
 */
#include "order_fixture.h"

#include "base/number_format.h"
#include "config/last_order_no.h"
#include "ui/dialogs/order_prop_dlg.h"
#include "ui/widgets/lookup_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace kvf {
namespace {

using test::WhenModalShown;

class OrderPropDialogTest : public test::OrderWindowFixture {
protected:
    // Rows are added before any dialog exists: furniture systems 1010 and 2020 are in group 1,
    // profile system S1 is in group 2 with base colour 03, and the filter and default tests below
    // rely on these values.
    OrderPropDialogTest() {
        // Appends one row, sets each named field in the given order and posts it.
        auto add = [](Table& table, std::vector<std::pair<const char*, Value>> values) {
            table.Append();
            for (auto& [field, value] : values) {
                table.SetValue(field, value);
            }
            table.Post();
        };
        auto text = [](const char* s) { return Value(std::string(s)); };
        add(dm.T_SysList, {{"ID", text("1010")},
                           {"Group", int64_t{1}},
                           {"Name", text("Система А")},
                           {"Use", int64_t{1}},
                           {"CommonGrp", int64_t{1010}},
                           {"BaseColor", text("01")}});
        add(dm.T_SysList, {{"ID", text("2020")},
                           {"Group", int64_t{1}},
                           {"Name", text("Система Б")},
                           {"Use", int64_t{1}},
                           {"CommonGrp", int64_t{2020}},
                           {"BaseColor", text("02")}});
        add(dm.T_SysList, {{"ID", text("S1")},
                           {"Group", int64_t{2}},
                           {"Name", text("Планки")},
                           {"Use", int64_t{1}},
                           {"CommonGrp", int64_t{0}},
                           {"BaseColor", text("03")}});
        // Profile rows tie a profile system to a furniture system: S1 to 1000, S2 to 2000.
        add(dm.T_SysProf,
            {{"SchlSysID", text("S1")}, {"FurnSysID", text("1000")}, {"Name", text("Планки 1")}});
        add(dm.T_SysProf,
            {{"SchlSysID", text("S2")}, {"FurnSysID", text("2000")}, {"Name", text("Планки 2")}});
        add(dm.T_Color, {{"Color", text("01")}, {"Name", text("Белый")}});
        add(dm.T_Color, {{"Color", text("02")}, {"Name", text("Коричневый")}});
        // Colour 01 belongs to system 1010 and colour 02 to system 2020, so the furniture colour
        // list depends on the chosen system.
        add(dm.T_SysColor, {{"ID", text("01")}, {"System", text("1010")}});
        add(dm.T_SysColor, {{"ID", text("02")}, {"System", text("2020")}});
        // Handles H1 and H2 carry CommonGrp 1000 and 2000; H0, with CommonGrp 0, is the handle the
        // filter test expects beside H1 for system 1010.
        add(dm.T_FrnComp, {{"ID", text("H1")},
                           {"Group", int64_t{30}},
                           {"Name", text("Ручка А")},
                           {"Use", int64_t{1}},
                           {"CommonGrp", int64_t{1000}}});
        add(dm.T_FrnComp, {{"ID", text("H2")},
                           {"Group", int64_t{31}},
                           {"Name", text("Ручка Б")},
                           {"Use", int64_t{1}},
                           {"CommonGrp", int64_t{2000}}});
        add(dm.T_FrnComp, {{"ID", text("H0")},
                           {"Group", int64_t{32}},
                           {"Name", text("Ручка общая")},
                           {"Use", int64_t{1}},
                           {"CommonGrp", int64_t{0}}});
        // Rebate ids 101, 205, 301 and 402 are the keys the first test chooses in the four rebate
        // combos.
        for (auto [id, name] : {std::pair{101, "Фальц 12"}, std::pair{205, "Дорн 15"},
                                std::pair{301, "Штульп"}, std::pair{402, "Поворотная"}}) {
            add(dm.T_FalzList, {{"ID", int64_t{id}}, {"Name", text(name)}});
        }
        add(dm.T_Material, {{"ID", int64_t{3}}, {"Name", text("ПВХ")}});
        // The parameter slices read their rows when opened.
        for (Table* table : dm.CatalogTables()) {
            table->Close();
        }
        // Reopened only after every catalog table is closed, so each table reads the rows appended
        // above.
        dm.OpenCatalogTables(prompter);
    }

    // Shows the dialog without a modal loop and waits until it is the active window, so key clicks
    // and focus checks reach it; the caller owns the returned dialog.
    std::unique_ptr<TOrderPropDlg> open(TkvfOrder& order) {
        auto dialog = std::make_unique<TOrderPropDlg>(*context, order);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // Looks a widget up by object name; a missing one records a failure that names it and returns
    // null.
    template <class T> static T* child(QDialog& dialog, const char* name) {
        T* widget = dialog.findChild<T*>(name);
        EXPECT_NE(nullptr, widget) << name;
        return widget;
    }

    // Sets a lookup combo by its key, not by its displayed text.
    static void choose(QDialog& dialog, const char* name, const char* key) {
        auto* combo = child<TLookupCombo>(dialog, name);
        combo->SetValue(key);
    }

    static QStringList items(QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
        return texts;
    }

    // Reads the rate list as one "name rate" string per row, for example "EUR 90.0000".
    static QStringList rates(QDialog& dialog) {
        QStringList texts;
        auto* list = child<QTreeWidget>(dialog, "ListView");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1);
        }
        return texts;
    }

    // Registers number no with RegDate 45000, which the warnings below show as 15.03.2023.
    void registerRow(const std::string& no) {
        Table& table = dm.T_OrderList;
        table.Open();
        table.Append();
        table.SetValue("No", no);
        table.SetValue("RegDate", 45000.0);
        table.Post();
        table.Close();
    }

    // Gives the order currency 1 at rate 1 and currency 2 at rate 90 and makes 2 its currency;
    // Currency(1) in the tests is the second entry.
    static TkvfOrder& withCurrencies(TkvfOrder& order) {
        order.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(1, 1.0f));
        order.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(2, 90.0f));
        order.CurrencyID = 2;
        return order;
    }
};

// Fills every field and accepts, then checks the write-back; a new window afterwards shows which
// choices become the next order's defaults.
TEST_F(OrderPropDialogTest, OkWritesBackAndMakesTheDefaultsOfTheNextOrder) {
    TkvfOrder order;
    withCurrencies(order);
    order.OrderNo = "1";
    order.PriceGroupNo = 2;
    auto dialog = open(order);
    // The dialog opens on its first page.
    EXPECT_EQ(0, child<QTabWidget>(*dialog, "PageControl")->currentIndex());
    // Leading and trailing spaces are typed on purpose, because the checks below expect them
    // trimmed.
    child<QLineEdit>(*dialog, "OrderNoEdit")->setText(QString::fromUtf8("  К-15 "));
    child<QLineEdit>(*dialog, "AltOrderNoEdit")->setText(" 77 ");
    child<QLineEdit>(*dialog, "CustomerEdit")->setText(QString::fromUtf8(" Сидоров "));
    child<QLineEdit>(*dialog, "ObjectNameEdit")->setText(QString::fromUtf8("Дача"));
    child<QLineEdit>(*dialog, "AddressEdit")->setText(QString::fromUtf8("Лесная, 1"));
    child<QLineEdit>(*dialog, "PhonesEdit")->setText("123-45-67");
    child<QLineEdit>(*dialog, "RemEdit")->setText(QString::fromUtf8("метка, длиннее пятнадцати"));
    child<QDateEdit>(*dialog, "RegDateEdit")->setDate(QDate(2024, 3, 1));
    child<QCheckBox>(*dialog, "RegDateSet")->setChecked(false);
    choose(*dialog, "ProfSysEdit", "S1");
    choose(*dialog, "InnerProfColorEdit", "02");
    choose(*dialog, "OuterProfColorEdit", "01");
    choose(*dialog, "FurnSysEdit", "2020");
    choose(*dialog, "FurnColorEdit", "02");
    choose(*dialog, "HandleEdit", "H2");
    choose(*dialog, "FalzCombo", "101");
    choose(*dialog, "DornCombo", "205");
    choose(*dialog, "StulpTypeCombo", "301");
    choose(*dialog, "OpenTypeCombo", "402");
    choose(*dialog, "MaterialEdit", "3");
    // Index 0 is currency 1, so CurrencyID moves from 2 to 1. Together with VAT going to 18, these
    // are price settings, hence PricesChanged below.
    child<QComboBox>(*dialog, "CurrencyCombo")->setCurrentIndex(0);
    child<QDoubleSpinBox>(*dialog, "NDSTaxEdit")->setValue(18);
    child<QPlainTextEdit>(*dialog, "Memo")->setPlainText(QString::fromUtf8("строка 1\nстрока 2"));
    child<QPushButton>(*dialog, "OkBut")->click();
    ASSERT_EQ(QDialog::Accepted, dialog->result());
    // Both the currency and the VAT rate differ from what the order was opened with.
    EXPECT_TRUE(dialog->PricesChanged());

    EXPECT_EQ("К-15", order.OrderNo);
    EXPECT_EQ("77", order.AltOrderNo);
    EXPECT_EQ("Сидоров", order.Customer);
    EXPECT_EQ("Дача", order.ObjectName);
    EXPECT_EQ("Лесная, 1", order.Address);
    EXPECT_EQ("123-45-67", order.Phones);
    // Cut to 15 characters, then trimmed.
    EXPECT_EQ("метка, длиннее", order.Remark);
    // RegDate is a day count: 45000 is 15.03.2023, and 1 March 2024 is 352 days later (366 days to
    // 15.03.2024, minus 14), so 45352.
    EXPECT_EQ(45352.0, order.RegDate);
    EXPECT_FALSE(order.RegDateSet);
    // The memo text is split at line breaks, one string per line.
    EXPECT_EQ((std::vector<std::string>{"строка 1", "строка 2"}), order.Memo);
    EXPECT_EQ("S1", order.ProfSys);
    EXPECT_EQ("02", order.InnerProfColor);
    EXPECT_EQ("01", order.OuterProfColor);
    EXPECT_EQ("2020", order.FurnSys);
    EXPECT_EQ("02", order.FurnColor);
    EXPECT_EQ("H2", order.Handle);
    EXPECT_EQ(101, order.Falz);
    EXPECT_EQ(205, order.Dorn);
    EXPECT_EQ(301, order.StulpType);
    EXPECT_EQ(402, order.OpenType);
    EXPECT_EQ(3, order.Material);
    EXPECT_EQ(1, order.CurrencyID);
    EXPECT_FLOAT_EQ(18, order.NDSTax);
    // Switching the currency keeps both currencies and their rates; the second stays at 90.
    ASSERT_EQ(2, order.CurrencyCount());
    EXPECT_FLOAT_EQ(90, order.Currency(1).Rate);

    // newWindow builds the order as the factory does, so its fields are the defaults left behind
    // by the Ok above.
    TOrderForm* next = newWindow();
    const TkvfOrder& fresh = next->Order();
    EXPECT_EQ("S1", fresh.ProfSys);
    EXPECT_EQ("2020", fresh.FurnSys);
    EXPECT_EQ("H2", fresh.Handle);
    EXPECT_EQ(101, fresh.Falz);
    EXPECT_EQ(205, fresh.Dorn);
    EXPECT_EQ(301, fresh.StulpType);
    EXPECT_EQ(402, fresh.OpenType);
    EXPECT_EQ(3, fresh.Material);
    EXPECT_EQ(1, fresh.CurrencyID);
    // PriceGroupNo 2 was set on the order before the dialog opened, not inside it, and it still
    // carries over.
    EXPECT_EQ(2, fresh.PriceGroupNo);
    EXPECT_FLOAT_EQ(18, fresh.NDSTax);
    // The colours are the systems' base colours, not the ones chosen last.
    EXPECT_EQ("03", fresh.InnerProfColor);
    EXPECT_EQ("03", fresh.OuterProfColor);
    // FurnColor is system 2020's base colour 02, and the profile colours are S1's base colour 03.
    EXPECT_EQ("02", fresh.FurnColor);
    EXPECT_EQ(2, fresh.CurrencyCount());
}

// The number is trimmed and compared with the registry without regard to letter case; a registered
// number is refused unless it is the number the order was opened with.
TEST_F(OrderPropDialogTest, TheNumberIsCheckedOnOk) {
    registerRow("abc");
    struct Case {
        const char* name;
        const char* opened;
        const char* entered;
        bool accepted;
        const char* warning;
    };
    const Case cases[] = {
        {"empty number", "x", "  ", false, "Не указан номер заказа!"},
        {"letter case of a registered number", "abc", "ABC", false,
         "Заказ с номером ABC был зарегистрирован 15.03.2023!\r\nУкажите другой номер заказа."},
        {"another registered number", "x", "Abc", false,
         "Заказ с номером Abc был зарегистрирован 15.03.2023!\r\nУкажите другой номер заказа."},
        {"the number it was opened with", "abc", "abc", true, nullptr},
        {"a free number", "abc", "abd", true, nullptr},
    };
    // Each case records its warnings on a freshly cleared prompter list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.records.clear();
        TkvfOrder order;
        order.OrderNo = c.opened;
        auto dialog = open(order);
        child<QLineEdit>(*dialog, "OrderNoEdit")->setText(QString::fromUtf8(c.entered));
        child<QPushButton>(*dialog, "OkBut")->click();
        // Accepting closes the dialog; a refusal leaves it visible so the number can be corrected.
        EXPECT_EQ(c.accepted, !dialog->isVisible());
        if (c.warning != nullptr) {
            EXPECT_EQ(std::vector<std::string>{c.warning}, messages(MessageKind::Warning));
            // After a refusal the order keeps the number it was opened with.
            EXPECT_EQ(c.opened, order.OrderNo);
        } else {
            EXPECT_TRUE(prompter.records.empty());
            EXPECT_EQ(c.entered, order.OrderNo);
        }
    }
}

// Runs the dialog from an order window's properties request. Changing VAT or the currency warns
// that prices need recalculating and asks whether to recalculate; other fields do neither.
TEST_F(OrderPropDialogTest, PriceSettingsAskTheWindowForARecalculation) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> edit;
        bool warned;
    };
    const Case cases[] = {
        {"VAT rate", [](QWidget* d) { d->findChild<QDoubleSpinBox*>("NDSTaxEdit")->setValue(10); }, true},
        {"currency", [](QWidget* d) { d->findChild<QComboBox*>("CurrencyCombo")->setCurrentIndex(1); }, true},
        {"customer", [](QWidget* d) { d->findChild<QLineEdit*>("CustomerEdit")->setText("X"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.records.clear();
        TOrderForm* form = newWindow("P-1");
        addPosition(form->Order(), "1", "a");
        form->RefreshAll();
        // The request shows the dialog modally, so the handler edits and accepts it once it
        // appears.
        WhenModalShown([&](QWidget* dialog) {
            c.edit(dialog);
            dialog->findChild<QPushButton*>("OkBut")->click();
        });
        form->OrderPropertiesRequest();
        // Lets the posted recalculation request run and ask its question.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        std::vector<std::string> expected;
        if (c.warned) {
            expected = {
                "Были изменены настройки, влияющие на цену изделий.\r\nДля корректной работы необходимо "
                "пересчитать заказ!"};
        }
        EXPECT_EQ(expected, messages(MessageKind::Warning));
        EXPECT_EQ(c.warned, !messages(MessageKind::Confirmation).empty());
        // newWindow already marks the window unsaved, so this holds in every case.
        EXPECT_TRUE(form->Unsaved());
    }
}

// Edits the second rate in place. Escape restores 90.0000; Enter, or moving focus away, keeps the
// typed 91.23456, shown rounded to four places as 91.2346.
TEST_F(OrderPropDialogTest, RateEditing) {
    struct Case {
        const char* name;
        std::function<void(QLineEdit* editor, QDialog& dialog)> finish;
        const char* rate;
    };
    const Case cases[] = {
        {"Escape keeps the old rate", [](QLineEdit* e, QDialog&) { QTest::keyClick(e, Qt::Key_Escape); },
         "90.0000"},
        {"Enter keeps the new rate", [](QLineEdit* e, QDialog&) { QTest::keyClick(e, Qt::Key_Return); },
         "91.2346"},
        {"leaving keeps the new rate",
         [](QLineEdit*, QDialog& d) { d.findChild<QDoubleSpinBox*>("NDSTaxEdit")->setFocus(); }, "91.2346"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TkvfOrder order;
        withCurrencies(order);
        order.OrderNo = "R";
        auto dialog = open(order);
        auto* list = child<QTreeWidget>(*dialog, "ListView");
        // Page index 2 holds the rate list.
        child<QTabWidget>(*dialog, "PageControl")->setCurrentIndex(2);
        list->setCurrentItem(list->topLevelItem(1));
        list->setFocus();
        // Return on the current row opens its rate editor.
        QTest::keyClick(list, Qt::Key_Return);
        QLineEdit* editor = dialog->RateEdit();
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(QString("90.0000"), editor->text());
        editor->selectAll();
        QTest::keyClicks(editor, "91.23456");
        c.finish(editor, *dialog);
        QCoreApplication::processEvents();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(QString(c.rate), list->topLevelItem(1)->text(1));
        child<QPushButton>(*dialog, "OkBut")->click();
        // Ok writes the shown rate back, so the stored float formatted to four places gives the
        // same text.
        EXPECT_EQ(QString(c.rate), QString::fromStdString(FormatFixed(order.Currency(1).Rate, 4)));
    }
}

// CurrencyBut replaces the order's list with the catalog's current rates. EUR goes from 90 to
// 95.5, and currency 9, shown with an empty name, is dropped.
TEST_F(OrderPropDialogTest, CurrentRatesReplaceTheOrdersRates) {
    TkvfOrder order;
    withCurrencies(order);
    order.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(9, 3.0f));
    order.OrderNo = "R";
    auto dialog = open(order);
    EXPECT_EQ(QStringList({QString::fromUtf8("руб 1.0000"), "EUR 90.0000", " 3.0000"}), rates(*dialog));
    child<QPushButton>(*dialog, "CurrencyBut")->click();
    EXPECT_EQ(QStringList({QString::fromUtf8("руб 1.0000"), "EUR 95.5000"}), rates(*dialog));
    // The chosen currency 2 stays selected after the list is replaced.
    EXPECT_EQ(QString("EUR"), child<QComboBox>(*dialog, "CurrencyCombo")->currentText());
    child<QPushButton>(*dialog, "OkBut")->click();
    ASSERT_EQ(2, order.CurrencyCount());
    EXPECT_FLOAT_EQ(95.5f, order.Currency(1).Rate);
    EXPECT_EQ(2, order.CurrencyID);
    // Only a rate changed here, and the flag stays clear.
    EXPECT_FALSE(dialog->PricesChanged());
}

TEST_F(OrderPropDialogTest, TheLastOrderNumber) {
    TkvfOrder order;
    auto dialog = open(order);
    child<QToolButton>(*dialog, "OrderNoBut")->click();
    std::filesystem::create_directories(paths.OrdersDir);
    WriteLastOrderNo(paths.OrdersDir, "Z-5");
    child<QToolButton>(*dialog, "OrderNoBut")->click();
    EXPECT_EQ((std::vector<std::string>{"Номер последнего заказа: ???", "Номер последнего заказа: Z-5"}),
              messages(MessageKind::Information));
}

// With furniture system 1010, the profile systems, furniture colours and handles are narrowed to
// rows tied to it. An unknown system leaves the handles unfiltered and reports an error.
TEST_F(OrderPropDialogTest, DropDownsAreFilteredByTheChosenSystem) {
    TkvfOrder order;
    order.FurnSys = "1010";
    auto dialog = open(order);
    auto popup = [&](const char* name) {
        auto* combo = child<TLookupCombo>(*dialog, name);
        combo->showPopup();
        const QStringList shown = items(combo);
        combo->hidePopup();
        return shown;
    };
    // Both group 1 systems are listed; S1, in group 2, is not.
    EXPECT_EQ(QStringList({QString::fromUtf8("Система А"), QString::fromUtf8("Система Б")}),
              popup("FurnSysEdit"));
    EXPECT_EQ(QStringList({QString::fromUtf8("Планки 1")}), popup("ProfSysEdit"));
    EXPECT_EQ(QStringList({QString::fromUtf8("Белый")}), popup("FurnColorEdit"));
    // H0 (CommonGrp 0) and H1 (CommonGrp 1000) are listed; H2 (CommonGrp 2000) is not.
    EXPECT_EQ(QStringList({QString::fromUtf8("Ручка общая"), QString::fromUtf8("Ручка А")}),
              popup("HandleEdit"));
    // Every filter is gone once the list is read.
    EXPECT_FALSE(dm.T_FrnComp.Filtered());
    EXPECT_FALSE(dm.T_SysList.Filtered());

    // 9999 has no rows in the catalog.
    choose(*dialog, "FurnSysEdit", "9999");
    // All three handles appear, since no filter applies.
    EXPECT_EQ(3, popup("HandleEdit").size());
    EXPECT_EQ(std::vector<std::string>{"В БД отсутствуют данные для системы [9999]!"},
              messages(MessageKind::Error));
}

// Characters that Windows-1251 lacks are refused. Ok keeps the dialog open, switches to the page
// holding the offending edit, focuses that edit and writes nothing back.
TEST_F(OrderPropDialogTest, TextWindows1251CannotHoldIsRefusedOnItsPage) {
    struct Case {
        const char* name;
        const char* edit;
        const char* page;
    };
    const Case cases[] = {{"customer on the first page", "CustomerEdit", "TS_1"},
                          {"notes on the last page", "Memo", "TS_7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.records.clear();
        TkvfOrder order;
        order.OrderNo = "N";
        order.Customer = "Иванов";
        auto dialog = open(order);
        QWidget* edit = child<QWidget>(*dialog, c.edit);
        // Ō has no Windows-1251 code, while the Cyrillic part does.
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->setText(QString::fromUtf8("Иванов Ōno"));
        else
            qobject_cast<QPlainTextEdit*>(edit)->setPlainText(QString::fromUtf8("Ōno ł"));
        auto* pages = child<QTabWidget>(*dialog, "PageControl");
        // Another page is made current, so the check has to switch back to the edit's own page.
        pages->setCurrentIndex(1);
        child<QPushButton>(*dialog, "OkBut")->click();
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open for the correction";
        // The warning lists the refused characters separated by spaces: Ō for the customer, Ō and
        // ł for the memo.
        EXPECT_EQ(std::vector<std::string>{std::string("Символы ") +
                                           (std::string(c.edit) == "Memo" ? "Ō ł" : "Ō") +
                                           " нельзя сохранить: их нет в кодировке Windows-1251"},
                  messages(MessageKind::Warning));
        EXPECT_EQ(QString(c.page), pages->currentWidget()->objectName());
        EXPECT_EQ(edit, dialog->focusWidget());
        // The order keeps the customer it was opened with.
        EXPECT_EQ("Иванов", order.Customer);
        EXPECT_TRUE(order.Memo.empty());
    }
}

// ClearBut empties the memo, and Ok writes it back as an empty list.
TEST_F(OrderPropDialogTest, ClearEmptiesTheNotes) {
    TkvfOrder order;
    order.OrderNo = "N";
    order.Memo = {"a", "b"};
    auto dialog = open(order);
    // Memo lines are joined with line breaks for display.
    EXPECT_EQ(QString("a\nb"), child<QPlainTextEdit>(*dialog, "Memo")->toPlainText());
    child<QPushButton>(*dialog, "ClearBut")->click();
    child<QPushButton>(*dialog, "OkBut")->click();
    EXPECT_TRUE(order.Memo.empty());
}

} // namespace
} // namespace kvf
