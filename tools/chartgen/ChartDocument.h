#pragma once
#include "ChartDrawing.h"

#include <string>

namespace chartgen {

// The chart document: markers, components and the picture as hexadecimal text
// of a zlib stream of 16-bit little-endian RGBA pixels (8-bit channel v stored
// as v * 257, alpha opaque).
std::string chartDocument(const std::string& graphName, const DrawnChart& chart);

} // namespace chartgen
