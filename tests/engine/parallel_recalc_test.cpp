// Recalculation on several threads: the order it leaves, the questions it asks
// and the error it raises are those of the run on one thread.

#include "engine/order_recalc.h"
#include "engine/ordered_run.h"
#include "engine/worker_catalogs.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "engine_fixture.h"
#include "support/height_orders.h"
#include "support/same_bytes.h"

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

// A generated order of 200 positions on a catalog that asks a question for some of them.
class ParallelRecalc : public EngineTest {
protected:
    ParallelRecalc() { AddHeightComplect(dm); }

    struct Run {
        std::string file;
        std::string error;
        std::vector<int> progress;
        std::vector<ScriptedPrompter::Record> records;
    };

    // Recalculates a fresh order with `workers` (nullptr: one thread) and saves it.
    Run recalc(WorkerCatalogs* workers, int stopAt, int failing) {
        std::unique_ptr<TkvfOrder> generated = HeightOrder(200, 0, failing);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run one = recalc(nullptr, c.stopAt, c.failing);
        const Run many = recalc(&workers, c.stopAt, c.failing);
        EXPECT_TRUE(SameBytes(one.file, many.file));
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
