/*
 * Uploads a local export file to an FTP server through libcurl in up to five short sessions, each
 * built and run by runStep. A step logs in, changes to the remote folder through a quoted CWD, and
 * runs raw FTP commands before or after its transfer. FtpUploadFile first stores the file under a
 * "~" name and renames it in that same session. Only when the rename is refused does it check for
 * an earlier file, move it to ".old", rename the new file and, if that fails, put the old one
 * back. Each step's code, bytes sent and error text choose the next step or the KvfError thrown.
 */
#include "exports/ftp_upload.h"

#include "base/error.h"
#include "exports/field_checks.h"
#include "exports/ftp_failure.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace kvf {

namespace {

// These deleters let unique_ptr free the curl handle, the command lists and the local file on
// every return and throw.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

// curl_slist_append returns the head of the grown list, which is the old head unless the list was
// empty. So the old pointer is released rather than reset, and the deleter never frees the list
// that grown still heads. On failure the list is left intact and KvfError is thrown.
void append(SlistPtr& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr)
        throw KvfError("Недостаточно памяти");
    list.release();
    list.reset(grown);
}

// Keeps the server's last reply line for the failure message.
// Discards what a look at a file (size, date) reports as its body.
size_t discard(char*, size_t size, size_t count, void*) {
    // Returning the full count tells libcurl the data was taken; a smaller count would end the
    // step with a write error.
    return size * count;
}

// Called for each server reply line, and each call overwrites reply. After perform it therefore
// holds only the last line, with trailing CR/LF removed: "550 Denied\r\n" becomes "550 Denied".
size_t keepReply(char* data, size_t size, size_t count, void* user) {
    std::string& reply = *static_cast<std::string*>(user);
    reply.assign(data, size * count);
    while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n'))
        reply.pop_back();
    return size * count;
}

struct ProgressState {
    const FtpProgress* progress;
    bool cancelled = false;
};

// libcurl calls this during the upload with the bytes sent and the size given by
// CURLOPT_INFILESIZE_LARGE. An empty FtpProgress is skipped. A false answer sets cancelled and
// returns nonzero, which makes libcurl abort the transfer. FtpUploadFile can then tell a
// cancellation from other failures.
int reportProgress(void* user, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent) {
    auto& state = *static_cast<ProgressState*>(user);
    if (*state.progress &&
        !(*state.progress)(static_cast<std::uint64_t>(sent), static_cast<std::uint64_t>(total))) {
        state.cancelled = true;
        return 1;
    }
    return 0;
}

// Letters, digits and "-._~" stay; everything else is percent-encoded.
std::string urlPart(const std::string& text) {
    std::string out;
    // Each byte is tested as unsigned char, so the bytes of non-ASCII names are percent-encoded
    // one by one; "a b.xml~" becomes "a%20b.xml~".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for "%", two hex digits and the terminating null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

void curlInitOnce() {
    // The static local runs curl_global_init only on the first call and keeps its result. After a
    // failed init, every later call throws again without retrying.
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK)
        throw KvfError(
            std::string("Не удается подготовить отправку по FTP. Перезапустите программу и повторите "
                        "отправку. [") +
            curl_easy_strerror(code) + "]");
}

void requireNoControls(const std::string& text, const char* setting) {
    // The setting name is the field's label, so the message points at the field to correct.
    if (HasControlCharacter(text))
        throw KvfError(std::string("Поле \"") + setting +
                       "\" настройки FTP содержит управляющие символы (перевод строки, табуляцию и т.п.). " +
                       "Исправьте его в настройке FTP.");
}

// One session of the upload: login, the change to the remote folder, then
// either the transfer of a file (and the commands after it), a look at
// whether a file exists, or commands alone. The connection is closed when
// the step ends, so each step starts in the login folder.
struct FtpStep {
    // The file stored or looked at; empty for commands alone.
    std::string Remote;
    // Raw FTP commands. They run before the transfer when Remote is empty and after it otherwise.
    // A leading "*" makes libcurl ignore that command's failure.
    std::vector<std::string> Commands;
    // The open local file to send. Null means no transfer: the step only looks at Remote or runs
    // Commands.
    std::FILE* Upload = nullptr;
    curl_off_t Size = 0;
    // Handed to reportProgress; used only when Upload is set.
    ProgressState* Progress = nullptr;
};

