#pragma once

#include <cstdint>
#include <string_view>

namespace wfhost {

// The CRC-32 (IEEE 802.3 polynomial) of a byte string: a binary scene carries it to refuse damaged files.
std::uint32_t crc32(std::string_view bytes);

} // namespace wfhost
