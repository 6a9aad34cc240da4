#pragma once
// The short keys of tarvisco-calc beside the window's input names: one table
// for the input file, --set, --sweep, --help and the guide.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvisco::cli {

// The bearing material list; read by the method once it has one.
inline constexpr const char* BearingMaterialCombo = "BearingMaterialCombo";

struct InputKey {
    const char* key;       // short key, e.g. "d"
    const char* component; // the window's input name, e.g. "ShaftDiameterEdit"
    const char* unit;      // "" for lists and names
    const char* meaning;   // for --help and the guide
    bool number;           // a typed number (can be swept), not a list entry
};

// Every input, in the window's keyboard order.
const std::vector<InputKey>& InputKeyTable();

// The input named by a short key or a window name; nullptr when neither.
const InputKey* FindInputKey(std::string_view name);

// "d (ShaftDiameterEdit)": how messages name an input.
std::string DescribeInput(const InputKey& key);

// The --help table of keys, one line each.
std::string InputKeyHelp();

} // namespace tarvisco::cli
