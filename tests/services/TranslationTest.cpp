#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Services.h"
#include "TempDir.h"
#include "Translation.h"

using namespace tarvisco;
using tarvisco::test::TempDir;

namespace {

const char* const Dictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <entry value="Other"><english>Other</english></entry>
  <entry value="Other"><Czech>Jiný</Czech><czech>Jiné</czech></entry>
  <entry value="Empty"><czech/></entry>
  <entry value="Empty"><czech>Prázdné</czech></entry>
  <note value="Other"><czech>never</czech></note>
  <entry value="REP:HEADING"><czech>Výpočet radiálního kluzného ložiska – Šťáva Žluťoučký kůň ÚŮĚŘČĎŇŤ</czech></entry>
</dictionary>)";

} // namespace

TEST(Translator, LooksUpTheFirstEntryWithTheLanguage) {
    TempDir dir;
    TTranslator czech(dir.write("t.lnx", Dictionary), "czech");
    EXPECT_EQ(czech.Translate("Other"), "Jiné");
    EXPECT_EQ(czech.Translate("other"), "other"); // letter case counts
    EXPECT_EQ(czech.Translate("Missing"), "Missing");
    EXPECT_EQ(czech.Translate("Empty"), "Prázdné"); // an empty element counts as missing
    EXPECT_EQ(TTranslator(dir.file("t.lnx"), "english").Translate("Other"), "Other");
    // Language names are matched without regard to case, the same spelling first; GetLanguage lowers the case.
    TTranslator capital(dir.file("t.lnx"), "CZECH");
    EXPECT_EQ(capital.Translate("Other"), "Jiné");
    EXPECT_EQ(capital.GetLanguage(), "czech");
    EXPECT_EQ(capital.LanguageWarning(), "");
    EXPECT_EQ(TTranslator(dir.file("t.lnx"), "").Translate("Other"), "Other");
}

TEST(Translator, ListsLanguagesLowerCasedOnceInOrderOfFirstAppearance) {
    TempDir dir;
    TTranslator translator(dir.write("t.lnx", Dictionary), "czech");
    EXPECT_EQ(translator.GetLanguages().value(), (std::vector<std::string>{"english", "czech"}));
    EXPECT_FALSE(TTranslator(dir.file("missing.lnx"), "czech").GetLanguages().has_value());
    EXPECT_EQ(TTranslator(dir.file("missing.lnx"), "czech").Translate("Other"), "Other");
    EXPECT_FALSE(TTranslator(dir.write("bad.lnx", "<dictionary><entry>"), "czech").IsLoaded());
}

TEST(Translator, ReportTextsAreWindows1250AndWindowTextsUtf8) {
    TempDir dir(true);
    dir.write("Tarvisco.lnx", Dictionary);
    dir.write("Tarvisco.ini", "[tarvisco]\nLanguage=czech\n");
    EXPECT_EQ(TranslateKey("Other"), "Other"); // no translator yet: the key itself
    StartServices();
    EXPECT_EQ(TranslateUI("Other"), "Jiné");
    EXPECT_EQ(TranslateKey("Other"), "Jin\xE9");
    EXPECT_EQ(TranslateKey("REP:HEADING"),
              "V\xFDpo\xE8\x65t radi\xE1ln\xEDho kluzn\xE9ho lo\x9Eiska \x96 \x8A\x9D\xE1va \x8Elu\x9Do\x75\xE8k\xFD "
              "k\xF9\xF2 \xDA\xD9\xCC\xD8\xC8\xCF\xD2\x8D");
    StopServices();
    EXPECT_EQ(TranslateUI("Other"), "Other");
}

