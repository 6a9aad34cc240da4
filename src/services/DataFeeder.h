#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Status.h"

namespace tarvisco {

// The application data document (oils, lubrication means, tolerance zones,
// roughness grades, input ranges), queried by slash paths and attribute filters.
class TDataFeeder {
public:
    explicit TDataFeeder(const std::string& fileName);

    bool IsLoaded() const { return document_ != nullptr; }
    // Why the document is not loaded: the file, and the parser's own description
    // with the byte where it stopped, the root or task that does not fit, a
    // file that is no regular file or too large, or the record whose text is not UTF-8.
    const Status& LoadStatus() const { return status_; }

    static std::string GetAttribute(pugi::xml_node element, const std::string& name);
    static bool HasAttribute(pugi::xml_node element, const std::string& name);
    pugi::xml_node FindElement(const std::string& path) const;

    // None (std::nullopt) when no document is loaded; marked is the index of the
    // last record carrying the mark attribute, or -1.
    std::optional<std::vector<std::string>> QueryNames(const std::string& path, const std::string& mark,
                                                       int& marked) const;
    std::optional<std::vector<std::string>> QueryFilteredNames(const std::string& path, const std::string& filter,
                                                               const std::string& mark, int& marked) const;
    std::string QueryValue(const std::string& path, const std::string& filter, const std::string& attribute) const;
    // The first record at path whose attribute `key` is exactly `value` (no
    // filter syntax: a name may hold ";" or "="); null when none is.
    pugi::xml_node FindRecord(const std::string& path, const std::string& key, const std::string& value) const;
    // An attribute of that record ("" when the record lacks it); nullopt when no record matches.
    std::optional<std::string> QueryRecordValue(const std::string& path, const std::string& key,
                                                const std::string& value, const std::string& attribute) const;

private:
    std::vector<std::string> CollectNames(const std::string& path, const std::string& filter, const std::string& mark,
                                          int& marked) const;

    std::unique_ptr<pugi::xml_document> document_;
    Status status_ = Status::Ok();
};

} // namespace tarvisco
