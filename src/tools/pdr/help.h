// `pdr --help`: the whole story for someone writing a data set of their own.
#pragma once

#include <string>

namespace brondel::pdr {

std::string helpText();
// The part of it that tells of `pdr why`, for `pdr why --help`.
std::string whyHelp();
// The one-line reminder after a usage error.
inline constexpr const char* UsageLine =
    "usage: pdr encode|decode|keys|defaults|check|why|forms ... (pdr --help tells all)";

}  // namespace brondel::pdr
