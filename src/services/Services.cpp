#include "Services.h"

#include "InstallationContext.h"

namespace tarvisco {

std::unique_ptr<TConfiguration> Configuration;
std::unique_ptr<TTranslator> Translator;
std::unique_ptr<TDataFeeder> DataFeeder;

namespace {
InstallationPlace& Place() {
    static InstallationPlace place;
    return place;
}
} // namespace

void StartServices() {
    InstallationPlace place;
    place.settingsFile = SettingsFileName;
    StartServices(place);
}

void StartServices(const InstallationPlace& place) {
    Place() = place;
    OpenedInstallation opened = OpenInstallation(place.folder, std::nullopt, {}, place.settingsFile);
    if (opened.settings) ApplyPlaceToSettings(place, *opened.settings);
    Configuration = std::move(opened.settings);
    Translator = std::move(opened.dictionary);
    DataFeeder = std::move(opened.data);
}

const InstallationPlace& ServicesPlace() { return Place(); }

Status SaveSettings() {
    // Settings read in place of a user's file that cannot be used are not written anywhere.
    if (!Configuration || !Place().SavesSettings()) return Status::Ok();
    return Configuration->Save(Place().settingsFile.empty() ? std::string(SettingsFileName)
                                                            : Place().settingsFile.string());
}

std::vector<std::string> StartupWarnings() {
    std::vector<std::string> warnings;
    if (!Place().settingsWarning.empty()) warnings.push_back(Place().settingsWarning);
    if (Configuration && !Configuration->LoadStatus()) warnings.push_back(Configuration->LoadStatus().description());
    if (Translator && !Translator->LoadStatus()) warnings.push_back(Translator->LoadStatus().description());
    if (Translator && !Translator->LanguageWarning().empty()) warnings.push_back(Translator->LanguageWarning());
    return warnings;
}

Status StopServices() {
    const Status saved = SaveSettings();
    Configuration.reset();
    Translator.reset();
    DataFeeder.reset();
    return saved;
}

} // namespace tarvisco
