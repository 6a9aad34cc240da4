#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace tarvisco {

// The translation dictionary: texts looked up by key in the start-up language.
// Texts are stored in UTF-8 (the XML's encoding).
class TTranslator {
public:
    TTranslator(const std::string& fileName, const std::string& language);

    // UTF-8 translation in the current language, or the key itself.
    std::string Translate(const std::string& key) const;
    std::string GetLanguage() const;
    std::optional<std::vector<std::string>> GetLanguages() const;
    bool IsLoaded() const { return document_ != nullptr; }

private:
    std::unique_ptr<pugi::xml_document> document_;
    std::string language_;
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
