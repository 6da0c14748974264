#pragma once
// TExportValues: what an export dialog asks for, loaded from and remembered
// in the format's registry key: "FirmID" and "FirmName" (strings), "OrderNo"
// (integer), "OrderDate" (binary date), "FileName" (string).

#include <optional>
#include <string>

namespace kvf {

class Prompter;
class Registry;
class TkvfSetup;
struct SupplierFormat;

struct TExportValues {
    std::string FirmID;
    std::string FirmName;
    int OrderNo = 1;
    // The order name of the text exports, the order list of the XML export.
    std::string OrderName;
    double OrderDate = 0; // OLE date
    std::string FileName;
    // XML export only; not remembered.
    std::string Comment;
    bool Upload = false;
};

// The values for a new export of the order or selection numbered `number`:
// the remembered firm, the last order number + 1 and the last date (first
// use: the format's defaults, 1 and today), the file name built from them.
// A remembered firm code that cannot be part of a file name is passed over.
// A registry failure shows "Ошибка загрузки параметров из системного
// реестра!\r\n(%s)"; what was not read keeps its default.
TExportValues LoadExportValues(const SupplierFormat& format, Registry& registry, const TkvfSetup& setup,
                               const std::string& number, const std::string& exportDir, Prompter& prompter);

// Remembers the values; a failure shows "Ошибка записи параметров в
// системный реестр!\r\n(%s)" and is not raised.
void SaveExportValues(const SupplierFormat& format, const TExportValues& values, Registry& registry,
                      Prompter& prompter);

// SaveExportValues for an export that leaves the number to the program: under
// the registry file's lock the number becomes the remembered one + 1 (1 on
// first use), as LoadExportValues proposed it but without a race against
// another program's export, and is remembered at once, so programs exporting
// at the same moment get different numbers. With `exportDir` the file name is
// built anew from the number; without it the name given stays. A failure
// shows the message of SaveExportValues and leaves the values as they were.
void SaveExportValuesWithNextNumber(const SupplierFormat& format, TExportValues& values, Registry& registry,
                                    const std::optional<std::string>& exportDir, Prompter& prompter);

// Raises KvfError naming the field when a value cannot stand where the
// export puts it: the firm code inside the file name (no folder separator,
// "..", or control character), the file name without control characters.
// The windows and `kvf export` check before remembering or writing anything.
void CheckExportValues(const TExportValues& values);

// Export folder + "/Z" + firm code + the order number in at least four digits
// + the format's extension; the bare name when there is no export folder.
std::string ExportFileName(const SupplierFormat& format, const std::string& exportDir,
                           const std::string& firmID, int orderNo);

} // namespace kvf
