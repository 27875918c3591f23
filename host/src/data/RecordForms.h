#pragma once

#include "data/BinaryStreams.h"
#include "data/TextForms.h"

#include <vector>

namespace wfhost {

// Four adaptors that move a record's fields (single ints, and vectors written as a count and then their
// elements) through the ASCII or binary form, so that one function listing the fields serves writing and
// reading in both forms. Readers keep going after a failure and report it once at the end.

class TextRecordWriter {
public:
    explicit TextRecordWriter(std::ostream& out) : out_(out) {}
    void integer(int& value) { out_.integer(value); }
    template <typename T> void values(std::vector<T>& items) {
        out_.integer(static_cast<long long>(items.size()));
        for (const T item : items) {
            if constexpr (std::is_integral_v<T>) {
                out_.integer(item);
            } else {
                out_.number(item);
            }
        }
    }
    bool failed() const { return false; }

private:
    TokenWriter out_;
};

class TextRecordReader {
public:
    TextRecordReader(const MArgList& tokens, unsigned& index) : in_(tokens, index) {}
    void integer(int& value) { value = in_.integer(); }
    template <typename T> void values(std::vector<T>& items) {
        items.assign(static_cast<std::size_t>(in_.count(1)), T());
        for (T& item : items) {
            if constexpr (std::is_integral_v<T>) {
                item = in_.integer();
            } else {
                item = static_cast<T>(in_.number());
            }
        }
    }
    bool failed() const { return in_.failed(); }

private:
    TokenReader in_;
};

class BinaryRecordWriter {
public:
    explicit BinaryRecordWriter(std::ostream& out) : out_(out) {}
    void integer(int& value) { out_.int32(value); }
    template <typename T> void values(std::vector<T>& items) {
        out_.int32(static_cast<std::int32_t>(items.size()));
        for (const T item : items) {
            if constexpr (std::is_integral_v<T>) {
                out_.int32(item);
            } else if constexpr (sizeof(T) == 4) {
                out_.float32(item);
            } else {
                out_.float64(item);
            }
        }
    }
    bool failed() const { return false; }

private:
    BinaryWriter out_;
};

class BinaryRecordReader {
public:
    explicit BinaryRecordReader(std::istream& in) : in_(in) {}
    void integer(int& value) { value = in_.int32(); }
    template <typename T> void values(std::vector<T>& items) {
        items.assign(static_cast<std::size_t>(in_.count(sizeof(T) == 8 ? 8 : 4)), T());
        for (T& item : items) {
            if constexpr (std::is_integral_v<T>) {
                item = in_.int32();
            } else if constexpr (sizeof(T) == 4) {
                item = in_.float32();
            } else {
                item = in_.float64();
            }
        }
    }
    // A binary form must fill its stream exactly.
    bool failed() { return in_.failed() || !in_.atEnd(); }

private:
    BinaryReader in_;
};

} // namespace wfhost
