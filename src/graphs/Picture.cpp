#include "Picture.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tarvisco::detail {

ColorTable::ColorTable() {
    keys_.assign(64, 0);
    slots_.assign(64, 0);
    mask_ = 63;
}

static inline std::size_t Hash(std::uint64_t key) {
    const std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return std::size_t(h ^ (h >> 32));
}

std::uint32_t ColorTable::FindOrAdd(std::uint64_t key) {
    std::size_t i = Hash(key) & mask_;
    while (slots_[i] != 0) {
        if (keys_[i] == key) return slots_[i] - 1;
        i = (i + 1) & mask_;
    }
    const std::uint32_t index = std::uint32_t(count_);
    keys_[i] = key;
    slots_[i] = index + 1;
    if (++count_ * 2 > slots_.size()) Grow();
    return index;
}

std::optional<std::uint32_t> ColorTable::Find(std::uint64_t key) const {
    std::size_t i = Hash(key) & mask_;
    while (slots_[i] != 0) {
        if (keys_[i] == key) return slots_[i] - 1;
        i = (i + 1) & mask_;
    }
    return std::nullopt;
}

void ColorTable::Grow() {
    std::vector<std::uint64_t> keys(keys_.size() * 2, 0);
    std::vector<std::uint32_t> slots(slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t j = 0; j < slots_.size(); ++j) {
        if (slots_[j] == 0) continue;
        std::size_t i = Hash(keys_[j]) & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        keys[i] = keys_[j];
        slots[i] = slots_[j];
    }
    keys_.swap(keys);
    slots_.swap(slots);
    mask_ = mask;
}

std::uint64_t ColorKey(const TPixelColor& c) {
    const unsigned char b[8] = {static_cast<unsigned char>(c.Red & 0xFF),   static_cast<unsigned char>(c.Red >> 8),
                                static_cast<unsigned char>(c.Green & 0xFF), static_cast<unsigned char>(c.Green >> 8),
                                static_cast<unsigned char>(c.Blue & 0xFF),  static_cast<unsigned char>(c.Blue >> 8),
                                static_cast<unsigned char>(c.Alpha & 0xFF), static_cast<unsigned char>(c.Alpha >> 8)};
    std::uint64_t key;
    std::memcpy(&key, b, 8);
    return key;
}

TPixelColor ColorFromKey(std::uint64_t key) {
    unsigned char b[8];
    std::memcpy(b, &key, 8);
    auto channel = [&](int i) { return static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8)); };
    return {channel(0), channel(2), channel(4), channel(6)};
}

TPicture::TPicture(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), byRow_(std::vector<std::uint8_t>(PixelCount(), 0)) {
    // Index 0 is transparent black: the colour of every pixel the data leaves out.
    const TPixelColor none{};
    table_.FindOrAdd(ColorKey(none));
    colors_.push_back(none);
    lastKey_ = ColorKey(none);
    lastIndex_ = 0;
}

std::size_t TPicture::IndexBytes() const {
    return std::visit([](const auto& v) { return sizeof(v[0]); }, byRow_);
}

namespace {

// Maps whole pixels to indices until a colour needs a wider index than Index
// holds; returns how many pixels were mapped.
template <class Index>
std::size_t MapInto(const unsigned char* bytes, std::size_t count, Index* out, ColorTable& table,
                    std::vector<TPixelColor>& colors, std::uint64_t& lastKey, std::uint32_t& lastIndex) {
    constexpr std::uint32_t limit = std::numeric_limits<Index>::max();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t key;
        std::memcpy(&key, bytes + 8 * i, 8);
        if (key != lastKey) {
            const std::size_t before = table.Size();
            const std::uint32_t index = table.FindOrAdd(key);
            if (table.Size() != before) colors.push_back(ColorFromKey(key));
            if (colors.size() > TPicture::MaxColors) return i;
            if (index > limit) return i;
            lastKey = key;
            lastIndex = index;
        }
        out[i] = static_cast<Index>(lastIndex);
    }
    return count;
}

template <class Wide, class Narrow>
std::vector<Wide> Widened(const std::vector<Narrow>& v) {
    return std::vector<Wide>(v.begin(), v.end());
}

