#pragma once
// Our UTF-8 std::string texts as Qt strings.

#include <QString>

#include <string>

namespace kvf {

inline QString qs(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kvf
