#pragma once
#include <set>
#include <string>
#include <vector>

namespace tarvisco::test {

// Finds the dictionary keys that C++ sources ask for, without compiling them:
//  - string literals passed to a translation function (TranslateUI, TranslateKey,
//    T, UiText, and every one-line wrapper that forwards its parameter to one);
//  - the literal in the "key" field of a table whose struct has a field named key;
//  - any whole literal that looks like a symbolic key (CAPT:, HINT:, ERR:, ADV:, REP:).
// A literal joined to others with "+" is a piece of a built key, not a key.
struct KeyScanResult {
    std::set<std::string> keys;
    std::set<std::string> functions; // the translation functions recognised
};

// Comments replaced by blanks; string and character literals kept as they are.
std::string StripComments(const std::string& source);

KeyScanResult ScanKeys(const std::vector<std::string>& sources);

} // namespace tarvisco::test
