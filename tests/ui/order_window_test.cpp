/*
 * Exercises the order window inside the main window. The tests cover menus and columns, the
 * new-order path through the properties, position and fittings dialogs, and saving, registering,
 * renaming and reopening files. They also cover sorting, dragging, inclusion check boxes, exports,
 * closing, the clipboard, merging and recalculation. Modal dialogs are answered by handlers set
 * with WhenModalShown before the triggering call, and questions by answers queued on the prompter,
 * so each answer has to be queued before the action that asks for it. Checks read the position
 * list, the order, the registry table or files in the orders folder.
 */
#include "order_fixture.h"

#include "../model/damaged_orders/damaged_orders.h"

#include "base/atomic_file.h"
#include "config/last_order_no.h"
#include "fittings_fixture.h"
#include "support/qt/menu_captions.h"
#include "ui/dialogs/set_furn_dlg.h"
#include "ui/widgets/position_list.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <QClipboard>
#include <QMimeData>
#include <QPointer>

#include <deque>
#include <filesystem>
#include <fstream>

namespace kvf {
namespace {

namespace fs = std::filesystem;
using test::WhenModalShown;
using test::WhenModalsShown;

class OrderWindowTest : public test::OrderWindowFixture {
protected:
    // Lets posted requests and queued dialogs run.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // Texts of one list row from column 1 on, skipping column 0; with the header checked below,
    // index 5 is the price and index 6 the cost.
    static QStringList row(TOrderForm& form, int index) {
        QStringList texts;
        QTreeWidgetItem* item = form.ListView()->topLevelItem(index);
        for (int column = 1; column < form.ListView()->columnCount(); ++column) {
            texts << item->text(column);
        }
        return texts;
    }

    // Position labels in their displayed order.
    static QStringList labels(TOrderForm& form) {
        QStringList texts;
        for (int i = 0; i < form.ListView()->topLevelItemCount(); ++i) {
            texts << form.ListView()->topLevelItem(i)->text(TPositionList::NoColumn);
        }
        return texts;
    }

    // The registry rows as "No|OrderFile".
    std::vector<std::string> registryRows() {
        // The table's open state is restored afterwards, so a caller that holds it open is
        // unaffected.
        Table& table = dm.T_OrderList;
        const bool wasOpen = table.Active();
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next()) {
            rows.push_back(table.AsString("No") + "|" + table.AsString("OrderFile"));
        }
        if (!wasOpen) {
            table.Close();
        }
        return rows;
    }

    // Adds a registry row with a day-count RegDate; 45000 appears as 15.03.2023 in the messages.
    void registerRow(const std::string& no, double regDate) {
        Table& table = dm.T_OrderList;
        table.Open();
        table.Append();
        table.SetValue("No", no);
        table.SetValue("RegDate", regDate);
        table.Post();
        table.Close();
    }

    // Accepts a file dialog with whatever name it proposes; any other modal fails the test.
    static void acceptFileDialog(QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        static_cast<QDialog*>(dialog)->accept();
    }

