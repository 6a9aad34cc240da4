#include "DataFeeder.h"

#include "SafeFile.h"
#include "Text.h"

namespace tarvisco {
namespace {

std::string RecordName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every condition "attribute=value" holds; conditions without "=" are ignored.
bool SatisfiesFilter(pugi::xml_node record, const std::string& filter) {
    for (const auto& condition : Split(filter, ';')) {
        const auto eq = condition.find('=');
        if (eq == std::string::npos) continue;
        if (TDataFeeder::GetAttribute(record, condition.substr(0, eq)) != condition.substr(eq + 1)) return false;
    }
    return true;
}

// The first attribute value or text below root that is not UTF-8, described by
// its record (element, position among its kind, name) and byte; "" when all are.
std::string FirstInvalidText(pugi::xml_node root) {
    const auto describe = [](pugi::xml_node element, const std::string& what) {
        int number = 1;
        for (pugi::xml_node before = element.previous_sibling(element.name()); before;
             before = before.previous_sibling(element.name()))
            ++number;
        std::string record = std::string("the record <") + element.name() + "> number " + std::to_string(number);
        if (const pugi::xml_attribute name = element.attribute("name"))
            record += " (name \"" + ValidUtf8(Shortened(name.value())) + "\")";
        return record + ": " + what + " is not valid UTF-8 (near byte " + std::to_string(element.offset_debug()) +
               "); the data document must be saved as UTF-8";
    };
    for (pugi::xml_node node = root; node;) {
        if (node.type() == pugi::node_element) {
            if (!IsValidUtf8(node.name())) return describe(node, "its element name");
            for (const pugi::xml_attribute attribute : node.attributes())
                if (!IsValidUtf8(attribute.name()) || !IsValidUtf8(attribute.value()))
                    return describe(node, std::string("the attribute \"") + ValidUtf8(attribute.name()) + "\"");
        } else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
                   !IsValidUtf8(node.value()) && node.parent()) {
            return describe(node.parent(), "its text");
        }
        // Depth first, in document order.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node != root) node = node.parent();
        if (!node || node == root) break;
        node = node.next_sibling();
    }
    return {};
}

} // namespace

TDataFeeder::TDataFeeder(const std::string& fileName) {
    const auto fail = [&](const std::string& why) { status_ = Status::Failed(fileName + ": " + why); };
    const FileRead read = ReadRegularFile(fileName, MaxTextFileBytes);
    if (!read.ok()) {
        fail(read.outcome == FileRead::Outcome::Missing ? "not found" : read.reason);
        return;
    }
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer(read.bytes.data(), read.bytes.size());
    if (!parsed) {
        fail(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
        return;
    }
    const pugi::xml_node root = document->document_element();
    if (AsciiUpper(root.name()) != "APPLICATION-DATA") {
        fail(std::string("the root element is \"") + root.name() + "\", not APPLICATION-DATA");
        return;
    }
    if (AsciiUpper(GetAttribute(root, "task")) != "HYDRODYNAMIC-BEARING") {
        fail("the task is \"" + GetAttribute(root, "task") + "\", not HYDRODYNAMIC-BEARING");
        return;
    }
    // Names go into lists, windows and reports as UTF-8; a document saved in
    // another encoding would show garbled names or none.
    if (const std::string invalid = FirstInvalidText(root); !invalid.empty()) {
        fail(invalid);
        return;
    }
    document_ = std::move(document);
}

std::string TDataFeeder::GetAttribute(pugi::xml_node element, const std::string& name) {
    if (!element) return {};
    const pugi::xml_attribute attribute = element.attribute(name.c_str());
    return attribute ? attribute.value() : std::string();
}

bool TDataFeeder::HasAttribute(pugi::xml_node element, const std::string& name) {
    return element && element.attribute(name.c_str());
}

pugi::xml_node TDataFeeder::FindElement(const std::string& path) const {
    // An empty path names nothing, not the root.
    if (!document_ || path.empty()) return {};
    pugi::xml_node current;
    for (const auto& segment : Split(path, '/')) {
        if (segment.empty()) {
            current = document_->document_element();
        } else if (current) {
            // A missing segment leaves the walk where it is.
            if (const pugi::xml_node child = current.child(segment.c_str())) current = child;
        }
    }
    return current;
}

std::optional<std::vector<std::string>> TDataFeeder::QueryNames(const std::string& path, const std::string& mark,
                                                                int& marked) const {
    marked = -1;
    if (!document_) return std::nullopt;
    return CollectNames(path, std::string(), mark, marked);
}

std::optional<std::vector<std::string>> TDataFeeder::QueryFilteredNames(const std::string& path,
                                                                        const std::string& filter,
                                                                        const std::string& mark, int& marked) const {
    marked = -1;
    if (!document_ || path.empty() || filter.empty()) return std::nullopt;
    return CollectNames(path, filter, mark, marked);
}

std::vector<std::string> TDataFeeder::CollectNames(const std::string& path, const std::string& filter,
                                                   const std::string& mark, int& marked) const {
    std::vector<std::string> names;
    const std::string record = RecordName(path);
    for (pugi::xml_node node = FindElement(path); node; node = node.next_sibling()) {
        if (record != node.name() || !SatisfiesFilter(node, filter)) continue;
        const std::string name = GetAttribute(node, "name");
        if (name.empty()) continue;
        if (!mark.empty() && HasAttribute(node, mark)) marked = static_cast<int>(names.size());
        names.push_back(name);
    }
    return names;
}

pugi::xml_node TDataFeeder::FindRecord(const std::string& path, const std::string& key,
                                       const std::string& value) const {
    if (!document_ || path.empty() || key.empty()) return {};
    const std::string record = RecordName(path);
    for (pugi::xml_node node = FindElement(path); node; node = node.next_sibling())
        if (record == node.name() && HasAttribute(node, key) && GetAttribute(node, key) == value) return node;
    return {};
}

std::optional<std::string> TDataFeeder::QueryRecordValue(const std::string& path, const std::string& key,
                                                         const std::string& value, const std::string& attribute) const {
    const pugi::xml_node record = FindRecord(path, key, value);
    if (!record) return std::nullopt;
    return GetAttribute(record, attribute);
}

std::string TDataFeeder::QueryValue(const std::string& path, const std::string& filter,
                                    const std::string& attribute) const {
    if (!document_ || path.empty() || attribute.empty()) return {};
    const std::string record = RecordName(path);
    for (pugi::xml_node node = FindElement(path); node; node = node.next_sibling())
        if (record == node.name() && SatisfiesFilter(node, filter)) return GetAttribute(node, attribute);
    return {};
}

} // namespace tarvisco
