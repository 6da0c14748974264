// What a position and an order cost, as the windows show it: the fittings
// dialog's "Спецификация" total is the position's price in the order list,
// and the order window's total line adds up the included positions with VAT.

#include "fittings_fixture.h"
#include "order_fixture.h"
#include "ui/dialogs/set_furn_dlg.h"
#include "ui/widgets/money_text.h"
#include "ui/widgets/position_list.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace kvf {
namespace {

using test::Pick;
using test::WhenModalShown;

// The "Цена" of a row of the order list.
std::string listPrice(TOrderForm& form, int index) {
    return form.ListView()->topLevelItem(index)->text(TPositionList::CostColumn).toStdString();
}

// An order window whose catalog is a copy of the demo catalog.
class FittingsTotalTest : public test::OrderWindowFixture {
protected:
    FittingsTotalTest() { useDemoCatalog(); }

    TOrderForm* newDemoWindow() {
        TOrderForm* form = newWindow("ИТ-1");
        form->Order().NDSTax = 20;
        form->Order().GetTotalNDS = true;
        return form;
    }

    ShownCurrency roubles() {
        CatalogLookups lookups(*demo);
        return ShownCurrencyOf(&lookups, 1);
    }
};

// How the user fills the fittings dialog for one case.
struct SashChoice {
    const char* complect;
    const char* handle;
    const char* hinge;
};

struct FittingsCase {
    const char* name;
    TkvfShapeSizes sizes;
    SashChoice left;
    SashChoice right; // complect nullptr: a single sash
};

TEST_F(FittingsTotalTest, SpecificationTotalIsThePositionsPriceInTheList) {
    const FittingsCase cases[] = {
        {"single sash", {800, 1200, 0, 0, 0, 0, 0}, {"K-DK", "H-STD", "B-STD"}, {nullptr, nullptr, nullptr}},
        {"pair, left sash main",
         {1400, 1400, 2, 700, 700, 0, 0},
         {"K-DK-S1", "H-KEY", "B-HVY"},
         {"K-ST-S2", nullptr, nullptr}},
        {"semicircular arch",
         {1200, 2000, 7, 600, 0, 600, 0},
         {"K-D-ARC", "H-KEY", "B-HVY"},
         {nullptr, nullptr, nullptr}},
    };
    for (const FittingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TOrderForm* form = newDemoWindow();
        form->SetPositionDialog([&c](TkvfConstruction& position, QWidget*) {
            position.No = position.Order->NextFreeNo();
            position.FurnSys = position.Order->FurnSys;
            position.ProfSys = position.Order->ProfSys;
            position.Color = position.Order->FurnColor;
            position.Name = c.name;
            position.Number = 1;
            position.ConstrType = ShapeConstrType(c.sizes.Shape);
            position.SetShape(c.sizes, 215);
            return true;
        });
        std::string pageTotal;
        QStringList rowCosts;
        WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<TSetFurnDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            auto choose = [dialog](const SashChoice& choice) {
                Pick(dialog->ComplectCombo, choice.complect);
                if (choice.handle != nullptr)
                    Pick(dialog->HandleCombo, choice.handle);
                if (choice.hinge != nullptr)
                    Pick(dialog->HingeCombo, choice.hinge);
            };
            choose(c.left);
            if (c.right.complect != nullptr) {
                dialog->RightFlugelRadio->click();
                choose(c.right);
            }
            dialog->Pages->setCurrentIndex(2);
            pageTotal = dialog->CostPanel->text().toStdString();
            for (int r = 0; r < dialog->ItemListView->rowCount(); ++r) {
                if (dialog->ItemListView->item(r, 9) != nullptr)
                    rowCosts << dialog->ItemListView->item(r, 9)->text();
            }
            dialog->OkBut->click();
            if (dialog->isVisible()) {
                dialog->reject(); // a failed step leaves the dialog open
            }
        });
        form->Item("NewPosItem")->trigger();
        ASSERT_EQ(1, form->Order().Count()) << ::testing::PrintToString(prompter.records.size());
        const TkvfConstruction& position = form->Order().Position(0);
        EXPECT_GT(position.Cost, Money());
        EXPECT_FALSE(rowCosts.isEmpty());
        EXPECT_EQ(listPrice(*form, 0), pageTotal);
        EXPECT_EQ(MoneyText(position.Cost, roubles()).toStdString(), pageTotal);
        EXPECT_TRUE(pageTotal.ends_with(" руб.")) << pageTotal;
        form->parentWidget()->close();
        QCoreApplication::processEvents();
    }
}

