#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvisco::detail {

// 16 * high + low for two hex digits; otherwise the code of the first
// character that is not one.
std::uint8_t HexPairToByte(char first, char second);

// Picture text to bytes: cells of two characters from the start; a cell that
// is not two hex digits yields nothing, and an odd last character is ignored.
std::vector<unsigned char> DecodeHexCells(const char* text, std::size_t length);

} // namespace tarvisco::detail
