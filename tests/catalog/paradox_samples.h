#pragma once
// Third-party Paradox tables kept beside the project, outside its repository:
// an extra check on top of the tables the tests write themselves. A clone of
// the project alone has none of them: the tests that read them are skipped
// there, and run wherever the samples are present. KVF_PARADOX_SAMPLES names
// another folder for them (a missing one runs the tests as in a bare clone).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kvf {

inline std::string ParadoxSamples() {
    if (const char* folder = std::getenv("KVF_PARADOX_SAMPLES"); folder && *folder)
        return std::string(folder) + "/";
    return std::string(KVF_SHARED_DIR) + "/paradox-samples/";
}

} // namespace kvf

#define SKIP_WITHOUT_PARADOX_SAMPLES()                                                                       \
    if (!std::filesystem::is_directory(::kvf::ParadoxSamples()))                                             \
    GTEST_SKIP() << "no Paradox samples at " << ::kvf::ParadoxSamples()                                      \
                 << " (KVF_PARADOX_SAMPLES names their folder); the tables the tests write cover the import"
