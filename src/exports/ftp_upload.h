#pragma once
// Upload of an export file to the supplier's FTP server. The file is stored
// under its own name followed by "~" and renamed once complete, so the
// supplier never picks up a half-transferred order: a failure leaves at most
// the "~" file on the server. The rename goes over a file of the final name
// left by an earlier upload where the server allows it; where it does not,
// that earlier file is first renamed to its name followed by ".old", and put
// back when the rename of the new one fails, so the server never lacks the
// one or the other. FTPS is used when the server offers it; the password
// never appears in a message.

#include <cstdint>
#include <functional>
#include <string>

namespace kvf {

struct FtpAccount {
    std::string Host;
    int Port = 21;
    std::string UserName;
    std::string Password;
    // The remote folder to change to; none when empty.
    std::string Dir;
};

// Raises KvfError naming the setting when the server name, the user name,
// the password or the remote folder holds a control character: a line break
// there would end the command it is sent in and start another.
void CheckFtpTexts(const FtpAccount& account);

// CheckFtpTexts, and a server name that is given and names a host only, a
// port in 0..65535. Raises KvfError with what to correct in the settings.
void CheckFtpAccount(const FtpAccount& account);

// Told the bytes sent and the file's size during the transfer; returning
// false cancels the upload.
using FtpProgress = std::function<bool(std::uint64_t sent, std::uint64_t total)>;

// Checks the account (CheckFtpAccount) before connecting, then stores and
// renames; every connection is closed on every path. A failure raises
// KvfError whose text says what failed and what to do, followed by the
// client's own text (with the server's last reply) in square brackets.
void FtpUploadFile(const FtpAccount& account, const std::string& localFile, const FtpProgress& progress = {});

} // namespace kvf
