#pragma once
// Times as the program writes them: in the user's local time for people, in UTC for scripts and
// file names.
#include <cstdint>
#include <string>

namespace harmovel {

// Minutes, as the library's lists, the recovery offer and the voicing report show a time.
inline constexpr char kMinuteFormat[] = "%Y-%m-%d %H:%M";

// `seconds` since 1970 in `format` (strftime's); the number of seconds when the system cannot
// convert it.
std::string LocalTimeText(int64_t seconds, const char* format = kMinuteFormat);
std::string UtcTimeText(int64_t seconds, const char* format);

}  // namespace harmovel
