#pragma once
#include <set>
#include <string>
#include <vector>

namespace fuzz {

// Tokenises the lines a text writer emitted and says what is wrong, or "" when
// every line is a well-formed sequence of numbers, literal names, complete
// string literals and operators out of `operators`. No comment, procedure,
// array, dictionary or hexadecimal string may appear: a text never needs one.
std::string CheckPostScriptLines(const std::vector<std::string>& lines, const std::set<std::string>& operators);

// Lines of a CR LF document, without their ends; "" in error when a line ends otherwise.
std::vector<std::string> SplitCrLf(const std::string& document, std::string& error);

} // namespace fuzz
