#include "PsChecker.h"

#include <cstring>

namespace fuzz {
namespace {

bool IsWhite(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0; }
bool IsDelimiter(unsigned char c) { return std::strchr("()<>[]{}/%", c) != nullptr && c != 0; }
bool IsRegular(unsigned char c) { return !IsWhite(c) && !IsDelimiter(c); }

bool IsNumber(const std::string& token) {
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < token.size(); ++i) {
        if (token[i] >= '0' && token[i] <= '9')
            digits = true;
        else if (token[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

std::string CheckLine(const std::string& line, const std::set<std::string>& operators) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (IsWhite(c)) {
            ++i;
        } else if (c == '(') {
            // A string literal: every parenthesis inside is escaped, so it ends at
            // the first bare ")"; an unescaped "(" would nest and is refused.
            ++i;
            bool closed = false;
            while (i < n && !closed) {
                const char s = line[i];
                if (s == '\\') {
                    if (i + 1 >= n) return "a string ends in a bare backslash";
                    i += 2;
                } else if (s == '(') {
                    return "an unescaped \"(\" inside a string";
                } else if (s == ')') {
                    closed = true;
                    ++i;
                } else if (s == '\r' || s == '\n') {
                    return "a line break inside a string";
                } else {
                    ++i;
                }
            }
            if (!closed) return "a string is not closed on its line";
        } else if (c == '/') {
            ++i;
            if (i < n && line[i] == '/') return "an immediately evaluated name";
            while (i < n && IsRegular(static_cast<unsigned char>(line[i]))) ++i;
            if (i < n && !IsWhite(static_cast<unsigned char>(line[i])))
                return std::string("a name is followed by the delimiter ") + line[i];
        } else if (IsDelimiter(c)) {
            return std::string("the delimiter ") + static_cast<char>(c) + " outside a string";
        } else {
            const std::size_t start = i;
            while (i < n && IsRegular(static_cast<unsigned char>(line[i]))) ++i;
            const std::string token = line.substr(start, i - start);
            if (IsNumber(token)) continue;
            if (!operators.count(token)) return "the operator \"" + token + "\" is not one a text writes";
            if (i < n && !IsWhite(static_cast<unsigned char>(line[i])))
                return std::string("an operator is followed by the delimiter ") + line[i];
        }
    }
    return {};
}

} // namespace

std::string CheckPostScriptLines(const std::vector<std::string>& lines, const std::set<std::string>& operators) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string why = CheckLine(lines[k], operators);
        if (!why.empty()) return "line " + std::to_string(k + 1) + " [" + lines[k] + "]: " + why;
    }
    return {};
}

std::vector<std::string> SplitCrLf(const std::string& document, std::string& error) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < document.size()) {
        const auto end = document.find("\r\n", start);
        if (end == std::string::npos) {
            error = "the document does not end in CR LF";
            return lines;
        }
        std::string line = document.substr(start, end - start);
        if (line.find_first_of("\r\n") != std::string::npos) {
            error = "a bare CR or LF inside line " + std::to_string(lines.size() + 1);
            return lines;
        }
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

} // namespace fuzz
