// The registry comparison on several threads: the same comparisons, messages
// and progress as on one thread.

#include "registry/registry_compare.h"

#include "base/scripted_prompter.h"
#include "support/catalog_builder.h"
#include "support/height_orders.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kvf {
namespace {

namespace fs = std::filesystem;

// Everything a comparison holds, one line per order and position.
std::string describe(const std::vector<OrderComparison>& orders) {
    std::ostringstream out;
    for (const OrderComparison& o : orders) {
        out << o.No << '|' << o.Customer << '|' << o.File << '|' << o.Error << '|' << o.Currency << '|'
            << o.OldTotal.Raw() << '|' << o.NewTotal.Raw() << '\n';
        for (const PositionComparison& p : o.Positions) {
            out << "  " << p.Index << '|' << p.No << '|' << p.Old.Error << '|' << p.New.Error << '|'
                << p.Old.Cost.Raw() << '|' << p.New.Cost.Raw();
            for (const ArticleTotal& a : p.New.Articles)
                out << '|' << a.ID << ' ' << a.Quantity << ' ' << a.Price.Raw();
            for (const ArticleChange& c : p.Changes)
                out << "|~" << c.ID << ' ' << c.OldQuantity << ' ' << c.NewQuantity;
            out << '\n';
        }
    }
    return out.str();
}

// A registry of 12 orders of 10 positions on a catalog that asks a question for
// some heights, against a new catalog with other prices that lacks the tall
// sashes' article; order 4 has a position that fails, order 7's file is gone.
class ParallelRegistryCompare : public test::TempFolderTest {
protected:
    ParallelRegistryCompare() : TempFolderTest("parallel_compare") {
        const std::string oldDir = (dir / "old").string(), newDir = (dir / "new").string();
        fs::create_directories(oldDir);
        fs::create_directories(newDir);
        fs::create_directories(orders);
        test::OpenEmptyCatalog(current, oldDir, prompter);
        test::AddSashParams(current);
        test::AddHeightComplect(current);
        test::OpenEmptyCatalog(candidate, newDir, prompter);
        test::AddSashParams(candidate);
        test::AddHeightComplect(candidate, 2.25);
        EXPECT_TRUE(candidate.T_Catalog.FindKey({Value("TALL")}));
        candidate.T_Catalog.Delete();
        current.T_OrderList.Open();
        for (int i = 0; i < 12; ++i) {
            const std::string no = "R" + std::to_string(i);
            if (i != 7) {
                EXPECT_TRUE(test::HeightOrder(10, 17 * i, i == 4 ? 3 : -1)
                                ->SaveToFile((fs::path(orders) / (no + ".kfo370")).string(), prompter));
            }
            test::TableRows::Row(
                current.T_OrderList,
                {{"No", no}, {"Customer", "Заказчик " + no}, {"OrderFile", "%" + no + ".KFO370"}});
        }
    }
    ~ParallelRegistryCompare() override {
        current.CloseDatabases();
        candidate.CloseDatabases();
    }

    struct Run {
        std::string result;
        std::vector<ScriptedPrompter::Record> records;
        std::vector<int> progress;
    };

    Run compare(int threads, int stopAfter) {
        ScriptedPrompter asked;
        for (int i = 0; i < 200; ++i)
            asked.choiceAnswers.push_back(i % 2);
        Run run;
        const std::vector<OrderComparison> result = CompareRegistry(
            current, candidate, orders, asked, false,
            [&](int done, int total) {
                EXPECT_EQ(12, total);
                run.progress.push_back(done);
                return done != stopAfter;
            },
            threads);
        run.result = describe(result);
        run.records = asked.records;
        return run;
    }

    std::string orders = (dir / "orders").string();
    ScriptedPrompter prompter;
    TDM current;
    TDM candidate;
};

TEST_F(ParallelRegistryCompare, SameReportMessagesAndProgressAsOneThread) {
    // Registry order is by No: R0, R1, R10, R11, R2, ... so a stop after 8 has R4 and not R7.
    for (int stopAfter : {-1, 8}) {
        SCOPED_TRACE(stopAfter);
        const Run one = compare(1, stopAfter);
        const Run many = compare(3, stopAfter);
        EXPECT_EQ(one.result, many.result);
        EXPECT_EQ(one.records, many.records);
        EXPECT_EQ(one.progress, many.progress);
        // The comparison does ask, and does find errors, a missing file and changes.
        EXPECT_FALSE(one.records.empty());
        EXPECT_NE(std::string::npos, one.result.find("Комплект фурнитуры [NONE]"));
        EXPECT_NE(std::string::npos, one.result.find("|~"));
    }
}

} // namespace
} // namespace kvf
