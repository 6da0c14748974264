/*
 * Writes a supplier export file and uploads it by FTP, turning each failure into a prompter
 * message instead of an exception. WriteExportFile checks the values, makes the folder and asks
 * before replacing a file. It then builds the material list and file image and writes them
 * atomically. UploadExportFile runs FtpUploadFile under a busy cursor and ends with one
 * information message.
 */
#include "exports/supplier_export.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/prompter.h"
#include "config/setup.h"
#include "exports/export_source.h"
#include "exports/export_values.h"
#include "exports/supplier_format.h"

#include <filesystem>

namespace kvf {

namespace fs = std::filesystem;

ExportWriteResult WriteExportFile(const SupplierFormat& format, const TExportValues& values,
                                  const TExportSource& source, ExportWriteContext& context) {
    const std::string& fileName = values.FileName;
    try {
        if (fileName.empty())
            throw KvfError("Не задано имя файла экспорта");
        CheckExportValues(values);
        const fs::path folder = fs::path(fileName).parent_path();
        std::error_code error;
        // create_directories gives false without an error when there is nothing to create, so only
        // a false with an error set is a failure.
        if (!folder.empty() && !fs::is_directory(folder, error) && !fs::create_directories(folder, error) &&
            error)
            throw KvfError(
                "Не удается создать папку " + folder.string() +
                ". Проверьте путь в поле \"Файл экспорта\": на его месте может быть файл, или нет " +
                "прав на запись. [" + error.message() + "]");
        // A name that is an existing folder is refused before any question or write.
        if (fs::is_directory(fileName))
            throw KvfError("Это имя папки, а не файла");
        // The same question serves a file found now and one that appears before the write.
        const auto overwrite = [&] {
            return context.prompter.Confirm("Файл [" + fileName + "] уже существует!\r\nПереписать?");
        };
        const bool existed = fs::exists(fileName);
        if (existed && !overwrite())
            return ExportWriteResult::Declined;
        // The list is built only once overwriting is settled, so a declined overwrite reads no
        // orders.
        TkvfMatList list = source.BuildMatList(context.catalog, context.OrdersDir, context.prompter);
        const std::string image = format.FileImage(values, list, context.catalog);
        // An existing file is replaced in one step. A new one is created only under a free name,
        // so CreateFileAtomic gives false when another program took the name first.
        if (existed) {
            WriteFileAtomic(fileName, image);
        } else if (!CreateFileAtomic(fileName, image)) {
            // Another program made the file meanwhile: the same question.
            if (!overwrite())
                return ExportWriteResult::Declined;
            WriteFileAtomic(fileName, image);
        }
        return ExportWriteResult::Written;
    } catch (const std::exception& e) {
        context.prompter.Error(std::string("Ошибка записи данных в файл экспорта ") + format.ExportName +
                               " " + fileName + "!\r\n" + e.what());
        return ExportWriteResult::Failed;
    }
}

FtpAccount SetupFtpAccount(const TkvfSetup& setup) {
    // The values follow FtpAccount's field order: Host, Port, UserName, Password, Dir.
    return {setup.ftpHost, setup.ftpPort, setup.ftpUserName, setup.ftpPassword, setup.ftpDir};
}

bool UploadExportFile(const std::string& fileName, const FtpAccount& account, Prompter& prompter,
                      const FtpProgress& progress) {
    std::string reason;
    {
        // The inner block ends the busy cursor before any message is shown; the exception text is
        // kept to show after it.
        BusyCursor busy(prompter);
        try {
            FtpUploadFile(account, fileName, progress);
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    if (!reason.empty()) {
        prompter.Information("Неудачная попытка отправки файла на сервер. " + reason);
        return false;
    }
    prompter.Information("Заявка сохранена на сервер FTP.");
    return true;
}

} // namespace kvf
