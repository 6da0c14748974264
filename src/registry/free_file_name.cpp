/*
 * Finds an unused name by numbering a stem, and moves a file to it without replacing anything,
 * trying again when the name is taken between the check and the move.
 */
#include "registry/free_file_name.h"

#include "base/atomic_file.h"
#include "base/prompter.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kvf {

namespace {

constexpr int kLastNumber = 10000;

} // namespace

std::string FreeFileName(const std::string& stem, const std::string& extension) {
    std::error_code ec;
    // When exists reports an error through ec it returns false, so that name is taken as free.
    if (!std::filesystem::exists(stem + extension, ec))
        return stem + extension;
    // With "plan.kvf" and "plan~1.kvf" taken, the answer is "plan~2.kvf".
    for (int i = 1; i <= kLastNumber; ++i) {
        const std::string name = stem + "~" + std::to_string(i) + extension;
        if (!std::filesystem::exists(name, ec))
            return name;
    }
    return {};
}

std::string MoveToFreeName(const std::string& file, const std::string& stem, const std::string& extension,
                           Prompter& prompter) {
    std::string target = FreeFileName(stem, extension);
    // tried starts as the last numbered name, so when no name is free the message names that one.
    std::string tried = stem + "~" + std::to_string(kLastNumber) + extension;
    // Starting from EEXIST means that when no name is free the loop never runs and the error
    // message follows.
    int error = EEXIST;
    // Another program may claim the same free name first; the next free one is taken then.
    for (int attempt = 0; attempt < 100 && !target.empty(); ++attempt) {
        tried = target;
        error = MoveWithoutReplacing(file, target);
        // Success, or any error other than EEXIST, ends the loop; only a name taken by someone
        // else retries, up to 100 attempts.
        if (error != EEXIST)
            break;
        target = FreeFileName(stem, extension);
    }
    // tried holds the last name the move aimed at, which is the new path on success.
    if (error == 0)
        return tried;
    prompter.Error("Ошибка " + std::to_string(error) + " переноса файла\r\n" + file + "\r\nв " + tried + "!");
    return {};
}

} // namespace kvf