    std::string orderFile(const std::string& name) const { return paths.OrdersDir + "/" + name; }
};

// The window merges its items into the main window's menu bar. Captions, including the trailing
// space of ClearOrderItem, and shortcuts must match exactly.
TEST_F(OrderWindowTest, MergedMenusCaptionsAndShortcuts) {
    TOrderForm* form = newWindow();
    const test::ItemCaption items[] = {
        {"CopyItem", "&Копировать", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"PasteItem", "&Вставить", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"SelectAllItem", "&Выделить все", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"ClearOrderItem", "Очистить ", {}},
        {"MergeItem", "&Добавить из файла...", {}},
        {"PropertyItem", "&Реквизиты...", {}},
        {"NewPosItem", "Новая позиция...", QKeySequence(Qt::Key_Insert)},
        {"EditPosItem", "Изменить позицию ...", {}},
        {"DeletePosItem", "&Удалить позицию", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"RecalcItem", "Пересчитать", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"RegistrateItem", "Зарегистрировать", {}},
        {"SortPosItem", "По позициям", {}},
        {"SortNameItem", "По изделиям", {}},
        {"ExportTBMItem", "Формат \"ТБМ Навигатор\"", {}},
        {"ExportVorneItem", "Формат \"ВорнеБела\"", {}},
        {"ExportXMLItem", "Формат XML", {}},
    };
    test::ExpectItemCaptions(*form, items);
    EXPECT_EQ(QStringList({"&Файл", "&Редактировать", "&Заказ", "Сервис", "&Установки", "&Окно", "&Помощь"}),
              test::MenuCaptions(*main->menuBar()));
    QStringList columns;
    for (int i = 0; i < form->ListView()->columnCount(); ++i) {
        columns << form->ListView()->headerItem()->text(i);
    }
    // The header [..] of column 0 comes before the seven data columns that row() reads.
    EXPECT_EQ(
        QStringList({"[..]", "Позиция", "Ширина", "Высота", "Кол-во", "Наименование", "Цена", "Стоимость"}),
        columns);
}

// The road of an order through the window: new order with its properties,
// a new position through both dialogs, save with registration, reopen, edit,
// re-price after a catalog change, delete.
TEST_F(OrderWindowTest, RoadFromNewOrderToRecalculation) {
    // With AutoReg, saving also writes a registry row, checked by registryRows below.
    setup.AutoReg = true;
    bool propertiesShown = false;
    // NewOrder shows the properties dialog; the handler sets the number and the customer and
    // accepts.
    WhenModalShown([&](QWidget* dialog) {
        propertiesShown = dialog->objectName() == "OrderPropDlg";
        dialog->findChild<QLineEdit*>("OrderNoEdit")->setText(QString::fromUtf8("ДЕМО-9"));
        dialog->findChild<QLineEdit*>("CustomerEdit")->setText(QString::fromUtf8("  Иванов  "));
        dialog->findChild<QPushButton*>("OkBut")->click();
    });
    main->NewOrder();
    settle();
    EXPECT_TRUE(propertiesShown);
    auto* form = dynamic_cast<TOrderForm*>(main->ActiveChild());
    ASSERT_NE(nullptr, form);
    EXPECT_EQ("ДЕМО-9", form->Order().OrderNo);
    // The second status bar label shows the customer, trimmed.
    EXPECT_EQ(QString::fromUtf8("Иванов"), form->StatusBar()->findChildren<QLabel*>()[1]->text());

    // Replaces the fittings dialog with giveArticle: two A1 articles on the left sash.
    form->SetFittingsDialog([this](TkvfConstruction& position, QWidget*) {
        giveArticle(position, 2);
        return true;
    });
    WhenModalShown([](QWidget* dialog) {
        auto* width = dialog->findChild<QLineEdit*>("WidthEdit");
        width->clear();
        QTest::keyClicks(width, "800");
        auto* height = dialog->findChild<QLineEdit*>("HeightEdit");
        height->clear();
        QTest::keyClicks(height, "1200");
        dialog->findChild<QPushButton*>("OkBut")->click();
    });
    // Triggers the position dialog answered above, then the replaced fittings step.
    form->Item("NewPosItem")->trigger();
    ASSERT_EQ(1, form->ListView()->topLevelItemCount());
    // 2 x 12.5 EUR at 95.5 roubles each, plus the price group's 10 %.
    EXPECT_EQ(QStringList({"001", "800", "1200", "1", QString::fromUtf8("Окно: Комплект стандартный"),
                           QString::fromUtf8("2 626.25 руб"), QString::fromUtf8("2 626.25 руб")}),
              row(*form, 0));
    EXPECT_TRUE(main->Item("SaveItem")->isEnabled());

    // Saving a window that was never saved opens a file dialog; accepting its proposal saves under
    // the order number.
    WhenModalShown(acceptFileDialog);
    main->Item("SaveItem")->trigger();
    // The proposed name is the order number with the .kfo370 extension, in the orders folder.
    const std::string file = orderFile("ДЕМО-9.kfo370");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(QString::fromStdString(file), form->windowTitle());
    EXPECT_FALSE(form->Unsaved());
    // Saving records the number as the last order number in the orders folder.
    EXPECT_EQ("ДЕМО-9", ReadLastOrderNo(paths.OrdersDir).value_or("?"));
    // The registry stores the file name upper-cased and prefixed with %.
    EXPECT_EQ(std::vector<std::string>{"ДЕМО-9|%ДЕМО-9.KFO370"}, registryRows());

    // The window is saved, so closing it asks nothing.
    main->Item("CloseItem")->trigger();
    settle();
    EXPECT_TRUE(main->Children().isEmpty());
    form = openWindow(file);
    ASSERT_NE(nullptr, form);
    ASSERT_EQ(1, form->ListView()->topLevelItemCount());
    EXPECT_FALSE(form->Unsaved());

    // Selecting a row enables editing.
    form->ListView()->SelectIndex(0);
    EXPECT_TRUE(form->Item("EditPosItem")->isEnabled());
    form->SetFittingsDialog([this](TkvfConstruction& position, QWidget*) {
        giveArticle(position, 4);
        return true;
    });
    form->Item("EditPosItem")->trigger();
    // Four articles: 4 × 12.5 × 95.5 × 1.1 = 5 252.50.
    EXPECT_EQ(QString::fromUtf8("5 252.50 руб"), row(*form, 0)[5]);
    EXPECT_TRUE(form->Unsaved());

    // Doubling A1's price to 25 changes what the next recalculation reads.
    ASSERT_TRUE(dm.T_Catalog.Locate("ID", {Value(std::string("A1"))}));
    dm.T_Catalog.Edit();
    dm.T_Catalog.SetValue("Price", 25.0);
    dm.T_Catalog.Post();
    // The recalculation asks first, and the queued yes lets it run.
    prompter.confirmAnswers.push_back(true);
    form->Item("RecalcItem")->trigger();
    // 4 × 25 × 95.5 × 1.1 = 10 505.00.
    EXPECT_EQ(QString::fromUtf8("10 505.00 руб"), row(*form, 0)[5]);

    prompter.confirmAnswers.push_back(true);
    form->Item("DeletePosItem")->trigger();
    EXPECT_EQ(0, form->ListView()->topLevelItemCount());
    // With no rows left nothing is selected, and there is nothing to recalculate.
    EXPECT_EQ(-1, form->SelectedIndex());
    EXPECT_FALSE(form->Item("RecalcItem")->isEnabled());
}

// A new position through the position dialog and the real fittings dialog over the demo catalog.
TEST_F(OrderWindowTest, NewPositionRunsThePositionAndFittingsDialogs) {
    // The demo catalog gives the real fittings dialog complects, handles and hinges to pick from.
    useDemoCatalog();
    TOrderForm* form = newWindow("Д-1");

    // Two modals answered in order: the position dialog, accepted with its default sizes, then the
    // fittings dialog.
    WhenModalsShown({[](QWidget* dialog) { dialog->findChild<QPushButton*>("OkBut")->click(); },
                     [](QWidget* modal) {
                         auto* dialog = qobject_cast<TSetFurnDlg*>(modal);
                         ASSERT_NE(nullptr, dialog);
                         test::Pick(dialog->ComplectCombo, "K-DK");
                         test::Pick(dialog->HandleCombo, "H-STD");
                         test::Pick(dialog->HingeCombo, "B-STD");
                         dialog->OkBut->click();
                     }});
    form->Item("NewPosItem")->trigger();
    ASSERT_EQ(1, form->Order().Count());
    const TkvfConstruction& position = form->Order().Position(0);
    ASSERT_TRUE(position.LeftFlugel.FurnComp);
    EXPECT_EQ("K-DK", position.LeftFlugel.FurnComp->Complect);
    EXPECT_GT(position.Cost, Money());
    const QStringList shown = row(*form, 0);
    // 700 × 1400 are the position dialog's own defaults, left unchanged here.
    EXPECT_EQ(QStringList({"001", "700", "1400", "1"}), shown.mid(0, 4));
    // The price column starts with the cost formatted to two decimals, followed by the currency.
    EXPECT_TRUE(shown[5].startsWith(QString::fromStdString(position.Cost.FormatShown(2) + " ")));
    EXPECT_EQ(0, form->SelectedIndex());
    EXPECT_TRUE(form->ConstructionInfo()->toPlainText().contains(QString::fromUtf8("Фурнитура: ")));

    // Cancel in the fittings dialog discards the new position.
    WhenModalsShown({[](QWidget* dialog) { dialog->findChild<QPushButton*>("OkBut")->click(); },
                     [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    form->Item("NewPosItem")->trigger();
    // Still only the first position.
    EXPECT_EQ(1, form->Order().Count());
}

TEST_F(OrderWindowTest, ANewWindowSavesOnlyAfterAChange) {
    // Created directly rather than through newWindow, so the window is not yet marked unsaved.
    auto* form = static_cast<TOrderForm*>(factory.CreateOrderWindow(*main, {}));
    main->AddChild(form);
    EXPECT_EQ(QString::fromUtf8(TOrderForm::NewOrderFileName), form->windowTitle());
    EXPECT_TRUE(form->IsNew());
    // There is nothing to save yet, but Save As stays available.
    EXPECT_FALSE(main->Item("SaveItem")->isEnabled());
    EXPECT_TRUE(main->Item("SaveAsItem")->isEnabled());
    addPosition(form->Order(), "1", "a");
    form->SetUnsaved();
    form->RefreshAll();
    EXPECT_TRUE(main->Item("SaveItem")->isEnabled());
    EXPECT_TRUE(main->Item("SaveBut")->isEnabled());
}

// Activating a window copies its currency, VAT and currency list into setup.Pricing; the roubles
// window keeps the fixture's currency 1 and VAT 20.
TEST_F(OrderWindowTest, TheActiveWindowPublishesItsPricingContext) {
    TOrderForm* roubles = newWindow("R");
    TOrderForm* euros = newWindow("E");
    euros->Order().CurrencyID = 2;
    euros->Order().NDSTax = 7;
    struct Case {
        const char* name;
        TOrderForm* window;
        int currency;
        double tax;
    };
    const Case cases[] = {{"roubles", roubles, 1, 20}, {"euros", euros, 2, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->MdiArea()->setActiveSubWindow(static_cast<QMdiSubWindow*>(c.window->parentWidget()));
        EXPECT_EQ(c.currency, setup.Pricing.Currency);
        EXPECT_DOUBLE_EQ(c.tax, setup.Pricing.NDSTax);
        ASSERT_EQ(2u, setup.Pricing.Currencies.size());
        // Both windows take their rates from the same catalog, where the second currency is 95.5.
        EXPECT_DOUBLE_EQ(95.5, setup.Pricing.Currencies[1].Rate);
    }
}

// A maximized window stores 2; a normal, resized window stores 0.
TEST_F(OrderWindowTest, ResizingStoresTheWindowState) {
    TOrderForm* form = newWindow();
    auto* window = static_cast<QMdiSubWindow*>(form->parentWidget());
    window->showMaximized();
    settle();
    EXPECT_EQ(2, setup.TechnologOrderWinState);
    window->showNormal();
    window->resize(500, 400);
    settle();
    EXPECT_EQ(0, setup.TechnologOrderWinState);
}

// Registering asks first and does nothing on a decline; for a window never saved it then asks
// whether to save before registering.
TEST_F(OrderWindowTest, RegisteringAsksFirst) {
    TOrderForm* form = newWindow("Р-1");
    form->Order().Customer = "Орлов";
    prompter.confirmAnswers.push_back(false);
    form->Item("RegistrateItem")->trigger();
    EXPECT_TRUE(registryRows().empty());
    // This yes leads to the save question, for which no further answer is queued.
    prompter.confirmAnswers.push_back(true);
    form->Item("RegistrateItem")->trigger();
    // A window never saved is registered only once it is saved; Cancel registers nothing.
    EXPECT_TRUE(registryRows().empty());
    EXPECT_EQ((std::vector<std::string>{"Зарегистрировать заказ / обновить данные в реестре?",
                                        "Зарегистрировать заказ / обновить данные в реестре?",
                                        "Заказ не сохранен. Сохранить его перед регистрацией?"}),
              messages(MessageKind::Confirmation));

    // Without a number, registering stops with an error.
    form->Order().OrderNo.clear();
    prompter.confirmAnswers.push_back(true);
    form->Item("RegistrateItem")->trigger();
    EXPECT_EQ(
        std::vector<std::string>{"Заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."},
        messages(MessageKind::Error));
}

// A new window may not save under a registered number, compared without regard to case: з-1 is
// registered, so З-1 is refused.
TEST_F(OrderWindowTest, SavingANewOrderWithARegisteredNumberIsRefused) {
    registerRow("з-1", 45000);
    TOrderForm* form = newWindow("З-1");
    bool propertiesShown = false;
    // After the refusal the properties dialog opens for a new number; rejecting it leaves the save
    // failed.
    WhenModalShown([&](QWidget* dialog) {
        propertiesShown = dialog->objectName() == "OrderPropDlg";
        static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_FALSE(form->SaveToFile(orderFile("x.kfo370")));
    settle();
    EXPECT_EQ(
        std::vector<std::string>{"Заказ с номером З-1 был зарегистрирован 15.03.2023!\r\nУкажите другой "
                                 "номер заказа."},
        messages(MessageKind::Error));
    EXPECT_TRUE(propertiesShown);
    EXPECT_FALSE(fs::exists(orderFile("x.kfo370")));

    // A loaded order keeps its registered number.
    fs::create_directories(paths.OrdersDir);
    // An order saved straight to a file and opened from it is not new, so its registered number is
    // accepted.
    TkvfOrder order;
    order.OrderNo = "З-1";
    ASSERT_TRUE(order.SaveToFile(orderFile("З-1.kfo370"), prompter));
    TOrderForm* loaded = openWindow(orderFile("З-1.kfo370"));
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->SaveToFile(loaded->FileName()));
}

// An empty number is refused with an error, once the properties dialog opened for it is rejected.
TEST_F(OrderWindowTest, SavingWithoutANumberIsRefused) {
    TOrderForm* form = newWindow("");
    WhenModalShown([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_FALSE(form->SaveToFile(orderFile("x.kfo370")));
    settle();
    EXPECT_EQ(std::vector<std::string>{"Не указан номер заказа!"}, messages(MessageKind::Error));
}

// A path outside the orders folder keeps its file name, but the file is written inside the orders
// folder.
TEST_F(OrderWindowTest, SaveAsWritesIntoTheOrdersFolder) {
    TOrderForm* form = newWindow("A-12345678901234567890123456789XYZ");
    const std::string elsewhere = install.Root() + "/elsewhere/order.kfo370";
    ASSERT_TRUE(form->SaveToFile(elsewhere));
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_EQ(orderFile("order.kfo370"), form->FileName());
    EXPECT_TRUE(fs::exists(form->FileName()));
    EXPECT_FALSE(form->IsNew());
    // "Korvena.lon": a length byte and 30 bytes, the number cut to 30 characters.
    const std::string lon = ReadFileBytes(paths.OrdersDir + "/Korvena.lon");
    // std::string(..., 31) takes the length byte 0x1e, which is 30, and then the first 30
    // characters, so the 34-character number loses its final 9XYZ.
    EXPECT_EQ(std::string("\x1e"
                          "A-12345678901234567890123456789",
                          31),
              lon);
}

// Saving under a new number offers to rename the file. Accepting moves the file and updates the
// registry row; declining keeps the file name while the registry row takes the new number.
TEST_F(OrderWindowTest, RenumberingRenamesTheFileAndKeepsTheRegistryRecord) {
    setup.AutoReg = true;
    TOrderForm* form = newWindow("A-1");
    ASSERT_TRUE(form->SaveToFile(orderFile("A-1.kfo370")));
    EXPECT_EQ(std::vector<std::string>{"A-1|%A-1.KFO370"}, registryRows());

    form->Order().OrderNo = "A-2";
    form->SetUnsaved();
    // Answers the rename question.
    prompter.confirmAnswers.push_back(true);
    WhenModalShown(acceptFileDialog);
    ASSERT_TRUE(main->SaveChild(*form));
    EXPECT_EQ(orderFile("A-2.kfo370"), form->FileName());
    EXPECT_TRUE(fs::exists(orderFile("A-2.kfo370")));
    EXPECT_FALSE(fs::exists(orderFile("A-1.kfo370")));
    EXPECT_EQ(std::vector<std::string>{"A-2|%A-2.KFO370"}, registryRows());
    EXPECT_EQ("A-2", ReadLastOrderNo(paths.OrdersDir).value_or("?"));
    // SavedNo follows the number last saved.
    EXPECT_EQ("A-2", form->SavedNo());

    // Declining the rename keeps the name.
    form->Order().OrderNo = "A-3";
    prompter.confirmAnswers.push_back(false);
    ASSERT_TRUE(main->SaveChild(*form));
    EXPECT_EQ(orderFile("A-2.kfo370"), form->FileName());
    // The registry row still points at A-2.kfo370.
    EXPECT_EQ(std::vector<std::string>{"A-3|%A-2.KFO370"}, registryRows());
}

// Saving a file opened outside the orders folder moves it there under the same name and removes
// the original.
TEST_F(OrderWindowTest, AnOrderLoadedFromElsewhereMovesIntoTheOrdersFolderOnSave) {
    const std::string archived = install.Root() + "/Archive/B-1.kfo370";
    fs::create_directories(install.Root() + "/Archive");
    TkvfOrder order;
    order.OrderNo = "B-1";
    ASSERT_TRUE(order.SaveToFile(archived, prompter));
    TOrderForm* form = openWindow(archived);
    ASSERT_NE(nullptr, form);
    ASSERT_TRUE(form->SaveToFile(form->FileName()));
    EXPECT_EQ(orderFile("B-1.kfo370"), form->FileName());
    EXPECT_FALSE(fs::exists(archived));
}

// A save into a folder that cannot be written leaves the order, its unsaved state and the old file
// unchanged, and reports one error.
TEST_F(OrderWindowTest, AFailedSaveKeepsTheOrderAndTheOldFile) {
    TOrderForm* form = newWindow("C-1");
    addPosition(form->Order(), "1", "first");
    ASSERT_TRUE(form->SaveToFile(orderFile("C-1.kfo370")));
    const std::string before = ReadFileBytes(orderFile("C-1.kfo370"));
    addPosition(form->Order(), "2", "second");
    form->SetUnsaved();
    bool saved = false;
    {
        // Permissions come back when readOnly leaves the scope, before the checks run.
        test::ReadOnlyFolder readOnly(paths.OrdersDir);
        // Where the folder stays writable, the test is skipped.
        if (!readOnly.Active()) {
            GTEST_SKIP() << "the folder cannot be made read-only here";
        }
        saved = form->SaveToFile(form->FileName());
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(form->Unsaved());
    EXPECT_EQ(2, form->Order().Count());
    EXPECT_EQ(before, ReadFileBytes(orderFile("C-1.kfo370")));
    ASSERT_EQ(1u, messages(MessageKind::Error).size());
    EXPECT_TRUE(messages(MessageKind::Error)[0].starts_with("Ошибка сохранения заказа!\r\n("));
}

// Each damaged sample overwrites the same file name. Opening returns null, adds no window, and
// reports that sample's own message as the last error.
TEST_F(OrderWindowTest, DamagedFilesOpenNothing) {
    for (const test::DamagedOrder& damaged : test::kDamagedOrders) {
        SCOPED_TRACE(damaged.file);
        prompter.records.clear();
        const std::string file = orderFile("broken.kfo370");
        fs::create_directories(paths.OrdersDir);
        fs::copy_file(test::DamagedOrderFile(damaged), file, fs::copy_options::overwrite_existing);
        const int before = static_cast<int>(main->Children().size());
        // On failure, the number of prompter records is printed.
        EXPECT_EQ(nullptr, openWindow(file)) << ::testing::PrintToString(prompter.records.size());
        EXPECT_EQ(before, static_cast<int>(main->Children().size()));
        ASSERT_FALSE(messages(MessageKind::Error).empty());
        EXPECT_EQ(damaged.message, messages(MessageKind::Error).back());
    }
}

// An order the window saves is the order the command-line tool makes from its dump.
TEST_F(OrderWindowTest, SavedOrderEqualsTheToolsOrderFromItsDump) {
    // Header fields, memo lines, two positions and priced fittings give the dump each kind of data
    // to carry.
    TOrderForm* form = newWindow("Е-7");
    form->Order().Customer = "Петров";
    form->Order().Memo = {"первая", "вторая"};
    addPosition(form->Order(), "001", "Окно", 700, 1400);
    addPosition(form->Order(), "002", "Дверь", 900, 2100);
    giveArticle(form->Order().Position(1), 3);
    ASSERT_TRUE(form->SaveToFile(orderFile("Е-7.kfo370")));

    const QString dir = QString::fromStdString(install.Root());
    QProcess dump;
    dump.setStandardOutputFile(dir + "/dump.json");
    // KVF_CLI names the command-line tool; its JSON dump goes to dump.json, and from-json rebuilds
    // an order file from it.
    dump.start(KVF_CLI, {"order", "dump", QString::fromStdString(orderFile("Е-7.kfo370"))});
    // Each run may take up to 30 seconds.
    ASSERT_TRUE(dump.waitForFinished(30000));
    ASSERT_EQ(0, dump.exitCode()) << dump.readAllStandardError().toStdString();
    QProcess fromJson;
    fromJson.start(KVF_CLI, {"order", "from-json", dir + "/dump.json", dir + "/tool.kfo370"});
    ASSERT_TRUE(fromJson.waitForFinished(30000));
    ASSERT_EQ(0, fromJson.exitCode()) << fromJson.readAllStandardError().toStdString();
    // Byte equality: the rebuilt file must match the window's file exactly.
    EXPECT_EQ(ReadFileBytes(install.Root() + "/tool.kfo370"), ReadFileBytes(orderFile("Е-7.kfo370")));
}

// Header clicks sort labels and names as strings. By label: 1, 10, 2. By name, Арка(10),
// Балкон(2), Витраж(1) gives 10, 2, 1. Sorting also marks the window unsaved.
TEST_F(OrderWindowTest, SortsCompareLabelsAndNamesAsText) {
    TOrderForm* form = newWindow();
    addPosition(form->Order(), "2", "Балкон");
    addPosition(form->Order(), "10", "Арка");
    addPosition(form->Order(), "1", "Витраж");
    form->RefreshAll();
    QHeaderView* header = form->ListView()->header();
    // Clicks 5 pixels into the section, so the click lands on that column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(TPositionList::NoColumn) + 5, 5));
    EXPECT_EQ(QStringList({"1", "10", "2"}), labels(*form));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(TPositionList::NameColumn) + 5, 5));
    EXPECT_EQ(QStringList({"10", "2", "1"}), labels(*form));
    EXPECT_TRUE(form->Unsaved());
}

// A dropped row is taken out and reinserted at the target index: 0→2 on a b c d removes a, leaving
// b c d, and inserts it at 2, giving b c a d. The moved row becomes selected.
TEST_F(OrderWindowTest, DraggingARowMovesItsPosition) {
    struct Case {
        const char* name;
        int from;
        int to;
        QStringList expected;
    };
    const Case cases[] = {
        {"first onto third", 0, 2, {"b", "c", "a", "d"}},
        {"last onto first", 3, 0, {"d", "a", "b", "c"}},
        {"third onto second", 2, 1, {"a", "c", "b", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOrderForm* form = newWindow();
        for (const char* no : {"a", "b", "c", "d"}) {
            addPosition(form->Order(), no, no);
        }
        form->RefreshAll();
        // The signal is emitted directly, without a real drag.
        emit form->ListView()->RowDropped(c.from, c.to);
        EXPECT_EQ(c.expected, labels(*form));
        EXPECT_EQ(c.to, form->SelectedIndex());
        EXPECT_TRUE(form->Unsaved());
    }
}

// Plain text dragged in from elsewhere is refused at drag enter.
TEST_F(OrderWindowTest, DragsFromOtherControlsAreRefused) {
    TOrderForm* form = newWindow();
    addPosition(form->Order(), "1", "a");
    form->RefreshAll();
    QMimeData data;
    data.setText("1");
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->ListView()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Unchecking a row clears its Included flag; the check column's header toggles all rows.
TEST_F(OrderWindowTest, CheckBoxesIncludeAndExcludePositions) {
    TOrderForm* form = newWindow();
    for (const char* no : {"1", "2", "3"}) {
        addPosition(form->Order(), no, no);
    }
    form->RefreshAll();
    TPositionList* list = form->ListView();
    list->topLevelItem(1)->setCheckState(TPositionList::CheckColumn, Qt::Unchecked);
    EXPECT_FALSE(form->Order().Position(1).Included);
    EXPECT_TRUE(form->Order().Position(0).Included);

    QHeaderView* header = list->header();
    const QPoint checkHeader(header->sectionViewportPosition(TPositionList::CheckColumn) + 5, 5);
    // With two of three included, the first click clears every box.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkHeader);
    EXPECT_EQ(0, form->Order().IncludedCount());
    EXPECT_EQ(Qt::Unchecked, list->topLevelItem(2)->checkState(TPositionList::CheckColumn));
    EXPECT_FALSE(form->Item("RecalcItem")->isEnabled());
    // The second click sets all three again.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkHeader);
    EXPECT_EQ(3, form->Order().IncludedCount());
    EXPECT_TRUE(form->Item("RecalcItem")->isEnabled());
}

// Print and the exports need at least one included position, and so does recalculation.
TEST_F(OrderWindowTest, PrintAndExportsNeedAnIncludedPosition) {
    TOrderForm* form = newWindow();
    EXPECT_FALSE(main->Item("PrintBut")->isEnabled());
    EXPECT_FALSE(form->Item("ExportXMLItem")->isEnabled());
    addPosition(form->Order(), "1", "a");
    addPosition(form->Order(), "2", "b");
    form->RefreshAll();
    EXPECT_TRUE(main->Item("PrintBut")->isEnabled());
    EXPECT_TRUE(form->Item("ExportTBMItem")->isEnabled());
    form->ListView()->topLevelItem(0)->setCheckState(TPositionList::CheckColumn, Qt::Unchecked);
    form->ListView()->topLevelItem(1)->setCheckState(TPositionList::CheckColumn, Qt::Unchecked);
    EXPECT_FALSE(main->Item("PrintBut")->isEnabled());
    EXPECT_FALSE(form->Item("ExportVorneItem")->isEnabled());
    EXPECT_FALSE(form->Item("RecalcItem")->isEnabled());
}

// Each export asks first. With AlertIfNotFull and a position left out, it also asks whether to go
// on with the selection. The file dialog appears only when every answer is yes.
TEST_F(OrderWindowTest, ExportsAskFirst) {
    struct Case {
        const char* name;
        const char* item;
        bool alertIfNotFull;
        std::deque<bool> answers;
        std::vector<std::string> questions;
        bool exported;
    };
    const char* partly = "Заказ включен в расчет не полностью!\r\nПродолжать работу с выборкой?";
    const Case cases[] = {
        {"declined",
         "ExportTBMItem",
         false,
         {false},
         {"Экспортировать данные в формат \"ТБМ Навигатор\"?"},
         false},
        {"accepted",
         "ExportVorneItem",
         false,
         {true},
         {"Экспортировать данные в формат \"Ворне Бела\"?"},
         true},
        {"partly included, declined",
         "ExportXMLItem",
         true,
         {true, false},
         {"Экспортировать данные в формат \"XML\"?", partly},
         false},
        {"partly included, accepted",
         "ExportXMLItem",
         true,
         {true, true},
         {"Экспортировать данные в формат \"XML\"?", partly},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.records.clear();
        setup.AlertIfNotFull = c.alertIfNotFull;
        TOrderForm* form = newWindow();
        addPosition(form->Order(), "1", "a");
        addPosition(form->Order(), "2", "b");
        // The second position is left out, so the order is only partly included.
        form->Order().Position(1).Included = false;
        form->RefreshAll();
        // Answers come in the order asked: the export question first, then the partly-included
        // one.
        prompter.confirmAnswers = c.answers;
        bool dialogShown = false;
        if (c.exported) {
            // The export's file dialog is rejected, so nothing is written.
            WhenModalShown([&](QWidget* dialog) {
                dialogShown = true;
                static_cast<QDialog*>(dialog)->reject();
            });
        }
        form->Item(c.item)->trigger();
        EXPECT_EQ(c.questions, messages(MessageKind::Confirmation));
        EXPECT_EQ(c.exported, dialogShown);
    }
}

// Closing the main window asks about the modified window. Cancel keeps both windows open, No
// closes without a file, and Yes saves through the file dialog and closes.
TEST_F(OrderWindowTest, ClosingAModifiedWindow) {
    struct Case {
        const char* name;
        YesNoCancelAnswer answer;
        bool closed;
        bool saved;
    };
    const Case cases[] = {
        {"cancel keeps the window and stops shut-down", YesNoCancelAnswer::Cancel, false, false},
        {"no closes without saving", YesNoCancelAnswer::No, true, false},
        {"yes saves, then closes", YesNoCancelAnswer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOrderForm* form = newWindow("F-1");
        // QPointer turns null once the window is deleted, which shows whether it closed.
        QPointer<TOrderForm> alive(form);
        const std::string file = orderFile("F-1.kfo370");
        // Removes a file left by an earlier case, so exists() reflects this case alone.
        fs::remove(file);
        prompter.yesNoCancelAnswers.push_back(c.answer);
        if (c.saved) {
            WhenModalShown(acceptFileDialog);
        }
        main->close();
        settle();
        EXPECT_EQ(c.closed, alive.isNull());
        EXPECT_EQ(!c.closed, main->isVisible());
        EXPECT_EQ(c.saved, fs::exists(file));
        // In every case the last question asked is whether to save.
        EXPECT_EQ("Сохранить заказ?", prompter.records.back().text);
        if (!c.closed) {
            // Closes the kept window without saving before the next case.
            form->Order().OrderNo = "F-1";
            prompter.yesNoCancelAnswers.push_back(YesNoCancelAnswer::No);
            form->parentWidget()->close();
            settle();
        }
        // Cancel left the main window visible and the other answers hid it, so it is shown again
        // for the next case.
        main->show();
    }
}

// Copy puts tab-separated lines of label, W x H, count and name on the clipboard. Paste appends
// the positions with the next free labels, with their costs, and with the target order as their
// owner.
TEST_F(OrderWindowTest, CopiedPositionsPasteIntoAnotherOrder) {
    TOrderForm* source = newWindow("G-1");
    addPosition(source->Order(), "001", "Окно", 700, 1400);
    addPosition(source->Order(), "002", "Дверь", 900, 2100);
    giveArticle(source->Order().Position(1), 1);
    source->RefreshAll();
    source->ListView()->selectAll();
    source->Item("CopyItem")->trigger();
    EXPECT_EQ(QString::fromUtf8("001\t700 x 1400\t1\tОкно\n002\t900 x 2100\t1\tДверь"),
              QApplication::clipboard()->text());

    TOrderForm* target = newWindow("G-2");
    addPosition(target->Order(), "001", "Своя");
    target->RefreshAll();
    EXPECT_TRUE(target->Item("PasteItem")->isEnabled());
    target->Item("PasteItem")->trigger();
    // One position of its own plus two pasted.
    ASSERT_EQ(3, target->Order().Count());
    EXPECT_EQ(QStringList({"001", "002", "003"}), labels(*target))
        << "each pasted position takes the next free label";
    EXPECT_EQ(source->Order().Position(1).Cost, target->Order().Position(2).Cost);
    EXPECT_EQ(&target->Order(), target->Order().Position(2).Order);
    EXPECT_TRUE(target->Unsaved());

    // Within one order too: a copy of 001 pasted beside it is not a second 001.
    target->ListView()->SelectIndex(0);
    // Copies only the selected first row.
    target->Item("CopyItem")->trigger();
    target->Item("PasteItem")->trigger();
    EXPECT_EQ(QStringList({"001", "002", "003", "004"}), labels(*target));
    // The pasted copy, at the end, is selected.
    EXPECT_EQ(3, target->SelectedIndex());
}

// Plain text, and our MIME type holding unreadable data, are both refused without a message, and
// the order stays empty.
TEST_F(OrderWindowTest, ForeignClipboardDataIsRefusedQuietly) {
    TOrderForm* form = newWindow();
    struct Case {
        const char* name;
        std::function<QMimeData*()> data;
    };
    const Case cases[] = {
        {"plain text",
         [] {
             auto* data = new QMimeData;
             data->setText("001\t700 x 1400\t1\tОкно");
             return data;
         }},
        {"our type with garbage",
         [] {
             auto* data = new QMimeData;
             data->setData("application/x-korvena-positions", "garbage");
             return data;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clipboard takes ownership of the new QMimeData.
        QApplication::clipboard()->setMimeData(c.data());
        EXPECT_FALSE(form->PastePositions());
        EXPECT_EQ(0, form->Order().Count());
        EXPECT_TRUE(prompter.records.empty());
    }
}

// Merging appends the other file's positions with their labels, warns that a recalculation is
// needed, then posts a recalculation request.
TEST_F(OrderWindowTest, AddFromFileAppendsThePositionsAndAsksForRecalculation) {
    fs::create_directories(paths.OrdersDir);
    TkvfOrder other;
    other.OrderNo = "H-2";
    addPosition(other, "7", "Чужое", 600, 600);
    ASSERT_TRUE(other.SaveToFile(orderFile("H-2.kfo370"), prompter));
    TOrderForm* form = newWindow("H-1");
    addPosition(form->Order(), "1", "Своё");
    form->RefreshAll();
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        // Selects the saved order file and accepts.
        dialog->selectFile(QString::fromStdString(orderFile("H-2.kfo370")));
        static_cast<QDialog*>(dialog)->accept();
    });
    form->Item("MergeItem")->trigger();
    EXPECT_EQ(QStringList({"1", "7"}), labels(*form));
    EXPECT_EQ(std::vector<std::string>{"Для корректной работы необходимо пересчитать заказ!"},
              messages(MessageKind::Warning));
    // The request runs only once events are processed.
    settle();
    // The recalculation request asks its question.
    EXPECT_EQ("Пересчитать выделенные изделия с текущими установками?", prompter.records.back().text);
}

// Recalculation stops at the first failing position. Position 2 has an unknown article and its
// cost is restored; position 3 is not reached; the error names the failing label.
TEST_F(OrderWindowTest, ARecalculationErrorRestoresThePositionAndStops) {
    TOrderForm* form = newWindow();
    addPosition(form->Order(), "1", "good");
    addPosition(form->Order(), "2", "broken");
    addPosition(form->Order(), "3", "after");
    giveArticle(form->Order().Position(0), 1);
    giveArticle(form->Order().Position(1), 1);
    giveArticle(form->Order().Position(2), 1);
    // All three positions hold the same single article, so one cost taken before serves for each.
    const Money before = form->Order().Position(1).Cost;
    ASSERT_TRUE(dm.T_Catalog.Locate("ID", {Value(std::string("A1"))}));
    dm.T_Catalog.Edit();
    dm.T_Catalog.SetValue("Price", 25.0);
    dm.T_Catalog.Post();
    form->Order().Position(1).LeftFlugel.FurnComp->Item(0).ID = "MISSING";
    prompter.confirmAnswers.push_back(true);
    EXPECT_FALSE(form->Recalculate());
    // Doubling A1's price from 12.5 to 25 doubles the first cost.
    EXPECT_EQ(before.MulRound(2), form->Order().Position(0).Cost);
    EXPECT_EQ(before, form->Order().Position(1).Cost);
    // Unchanged, because the run stopped before this position.
    EXPECT_EQ(before, form->Order().Position(2).Cost);
    ASSERT_EQ(1u, messages(MessageKind::Error).size());
    EXPECT_TRUE(messages(MessageKind::Error)[0].ends_with("\r\n[Позиция: 2]"));
}

// The window re-prices the positions that are part of the order, and a run
// that changed nothing leaves the order saved.
TEST_F(OrderWindowTest, RecalculationLeavesThePositionsLeftOutOfTheOrder) {
    // Position 1 will be broken and position 2 excluded; saving to a file makes Unsaved start
    // false.
    TOrderForm* form = newWindow("В-1");
    addPosition(form->Order(), "1", "in");
    addPosition(form->Order(), "2", "out");
    giveArticle(form->Order().Position(0), 1);
    giveArticle(form->Order().Position(1), 1);
    form->Order().Position(0).LeftFlugel.FurnComp->Item(0).ID = "MISSING";
    form->Order().Position(1).Included = false;
    ASSERT_TRUE(form->SaveToFile(orderFile("В-1.kfo370")));
    const Money before = form->Order().Position(1).Cost;
    ASSERT_TRUE(dm.T_Catalog.Locate("ID", {Value(std::string("A1"))}));
    dm.T_Catalog.Edit();
    dm.T_Catalog.SetValue("Price", 25.0);
    dm.T_Catalog.Post();

    prompter.confirmAnswers.push_back(true);
    // The only included position fails, and its restored cost leaves the order unchanged and still
    // saved.
    EXPECT_FALSE(form->Recalculate());
    EXPECT_FALSE(form->Unsaved());

    // With the article repaired the run succeeds: the included cost doubles and the excluded one
    // stays.
    form->Order().Position(0).LeftFlugel.FurnComp->Item(0).ID = "A1";
    prompter.confirmAnswers.push_back(true);
    EXPECT_TRUE(form->Recalculate());
    EXPECT_EQ(before.MulRound(2), form->Order().Position(0).Cost);
    EXPECT_EQ(before, form->Order().Position(1).Cost);
    EXPECT_TRUE(form->Unsaved());
}

TEST_F(OrderWindowTest, TheSketchPanelListsTheFittings) {
    TOrderForm* form = newWindow();
    addPosition(form->Order(), "1", "a");
    form->RefreshAll();
    form->ListView()->SelectIndex(0);
    const QStringList lines = form->ConstructionInfo()->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(QString::fromUtf8("Фурнитура: "), lines[0]);
    EXPECT_EQ(QString::fromUtf8("Тип створки: "), lines[6]);
}

} // namespace
} // namespace kvf
