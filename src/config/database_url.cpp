#include "config/database_url.h"

#include "base/error.h"
#include "base/text.h"

#include <algorithm>

namespace kvf {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether the query ("a=1&b=2") sets `key`.
bool queryHas(const std::string& query, const std::string& key) {
    // The loop runs while start <= size so that a trailing empty pair is also checked. A pair
    // without '=' is compared whole as its name.
    for (size_t start = 0; start <= query.size();) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string pair = query.substr(start, end - start);
        if (SameText(pair.substr(0, pair.find('=')), key)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

std::string DatabaseUrlRefusal(const std::string& text) {
    const std::string url = Trim(text);
    if (url.empty()) {
        return "";
    }
    std::string rest;
    bool known = false;
    for (const std::string scheme : {"postgresql://", "postgres://"}) {
        if (startsWith(url, scheme)) {
            rest = url.substr(scheme.size());
            known = true;
        }
    }
    if (!known) {
        return "Адрес базы данных " + url +
               " не понят: он начинается с postgresql://, например postgresql://user@host:5432/korvena";
    }
    const size_t queryStart = rest.find('?');
    // The authority ends at whichever of '/' or '?' comes first. For example, "u:p@h:5432/db"
    // gives "u:p@h:5432", and the ':' before the last '@' marks a password, while "u@h:5432" has
    // none.
    const std::string authority = rest.substr(0, std::min(rest.find('/'), queryStart));
    const size_t at = authority.rfind('@');
    const bool userPassword =
        at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos;
    const bool queryPassword =
        queryStart != std::string::npos && queryHas(rest.substr(queryStart + 1), "password");
    if (userPassword || queryPassword) {
        return "Пароль в адресе базы данных не хранится: уберите его из адреса и запишите в файл ~/.pgpass "
               "(host:port:database:user:password).";
    }
    return "";
}

std::string CheckedDatabaseUrl(const std::string& url) {
    if (const std::string refusal = DatabaseUrlRefusal(url); !refusal.empty()) {
        throw KvfError(refusal);
    }
    return Trim(url);
}

} // namespace kvf
