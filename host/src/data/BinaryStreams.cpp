/*
 * Writes and reads fixed-size values by copying their bytes as they lie in memory. On the reading
 * side everything funnels through bytes(), which checks each request against the end position
 * measured in the constructor. The first failure sets failed_, which stays set, so later reads
 * give zeros without touching the stream.
 */
#include "data/BinaryStreams.h"

#include <bit>
#include <cstring>

namespace wfhost {

namespace {

// Nothing swaps bytes, so a build for a big-endian machine must stop here.
static_assert(std::endian::native == std::endian::little,
              "the binary forms are written as the machine holds them");

template <typename T> void put(std::ostream& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.write(bytes, sizeof(T));
}

} // namespace

void BinaryWriter::int32(std::int32_t value) {
    put(out_, value);
}
void BinaryWriter::uint32(std::uint32_t value) {
    put(out_, value);
}
void BinaryWriter::int64(std::int64_t value) {
    put(out_, value);
}
void BinaryWriter::float32(float value) {
    put(out_, value);
}
void BinaryWriter::float64(double value) {
    put(out_, value);
}

void BinaryWriter::text(const std::string& value) {
    uint32(static_cast<std::uint32_t>(value.size()));
    out_.write(value.data(), static_cast<std::streamsize>(value.size()));
}

bool BinaryReader::bytes(char* destination, std::size_t size) {
    if (failed_ || remaining() < size) {
        failed_ = true;
        // The destination is cleared so that value() never copies uninitialised bytes.
        std::memset(destination, 0, size);
        return false;
    }
    in_.read(destination, static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(in_.gcount()) != size) {
        failed_ = true;
        std::memset(destination, 0, size);
        return false;
    }
    return true;
}

std::size_t BinaryReader::remaining() {
    // tellg gives -1 on a stream that has failed, which counts as nothing left.
    const auto here = in_.tellg();
    return here >= 0 && end_ > here ? static_cast<std::size_t>(end_ - here) : 0;
}

BinaryReader::BinaryReader(std::istream& in) : in_(in) {
    const auto here = in_.tellg();
    // Finding the end takes a seek there and back, so the stream must be seekable; one that cannot
    // report its position starts out failed.
    in_.seekg(0, std::ios::end);
    end_ = in_.tellg();
    in_.seekg(here);
    failed_ = here < 0 || end_ < 0;
}

template <typename T> T BinaryReader::value() {
    char raw[sizeof(T)];
    bytes(raw, sizeof(T));
    T result;
    std::memcpy(&result, raw, sizeof(T));
    return result;
}

std::int32_t BinaryReader::int32() {
    return value<std::int32_t>();
}

std::uint32_t BinaryReader::uint32() {
    return static_cast<std::uint32_t>(int32());
}

std::int64_t BinaryReader::int64() {
    return value<std::int64_t>();
}

float BinaryReader::float32() {
    return value<float>();
}

double BinaryReader::float64() {
    return value<double>();
}

std::string BinaryReader::text() {
    // The length is checked against the stream before the string is allocated, so a corrupt one
    // gives an empty string and not a huge allocation.
    const std::int32_t size = count(1);
    std::string value(static_cast<std::size_t>(size), '\0');
    if (size > 0) {
        bytes(value.data(), value.size());
    }
    return value;
}

std::int32_t BinaryReader::count(std::size_t elementSize) {
    const std::int32_t value = int32();
    // The negative test must come before the cast to an unsigned type. Three 8-byte elements need
    // 24 bytes: with 20 left the count fails, with 24 it passes.
    if (failed_ || value < 0 || static_cast<std::size_t>(value) * elementSize > remaining()) {
        failed_ = true;
        return 0;
    }
    return value;
}

bool BinaryReader::atEnd() {
    return remaining() == 0;
}

} // namespace wfhost
