#pragma once

// The flash-drive form of the data file: a 16-byte header ("VKFL", format
// version, payload length, CRC-32 of the payload), the data file unchanged,
// then 0xFF up to a multiple of 512 bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace convlib {

constexpr char kFlashMagic[4] = {'V', 'K', 'F', 'L'};
constexpr int kFlashHeaderSize = 16;
constexpr int kFlashBlock = 512;

std::string wrapFlash(std::string_view dataFile);

// The data file inside a flash form; false when bytes are not one (or are a
// damaged one).
[[nodiscard]] bool unwrapFlash(std::string_view bytes, std::string_view& dataFile);
bool looksLikeFlash(std::string_view bytes);

// _ConvertDatFile: rewrites the data file in place in its flash form.
std::int32_t convertToFlash(const char* dataFile);

}  // namespace convlib