TEST(Translator, CharactersWithoutAWindows1250FormBecomeTheSubstituteByte) {
    EXPECT_EQ(Utf8ToCp1250("a\xE2\x89\x88"
                           "b"),
              "a\x1A"
              "b");                                        // ≈
    EXPECT_EQ(Utf8ToCp1250("\xF0\x9F\x98\x80!"), "\x1A!"); // an emoji
    EXPECT_EQ(Utf8ToCp1250("x\xFFy"), "x\x1Ay");           // not UTF-8 at all
    EXPECT_EQ(Utf8ToCp1250("caf\xC3"), "caf\x1A");         // cut short
    EXPECT_EQ(Cp1250ToUtf8("\xE8\xF8\x81"), "čř\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToCp1250(""), "");
}

// A language the dictionary lacks is no reason to show every key: English
// stands in, and the warning names what was asked for.
TEST(Translator, UnknownLanguageFallsBackToEnglishWithAWarning) {
    TempDir dir;
    const std::string file = dir.write("t.lnx", R"(<dictionary>
  <entry value="Other"><English>Other (en)</English><czech>Jiné</czech></entry>
  <entry value="ERR:LANGUAGE_UNKNOWN"><english>No such language</english></entry>
</dictionary>)");
    const struct {
        const char* language;
        const char* other;
        const char* language_chosen;
        bool warned;
    } cases[] = {
        {"czech", "Jiné", "czech", false},
        {"Czech", "Jiné", "czech", false},
        {"ENGLISH", "Other (en)", "english", false},
        {"Klingon", "Other (en)", "english", true},
        {"", "Other", "", false}, // no language chosen: the keys themselves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const TTranslator translator(file, c.language);
        EXPECT_EQ(translator.Translate("Other"), c.other);
        EXPECT_EQ(translator.GetLanguage(), c.language_chosen);
        EXPECT_EQ(translator.LanguageWarning().empty(), !c.warned);
    }
    EXPECT_EQ(TTranslator(file, "Klingon").LanguageWarning(), "No such language: \"Klingon\"");
    // A language name of any length is echoed short.
    EXPECT_LT(TTranslator(file, std::string(1000000, 'x')).LanguageWarning().size(), 200u);
    // Without English to fall back on, the keys show, still with the warning.
    const TTranslator none(
        dir.write("cs.lnx", R"(<dictionary><entry value="Other"><czech>Jiné</czech></entry></dictionary>)"), "Klingon");
    EXPECT_EQ(none.Translate("Other"), "Other");
    EXPECT_EQ(none.LanguageWarning(), "ERR:LANGUAGE_UNKNOWN: \"Klingon\"");
}

// 10^5 language names are listed once each, in order; a quadratic listing
// would hold this test (and the first window) for many seconds.
TEST(Translator, ListsAHundredThousandLanguagesOnceEach) {
    TempDir dir;
    std::string document = "<dictionary><entry value=\"k\">";
    for (int i = 0; i < 100000; ++i) document += "<l" + std::to_string(i) + "/>";
    document += "</entry><entry value=\"k2\"><L5/><l99999/><new/></entry></dictionary>";
    const TTranslator translator(dir.write("many.lnx", document), "english");
    const auto languages = translator.GetLanguages();
    ASSERT_TRUE(languages);
    ASSERT_EQ(languages->size(), 100001u);
    EXPECT_EQ(languages->front(), "l0");
    EXPECT_EQ((*languages)[99999], "l99999");
    EXPECT_EQ(languages->back(), "new");
}

// What cannot be a dictionary is neither waited on nor read to its end.
TEST(Translator, FileThatCannotBeADictionaryIsReported) {
    TempDir dir;
    const std::string fifo = dir.file("fifo.lnx");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const TTranslator fromFifo(fifo, "english");
    EXPECT_FALSE(fromFifo.IsLoaded());
    EXPECT_NE(fromFifo.LoadStatus().description().find("not a regular file"), std::string::npos);
    const TTranslator large(dir.write("large.lnx", "<dictionary>" + std::string(5u << 20, ' ') + "</dictionary>"),
                            "english");
    EXPECT_FALSE(large.IsLoaded());
    EXPECT_NE(large.LoadStatus().description().find("larger than 4 MB"), std::string::npos);
    EXPECT_TRUE(TTranslator(dir.file("none.lnx"), "english").LoadStatus()); // missing: no fault of its own
}
