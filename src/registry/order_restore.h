#pragma once
// Bringing orders back from the recycled or archive folder, where a delete or
// an archive of the registry moved their files (".kfo", registry/order_registry.h).
// The registry window's archive and recycled views and `kvf registry moved`
// and `kvf registry restore` run these functions.
//
// A restore moves the file into the orders folder under a name nobody holds
// and registers it there with the registration every file goes through
// (RegisterOrderFiles). A file the registration refuses (its number belongs to
// another row, it has none) goes back where it was, so a restore either ends
// with the order registered in the orders folder or leaves it as it was.

#include <optional>
#include <string>
#include <vector>

namespace kvf {

class Database;
class Prompter;

// An order file of the recycled or archive folder, as read from the file.
struct MovedOrder {
    std::string File; // the path in its folder
    std::string No;
    double RegDate = 0;
    std::string Customer;
    std::string Error; // why the file cannot be read as an order; empty when it can
};

// The order files ("*.kfo", any case) of `folder` in the order of their names,
// each read; a file that cannot be read is listed with its error. None when
// the folder is missing or not configured.
std::vector<MovedOrder> ListMovedOrders(const std::string& folder);

// The name a restored file gets in `ordersFolder`: its name without the
// extension and without the "~N" a move into a taken name added, with
// ".kfo370"; when that is taken, "~1", "~2", ... before ".kfo370". Empty
// when every candidate is taken.
std::string RestoredFileName(const std::string& file, const std::string& ordersFolder);

// A file given to a restore and where it is now.
struct RestoredOrder {
    std::string File;
    std::string Restored; // its path in the orders folder; empty when it was not restored
};

// Restores the files in the given order: each is read (an unreadable one
// stays, the reason shown as the list gives it), moved into `ordersFolder` (made when missing)
// under RestoredFileName and registered. A file the registration refuses or
// fails on is moved back to its own name, or, when another file took that
// meanwhile, to a free name in its folder. The user ending the registration
// ends the restore; the files not reached are not in the result.
std::vector<RestoredOrder> RestoreOrderFiles(Database& db, const std::vector<std::string>& files,
                                             const std::string& ordersFolder, Prompter& prompter);

} // namespace kvf
