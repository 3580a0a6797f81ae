/*
 * Bisects for the smallest address-space limit at which a caller's predicate holds, tells why a
 * target cannot be run under a limit, and lists a directory in sorted order, so that two listings
 * can be compared directly. The functions share no state.
 */
#include "address_space_scan.h"

#include <algorithm>
#include <dirent.h>

namespace {
constexpr unsigned long long LIMIT_CEILING = 1ull << 30;
} // namespace

std::string limit_skip_reason(const e2e_target& target)
{
    if (!target.launcher.empty())
        return "the limit would bind the launcher, not the program";
    if (built_with_address_sanitizer())
        return "AddressSanitizer cannot run under an address-space limit";
    return "";
}

unsigned long long lowest_working_limit(const std::function<bool(unsigned long long)>& works,
                                        unsigned long long step)
{
    unsigned long long low = 0;   // too little
    unsigned long long high = LIMIT_CEILING;
    if (!works(high))
        return 0;
    // Here high has always worked, and low has failed or is still 0, so high can be returned. The
    // step must be at least 1, or the loop would not end.
    while (high - low > step) {
        unsigned long long middle = low + (high - low) / 2;
        if (works(middle))
            high = middle;
        else
            low = middle;
    }
    return high;
}

std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return names;
    while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}
