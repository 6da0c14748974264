#include "registry/registry_compare.h"

#include "base/error.h"
#include "base/prompter.h"
#include "base/silent_prompter.h"
#include "base/stored_path.h"
#include "catalog/catalog_lookups.h"
#include "catalog/tdm.h"
#include "engine/deferring_prompter.h"
#include "engine/ordered_run.h"
#include "engine/worker_catalogs.h"
#include "model/order.h"

#include <filesystem>
#include <thread>

namespace kvf {

namespace {

struct RegistryRow {
    std::string No;
    std::string Customer;
    std::string OrderFile;
};

std::vector<PositionOutcome> recalcAll(const EngineContext& ctx, TkvfOrder& order) {
    std::vector<PositionOutcome> outcomes;
    for (int i = 0; i < order.Count(); ++i)
        outcomes.push_back(RecalcAside(ctx, order.Position(i)));
    return outcomes;
}

std::vector<RegistryRow> registryRows(Table& list) {
    std::vector<RegistryRow> rows;
    for (list.First(); !list.Eof(); list.Next())
        rows.push_back({list.AsString("No"), list.AsString("Customer"), list.AsString("OrderFile")});
    return rows;
}

} // namespace

std::vector<std::string> OrderComparison::ErrorPositions() const {
    std::vector<std::string> nos;
    for (const PositionComparison& p : Positions)
        if (!p.Old.Error.empty() || !p.New.Error.empty())
            nos.push_back(p.No);
    return nos;
}

bool OrderComparison::Differs() const {
    if (!Error.empty() || OldTotal != NewTotal)
        return true;
    for (const PositionComparison& p : Positions)
        if (p.Differs())
            return true;
    return false;
}

namespace {

// The two sides of one order, each on its own copy of the order and its own
// catalog; the new side shows no messages and takes the first row of any
// alternatives list. With `concurrent` the new side runs on a second thread
// at the same time: the tables, lookups and model objects of one side are
// never touched by the other.
void compareFile(TDM& current, TDM& candidate, const std::string& file, Prompter& prompter, bool debug,
                 bool concurrent, OrderComparison& comparison) {
    TkvfOrder order;
    bool converted = false;
    if (!order.LoadFromFile(file, converted, prompter)) {
        comparison.Error = "Ошибка загрузки заказа!\r\n(" + file + ")";
        return;
    }
    comparison.Currency = order.CurrencyID;
    std::vector<PositionOutcome> newSide;
    std::exception_ptr newError;
    auto computeNewSide = [&] {
        try {
            SilentPrompter silent;
            TkvfOrder copy;
            bool copyConverted = false;
            if (!copy.LoadFromFile(file, copyConverted, silent))
                throw KvfError("Ошибка загрузки заказа!\r\n(" + file + ")");
            CatalogLookups lookups(candidate, {&copy.Currencies, copy.CurrencyID});
            newSide = recalcAll({candidate, lookups, silent, debug}, copy);
        } catch (...) {
            newError = std::current_exception();
        }
    };
    std::thread worker;
    if (concurrent)
        worker = std::thread(computeNewSide);
    CatalogLookups lookups(current, {&order.Currencies, order.CurrencyID});
    std::vector<PositionOutcome> oldSide;
    try {
        oldSide = recalcAll({current, lookups, prompter, debug}, order);
    } catch (...) {
        if (worker.joinable())
            worker.join();
        throw;
    }
    if (worker.joinable())
        worker.join();
    else
        computeNewSide();
    if (newError)
        std::rethrow_exception(newError);
    for (int i = 0; i < order.Count(); ++i) {
        PositionComparison& c = comparison.Positions.emplace_back();
        c.Index = i;
        c.No = order.Position(i).No;
        c.Old = std::move(oldSide[static_cast<size_t>(i)]);
        c.New = std::move(newSide[static_cast<size_t>(i)]);
        if (c.Old.Error.empty() && c.New.Error.empty())
            c.Changes = CompareArticles(c.Old, c.New);
    }
    comparison.OldTotal = OrderTotalWith(order, comparison.Positions, false);
    comparison.NewTotal = OrderTotalWith(order, comparison.Positions, true);
}

// One registry row compared into `comparison`; an error of the order ends up
// in it. PromptDeferred from `prompter` is not caught.
void compareRow(TDM& current, TDM& candidate, const std::string& ordersDir, const RegistryRow& row,
                Prompter& prompter, bool debug, bool concurrent, OrderComparison& comparison) {
    comparison.No = row.No;
    comparison.Customer = row.Customer;
    comparison.File = ResolveStoredPath(ExpandRelativePath(ordersDir, row.OrderFile));
    if (!std::filesystem::is_regular_file(comparison.File)) {
        comparison.Error = "Невозможно найти файл заказа № " + row.No + "!\r\nФайл: " + comparison.File + ".";
        return;
    }
    try {
        compareFile(current, candidate, comparison.File, prompter, debug, concurrent, comparison);
    } catch (const std::exception& e) {
        comparison.Error = e.what();
    }
}

} // namespace

std::vector<OrderComparison> CompareRegistry(TDM& current, TDM& candidate, const std::string& ordersDir,
                                             Prompter& prompter, bool debug, const CompareProgress& progress,
                                             int threads) {
    const std::vector<RegistryRow> rows = registryRows(current.T_OrderList);
    const int total = static_cast<int>(rows.size());
    std::vector<OrderComparison> result;
    result.reserve(rows.size());
    auto taken = [&] { return !progress || progress(static_cast<int>(result.size()), total); };

    const WorkerCatalogs oldCatalogs(current, threads);
    const WorkerCatalogs newCatalogs(candidate, oldCatalogs.Count());
    if (oldCatalogs.Count() < 2 || total < 2) {
        for (const RegistryRow& row : rows) {
            compareRow(current, candidate, ordersDir, row, prompter, debug, true, result.emplace_back());
            if (!taken())
                break;
        }
        return result;
    }

    // Each worker compares whole orders on its own pair of catalogs, both sides
    // one after the other. An order whose old side would show a message or ask
    // for a choice is compared again in its turn here, with the user's prompter.
    std::vector<OrderComparison> computed(rows.size());
    std::vector<char> deferred(rows.size(), 0);
    RunInOrder(
        total, oldCatalogs.Count(),
        [&](int w, int n) {
            const size_t i = static_cast<size_t>(n);
            try {
                DeferringPrompter deferring;
                compareRow(oldCatalogs.Catalog(w), newCatalogs.Catalog(w), ordersDir, rows[i], deferring,
                           debug, false, computed[i]);
            } catch (...) {
                deferred[i] = 1;
            }
        },
        [&](int n) {
            const size_t i = static_cast<size_t>(n);
            if (deferred[i])
                compareRow(current, candidate, ordersDir, rows[i], prompter, debug, true,
                           result.emplace_back());
            else
                result.push_back(std::move(computed[i]));
            return taken();
        });
    return result;
}

} // namespace kvf
