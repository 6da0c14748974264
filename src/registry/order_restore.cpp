#include "registry/order_restore.h"

#include "base/atomic_file.h"
#include "base/silent_prompter.h"
#include "base/stored_path.h"
#include "base/text.h"
#include "model/order.h"
#include "registry/free_file_name.h"
#include "registry/order_registry.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kvf {

namespace fs = std::filesystem;

namespace {

// Reads a file for the list without asking: an older version is read as the
// program would convert it, and a complaint is the reason it cannot be read
// (the last one: the load's own, which names the cause).
class ListingPrompter : public SilentPrompter {
public:
    void Warning(const std::string& text) override { Errors.push_back(text); }
    bool Confirm(const std::string&) override { return true; }
};

MovedOrder readMovedOrder(const std::string& file) {
    MovedOrder moved;
    moved.File = file;
    TkvfOrder order;
    bool converted = false;
    ListingPrompter prompter;
    if (!order.LoadFromFile(file, converted, prompter)) {
        moved.Error = prompter.Errors.empty() ? "Файл не читается как заказ." : prompter.Errors.back();
        return moved;
    }
    moved.No = order.OrderNo;
    moved.RegDate = order.RegDate;
    moved.Customer = order.Customer;
    return moved;
}

bool isMovedOrderFile(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) && SameText(entry.path().extension().string(), ".kfo");
}

// The name without its extension and without a trailing "~N" (N digits).
std::string restoredStem(const std::string& file) {
    const std::string stem = fs::path(file).stem().string();
    const size_t mark = stem.rfind('~');
    if (mark == std::string::npos || mark == 0 || mark + 1 == stem.size())
        return stem;
    const bool digits = std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(mark) + 1, stem.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    return digits ? stem.substr(0, mark) : stem;
}

// The restored name in `ordersFolder` before a number or the extension is added.
std::string restoredPathStem(const std::string& file, const std::string& ordersFolder) {
    return JoinPath(ordersFolder, restoredStem(file));
}

// A file the registration did not take goes back to its own name, else to a free one beside it.
void putBack(const std::string& restored, const std::string& file, Prompter& prompter) {
    if (MoveWithoutReplacing(restored, file) != 0)
        MoveOrderFileToFolder(restored, fs::path(file).parent_path().string(), prompter);
}

} // namespace

std::vector<MovedOrder> ListMovedOrders(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!folder.empty())
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
            if (isMovedOrderFile(entry))
                files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<MovedOrder> orders;
    orders.reserve(files.size());
    for (const std::string& file : files)
        orders.push_back(readMovedOrder(file));
    return orders;
}

std::string RestoredFileName(const std::string& file, const std::string& ordersFolder) {
    return FreeFileName(restoredPathStem(file, ordersFolder), ".kfo370");
}

std::vector<RestoredOrder> RestoreOrderFiles(Database& db, const std::vector<std::string>& files,
                                             const std::string& ordersFolder, Prompter& prompter) {
    std::vector<RestoredOrder> result;
    std::error_code ec;
    fs::create_directories(ordersFolder, ec);
    for (const std::string& file : files) {
        RestoredOrder& done = result.emplace_back(RestoredOrder{file, {}});
        // Read quietly: the registration asks its questions (an older version's conversion) itself.
        if (const std::string error = readMovedOrder(file).Error; !error.empty()) {
            prompter.Error(error);
            continue;
        }
        const std::string restored =
            MoveToFreeName(file, restoredPathStem(file, ordersFolder), ".kfo370", prompter);
        if (restored.empty())
            continue;
        const RegisterResult registered = RegisterOrderFiles(db, {restored}, ordersFolder, prompter);
        if (registered.Added + registered.Updated == 1) {
            done.Restored = restored;
            continue;
        }
        putBack(restored, file, prompter);
        if (registered.Aborted)
            break;
    }
    return result;
}

} // namespace kvf
