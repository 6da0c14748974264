// Recalculation on several threads: the order it leaves, the questions it asks
// and the error it raises are those of the run on one thread.

#include "engine/order_recalc.h"
#include "engine/ordered_run.h"
#include "engine/worker_catalogs.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "engine_fixture.h"
#include "model/currency_item.h"
#include "model/furn_comp.h"
#include "model/shape.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace kvf::test {
namespace {

TEST(ParallelRunInOrder, IndicesAreTakenInOrderAndAnErrorWhenItsTurnComes) {
    struct Case {
        const char* name;
        int failing; // the index whose computation raises; -1 for none
        int stopAt;  // the index whose take says stop; -1 for none
        std::vector<int> taken;
    };
    const Case cases[] = {
        {"all", -1, -1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"an error at 5", 5, -1, {0, 1, 2, 3, 4}},
        {"stopped at 3", -1, 3, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> taken;
        auto run = [&] {
            RunInOrder(
                8, 3,
                [&](int, int index) {
                    // Early indices finish last, so the order of taking cannot follow the finishing.
                    std::this_thread::sleep_for(std::chrono::milliseconds(8 - index));
                    if (index == c.failing)
                        throw std::runtime_error("fault");
                },
                [&](int index) {
                    taken.push_back(index);
                    return index != c.stopAt;
                });
        };
        if (c.failing >= 0)
            EXPECT_THROW(run(), std::runtime_error);
        else
            run();
        EXPECT_EQ(c.taken, taken);
    }
}

// 200 single-sash positions of heights from 800 to 1995 mm on a complect with
// an article chosen by the rebate height, an element with two alternative
// articles for some heights (a question) and an element only tall sashes get.
class ParallelRecalc : public EngineTest {
protected:
    ParallelRecalc() {
        Row(dm.T_Currency, {{"ID", 1}, {"Name", "EUR"}, {"Value", 1.0}, {"Dec", 2}});
        for (const char* id : {"LOW", "HIGH", "ALT1", "ALT2", "TALL"})
            Row(dm.T_Catalog, {{"ID", id},
                               {"Name", std::string("Артикул ") + id},
                               {"Price", 1.5 + static_cast<double>(std::string(id).size())},
                               {"Currency", 1}});
        Complect("C1");
        Element("E1");
        Article("E1", "LOW", {{"FFHMin", 0}, {"FFHMax", 120}});
        Article("E1", "HIGH", {{"FFHMin", 121}, {"FFHMax", 400}});
        ElementRow("C1", "E1", {{"Condition", 2}, {"Number", 2}});
        Element("E2");
        Article("E2", "ALT1", {{"FFHMin", 100}, {"FFHMax", 130}});
        Article("E2", "ALT2", {{"FFHMin", 100}, {"FFHMax", 130}});
        ElementRow("C1", "E2", {{"Condition", 2}});
        Element("E3");
        Article("E3", "TALL");
        ElementRow("C1", "E3",
                   {{"FFHMin", 160},
                    {"ScaleCondition", 2},
                    {"ScaleStep", 20},
                    {"ScaleStart", 160},
                    {"ScaleNum", 1}});
    }

    // A fresh order of 200 positions; position `failing` names a complect the catalog lacks.
    std::unique_ptr<TkvfOrder> makeOrder(int failing) const {
        auto generated = std::make_unique<TkvfOrder>();
        // A fixed moment, so that two orders differ only by what a run did to them.
        generated->Created = generated->Modified = 46000.5;
        generated->CurrencyID = 1;
        generated->Currencies.push_back(std::make_unique<TkvfCurrencyItem>(1, 1.0f));
        for (int i = 0; i < 200; ++i) {
            TkvfConstruction& p = generated->AddPosition();
            p.No = std::to_string(i + 1);
            p.ConstrType = 2;
            TkvfShapeSizes sizes;
            sizes.B = 600 + i % 7 * 50;
            sizes.H = 800 + i * 6;
            p.SetShape(sizes, 215);
            p.FurnSys = "1205";
            p.Falz = 112;
            p.StulpType = 302;
            p.OpenType = 401;
            p.ProfWidth = 70;
            p.Thickness = 68;
            p.LeftFlugel.FurnComp = std::make_unique<TkvfFurnComp>(&p.LeftFlugel);
            p.LeftFlugel.FurnComp->FurnSys = p.FurnSys;
            p.LeftFlugel.FurnComp->Complect = i == failing ? "NONE" : "C1";
        }
        return generated;
    }

    struct Run {
        std::string file;
        std::string error;
        std::vector<int> progress;
        std::vector<ScriptedPrompter::Record> records;
    };

    // Recalculates a fresh order with `workers` (nullptr: one thread) and saves it.
    Run recalc(WorkerCatalogs* workers, int stopAt, int failing) {
        std::unique_ptr<TkvfOrder> generated = makeOrder(failing);
        ScriptedPrompter asked;
        for (int i = 0; i < 200; ++i)
            asked.choiceAnswers.push_back(i % 2);
        CatalogLookups pricing(dm, {&generated->Currencies, generated->CurrencyID});
        Run run;
        RecalcOptions options;
        options.Workers = workers;
        options.Progress = [&](int index) {
            run.progress.push_back(index);
            return index != stopAt;
        };
        try {
            RecalcOrder(EngineContext{dm, pricing, asked, false}, *generated, options);
        } catch (const KvfError& e) {
            run.error = e.what();
        }
        const std::string path = folder.File("order.kfo370");
        EXPECT_TRUE(generated->SaveToFile(path, prompter));
        run.file = ReadFileBytes(path);
        run.records = asked.records;
        return run;
    }
};

TEST_F(ParallelRecalc, SameOrderFileQuestionsAndErrorAsOneThread) {
    struct Case {
        const char* name;
        int stopAt;
        int failing;
    };
    const Case cases[] = {
        {"whole order", -1, -1},
        {"stopped at position 120", 119, -1},
        {"error in position 150", -1, 149},
    };
    WorkerCatalogs workers(dm, 4);
    ASSERT_TRUE(workers.Available());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run one = recalc(nullptr, c.stopAt, c.failing);
        const Run many = recalc(&workers, c.stopAt, c.failing);
        EXPECT_TRUE(one.file == many.file);
        EXPECT_EQ(one.error, many.error);
        EXPECT_EQ(one.progress, many.progress);
        EXPECT_EQ(one.records, many.records);
        // The catalog does ask, and the run on one thread does change the order.
        EXPECT_FALSE(one.records.empty());
        EXPECT_FALSE(one.file == recalc(nullptr, 0, -1).file);
    }
}

} // namespace
} // namespace kvf::test
