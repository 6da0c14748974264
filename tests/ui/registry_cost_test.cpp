// The registry's "Стоимость" means one thing: what the customer pays, the
// order's total with VAT, whether the row is written by a save from the order
// window or by "Обновить данные" in the registry window.

#include "order_fixture.h"
#include "registry/order_registry.h"
#include "ui/models/order_list_model.h"
#include "ui/windows/order_list_form.h"

#include <QAction>

namespace kvf {
namespace {

class RegistryCostTest : public test::OrderWindowFixture {
protected:
    // The cost stored in the registry row of `no`.
    Money storedCost(const std::string& no) {
        for (const RegistryRow& row : ReadRegistryRows(dm.T_OrderList.GetDatabase())) {
            if (row.No == no) {
                return row.Cost;
            }
        }
        ADD_FAILURE() << "no registry row " << no;
        return {};
    }

    // Writes a cost into the row of `no` as an older program would have left it.
    void storeCost(const std::string& no, double cost) {
        Table& table = dm.T_OrderList;
        table.Open();
        ASSERT_TRUE(table.Locate("No", {Value(no)}));
        table.Edit();
        table.SetValue("Cost", cost);
        table.Post();
    }
};

TEST_F(RegistryCostTest, SaveAndRefreshBothWriteTheTotalWithVat) {
    setup.AutoReg = true;
    TOrderForm* form = newWindow("РС-1");
    form->Order().CurrencyID = 1;
    form->Order().NDSTax = 20;
    form->Order().GetTotalNDS = true;
    addPosition(form->Order(), "001", "Окно");
    // 2 x 12.5 EUR at 95.5 roubles plus the price group's 10 %: 2 626.25, with VAT 3 151.50.
    giveArticle(form->Order().Position(0), 2);
    form->RefreshAll();
    const Money withVat = Money::FromRaw(31515000);
    ASSERT_EQ(withVat, form->Order().TotalWithNDS());
    ASSERT_NE(form->Order().Total(), withVat);

    ASSERT_TRUE(form->SaveToFile(paths.OrdersDir + "/РС-1.kfo370"));
    EXPECT_EQ(withVat, storedCost("РС-1")) << "registered after the save";

    // A row written with the cost without VAT keeps it until it is written again.
    storeCost("РС-1", 2626.25);
    main->OpenRegistryRequest();
    auto* registryWindow = dynamic_cast<TOrderListForm*>(main->ActiveChild());
    ASSERT_NE(nullptr, registryWindow);
    const QModelIndex cost = registryWindow->Model()->index(0, TOrderListModel::CostColumn);
    EXPECT_EQ("2 626.25 руб", cost.data().toString().toStdString());

    prompter.confirmAnswers = {true};
    registryWindow->Item("RefreshLinkItem")->trigger();
    EXPECT_EQ(withVat, storedCost("РС-1")) << "after \"Обновить данные\"";
    EXPECT_EQ("3 151.50 руб",
              registryWindow->Model()->index(0, TOrderListModel::CostColumn).data().toString().toStdString());

    // Saving the unchanged order again leaves the cost as it is.
    main->MdiArea()->setActiveSubWindow(main->MdiArea()->subWindowList().front());
    form->SetUnsaved();
    ASSERT_TRUE(main->SaveChild(*form));
    EXPECT_EQ(withVat, storedCost("РС-1")) << "after a second save";
    prompter.confirmAnswers = {true};
    form->Item("RegistrateItem")->trigger();
    EXPECT_EQ(withVat, storedCost("РС-1")) << "after \"Зарегистрировать\"";
}

} // namespace
} // namespace kvf
