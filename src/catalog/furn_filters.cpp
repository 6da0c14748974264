/*
 * Builds filter texts: a fixed Group/Use condition, a FurnSysID test from a system number
 * truncated to its hundred, and a System test with the text quoted.
 */
#include "catalog/furn_filters.h"

#include "catalog/filter.h"

#include <cstdio>
#include <stdexcept>

namespace kvf {

namespace {

template <typename... Args> std::string format(const char* pattern, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

} // namespace

std::string SysListFilter() {
    return format("Group=%d and Use=%d", 1, 1);
}

std::string SysProfFilter(const std::string& furnSys) {
    int system = 0;
    try {
        size_t used = 0;
        // "1234" gives FurnSysID='1200'; trailing characters or a stoi failure give an empty
        // string.
        system = std::stoi(furnSys, &used);
        if (used != furnSys.size())
            return {};
    } catch (const std::exception&) {
        return {};
    }
    return format("FurnSysID='%d'", system / 100 * 100);
}

std::string SysColorFilter(const std::string& furnSys) {
    return "System=" + QuoteFilterText(furnSys);
}

} // namespace kvf
