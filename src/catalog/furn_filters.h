#pragma once
// The filter texts of the fittings dialog's lists of systems: the fittings
// systems, the strike-plate systems and the colours of the chosen one. Its
// complect lists are filtered by complect_offers.h.

#include <string>

namespace kvf {

std::string SysListFilter();
// Empty (no filter) while no fittings system, or no numeric one, is chosen.
std::string SysProfFilter(const std::string& furnSys);
std::string SysColorFilter(const std::string& furnSys);

} // namespace kvf
