#pragma once
// The chart picture held as indices into its own palette of distinct colours,
// once row by row and once column by column, so that scanning either a row or
// a column reads contiguous memory. A chart has few colours, so an index is
// usually one byte against the eight of a stored pixel.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "EmpiricalGraph.h"

namespace tarvisco::detail {

// Open-addressing map from the eight bytes of a pixel to its palette index.
class ColorTable {
public:
    ColorTable();
    std::uint32_t FindOrAdd(std::uint64_t key);
    std::optional<std::uint32_t> Find(std::uint64_t key) const;
    std::size_t Size() const { return count_; }

private:
    void Grow();
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> slots_; // index + 1; 0 marks a free slot
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

// Pixel bytes as the picture data stores them: four little-endian 16-bit channels.
std::uint64_t ColorKey(const TPixelColor& color);
TPixelColor ColorFromKey(std::uint64_t key);

struct PixelRun {
    bool found = false;
    std::int32_t first = 0; // where the scan met the colour
    std::int32_t last = 0;  // where the run of it ended
};

class TPicture {
public:
    // Every pixel starts transparent black, which matches no curve.
    TPicture(std::int32_t width, std::int32_t height);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::uint64_t PixelCount() const { return std::uint64_t(width_) * std::uint64_t(height_); }

    // Takes inflated bytes in order, row 0 first, eight per pixel; a pixel may
    // be split between two calls. Bytes after the last pixel are ignored.
    void Write(const unsigned char* bytes, std::size_t count);
    // Builds the column-major copy after the last Write; later calls do nothing.
    void Finish();

    TPixelColor Pixel(std::int32_t column, std::int32_t row) const;
    std::size_t ColorCount() const { return colors_.size(); }
    // A chart has dozens of colours; a picture with more than this is no chart.
    static constexpr std::size_t MaxColors = 4096;
    // Write met more than MaxColors colours and mapped nothing after that.
    bool TooManyColors() const { return tooManyColors_; }
    std::size_t IndexBytes() const;

    // Scans column upwards from the last row for the colour: first is the
    // lowest matching row, last the top of its run.
    PixelRun ScanColumnUp(std::int32_t column, const TPixelColor& color) const;
    // Scans row from column 0 rightwards: first is the leftmost matching
    // column, last the right end of its run.
    PixelRun ScanRowRight(std::int32_t row, const TPixelColor& color) const;

private:
    using Plane = std::variant<std::vector<std::uint8_t>, std::vector<std::uint16_t>, std::vector<std::uint32_t>>;

    void MapPixels(const unsigned char* bytes, std::size_t count);
    void Widen();

    std::int32_t width_;
    std::int32_t height_;
    std::vector<TPixelColor> colors_;
    ColorTable table_;
    Plane byRow_;
    Plane byColumn_;
    std::uint64_t written_ = 0;
    std::uint64_t lastKey_ = 0;
    std::uint32_t lastIndex_ = 0;
    unsigned char pending_[8] = {};
    std::size_t pendingCount_ = 0;
    bool finished_ = false;
    bool tooManyColors_ = false;
};

} // namespace tarvisco::detail
