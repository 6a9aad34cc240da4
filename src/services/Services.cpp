#include "Services.h"

namespace tarvisco {

std::unique_ptr<TConfiguration> Configuration;
std::unique_ptr<TTranslator> Translator;
std::unique_ptr<TDataFeeder> DataFeeder;

void StartServices() {
    Configuration = std::make_unique<TConfiguration>(SettingsFileName);
    const std::string language = Configuration->GetValue("Language");
    Translator = std::make_unique<TTranslator>(DictionaryFileName, language);
    DataFeeder = std::make_unique<TDataFeeder>(DataFileName);
}

bool StopServices(std::string* errorMessage) {
    bool saved = true;
    if (Configuration) saved = Configuration->Save(SettingsFileName, errorMessage);
    Configuration.reset();
    Translator.reset();
    DataFeeder.reset();
    return saved;
}

} // namespace tarvisco
