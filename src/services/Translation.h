#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Status.h"

namespace tarvisco {

// The translation dictionary: texts looked up by key in the start-up language.
// Texts are stored in UTF-8 (the XML's encoding). The language is matched
// without regard to case; one the dictionary lacks falls back to English.
class TTranslator {
public:
    TTranslator(const std::string& fileName, const std::string& language);

    // What the dictionary offers when the chosen language is not in it.
    static constexpr const char* FallbackLanguage = "english";

    // UTF-8 translation in the current language, or the key itself.
    std::string Translate(const std::string& key) const;
    std::string GetLanguage() const;
    std::optional<std::vector<std::string>> GetLanguages() const;
    bool IsLoaded() const { return document_ != nullptr; }
    // Why an existing dictionary file was not read (not a regular file, too large).
    const Status& LoadStatus() const { return status_; }
    // Set when the language asked for is not in the dictionary: that language
    // named, English used instead. Empty otherwise.
    const std::string& LanguageWarning() const { return warning_; }

private:
    void ChooseLanguage();

    std::unique_ptr<pugi::xml_document> document_;
    std::string language_;
    std::string warning_;
    Status status_ = Status::Ok();
};

// Text for the report: the translation as single-byte Windows-1250. A character
// without a Windows-1250 form becomes the substitute byte 0x1A, which the report prints as a lozenge.
std::string TranslateKey(const std::string& key);
// Text for the windows, UTF-8.
std::string TranslateUI(const std::string& key);

// UTF-8 to Windows-1250 and back (iconv); unmappable characters become 0x1A (SUB).
std::string Utf8ToCp1250(const std::string& utf8);
std::string Cp1250ToUtf8(const std::string& cp1250);

} // namespace tarvisco
