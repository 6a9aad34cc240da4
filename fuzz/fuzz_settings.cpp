// The settings file: load, set one value, save, load again. Nothing is lost:
// every setting reads back as before (the one set reads its new value), and
// every line outside the settings' section comes back unchanged. Input: the
// name line, the value line, then the file.
#include <algorithm>
#include <string>
#include <vector>

#include "Configuration.h"
#include "FuzzSupport.h"
#include "SafeFile.h"
#include "Text.h"

using namespace tarvisco;

namespace {

std::vector<std::string> Lines(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsHeader(const std::string& line, std::string* name = nullptr) {
    const std::string t = Trim(line, BlanksAndTabs);
    if (t.size() < 2 || t.front() != '[') return false;
    const auto close = t.find(']');
    if (close == std::string::npos) return false;
    if (name) *name = AsciiLower(Trim(t.substr(1, close - 1), BlanksAndTabs));
    return true;
}

// The non-blank lines of the file outside its first settings section, and the
// lines inside it that hold no setting (comments, lines without a name), in order.
void Split(const std::vector<std::string>& lines, std::vector<std::string>& outside, std::vector<std::string>& kept) {
    bool seen = false, inside = false;
    for (const auto& line : lines) {
        std::string name;
        if (IsHeader(line, &name)) {
            inside = !seen && name == SettingsSection;
            seen = seen || inside;
            if (inside) continue;
        }
        if (Trim(line, BlanksAndTabs).empty()) continue;
        if (!inside) {
            outside.push_back(line);
            continue;
        }
        const std::string t = Trim(line, BlanksAndTabs);
        const auto eq = line.find('=');
        if (t.front() == ';' || t.front() == '#' || eq == std::string::npos ||
            Trim(line.substr(0, eq), BlanksAndTabs).empty())
            kept.push_back(line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto head = fuzz::TakeLines(input, 2);
    const std::string file(input);
    const std::string path = fuzz::WriteFile("Tarvisco.ini", file);

    TConfiguration before(path);
    // The program sets its two names; a value is one line of an edit box.
    // Blanks around a value are not kept by an INI file.
    const std::string name = head[0].size() % 2 ? "Language" : "ReportDir";
    std::string value = head[1];
    value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }), value.end());
    value = Trim(value, BlanksAndTabs);

    TConfiguration config(path);
    config.SetValue(name, value);
    const Status saved = config.Save(path);
    // A file over the size limit is not read, and so never replaced by one without its lines.
    if (file.size() > MaxTextFileBytes) {
        fuzz::Check(!before.LoadStatus() && !saved.ok(), "a settings file over the size limit was read or replaced");
        fuzz::Check(fuzz::ReadFile(path) == file, "a settings file over the size limit changed");
        return 0;
    }
    fuzz::Check(saved.ok(), "Save failed: " + saved.description());
    const TConfiguration after(path);

    fuzz::Check(after.GetValue(name) == value, "the value set is not read back");
    for (const auto& key : before.Keys()) {
        if (EqualsIgnoringAsciiCase(key, name)) continue;
        fuzz::Check(after.GetValue(key) == before.GetValue(key), "the setting \"" + key + "\" changed");
    }
    std::vector<std::string> outsideBefore, keptBefore, outsideAfter, keptAfter;
    Split(Lines(file), outsideBefore, keptBefore);
    Split(Lines(fuzz::ReadFile(path)), outsideAfter, keptAfter);
    fuzz::Check(outsideBefore == outsideAfter, "a line outside the settings section changed");
    fuzz::Check(keptBefore == keptAfter, "a comment or other line of the settings section changed");
    return 0;
}
