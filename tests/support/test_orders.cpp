/*
 * Builds an order in memory with fixed header fields and the given number of positions, then saves
 * it to the given path, making the parent folders first. A failed save is recorded as a test
 * failure, but the path is returned anyway.
 */
#include "test_orders.h"

#include "base/scripted_prompter.h"
#include "model/construction.h"
#include "model/order.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvf::test {

std::string WriteTestOrder(const std::string& path, const std::string& no, const std::string& customer,
                           int positions) {
    TkvfOrder order;
    order.OrderNo = no;
    order.Customer = customer;
    order.ObjectName = "Дача";
    order.Address = "Лесная, 5";
    order.Phones = "123-45-67";
    order.RegDate = 46000;
    order.CurrencyID = 1;
    // Zero or a negative count gives an order with no positions.
    for (int i = 1; i <= positions; ++i) {
        TkvfConstruction& position = order.AddPosition();
        position.No = std::to_string(i);
        position.Name = "Окно " + std::to_string(i);
        position.Number = i;
        // The width grows by 100 mm per position: position 1 is 1100 x 1200 and position 2 is 1200
        // x 1200.
        position.SetShape({1000.0 + 100 * i, 1200, 0, 0, 0, 0, 0}, 0);
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ScriptedPrompter quiet;
    EXPECT_TRUE(order.SaveToFile(path, quiet));
    return path;
}

} // namespace kvf::test