// The arch's composition has articles priced by length: counting their
// pieces instead of their metres would give another total than the list.
TEST_F(FittingsTotalTest, ArchArticlesWithALengthArePricedByTheMetre) {
    TOrderForm* form = newDemoWindow();
    TkvfConstruction& position = form->Order().AddPosition();
    position.No = "001";
    position.Number = 1;
    position.FurnSys = form->Order().FurnSys;
    position.ProfSys = form->Order().ProfSys;
    position.Color = form->Order().FurnColor;
    position.ConstrType = ShapeConstrType(7);
    position.SetShape({1200, 2000, 7, 600, 0, 600, 0}, 215);
    TSetFurnDlg dialog(*context, position);
    Pick(dialog.ComplectCombo, "K-D-ARC");
    Pick(dialog.HandleCombo, "H-KEY");
    Pick(dialog.HingeCombo, "B-HVY");
    dialog.Pages->setCurrentIndex(2);
    ASSERT_TRUE(position.LeftFlugel.FurnComp);

    CatalogLookups lookups(*demo, {&form->Order().Currencies, form->Order().CurrencyID});
    Money byPieces;
    bool hasLength = false;
    for (int i = 0; i < position.LeftFlugel.FurnComp->ItemCount(); ++i) {
        const TkvfFurnItem& item = position.LeftFlugel.FurnComp->Item(i);
        const Money price = lookups.GetArticlePrice(item.ID, false);
        byPieces += price.MulRound(item.Count);
        if (item.Length > 0) {
            hasLength = true;
            // The row says how its cost comes about: metres times the price.
            const QString metres = QString::number(item.Length * item.Count / 1000.0);
            EXPECT_EQ((metres + QString::fromUtf8(" × ") + MoneyText(price, roubles())).toStdString(),
                      dialog.ItemListView->item(i, 9)->toolTip().toStdString());
        }
    }
    ASSERT_TRUE(hasLength) << "the demo arch has no article with a length any more";
    EXPECT_NE(byPieces, position.Cost);
    EXPECT_EQ(MoneyText(position.Cost, roubles()).toStdString(), dialog.CostPanel->text().toStdString());
    dialog.reject();
}

// The order window over the small catalog: one article at 12.5 EUR, roubles with two decimals.
class FittingsTotalLine : public test::OrderWindowFixture {};

TEST_F(FittingsTotalLine, OrderWindowShowsTheTotalWithoutAndWithVat) {
    TOrderForm* form = newWindow("ИТ-2");
    form->Order().CurrencyID = 1;
    form->Order().NDSTax = 20;
    form->Order().GetTotalNDS = true;
    addPosition(form->Order(), "001", "Окно");
    addPosition(form->Order(), "002", "Дверь");
    addPosition(form->Order(), "003", "Балкон");
    // 12.5 EUR at 95.5 roubles plus the price group's 10 %: 1 313.125 roubles a piece.
    giveArticle(form->Order().Position(0), 2);
    giveArticle(form->Order().Position(1), 4);
    giveArticle(form->Order().Position(2), 1);
    form->Order().Position(1).Number = 2;
    form->RefreshAll();
    // 2 626.25 + 2 x 5 252.50 + 1 313.125 = 14 444.375, with 20 % VAT 17 333.25 exactly; the
    // VAT shown makes the line add up.
    EXPECT_EQ(std::string("Итого без НДС: 14 444.38 руб     НДС 20%: 2 888.87 руб     "
                          "Всего с НДС: 17 333.25 руб"),
              form->TotalLabel()->text().toStdString());
    EXPECT_EQ("5 252.50 руб", listPrice(*form, 1));

    // Excluding a position by its check box takes it out of the total at once.
    form->ListView()->topLevelItem(1)->setCheckState(TPositionList::CheckColumn, Qt::Unchecked);
    EXPECT_EQ(std::string("Итого без НДС: 3 939.38 руб     НДС 20%: 787.87 руб     "
                          "Всего с НДС: 4 727.25 руб"),
              form->TotalLabel()->text().toStdString());

    // An order without VAT shows none; the figures follow the currency's decimals.
    form->Order().GetTotalNDS = false;
    ASSERT_TRUE(dm.T_Currency.Locate("ID", {Value(int64_t{1})}));
    dm.T_Currency.Edit();
    dm.T_Currency.SetValue("Dec", int64_t{0});
    dm.T_Currency.Post();
    form->RefreshAll();
    EXPECT_EQ(std::string("Итого без НДС: 3 939 руб     НДС: 0 руб     Всего с НДС: 3 939 руб"),
              form->TotalLabel()->text().toStdString());
}

} // namespace
} // namespace kvf
