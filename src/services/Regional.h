#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace tarvisco {

// The user's regional formats. The core never reads the locale itself: the
// desktop fills this from the system locale, the command line from its own.
struct RegionalFormats {
    // Decimal separator of numbers shown to the user (windows, report texts).
    char decimalSeparator = '.';
    // Short date, one blank, long time. Empty: ISO form "yyyy-mm-dd hh:mm:ss".
    std::function<std::string(const std::tm&)> formatDateTime;
};

// The separator a locale's decimal point gives: itself when it is one ASCII
// character, else "." (a multibyte point such as U+066B cannot stand in
// single-byte report texts, nor be typed back as one character).
char DecimalSeparatorOf(const char* localeDecimalPoint);

const RegionalFormats& Regional();
void SetRegionalFormats(RegionalFormats formats);

// Short date + " " + long time in the user's formats.
std::string FormatRegionalDateTime(const std::tm& moment, const RegionalFormats& formats);
std::string FormatRegionalDateTime(const std::tm& moment);

} // namespace tarvisco
