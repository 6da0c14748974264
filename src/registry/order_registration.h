#pragma once
// The order window's writes to the order registry table `OrderLst`: the
// number check before a save and the registration of an open order. Other
// programs share the registry database, so both read the database itself, not
// the rows the table object loaded; after a registration an open table reads
// its rows again, keeping its filter, filtered state and current row.

#include <optional>
#include <string>

namespace kvf {

class Table;
class TkvfOrder;

// The registration date of the first record whose "No" equals `orderNo`
// ignoring letter case; nothing when no record has it.
std::optional<double> FindRegisteredOrder(Table& orderList, const std::string& orderNo);

// "Заказ с номером %s был зарегистрирован %s!\r\nУкажите другой номер заказа."
std::string AlreadyRegisteredMessage(const std::string& orderNo, double regDate);

// Writes the registry row of the order saved in `orderFile` (its stored
// form, StoredOrderFile). The row written is, in this order: the one naming the file; the
// one numbered `savedNo` when that is not empty and differs from the order's
// number (ignoring case), so a renumbered order keeps its row; the one
// numbered as the order; a new one. Its cost is the order's total with VAT, as
// every registry write has it. Any other row naming the file goes, so the file
// keeps one row. The number the row had when it named the file already;
// nothing when it did not. Raises KvfError "Заказ не имеет номера!..." for an
// order without a number, "Невозможно найти файл заказа..." when the file is
// gone (another program removed it), and the table's errors.
std::optional<std::string> RegisterOrder(Table& orderList, const TkvfOrder& order, const std::string& savedNo,
                                         const std::string& ordersDir, const std::string& orderFile);

// The order file `from` was renamed to `to` (stored forms): the rows
// naming it follow, and the rows of a file it replaced go. Raises the table's errors.
void MoveRegisteredFile(Table& orderList, const std::string& ordersDir, const std::string& from,
                        const std::string& to);

} // namespace kvf
