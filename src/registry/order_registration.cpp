#include "registry/order_registration.h"

#include "base/error.h"
#include "base/ole_date.h"
#include "base/text.h"
#include "catalog/table.h"
#include "model/order.h"
#include "registry/order_registry.h"
#include "registry/removal_claims.h"

#include <cstdint>
#include <vector>

namespace kvf {

namespace {

// Reads the rows of an open table again, so it shows what the database holds
// now (other programs share it); its filter, filtered state and current row
// stay. A closed table stays closed: it reads its rows when it opens.
void reloadKeepingPlace(Table& table) {
    if (!table.Active())
        return;
    std::optional<int64_t> rowId;
    if (table.RecNo() >= 0)
        rowId = table.RowId();
    table.Close();
    table.Open();
    if (!rowId || !table.GotoRowId(*rowId))
        table.First();
}

} // namespace

std::optional<double> FindRegisteredOrder(Table& orderList, const std::string& orderNo) {
    Database& db = orderList.GetDatabase();
    ShareRegistryDatabase(db);
    const std::optional<int64_t> row = FindRegistryRowId(db, orderNo);
    if (!row)
        return std::nullopt;
    Statement st(db, "SELECT \"RegDate\" FROM \"OrderLst\" WHERE rowid = ?1");
    st.Bind(1, Value{*row});
    st.Step();
    return ValueAsFloat(FieldDef{}, st.Column(0));
}

std::string AlreadyRegisteredMessage(const std::string& orderNo, double regDate) {
    return "Заказ с номером " + orderNo + " был зарегистрирован " + FormatDate(regDate) +
           "!\r\nУкажите другой номер заказа.";
}

std::optional<std::string> RegisterOrder(Table& orderList, const TkvfOrder& order, const std::string& savedNo,
                                         const std::string& ordersDir, const std::string& orderFile) {
    if (order.OrderNo.empty()) {
        throw KvfError("Заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера.");
    }
    Database& db = orderList.GetDatabase();
    ShareRegistryDatabase(db);
    std::optional<std::string> previousNo;
    // The row is chosen and written in one transaction: a number or a file
    // another program registered a moment ago is found, never registered twice,
    // and a file another program removed meanwhile is not registered.
    WriteRegistry(db, [&] {
        previousNo.reset();
        if (!orderFile.empty()) {
            const std::string path = OrderFileOnDisk(ordersDir, orderFile);
            if (!IdentityOf(path))
                throw KvfError(MissingOrderFileMessage(order.OrderNo, path));
        }
        const std::vector<int64_t> naming = FindRowsNamingFile(db, ordersDir, orderFile);
        std::optional<int64_t> row;
        if (!naming.empty()) {
            row = naming.front();
            Statement st(db, "SELECT \"No\" FROM \"OrderLst\" WHERE rowid = ?1");
            st.Bind(1, Value{*row});
            st.Step();
            const Value no = st.Column(0);
            previousNo = IsBlank(no) ? std::string() : ValueAsString(FieldDef{}, no);
        }
        if (!row && !savedNo.empty() && !SameText(savedNo, order.OrderNo)) {
            row = FindRegistryRowId(db, savedNo);
        }
        if (!row) {
            row = FindRegistryRowId(db, order.OrderNo);
        }
        RegistryRow values = RegistryRowOf(order, order.TotalWithNDS());
        values.OrderFile = orderFile;
        // The other rows naming the file go first: one of them may hold the number the row takes.
        for (int64_t other : naming) {
            if (other != row) {
                Statement st(db, "DELETE FROM \"OrderLst\" WHERE rowid = ?1");
                st.Bind(1, Value{other});
                st.Step();
            }
        }
        try {
            WriteRegistryRow(db, values, row);
        } catch (const KvfError&) {
            // The number index: the number is another file's row's.
            if (db.KeyViolated())
                throw KvfError(NumberTakenMessage(order.OrderNo));
            throw;
        }
    });
    reloadKeepingPlace(orderList);
    return previousNo;
}

void MoveRegisteredFile(Table& orderList, const std::string& ordersDir, const std::string& from,
                        const std::string& to) {
    Database& db = orderList.GetDatabase();
    ShareRegistryDatabase(db);
    WriteRegistry(db, [&] { MoveRegistryFileRows(db, ordersDir, from, to); });
    reloadKeepingPlace(orderList);
}

} // namespace kvf
