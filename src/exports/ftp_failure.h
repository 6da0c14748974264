#pragma once
// What the user is told when a step of the FTP upload fails: what went wrong
// and what to do about it, in the words of the FTP settings dialog.

#include "exports/ftp_upload.h"

#include <curl/curl.h>

#include <string>

namespace kvf {

// The message for a failed connection, login or transfer (not a refused
// rename: the upload words that itself).
std::string FtpFailureText(CURLcode code, const FtpAccount& account);

} // namespace kvf
