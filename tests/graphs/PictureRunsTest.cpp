// The picture held as runs answers every scan and every pixel of the shipped
// charts exactly as the plain plane of pixels does, freshly decoded and after
// a round trip through the cache's bytes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "EmpiricalGraph.h"
#include "Picture.h"
#include "ShippedChart.h"

using namespace tarvisco;
using namespace tarvisco::test;
using detail::PixelRun;
using detail::TPicture;

namespace {

// Every pixel as an index into the colours in order of appearance.
struct PlainPicture {
    int width = 0, height = 0;
    std::vector<TPixelColor> colours;
    std::vector<std::uint16_t> index;
    int At(int column, int row) const { return index[std::size_t(row) * std::size_t(width) + std::size_t(column)]; }
};

PlainPicture Plain(const ShippedBitmap& bitmap) {
    PlainPicture p;
    p.width = bitmap.width;
    p.height = bitmap.height;
    p.index.reserve(std::size_t(p.width) * std::size_t(p.height));
    std::unordered_map<std::uint64_t, std::uint16_t> known;
    std::vector<unsigned char> carry;
    InflateShipped(bitmap, [&](const unsigned char* bytes, std::size_t count) {
        carry.insert(carry.end(), bytes, bytes + count);
        std::size_t at = 0;
        for (; at + 8 <= carry.size(); at += 8) {
            std::uint64_t key;
            std::memcpy(&key, carry.data() + at, 8);
            const auto [it, added] = known.emplace(key, std::uint16_t(known.size()));
            if (added) p.colours.push_back(detail::ColorFromKey(key));
            p.index.push_back(it->second);
        }
        carry.erase(carry.begin(), carry.begin() + std::ptrdiff_t(at));
    });
    return p;
}

// The first run of every colour met walking a line, as the scans define it.
std::vector<PixelRun> FirstRuns(const PlainPicture& p, int count, const std::function<int(int)>& colourAt) {
    std::vector<PixelRun> runs(p.colours.size());
    int open = -1;
    for (int i = 0; i < count; ++i) {
        const int k = colourAt(i);
        if (k == open) {
            runs[std::size_t(k)].last = i;
            continue;
        }
        open = -1;
        if (!runs[std::size_t(k)].found) {
            runs[std::size_t(k)] = {true, i, i};
            open = k;
        }
    }
    return runs;
}

bool Same(const PixelRun& a, const PixelRun& b) {
    return a.found == b.found && (!a.found || (a.first == b.first && a.last == b.last));
}

// Mismatches described, the first few of them; empty when there are none.
std::string Differences(const PlainPicture& plain, const TPicture& picture) {
    std::ostringstream out;
    int wrong = 0;
    auto note = [&](const std::string& what) {
        if (++wrong <= 5) out << what << "\n";
    };
    if (picture.Width() != plain.width || picture.Height() != plain.height) return "size differs";
    const TPixelColor absent{1, 2, 3, 4};
    for (int c = 0; c < plain.width; ++c) {
        // Upwards from the last row: position i is row height - 1 - i.
        const auto runs = FirstRuns(plain, plain.height, [&](int i) { return plain.At(c, plain.height - 1 - i); });
        for (std::size_t k = 0; k < runs.size(); ++k) {
            PixelRun expected = runs[k];
            if (expected.found) {
                expected.first = plain.height - 1 - expected.first;
                expected.last = plain.height - 1 - expected.last;
            }
            if (!Same(picture.ScanColumnUp(c, plain.colours[k]), expected))
                note("column " + std::to_string(c) + " colour " + std::to_string(k));
        }
        if (picture.ScanColumnUp(c, absent).found) note("column " + std::to_string(c) + " found an absent colour");
    }
    for (int r = 0; r < plain.height; ++r) {
        const auto runs = FirstRuns(plain, plain.width, [&](int i) { return plain.At(i, r); });
        for (std::size_t k = 0; k < runs.size(); ++k)
            if (!Same(picture.ScanRowRight(r, plain.colours[k]), runs[k]))
                note("row " + std::to_string(r) + " colour " + std::to_string(k));
        if (picture.ScanRowRight(r, absent).found) note("row " + std::to_string(r) + " found an absent colour");
    }
    for (int r = 0; r < plain.height; ++r)
        for (int c = 0; c < plain.width; ++c)
            if (!(picture.Pixel(c, r) == plain.colours[std::size_t(plain.At(c, r))]))
                note("pixel " + std::to_string(c) + "," + std::to_string(r));
    if (wrong > 5) out << wrong - 5 << " more\n";
    return out.str();
}

std::optional<TPicture> RoundTrip(const TPicture& picture) {
    // Aligned as a mapped cache file is.
    const std::string bytes = picture.Serialize();
    auto words = std::make_shared<std::vector<std::uint64_t>>(bytes.size() / 8 + 1);
    std::memcpy(words->data(), bytes.data(), bytes.size());
    const std::span<const unsigned char> view(reinterpret_cast<const unsigned char*>(words->data()), bytes.size());
    return TPicture::Restore(picture.Width(), picture.Height(), view, std::move(words));
}

class ShippedChartRuns : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(ShippedChartRuns, EveryScanAndPixelAsThePlainPicture) {
    const ShippedBitmap bitmap = ReadShippedBitmap(GetParam());
    const PlainPicture plain = Plain(bitmap);
    TPicture picture(bitmap.width, bitmap.height);
    InflateShipped(bitmap, [&](const unsigned char* bytes, std::size_t count) { picture.Write(bytes, count); });
    picture.Finish();
    ASSERT_EQ(picture.ColorCount(), plain.colours.size() + (plain.colours.front() == TPixelColor{} ? 0 : 1));
    EXPECT_EQ(Differences(plain, picture), "");

