#include <gtest/gtest.h>

#include "Installation.h"
#include "KeyScan.h"
#include "PostScript.h"
#include "Translation.h"

namespace tarvisco::test {
namespace {

// Every text the report prints (the keys the report's code asks for) shows with
// real glyphs: a byte beyond ASCII without a glyph would print as a lozenge.
TEST(ShippedDictionary, ReportTextsHaveAGlyphForEveryLetter) {
    const std::set<std::string> reportKeys = ScanKeys(SourcesUnder("src/report")).keys;
    ASSERT_TRUE(reportKeys.count("REP:HEADING")) << "the report's keys were not found";
    int checked = 0;
    for (const Entry& e : LoadDictionaryEntries()) {
        if (!reportKeys.count(e.key)) continue;
        for (const auto& [language, text] : e.texts) {
            ++checked;
            for (unsigned char byte : Utf8ToCp1250(text)) {
                if (byte < 0x20 || byte >= 0x80) {
                    EXPECT_NE(GlyphNames()[byte], "lozenge")
                        << e.key << " / " << language << ": " << text << " (byte " << int(byte) << ")";
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace tarvisco::test
