#include "InstallationContext.h"

#include "Services.h"

namespace tarvisco {

std::string Installation::Text(const std::string& key) const { return dictionary ? dictionary->Translate(key) : key; }

std::string Installation::ReportText(const std::string& key) const { return Utf8ToCp1250(Text(key)); }

std::string Installation::Data(const std::string& path, const std::string& filter, const std::string& attribute) const {
    return data ? data->QueryValue(path, filter, attribute) : std::string();
}

std::optional<std::string> Installation::Record(const std::string& path, const std::string& key,
                                                const std::string& value, const std::string& attribute) const {
    return data ? data->QueryRecordValue(path, key, value, attribute) : std::nullopt;
}

std::string Installation::Setting(const std::string& name) const {
    return settings ? settings->GetValue(name) : std::string();
}

std::filesystem::path Installation::File(const std::string& name) const {
    const std::filesystem::path path(name);
    return folder.empty() || path.is_absolute() ? path : folder / path;
}

Installation CurrentInstallation() {
    Installation installation;
    installation.folder = ServicesPlace().folder;
    installation.foreignData = ServicesPlace().foreign;
    installation.data = DataFeeder.get();
    installation.dictionary = Translator.get();
    installation.settings = Configuration.get();
    installation.formats = Regional();
    return installation;
}

OpenedInstallation OpenInstallation(const std::filesystem::path& folder, const std::optional<std::string>& language,
                                    RegionalFormats formats, const std::filesystem::path& settingsFile) {
    OpenedInstallation opened;
    opened.context.folder = folder;
    opened.settings = std::make_unique<TConfiguration>(
        (settingsFile.empty() ? opened.context.File(SettingsFileName) : settingsFile).string());
    // Settings without a language read as English, as they do in the window.
    std::string chosen = language ? *language : opened.settings->GetValue("Language");
    if (chosen.empty()) chosen = TTranslator::FallbackLanguage;
    opened.dictionary = std::make_unique<TTranslator>(opened.context.File(DictionaryFileName).string(), chosen);
    opened.data = std::make_unique<TDataFeeder>(opened.context.File(DataFileName).string());
    opened.context.settings = opened.settings.get();
    opened.context.dictionary = opened.dictionary.get();
    opened.context.data = opened.data.get();
    opened.context.formats = std::move(formats);
    return opened;
}

} // namespace tarvisco
