// The dictionary: language list, lookups and the conversion of texts to the
// report's single-byte code page. Input: language line, key line, then the document.
#include <string>

#include "FuzzSupport.h"
#include "SafeFile.h"
#include "Services.h"
#include "Text.h"
#include "Translation.h"

using namespace tarvisco;

namespace {

bool DefinedInCp1250(unsigned char c) { return c != 0x81 && c != 0x83 && c != 0x88 && c != 0x90 && c != 0x98; }

void CheckConversions(const std::string& text) {
    const std::string single = Utf8ToCp1250(text);
    fuzz::Check(single.size() <= text.size(), "a UTF-8 text grew when made single-byte");
    // Single-byte text survives the way to UTF-8 and back; bytes without a
    // character come back as the substitute.
    const std::string back = Utf8ToCp1250(Cp1250ToUtf8(text));
    fuzz::Check(back.size() == text.size(), "single-byte text changed length on its way back");
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char expected = DefinedInCp1250(c) ? text[i] : '\x1A';
        fuzz::Check(back[i] == expected, "single-byte text changed on its way back at byte " + std::to_string(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto lines = fuzz::TakeLines(input, 2);
    const std::string path = fuzz::WriteFile("Tarvisco.lnx", input);

    Translator = std::make_unique<TTranslator>(path, lines[0]);
    const auto languages = Translator->GetLanguages();
    fuzz::Check(languages.has_value() == Translator->IsLoaded(), "GetLanguages: none exactly when not loaded");
    for (const auto& language : languages.value_or(std::vector<std::string>{})) {
        fuzz::Check(!language.empty(), "an empty language name");
        for (char c : language) fuzz::Check(!(c >= 'A' && c <= 'Z'), "a language name is not in lower case");
    }
    if (input.size() > MaxTextFileBytes)
        fuzz::Check(!Translator->IsLoaded(), "a dictionary over the size limit was loaded");
    // A language the dictionary has is taken whatever its letter case; any
    // other falls back to English (when there is one) and says so.
    if (languages && !lines[0].empty()) {
        bool known = false;
        for (const auto& language : *languages) known = known || EqualsIgnoringAsciiCase(language, lines[0]);
        fuzz::Check(Translator->LanguageWarning().empty() == known, "a warning exactly for an unknown language");
        fuzz::Check(known ? Translator->GetLanguage() == AsciiLower(lines[0])
                          : Translator->GetLanguage() == TTranslator::FallbackLanguage ||
                                Translator->GetLanguage().empty(),
                    "the language in use is neither the one asked for nor English");
    }
    const std::string text = Translator->Translate(lines[1]);
    if (!Translator->IsLoaded() || lines[0].empty()) fuzz::Check(text == lines[1], "no dictionary, yet no key back");
    (void)TranslateKey(lines[1]);
    (void)TranslateKey("REP:LANG_VERSION");
    (void)TranslateUI("APP_NAME");
    CheckConversions(text);
    CheckConversions(lines[1]);
    Translator.reset();
    return 0;
}
