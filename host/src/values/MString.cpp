/*
 * Wraps a std::string with appending, searching, splitting, case changes and number parsing. The
 * set and += overloads do the text conversion, and the free + operators reuse them on a copy, so
 * both spellings format a value alike. Positions and lengths count bytes, not characters.
 */
#include <maya/MString.h>

#include <maya/MStringArray.h>

#include "values/NumberText.h"

#include <algorithm>
#include <cctype>
#include <ostream>

using wfhost::formatNumber;

MString& MString::set(const char* text) {
    // A std::string must not be assigned from a null pointer, so null becomes empty text.
    text_ = text != nullptr ? text : "";
    return *this;
}

MString& MString::set(double value) {
    text_ = formatNumber(value);
    return *this;
}

MString& MString::operator+=(const MString& other) {
    text_ += other.text_;
    return *this;
}

MString& MString::operator+=(const char* text) {
    if (text != nullptr) {
        text_ += text;
    }
    return *this;
}

MString& MString::operator+=(char character) {
    text_ += character;
    return *this;
}

MString& MString::operator+=(int value) {
    text_ += std::to_string(value);
    return *this;
}

MString& MString::operator+=(unsigned value) {
    text_ += std::to_string(value);
    return *this;
}

MString& MString::operator+=(long value) {
    text_ += std::to_string(value);
    return *this;
}

MString& MString::operator+=(double value) {
    text_ += formatNumber(value);
    return *this;
}

MString& MString::operator+=(float value) {
    // Through double, so a float prints as the double it widens to.
    text_ += formatNumber(static_cast<double>(value));
    return *this;
}

// The end position is inclusive: substring(1, 3) of "abcdef" is "bcd". Positions outside the text
// are clamped, not rejected.
MString MString::substring(int start, int end) const {
    const int size = static_cast<int>(text_.size());
    start = std::max(start, 0);
    end = std::min(end, size - 1);
    // Also covers empty text, where the clamped end is -1.
    if (start > end) {
        return MString();
    }
    return MString(text_.substr(start, end - start + 1));
}

// Gives the first match, or -1 when there is none; rindex does the same from the back.
int MString::index(char character) const {
    const auto position = text_.find(character);
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

int MString::rindex(char character) const {
    const auto position = text_.rfind(character);
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

// Drops empty pieces, so "a,,b" split at the comma gives "a" and "b". The old contents of parts
// are discarded, and success is returned even when no piece is found.
MStatus MString::split(char separator, MStringArray& parts) const {
    parts.clear();
    std::string::size_type begin = 0;
    // The last piece sets begin to one past the size, which ends the loop. A trailing separator
    // leaves begin equal to the size, for one more pass that finds an empty piece and adds
    // nothing.
    while (begin <= text_.size()) {
        auto end = text_.find(separator, begin);
        if (end == std::string::npos) {
            end = text_.size();
        }
        if (end > begin) {
            parts.append(MString(text_.substr(begin, end - begin)));
        }
        begin = end + 1;
    }
    return MS::kSuccess;
}

MString MString::toLowerCase() const {
    std::string result = text_;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which bytes above 127 can be as plain char. It works byte by byte, so
    // multi-byte characters are not converted as units.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return MString(std::move(result));
}

MString MString::toUpperCase() const {
    std::string result = text_;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return MString(std::move(result));
}

bool MString::isInt() const {
    return wfhost::parseInteger(text_).has_value();
}
bool MString::isDouble() const {
    return wfhost::parseDouble(text_).has_value();
}
// Text that is not an integer gives 0, the same as "0" itself; isInt tells them apart. asDouble
// and isDouble pair up in the same way.
int MString::asInt() const {
    return static_cast<int>(wfhost::parseInteger(text_).value_or(0));
}
double MString::asDouble() const {
    return wfhost::parseDouble(text_).value_or(0.0);
}

namespace {

// `left` followed by whatever MString::operator+= makes of `right`.
template <typename T> MString appended(MString left, const T& right) {
    // `left` was taken by value, so the caller's string stays as it was.
    left += right;
    return left;
}

} // namespace

MString operator+(const MString& left, const MString& right) {
    return appended(left, right);
}

MString operator+(const MString& left, const char* right) {
    return appended(left, right);
}

MString operator+(const char* left, const MString& right) {
    return appended(MString(left), right);
}

MString operator+(const MString& left, int right) {
    return appended(left, right);
}

MString operator+(const MString& left, unsigned right) {
    return appended(left, right);
}

MString operator+(const MString& left, double right) {
    return appended(left, right);
}

std::ostream& operator<<(std::ostream& stream, const MString& text) {
    return stream << text.str();
}