struct FtpStepResult {
    CURLcode Code = CURLE_OK;
    // The client's reason with the server's last reply; empty after success.
    std::string LibraryText;
    // Bytes sent, read even after a failure. FtpUploadFile compares it with the file size to learn
    // which quoted command was refused.
    curl_off_t Uploaded = 0;
};

// Opens a new connection on every call, so no folder change or command carries over between steps.
// A handle that cannot be created is reported as out of memory without connecting.
FtpStepResult runStep(const FtpAccount& account, const FtpStep& step) {
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return {CURLE_OUT_OF_MEMORY, curl_easy_strerror(CURLE_OUT_OF_MEMORY), 0};
    CURL* c = curl.get();

    // before runs after login (CURLOPT_QUOTE) and after runs once the transfer is done
    // (CURLOPT_POSTQUOTE). The CWD is always first, so the file name and every command work in the
    // remote folder.
    SlistPtr before, after;
    if (!account.Dir.empty())
        append(before, "CWD " + account.Dir);
    // A commands-only step runs its commands after the CWD. A file step runs them after the
    // transfer, so its rename happens only once the file is complete.
    SlistPtr& commands = step.Remote.empty() ? before : after;
    for (const std::string& command : step.Commands)
        append(commands, command);

    char reason[CURL_ERROR_SIZE] = {};
    std::string reply;
    const std::string url = "ftp://" + account.Host + "/" + urlPart(step.Remote);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Limits the handle to FTP and FTPS, although the URL is built from settings text.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(c, CURLOPT_PORT, static_cast<long>(account.Port));
    curl_easy_setopt(c, CURLOPT_USERNAME, account.UserName.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, account.Password.c_str());
    // CURLUSESSL_TRY asks for TLS and goes on in plain FTP when the server does not offer it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // NOCWD keeps libcurl from sending a CWD of its own. The file is addressed by the bare name in
    // the URL, so it lands in the folder the quoted CWD chose.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_QUOTE, before.get());
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, after.get());
    // libcurl writes its detailed reason here on failure; the buffer lives until this function
    // returns.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, keepReply);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply);
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The connection must open within 30 s, and each server reply must arrive within 60 s.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, 60L);
    // A transfer that stalls below 1 byte/s for a minute is given up.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    if (step.Upload != nullptr) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READDATA, step.Upload);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, step.Size);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, step.Progress);
    } else {
        // A step without a file transfers no body: it only asks about Remote, and a missing file
        // fails with CURLE_REMOTE_FILE_NOT_FOUND.
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    }

    FtpStepResult result;
    result.Code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &result.Uploaded);
    if (result.Code != CURLE_OK) {
        // The error buffer's detail is preferred over the generic text for the code.
        result.LibraryText = reason[0] != '\0' ? reason : curl_easy_strerror(result.Code);
        // The server's last reply is added in parentheses, except for resolve, connect and timeout
        // failures.
        if (!reply.empty() && result.Code != CURLE_COULDNT_CONNECT &&
            result.Code != CURLE_COULDNT_RESOLVE_HOST && result.Code != CURLE_OPERATION_TIMEDOUT)
            result.LibraryText += " (" + reply + ")";
    }
    return result;
}

[[noreturn]] void fail(const std::string& message, const FtpStepResult& result) {
    // The library text follows the user message in square brackets.
    throw KvfError(message + " [" + result.LibraryText + "]");
}

// The message of a refused rename of `partial` to `name`; `previous` tells
// what became of the earlier file of that name.
std::string renameRefused(const std::string& partial, const std::string& name, const std::string& previous) {
    return "Сервер FTP не разрешил переименовать переданный файл \"" + partial + "\" в \"" + name +
           "\": файл остался на сервере под именем \"" + partial + "\"." + previous +
           " Проверьте, что учетной записи из настройки FTP разрешено переименование файлов, и повторите "
           "отправку.";
}

} // namespace

void CheckFtpTexts(const FtpAccount& account) {
    requireNoControls(account.Host, "Сервер");
    requireNoControls(account.UserName, "Учетная запись");
    requireNoControls(account.Password, "Пароль");
    requireNoControls(account.Dir, "Удаленный каталог");
}

void CheckFtpAccount(const FtpAccount& account) {
    CheckFtpTexts(account);
    if (account.Host.empty())
        throw KvfError("Не задан сервер FTP. Укажите его в настройке FTP.");
    if (account.Host.find_first_of("/@?# ") != std::string::npos)
        throw KvfError("Неверное имя сервера FTP: " + account.Host +
                       ". Укажите в настройке FTP только имя или адрес сервера.");
    if (account.Port < 0 || account.Port > 65535)
        throw KvfError("Номер порта " + std::to_string(account.Port) +
                       " вне диапазона 0..65535. Исправьте порт в настройке FTP.");
}

