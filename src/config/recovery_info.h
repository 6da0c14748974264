#pragma once
// RecoveryInfo: what is kept beside a recovery copy of a document with unsaved
// changes, so that a later start can offer it: the kind of document, its real
// file, its title, when the copy was written and by which program. Stored as a
// small UTF-8 text, a first line that names the format and then one
// "Name=value" a line:
//
//   KorvenaRecovery 1
//   Kind=Order            Order or Selection
//   File=/srv/a/1.kfo370  the document's own file; empty when it was never saved
//   Title=Заказ № 1       as the offer shows it
//   Time=1765650000       when the copy was written, seconds since 1970-01-01 UTC
//   Pid=4242              the process id of the program that wrote it
//   Host=seat-3           and the name of its computer
//
// A backslash, CR and LF inside a value are written as \\, \r and \n. Names
// the reader does not know are skipped; Kind and Time must be there.

#include <cstdint>
#include <string>
#include <string_view>

namespace kvf {

enum class RecoveryKind { Order, Selection };

struct RecoveryInfo {
    RecoveryKind Kind = RecoveryKind::Order;
    std::string RealFile;
    std::string Title;
    std::int64_t Time = 0;
    std::int64_t Pid = 0;
    std::string Host;

    bool operator==(const RecoveryInfo&) const = default;
};

std::string RecoveryInfoText(const RecoveryInfo& info);
// KvfError "описание копии повреждено" when the text is not a description.
RecoveryInfo ParseRecoveryInfo(std::string_view text);

// The extension of a copy's document image: that of the kind's files.
const char* RecoveryImageExtension(RecoveryKind kind);

} // namespace kvf
