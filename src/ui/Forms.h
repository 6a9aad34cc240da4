#pragma once

namespace tarvisco {

class TMainForm;
class TSettingsForm;
class TAboutForm;
class TSplashForm;

// The four windows, created once by the start-up sequence.
extern TMainForm* MainForm;
extern TSettingsForm* SettingsForm;
extern TAboutForm* AboutForm;
extern TSplashForm* SplashForm;

// Set when a window asks the application to end before the event loop runs.
extern bool TerminationRequested;
void RequestTermination();

} // namespace tarvisco
