#pragma once
// Third-party Paradox tables kept beside the project, outside its repository.
// A clone of the project alone has none of them: the tests that read them are
// skipped there, and run wherever the samples are present.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kvf {

inline std::string ParadoxSamples() {
    return std::string(KVF_SHARED_DIR) + "/paradox-samples/";
}

} // namespace kvf

#define SKIP_WITHOUT_PARADOX_SAMPLES()                                                                       \
    if (!std::filesystem::is_directory(::kvf::ParadoxSamples()))                                             \
    GTEST_SKIP() << "no Paradox samples at " << ::kvf::ParadoxSamples()
