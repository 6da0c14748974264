#pragma once
// SameBytes: compares two byte images (saved files, stream snapshots) and,
// when they differ, says where, instead of printing both images whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace kvf::test {

inline ::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    const auto differ = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const size_t at = static_cast<size_t>(differ.first - expected.begin());
    return ::testing::AssertionFailure() << "the images differ from byte " << at << " (expected "
                                         << expected.size() << " bytes, actual " << actual.size() << ")";
}

} // namespace kvf::test
