#pragma once
// The shipped chart documents taken apart by hand: size and the inflated
// pixels, with no help from the loader under test.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

#include "HexCells.h"
#include "Files.h"

namespace tarvisco::test {

struct ShippedBitmap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> zlib;
};

inline ShippedBitmap ReadShippedBitmap(const std::string& name) {
    const std::string doc = ReadFile(DataPath(name));
    auto attribute = [&](const std::string& name) {
        const std::size_t at = doc.find(name + "=\"", doc.find("<bitmap "));
        if (at == std::string::npos) throw std::runtime_error("no " + name + " in the chart");
        return std::stoi(doc.substr(at + name.size() + 2));
    };
    ShippedBitmap b;
    b.width = attribute("width");
    b.height = attribute("height");
    const std::size_t begin = doc.find('>', doc.find("<bitmap ")) + 1;
    const std::size_t end = doc.find("</bitmap>", begin);
    b.zlib = detail::DecodeHexCells(doc.data() + begin, end - begin);
    return b;
}

// Inflates the picture a chunk at a time, handing out exactly width x height x 8 bytes.
inline void InflateShipped(const ShippedBitmap& b, const std::function<void(const unsigned char*, std::size_t)>& take) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw std::runtime_error("inflateInit");
    zs.next_in = const_cast<Bytef*>(b.zlib.data());
    zs.avail_in = uInt(b.zlib.size());
    std::vector<unsigned char> chunk(1 << 16);
    std::uint64_t left = std::uint64_t(b.width) * std::uint64_t(b.height) * 8;
    while (left > 0) {
        zs.next_out = chunk.data();
        zs.avail_out = uInt(std::min<std::uint64_t>(chunk.size(), left));
        const uInt asked = zs.avail_out;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t got = asked - zs.avail_out;
        take(chunk.data(), got);
        left -= got;
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        if (rc == Z_STREAM_END) break;
    }
    inflateEnd(&zs);
    if (left != 0) throw std::runtime_error("the picture is shorter than its size");
}

} // namespace tarvisco::test