void FtpUploadFile(const FtpAccount& account, const std::string& localFile, const FtpProgress& progress) {
    CheckFtpAccount(account);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(localFile.c_str(), "rb"));
    if (!file)
        throw KvfError("Не удается открыть файл " + localFile + ". Проверьте, что файл экспорта записан. [" +
                       std::strerror(errno) + "]");
    std::error_code error;
    // Taken before any session, so the progress callback has a total and the bytes sent can be
    // compared with it.
    const auto size = static_cast<curl_off_t>(std::filesystem::file_size(localFile, error));
    if (error)
        throw KvfError("Не удается прочитать файл " + localFile +
                       ". Проверьте, что файл экспорта записан. [" + error.message() + "]");

    const std::string name = std::filesystem::path(localFile).filename().string();
    // The "~" name holds the file until it is complete; ".old" holds an earlier file only while it
    // is being replaced.
    const std::string partial = name + "~";
    const std::string previous = name + ".old";
    // The name goes into the RNFR/RNTO commands, where a line break would split a command.
    if (HasControlCharacter(name))
        throw KvfError("Имя файла \"" + ShownControls(name) +
                       "\" содержит управляющие символы. Сохраните экспорт под другим именем.");
    // Reached only after every local check has passed, so a bad setting or file never touches
    // libcurl.
    curlInitOnce();

    // The common case in one session: store, then rename over the final name.
    ProgressState state{&progress};
    // One session: CWD, store the "~" file, then RNFR/RNTO to the final name.
    const FtpStepResult stored =
        runStep(account, {partial, {"RNFR " + partial, "RNTO " + name}, file.get(), size, &state});
    if (stored.Code == CURLE_OK)
        return;
    // Tested before the code, because a cancelled transfer ends with an abort code that would
    // otherwise get the general message.
    if (state.cancelled)
        throw KvfError("Передача прервана пользователем");
    // Only a refused quoted command (the CWD before, or the rename after) goes on. Every other
    // failure is worded by FtpFailureText.
    if (stored.Code != CURLE_QUOTE_ERROR)
        fail(FtpFailureText(stored.Code, account), stored);
    // The CWD runs before the transfer and the rename after it. So a quote error with fewer bytes
    // sent than the file holds, such as 0 of 2048, means the CWD was refused.
    if (stored.Uploaded < size)
        fail("Не удается перейти в удаленный каталог \"" + account.Dir +
                 "\" на сервере FTP. Проверьте удаленный каталог в настройке FTP.",
             stored);

    // The rename was refused: many servers never rename over an existing
    // file, so the earlier file is moved aside first and put back on failure.
    const FtpStepResult exists = runStep(account, {name, {}});
    if (exists.Code == CURLE_REMOTE_FILE_NOT_FOUND)
        fail(renameRefused(partial, name, ""), stored);
    if (exists.Code != CURLE_OK)
        fail(FtpFailureText(exists.Code, account), exists);
    const std::string untouched = " Прежний файл \"" + name + "\" не тронут.";
    // "*DELE" clears a leftover ".old" and may fail without ending the step. Then the earlier file
    // moves to ".old".
    const FtpStepResult aside =
        runStep(account, {"", {"*DELE " + previous, "RNFR " + name, "RNTO " + previous}});
    // If the move fails, the earlier file keeps its name, so the message says it is untouched.
    if (aside.Code != CURLE_OK)
        fail(renameRefused(partial, name, untouched), aside);
    // The new file takes the final name. The ".old" copy is deleted only after that rename has
    // succeeded, and a failed deletion is ignored.
    const FtpStepResult replaced =
        runStep(account, {"", {"RNFR " + partial, "RNTO " + name, "*DELE " + previous}});
    if (replaced.Code == CURLE_OK)
        return;
    // Puts the earlier file back. Either way the message reports the failed rename from replaced
    // and says where the earlier file now is.
    const FtpStepResult restored = runStep(account, {"", {"RNFR " + previous, "RNTO " + name}});
    if (restored.Code == CURLE_OK)
        fail(renameRefused(partial, name, untouched), replaced);
    fail(renameRefused(partial, name,
                       " Прежний файл сохранен на сервере под именем \"" + previous +
                           "\": верните ему имя \"" + name + "\"."),
         replaced);
}

} // namespace kvf
