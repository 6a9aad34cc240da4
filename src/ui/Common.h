#pragma once
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "TarviscoVersion.h"

namespace tarvisco {

inline constexpr const char* ProgramVersion = TarviscoVersion;
inline constexpr const char* CreditLine = "Design and code: Tarvisco developers, 2026";

// The window text of a key (UTF-8 from the translator).
QString UiText(const char* key);
QString UiText(const std::string& key);
inline QString Qs(const std::string& utf8) { return QString::fromStdString(utf8); }

// "Version 1.0", a carriage return and the credit line.
QString VersionLine();
// Text as a label shows it: a carriage return alone breaks the line.
QString DisplayLines(QString text);

// A number as typed into the window: the comma or the point as the decimal separator, blanks around it ignored.
std::optional<double> TypedNumber(const QString& text);

// Modal message boxes with a single OK button (error) or Yes/No (question).
void ShowErrorBox(QWidget* parent, const QString& title, const QString& text);
bool AskYesNo(QWidget* parent, const QString& title, const QString& text);

// Runs an event handler; an error escaping it is shown in an error box and the
// window stays usable.
bool Guarded(QWidget* parent, const std::function<void()>& handler);

} // namespace tarvisco
