// The number grammar of typed inputs against a plain reading of the grammar:
// blanks, sign, digits with at most one separator, exponent; nothing else.
// Input: first byte picks the separator, the rest is the text.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "Compute.h"
#include "FuzzSupport.h"

using namespace tarvisco;

namespace {

// The text strtod should read for an accepted input, or nullopt.
std::optional<std::string> Grammar(std::string_view t, char separator) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
    std::string plain;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    std::size_t digits = 0, separators = 0;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            ++digits;
            plain += t[i];
        } else if (t[i] == separator && separators == 0) {
            ++separators;
            plain += '.';
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
        std::size_t exponent = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++exponent) plain += t[i];
        if (exponent == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    return plain;
}

class OneEdit : public InputSource {
public:
    explicit OneEdit(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> Text(const std::string& component) override {
        if (component == "Edit") return text_;
        return std::nullopt;
    }
    void MarkInvalid(const std::string&) override { ++marks; }
    void ResetInputMarks() override { marks = 0; }
    int marks = 0;

private:
    std::string text_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char separator = data[0] % 2 ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const auto parsed = ParseStrictNumber(text, separator);
    const auto plain = Grammar(text, separator);
    if (parsed) {
        fuzz::Check(plain.has_value(), "accepted outside the grammar: [" + text + "]");
        fuzz::Check(std::isfinite(*parsed), "a non-finite number accepted");
        fuzz::Check(*parsed == std::strtod(plain->c_str(), nullptr), "read differently from strtod: [" + text + "]");
    } else if (plain) {
        // Within the grammar, only a number a double cannot hold is refused:
        // too large, or too small to be a normal double.
        const double reference = std::strtod(plain->c_str(), nullptr);
        const std::string mantissa = plain->substr(0, plain->find('e'));
        const bool nonZero = mantissa.find_first_of("123456789") != std::string::npos;
        fuzz::Check(!std::isfinite(reference) || (nonZero && std::fabs(reference) < 2.2250738585072014e-308),
                    "refused within the grammar: [" + text + "]");
    }

    // The window's check reads "," as "." and marks a refused text.
    OneEdit edit(text);
    const auto checked = CheckValue(edit, "Edit", -1e6, 1e6, true);
    std::string dotted = text;
    for (char& c : dotted)
        if (c == ',') c = '.';
    const auto expected = ParseStrictNumber(dotted);
    const bool inRange = expected && *expected >= -1e6 && *expected <= 1e6;
    fuzz::Check(checked.has_value() == inRange, "CheckValue disagrees with the grammar: [" + text + "]");
    fuzz::Check(edit.marks == (inRange ? 0 : 1), "CheckValue marked wrongly: [" + text + "]");
    if (checked) fuzz::Check(*checked == *expected, "CheckValue changed the number");
    return 0;
}