// Column-major copy in square tiles so that both sides stay in cache.
template <class Index>
std::vector<Index> Transposed(const std::vector<Index>& rows, std::size_t width, std::size_t height) {
    std::vector<Index> cols(rows.size());
    constexpr std::size_t tile = 64;
    for (std::size_t r0 = 0; r0 < height; r0 += tile) {
        const std::size_t r1 = std::min(height, r0 + tile);
        for (std::size_t c0 = 0; c0 < width; c0 += tile) {
            const std::size_t c1 = std::min(width, c0 + tile);
            for (std::size_t c = c0; c < c1; ++c) {
                Index* dst = cols.data() + c * height;
                const Index* src = rows.data() + c;
                for (std::size_t r = r0; r < r1; ++r) dst[r] = src[r * width];
            }
        }
    }
    return cols;
}

} // namespace

void TPicture::Widen() {
    if (auto* v8 = std::get_if<std::vector<std::uint8_t>>(&byRow_))
        byRow_ = Widened<std::uint16_t>(*v8);
    else if (auto* v16 = std::get_if<std::vector<std::uint16_t>>(&byRow_))
        byRow_ = Widened<std::uint32_t>(*v16);
}

void TPicture::MapPixels(const unsigned char* bytes, std::size_t count) {
    while (count > 0 && !tooManyColors_) {
        const std::size_t done = std::visit(
            [&](auto& v) { return MapInto(bytes, count, v.data() + written_, table_, colors_, lastKey_, lastIndex_); },
            byRow_);
        written_ += done;
        bytes += 8 * done;
        count -= done;
        if (colors_.size() > MaxColors) {
            tooManyColors_ = true;
            return;
        }
        if (count > 0) Widen();
    }
}

void TPicture::Write(const unsigned char* bytes, std::size_t count) {
    const std::uint64_t total = PixelCount();
    if (pendingCount_ > 0 && written_ < total) {
        const std::size_t take = std::min<std::size_t>(8 - pendingCount_, count);
        std::memcpy(pending_ + pendingCount_, bytes, take);
        pendingCount_ += take;
        bytes += take;
        count -= take;
        if (pendingCount_ < 8) return;
        MapPixels(pending_, 1);
        pendingCount_ = 0;
    }
    if (written_ >= total) return;
    const std::size_t whole = std::size_t(std::min<std::uint64_t>(count / 8, total - written_));
    MapPixels(bytes, whole);
    bytes += 8 * whole;
    count -= 8 * whole;
    if (written_ < total && count > 0) {
        std::memcpy(pending_, bytes, count);
        pendingCount_ = count;
    }
}

void TPicture::Finish() {
    if (finished_) return;
    finished_ = true;
    std::visit(
        [&](const auto& rows) {
            using Index = std::decay_t<decltype(rows[0])>;
            if (colors_.size() == 1)
                byColumn_ = std::vector<Index>(rows.size(), 0);
            else
                byColumn_ = Transposed(rows, std::size_t(width_), std::size_t(height_));
        },
        byRow_);
}

TPixelColor TPicture::Pixel(std::int32_t column, std::int32_t row) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return {};
    const std::size_t at = std::size_t(row) * std::size_t(width_) + std::size_t(column);
    return colors_[std::visit([&](const auto& v) { return std::uint32_t(v[at]); }, byRow_)];
}

namespace {

template <class Index>
PixelRun ScanDown(const Index* line, std::int32_t count, std::uint32_t index) {
    std::int32_t i = count - 1;
    while (i >= 0 && line[i] != index) --i;
    if (i < 0) return {};
    const std::int32_t first = i;
    while (i >= 0 && line[i] == index) --i;
    return {true, first, i + 1};
}

template <class Index>
PixelRun ScanUp(const Index* line, std::int32_t count, std::uint32_t index) {
    std::int32_t i = 0;
    while (i < count && line[i] != index) ++i;
    if (i == count) return {};
    const std::int32_t first = i;
    while (i < count && line[i] == index) ++i;
    return {true, first, i - 1};
}

} // namespace

PixelRun TPicture::ScanColumnUp(std::int32_t column, const TPixelColor& color) const {
    if (column < 0 || column >= width_) return {};
    const auto index = table_.Find(ColorKey(color));
    if (!index) return {};
    return std::visit(
        [&](const auto& v) {
            if (v.size() != PixelCount()) return PixelRun{}; // not finished
            return ScanDown(v.data() + std::size_t(column) * std::size_t(height_), height_, *index);
        },
        byColumn_);
}

PixelRun TPicture::ScanRowRight(std::int32_t row, const TPixelColor& color) const {
    if (row < 0 || row >= height_) return {};
    const auto index = table_.Find(ColorKey(color));
    if (!index) return {};
    return std::visit(
        [&](const auto& v) { return ScanUp(v.data() + std::size_t(row) * std::size_t(width_), width_, *index); },
        byRow_);
}

} // namespace tarvisco::detail
