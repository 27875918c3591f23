#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace wfhost {

// Little-endian values on a byte stream, the form of every binary scene record.
class BinaryWriter {
public:
    explicit BinaryWriter(std::ostream& out) : out_(out) {}

    void int32(std::int32_t value);
    void uint32(std::uint32_t value);
    void int64(std::int64_t value);
    void float32(float value);
    void float64(double value);
    // A count, then the bytes.
    void text(const std::string& value);

private:
    std::ostream& out_;
};

// Reads what BinaryWriter wrote. A read past the end of the stream gives zero and sets `failed`, so a
// reader can go on and check once at the end; nothing is ever read beyond what the stream holds.
class BinaryReader {
public:
    explicit BinaryReader(std::istream& in);

    std::int32_t int32();
    std::uint32_t uint32();
    std::int64_t int64();
    float float32();
    double float64();
    std::string text();
    // A count for `elementSize`-byte elements; fails (and gives 0) for a count that is negative or larger
    // than what is left of the stream.
    std::int32_t count(std::size_t elementSize);
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }
    // Whether every byte of the stream was read.
    bool atEnd();

private:
    template <typename T> T value();
    bool bytes(char* destination, std::size_t size);
    std::size_t remaining();

    std::istream& in_;
    std::streampos end_;
    bool failed_ = false;
};

} // namespace wfhost
