/*
 * Converts numbers to and from text and narrows doubles to int, without consulting the locale.
 * Both parsers strip one leading plus sign, which from_chars does not accept, and then take the
 * result only if the conversion succeeded and used up the whole text. An out-of-range number
 * therefore gives nothing instead of a clamped value, while saturatingInt does clamp.
 */
#include "values/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace wfhost {

std::string formatNumber(double value) {
    char buffer[32];
    // The longest shortest-form double takes 24 characters, so 32 always suffice; no terminator is
    // written, so the end comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> parseDouble(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int saturatingInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Both bounds are tested before the cast, because converting an out-of-range double to int is
    // undefined.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace wfhost
