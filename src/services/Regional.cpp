#include "Regional.h"

#include <cstdio>

namespace tarvisco {
namespace {
RegionalFormats& Current() {
    static RegionalFormats formats;
    return formats;
}
} // namespace

char DecimalSeparatorOf(const char* point) {
    if (point == nullptr || point[0] == '\0' || point[1] != '\0') return '.';
    const auto c = static_cast<unsigned char>(point[0]);
    return c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') ? static_cast<char>(c) : '.';
}

const RegionalFormats& Regional() { return Current(); }

void SetRegionalFormats(RegionalFormats formats) { Current() = std::move(formats); }

std::string FormatRegionalDateTime(const std::tm& moment) { return FormatRegionalDateTime(moment, Current()); }

std::string FormatRegionalDateTime(const std::tm& moment, const RegionalFormats& formats) {
    if (formats.formatDateTime) return formats.formatDateTime(moment);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", moment.tm_year + 1900, moment.tm_mon + 1,
                  moment.tm_mday, moment.tm_hour, moment.tm_min, moment.tm_sec);
    return text;
}

} // namespace tarvisco
