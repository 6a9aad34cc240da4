#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Configuration.h"
#include "DataFeeder.h"
#include "InstallationPlace.h"
#include "Status.h"
#include "Translation.h"

namespace tarvisco {

inline constexpr const char* SettingsFileName = "Tarvisco.ini";
inline constexpr const char* DictionaryFileName = "Tarvisco.lnx";
inline constexpr const char* DataFileName = "Tarvisco.dax";

// Process-wide services; empty before StartServices and after StopServices.
extern std::unique_ptr<TConfiguration> Configuration;
extern std::unique_ptr<TTranslator> Translator;
extern std::unique_ptr<TDataFeeder> DataFeeder;

// Creates the settings, the translator (in the settings' language) and the
// data document, from the bare file names in the current folder.
void StartServices();
// The same from an installation's place: its folder and its settings file.
void StartServices(const InstallationPlace& place);
// Where the running services were started from (the current folder, portable,
// when started without a place).
const InstallationPlace& ServicesPlace();
// Saves changed settings now (the settings dialog confirmed), so that a
// logout or a signal before the end loses nothing.
Status SaveSettings();
// What the user should know about the start: settings or a dictionary that
// exist but were not read, a language the dictionary lacks. Empty when none.
std::vector<std::string> StartupWarnings();
// Saves changed settings, then destroys the three services. Fails with a
// message when the settings could not be written; the services are gone either way.
Status StopServices();

} // namespace tarvisco
