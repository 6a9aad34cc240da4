// The application data document and its path and filter queries. Input: three
// lines (path, filter, mark, attribute separated by "|" in the first line are
// also accepted), then the document. A loaded document holds only UTF-8, and
// a record looked up by a listed name is the record of exactly that name.
#include <string>

#include "DataFeeder.h"
#include "FuzzSupport.h"
#include "SafeFile.h"
#include "Text.h"

using namespace tarvisco;

namespace {

void Query(const TDataFeeder& feeder, const std::string& path, const std::string& filter, const std::string& mark,
           const std::string& attribute) {
    int marked = 7;
    const auto names = feeder.QueryNames(path, mark, marked);
    fuzz::Check(names.has_value() == feeder.IsLoaded(), "QueryNames: none exactly when not loaded");
    if (names)
        fuzz::Check(marked >= -1 && marked < static_cast<int>(names->size()), "QueryNames: marked index");
    else
        fuzz::Check(marked == -1, "QueryNames: marked without a document");
    for (const auto& name : names.value_or(std::vector<std::string>{})) {
        fuzz::Check(!name.empty(), "QueryNames returned an empty name");
        fuzz::Check(IsValidUtf8(name), "a loaded document gave a name that is not UTF-8");
        const auto found = feeder.QueryRecordValue(path, "name", name, "name");
        fuzz::Check(found && *found == name, "a listed name does not find its own record");
    }

    const auto filtered = feeder.QueryFilteredNames(path, filter, mark, marked);
    if (filtered) {
        fuzz::Check(marked >= -1 && marked < static_cast<int>(filtered->size()), "QueryFilteredNames: marked index");
        fuzz::Check(names && filtered->size() <= names->size(), "a filter found more records than none");
    }
    (void)feeder.QueryValue(path, filter, attribute);
    (void)feeder.FindElement(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto lines = fuzz::TakeLines(input, 4);
    const std::string path = fuzz::WriteFile("Tarvisco.dax", input);
    const TDataFeeder feeder(path);
    if (input.size() > MaxTextFileBytes) fuzz::Check(!feeder.IsLoaded(), "a document over the size limit was loaded");

    Query(feeder, lines[0], lines[1], lines[2], lines[3]);
    // The queries the program itself makes.
    Query(feeder, "/oils/oil", "name=" + lines[1], "default", "viscosity");
    Query(feeder, "/tolerances/zone", "type=hole", "default", "gauge");
    Query(feeder, "/lubrication-means/lubrication-mean", "", "default", "identifier");
    Query(feeder, "/ranges/range", "field=ShaftDiameterEdit", "", "min");
    Query(feeder, "/roughnesses/roughness", "name=" + lines[0], "default", "value");
    return 0;
}