    const std::optional<TPicture> restored = RoundTrip(picture);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(Differences(plain, *restored), "");
    EXPECT_EQ(restored->Serialize(), picture.Serialize());
}

INSTANTIATE_TEST_SUITE_P(AllFive, ShippedChartRuns, ::testing::ValuesIn(ChartFileNames), [](const auto& info) {
    std::string name = info.param;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Runs longer than a run field holds, a palette wider than a byte, pixels the
// data leaves out, and pictures with no pixels: the corners of the layout.
TEST(PictureRunsTest, LongRunsWideAndNarrowPalettesAndMissingData) {
    struct Case {
        const char* what;
        int width, height;
        int colours;    // distinct colours painted in stripes
        double written; // share of the pixels the data gives
    };
    const Case cases[] = {
        {"a column longer than 255 rows", 3, 700, 2, 1.0},
        {"a row longer than 65535 columns", 70000, 2, 2, 1.0},
        {"300 colours", 40, 30, 300, 1.0},
        {"data for a third of it", 50, 40, 3, 0.34},
        {"no data at all", 20, 10, 1, 0.0},
        {"no columns", 0, 5, 1, 0.0},
        {"no rows", 5, 0, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainPicture plain;
        plain.width = c.width;
        plain.height = c.height;
        plain.colours.push_back(TPixelColor{});
        const std::size_t pixels = std::size_t(c.width) * std::size_t(c.height);
        const auto written = std::size_t(double(pixels) * c.written);
        std::vector<unsigned char> raw;
        for (std::size_t i = 0; i < pixels; ++i) {
            // Diagonal stripes: every line crosses several, some lines only one.
            const std::size_t stripe =
                (i % std::size_t(std::max(c.width, 1)) / 7 + i / std::size_t(std::max(c.width, 1)) / 5) %
                std::size_t(c.colours);
            const TPixelColor colour{std::uint16_t(stripe + 1), 7, 9, 0xFFFF};
            if (i >= written) {
                plain.index.push_back(0);
                continue;
            }
            const std::uint64_t key = detail::ColorKey(colour);
            auto found = std::find(plain.colours.begin(), plain.colours.end(), colour);
            if (found == plain.colours.end()) found = plain.colours.insert(plain.colours.end(), colour);
            plain.index.push_back(std::uint16_t(found - plain.colours.begin()));
            const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
            raw.insert(raw.end(), bytes, bytes + 8);
        }
        TPicture picture(c.width, c.height);
        picture.Write(raw.data(), raw.size());
        picture.Finish();
        EXPECT_EQ(Differences(plain, picture), "");
        const std::optional<TPicture> restored = RoundTrip(picture);
        ASSERT_TRUE(restored.has_value());
        EXPECT_EQ(Differences(plain, *restored), "");
    }
}
