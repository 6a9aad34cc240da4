#include "Markup.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "PostScript.h"
#include "Regional.h"
#include "Text.h"

namespace tarvisco {

namespace {

bool IsNameChar(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@'; }

bool EndsRun(unsigned char c) { return c <= 32 || c == '\\'; }

// A PostScript string holds at most this many bytes.
constexpr std::size_t MaxStringBytes = 65535;
// Longer glyph and font names than this are beyond what a PostScript name may be.
constexpr std::size_t MaxNameBytes = 127;

// A PostScript string literal showing exactly the given bytes.
std::string PsString(std::string_view bytes) {
    std::string out = "(";
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    out += ')';
    return out;
}

// One command per piece of the run that fits a PostScript string.
void WriteStrings(std::string_view run, const char* command) {
    for (std::size_t at = 0; at < run.size(); at += MaxStringBytes)
        PsWriteLine(PsString(run.substr(at, MaxStringBytes)) + " " + command);
}

class MarkupWriter {
public:
    void Run(const std::string& text) {
        std::size_t i = 0;
        const std::size_t n = text.size();
        while (i < n) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\\') {
                std::size_t j = i + 1;
                while (j < n && IsNameChar(static_cast<unsigned char>(text[j]))) ++j;
                Glyph(text.substr(i + 1, j - i - 1));
                i = SkipBlank(text, j);
            } else if (c == '^' || c == '_') {
                std::size_t j = i + 1;
                while (j < n && !EndsRun(static_cast<unsigned char>(text[j]))) ++j;
                Script(text.substr(i + 1, j - i - 1), c == '^' ? "supershow" : "subshow");
                i = SkipBlank(text, j);
            } else if (c == '(' || c == ')') {
                Flush();
                PsWriteLine(c == '(' ? "/parenleft glyphshow" : "/parenright glyphshow");
                ++i;
            } else if (c < 32 || c > 127) {
                Flush();
                PsWriteLine("/" + GlyphNames()[c] + " glyphshow");
                ++i;
            } else {
                pending_ += static_cast<char>(c);
                ++i;
            }
        }
        Flush();
    }

private:
    // The blank that ends a glyph name or a script run is not shown.
    static std::size_t SkipBlank(const std::string& text, std::size_t i) {
        return i < text.size() && text[i] == ' ' ? i + 1 : i;
    }

    void Flush() {
        if (pending_.empty()) return;
        WriteStrings(pending_, "show");
        pending_.clear();
    }

    void Glyph(const std::string& name) {
        Flush();
        if (name.empty()) return;
        const auto at = name.find('@');
        // A name PostScript cannot hold shows as the sign of a missing glyph.
        if ((at == std::string::npos ? name.size() : std::max(at, name.size() - at - 1)) > MaxNameBytes) {
            PsWriteLine("/lozenge glyphshow");
            return;
        }
        if (at == std::string::npos) {
            PsWriteLine("/" + name + " glyphshow");
            return;
        }
        std::string select = "currentfont /";
        select.append(name, at + 1).append(" findfont currentfontsize scalefont setfont");
        PsWriteLine(select);
        std::string show = "/";
        show.append(name, 0, at).append(" glyphshow setfont");
        PsWriteLine(show);
    }

    void Script(const std::string& run, const char* command) {
        Flush();
        WriteStrings(run, command);
    }

    std::string pending_;
};

std::string NotFinite(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string Fixed(double value, int decimals, char separator) {
    if (!std::isfinite(value)) return NotFinite(value);
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // A tiny negative value rounds to zero and is shown without a sign.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return WithDecimalSeparator(std::move(text), separator);
}

} // namespace

std::string LiteralText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each sign as a glyph; the blank after the glyph name ends it and is not shown.
        if (c == '\\')
            out += "\\backslash ";
        else if (c == '^')
            out += "\\asciicircum ";
        else if (c == '_')
            out += "\\underscore ";
        else
            out += c;
    }
    return out;
}

void PsShowMarkup(const std::string& text) {
    MarkupWriter writer;
    writer.Run(text);
}

void PsTextAt(const std::string& text, double x, double y) {
    PsWriteLine(PsNumber(x) + " " + PsNumber(y) + " moveto");
    PsShowMarkup(text);
}

std::string FormatFixed4(double value, char separator) { return Fixed(value, 4, separator); }
std::string FormatFixed3(double value, char separator) { return Fixed(value, 3, separator); }
std::string FormatFixed2(double value, char separator) { return Fixed(value, 2, separator); }
std::string FormatFixed4(double value) { return FormatFixed4(value, Regional().decimalSeparator); }
std::string FormatFixed3(double value) { return FormatFixed3(value, Regional().decimalSeparator); }
std::string FormatFixed2(double value) { return FormatFixed2(value, Regional().decimalSeparator); }
std::string FormatPower10(double value) { return FormatPower10(value, Regional().decimalSeparator); }

std::string FormatPower10(double value, char separator) {
    if (!std::isfinite(value)) return NotFinite(value);
    if (value == 0) value = 0; // no sign for a negative zero
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 4);
    const std::string text(buffer, ec == std::errc() ? end : buffer);
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        if (exponent[0] == '-') sign = "-";
        exponent.erase(0, 1);
    }
    const auto digits = exponent.find_first_not_of('0');
    exponent = digits == std::string::npos ? "0" : exponent.substr(digits);
    return WithDecimalSeparator(std::move(mantissa), separator) + " \\periodcentered  10^" + sign + exponent + " ";
}

} // namespace tarvisco
