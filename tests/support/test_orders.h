#pragma once
// Small order files made in a test.

#include <string>

namespace kvf::test {

// An order with the given number and customer and `positions` positions
// "1", "2", ... named "Окно N", N pieces each, of (1000 + 100 N) x 1200 mm;
// returns its path.
std::string WriteTestOrder(const std::string& path, const std::string& no,
                           const std::string& customer = "Иванов", int positions = 1);

} // namespace kvf::test
