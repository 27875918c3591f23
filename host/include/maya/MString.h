/*
 * Wraps a std::string so that text can pass between C strings, numbers and host calls. A null C
 * string is taken as empty both when building and when comparing, and lengths and indexes count
 * bytes.
 */
#pragma once

#include <maya/MStatus.h>

#include <iosfwd>
#include <string>

// Declared only, since MStringArray.h includes this header and split needs just a reference.
class MStringArray;

// A character string. Numbers appended to it are written with the fewest digits that read back to the
// same value ("0.1", "1e+20", "3").
class MString {
public:
    MString() = default;
    // The null check matters because building a std::string from a null pointer is undefined.
    MString(const char* text) : text_(text != nullptr ? text : "") {}
    // Copies exactly length bytes, embedded nulls included, so text must hold at least that many.
    MString(const char* text, int length) : text_(text != nullptr ? std::string(text, length) : "") {}
    explicit MString(std::string text) : text_(std::move(text)) {}

    // The pointer refers to this string's own storage, so it is invalid once the string is changed
    // or destroyed.
    const char* asChar() const { return text_.c_str(); }
    const char* asUTF8() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    unsigned length() const { return static_cast<unsigned>(text_.size()); }
    unsigned numChars() const { return length(); }
    void clear() { text_.clear(); }
    MString& set(const char* text);
    MString& set(double value);

    MString& operator=(const char* text) { return set(text); }
    MString& operator+=(const MString& other);
    MString& operator+=(const char* text);
    MString& operator+=(char character);
    MString& operator+=(int value);
    MString& operator+=(unsigned value);
    MString& operator+=(long value);
    MString& operator+=(double value);
    MString& operator+=(float value);

    bool operator==(const MString& other) const { return text_ == other.text_; }
    bool operator==(const char* text) const { return text_ == (text != nullptr ? text : ""); }
    bool operator!=(const MString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    // Compares by character code, not alphabetically: "B" sorts before "a".
    bool operator<(const MString& other) const { return text_ < other.text_; }
    // Not range checked; an index equal to length() reads the terminating null, and anything
    // beyond is undefined.
    char operator[](unsigned index) const { return text_[index]; }

    // Characters start..end, both inclusive; an empty string when the range is out of bounds.
    MString substring(int start, int end) const;
    int index(char character) const;
    int rindex(char character) const;
    MStatus split(char separator, MStringArray& parts) const;
    MString toLowerCase() const;
    MString toUpperCase() const;

    bool isInt() const;
    bool isDouble() const;
    // Accepts what isDouble accepts, so a value with more digits than a float holds passes and
    // asFloat rounds it.
    bool isFloat() const { return isDouble(); }
    int asInt() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }

private:
    std::string text_;
};

MString operator+(const MString& left, const MString& right);
MString operator+(const MString& left, const char* right);
MString operator+(const char* left, const MString& right);
MString operator+(const MString& left, int right);
MString operator+(const MString& left, unsigned right);
MString operator+(const MString& left, double right);
std::ostream& operator<<(std::ostream& stream, const MString& text);
