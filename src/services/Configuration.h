#pragma once
#include <string>
#include <vector>

#include "Status.h"

namespace tarvisco {

// The user's settings: the name/value lines of the INI section "tarvisco".
class TConfiguration {
public:
    explicit TConfiguration(const std::string& fileName);

    void Load(const std::string& fileName);
    std::string GetValue(const std::string& name) const;
    void SetValue(const std::string& name, const std::string& value);
    // Writes all settings when one was set since loading; other lines and
    // sections of the file are kept. Writes a temporary file beside the file (a
    // link's target) and renames it over it. Fails with a message naming the
    // file when it cannot be read or written.
    Status Save(const std::string& fileName);

    // Why an existing settings file was not read (not a regular file, too
    // large, unreadable); the table is then empty and Save refuses to write.
    const Status& LoadStatus() const { return status_; }
    bool Modified() const { return modified_; }
    const std::vector<std::string>& Keys() const { return keys_; }
    const std::vector<std::string>& Values() const { return values_; }

private:
    bool modified_ = false;
    Status status_ = Status::Ok();
    std::vector<std::string> keys_;
    std::vector<std::string> values_;
};

inline constexpr const char* SettingsSection = "tarvisco";

} // namespace tarvisco
