/*
 * Loads, checks and remembers what an export dialog asks for, under the format's registry key.
 * LoadExportValues starts from the setup's defaults, overlays what the key remembers, and then
 * builds the file name. Both save functions write under Registry::Lock. The numbered variant reads
 * and bumps the remembered order number within that same lock, before writing. CheckExportValues
 * applies the field checks, and ExportFileName composes the name.
 */
#include "exports/export_values.h"

#include "base/ole_date.h"
#include "base/prompter.h"
#include "config/registry.h"
#include "config/setup.h"
#include "exports/field_checks.h"
#include "exports/supplier_format.h"

#include <cmath>
#include <cstdio>

namespace kvf {

namespace {

// The remembered number + 1; `fallback` when none is remembered. The format's key is open.
int nextOrderNo(Registry& registry, int fallback) {
    // E.g. a remembered 41 gives 42; the caller must already have opened the key.
    return registry.ValueExists("OrderNo") ? registry.ReadInteger("OrderNo") + 1 : fallback;
}

void writeValues(const SupplierFormat& format, const TExportValues& values, Registry& registry) {
    // Both callers hold Registry::Lock around this, so the five values are written together.
    registry.OpenKey(format.RegistryKey, true);
    registry.WriteString("FirmID", values.FirmID);
    registry.WriteString("FirmName", values.FirmName);
    registry.WriteInteger("OrderNo", values.OrderNo);
    registry.WriteDate("OrderDate", values.OrderDate);
    registry.WriteString("FileName", values.FileName);
}

void writeFailed(Prompter& prompter, const std::exception& e) {
    prompter.Error(std::string("Ошибка записи параметров в системный реестр!\r\n(") + e.what() + ")");
}

} // namespace

TExportValues LoadExportValues(const SupplierFormat& format, Registry& registry, const TkvfSetup& setup,
                               const std::string& number, const std::string& exportDir, Prompter& prompter) {
    TExportValues values;
    // "0000" is the firm code when the format does not take it from the settings.
    values.FirmID = format.FirmFromSettings ? setup.INN : "0000";
    values.FirmName = setup.Name;
    values.OrderName = number;
    // The floor drops the fraction of the OLE date, which holds the time of day, leaving today at
    // midnight.
    values.OrderDate = std::floor(NowOle());
    try {
        registry.OpenKey(format.RegistryKey, true);
        auto remembered = [&](const char* name, std::string& value) {
            if (!registry.ValueExists(name))
                return;
            std::string text = registry.ReadString(name);
            // An empty remembered string replaces the default only when the firm does not come
            // from the settings, so a blank entry cannot wipe the INN or name taken from them.
            if (!text.empty() || !format.FirmFromSettings)
                value = text;
        };
        // An older version remembered any text; one unfit for the file name
        // leaves the default in place.
        std::string firmID = values.FirmID;
        remembered("FirmID", firmID);
        if (FitsFileName(firmID))
            values.FirmID = firmID;
        remembered("FirmName", values.FirmName);
        // The default of 1 is the fallback when no number is remembered.
        values.OrderNo = nextOrderNo(registry, values.OrderNo);
        if (registry.ValueExists("OrderDate"))
            values.OrderDate = registry.ReadDate("OrderDate");
    } catch (const std::exception& e) {
        prompter.Error(std::string("Ошибка загрузки параметров из системного реестра!\r\n(") + e.what() +
                       ")");
    }
    // Built after the try, so a registry failure still yields a name from whatever values were
    // read or left at their defaults.
    values.FileName = ExportFileName(format, exportDir, values.FirmID, values.OrderNo);
    return values;
}

void SaveExportValues(const SupplierFormat& format, const TExportValues& values, Registry& registry,
                      Prompter& prompter) {
    try {
        const Registry::Lock lock(registry);
        writeValues(format, values, registry);
    } catch (const std::exception& e) {
        writeFailed(prompter, e);
    }
}

void SaveExportValuesWithNextNumber(const SupplierFormat& format, TExportValues& values, Registry& registry,
                                    const std::optional<std::string>& exportDir, Prompter& prompter) {
    try {
        const Registry::Lock lock(registry);
        registry.OpenKey(format.RegistryKey, true);
        // Works on a copy and assigns back only after the write succeeds, so a failure leaves
        // `values` untouched.
        TExportValues taken = values;
        // Ignores the proposed number and re-reads it under the lock, so two exports at once
        // cannot both take the same one.
        taken.OrderNo = nextOrderNo(registry, 1);
        if (exportDir)
            taken.FileName = ExportFileName(format, *exportDir, taken.FirmID, taken.OrderNo);
        writeValues(format, taken, registry);
        values = taken;
    } catch (const std::exception& e) {
        writeFailed(prompter, e);
    }
}

void CheckExportValues(const TExportValues& values) {
    RequireFileNamePart(values.FirmID, "Шифр фирмы");
    RequireNoControls(values.FileName, "Файл экспорта");
}

std::string ExportFileName(const SupplierFormat& format, const std::string& exportDir,
                           const std::string& firmID, int orderNo) {
    char digits[16];
    // "%.4d" pads to at least four digits, so 7 gives "0007" while 12345 stays "12345". The
    // extension is appended as the format gives it.
    std::snprintf(digits, sizeof digits, "%.4d", orderNo);
    std::string name = "Z" + firmID + digits + format.Extension;
    return exportDir.empty() ? name : exportDir + "/" + name;
}

} // namespace kvf
