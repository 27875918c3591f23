#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wfhost {

// The shortest text that reads back to the same double ("0.1", "3", "1e+20").
std::string formatNumber(double value);
// The whole text as a number; nothing when any character is left over or the text is empty.
std::optional<double> parseDouble(std::string_view text);
std::optional<long long> parseInteger(std::string_view text);
// A double clamped into int range, truncated toward zero (NaN gives 0).
int saturatingInt(double value);

} // namespace wfhost
