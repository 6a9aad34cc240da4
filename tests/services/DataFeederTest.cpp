#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "DataFeeder.h"
#include "TempDir.h"
#include "Text.h"

using tarvisco::TDataFeeder;
using tarvisco::test::TempDir;

namespace {

const char* const Document = R"(<?xml version="1.0" encoding="UTF-8"?>
<application-data task="Hydrodynamic-Bearing">
  <oils>
    <oil name="VG 32" viscosity="3.2e-5" density="870" temp="40" default=""/>
    <oil viscosity="1"/>
    <oil name="VG 46" viscosity="4.6e-5" density="875" temp="40"/>
    <other name="not an oil"/>
    <oil name="VG 68" viscosity="6.8e-5" density="880" temp="40" default="no"/>
  </oils>
  <oils><oil name="second container"/></oils>
  <tolerances>
    <zone name="H7" type="hole" lower="0" upper="25"/>
    <zone name="f7" type="shaft" default=""/>
    <zone name="G7" type="Hole"/>
    <zone name="a;b" type="shaft" note="x=y"/>
  </tolerances>
  <oil name="under the root"/>
</application-data>)";

} // namespace

TEST(DataFeeder, AcceptsRootAndTaskInAnyCaseAndRejectsOthers) {
    TempDir dir;
    EXPECT_TRUE(TDataFeeder(dir.write("a.dax", Document)).IsLoaded());
    EXPECT_FALSE(TDataFeeder(dir.write("b.dax", "<application-data task='other'/>")).IsLoaded());
    EXPECT_FALSE(TDataFeeder(dir.write("c.dax", "<data task='hydrodynamic-bearing'/>")).IsLoaded());
    EXPECT_FALSE(TDataFeeder(dir.write("d.dax", "<APPLICATION-DATA/>")).IsLoaded());
    EXPECT_FALSE(TDataFeeder(dir.write("e.dax", "<application-data task='hydrodynamic-bearing'>")).IsLoaded());
    EXPECT_FALSE(TDataFeeder(dir.file("missing.dax")).IsLoaded());
    EXPECT_FALSE(TDataFeeder(dir.path().string()).IsLoaded());
}

// A document that does not load says why, in the parser's own words where it
// is the parser that stopped.
TEST(DataFeeder, NotLoadedSaysWhy) {
    TempDir dir;
    const struct {
        std::string file;
        const char* why;
    } cases[] = {
        {dir.write("a.dax", Document), ""},
        {dir.write("b.dax", "<application-data task='other'/>"), "the task is \"other\", not HYDRODYNAMIC-BEARING"},
        {dir.write("c.dax", "<data task='hydrodynamic-bearing'/>"),
         "the root element is \"data\", not APPLICATION-DATA"},
        {dir.write("e.dax", "<application-data task='hydrodynamic-bearing'>"), "Start-end tags mismatch at byte"},
        {dir.write("f.dax", "<application-data task=hydrodynamic-bearing/>"),
         "Error parsing element attribute at byte 23"},
        {dir.file("missing.dax"), "not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TDataFeeder data(c.file);
        EXPECT_EQ(data.LoadStatus().ok(), data.IsLoaded());
        if (*c.why == '\0') {
            EXPECT_TRUE(data.LoadStatus().description().empty());
            continue;
        }
        EXPECT_EQ(data.LoadStatus().description().rfind(c.file + ": ", 0), 0u) << data.LoadStatus().description();
        EXPECT_NE(data.LoadStatus().description().find(c.why), std::string::npos) << data.LoadStatus().description();
    }
}

TEST(DataFeeder, NotLoadedAnswersNone) {
    TDataFeeder feeder("no-such-file.dax");
    int marked = 7;
    EXPECT_FALSE(feeder.QueryNames("/oils/oil", "default", marked).has_value());
    EXPECT_EQ(marked, -1);
    EXPECT_FALSE(feeder.QueryFilteredNames("/oils/oil", "a=b", "", marked).has_value());
    EXPECT_EQ(feeder.QueryValue("/oils/oil", "", "name"), "");
    EXPECT_FALSE(feeder.FindElement("/oils"));
}

TEST(DataFeeder, ListsNamesOfTheFirstContainerAndMarksTheLastDefault) {
    TempDir dir;
    TDataFeeder feeder(dir.write("a.dax", Document));
    int marked = 0;
    const auto names = feeder.QueryNames("/oils/oil", "default", marked);
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (std::vector<std::string>{"VG 32", "VG 46", "VG 68"}));
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(*feeder.QueryNames("/oils/oil", "", marked), (std::vector<std::string>{"VG 32", "VG 46", "VG 68"}));
    EXPECT_EQ(marked, -1);
}

TEST(DataFeeder, PathWalking) {
    TempDir dir;
    TDataFeeder feeder(dir.write("a.dax", Document));
    int marked = 0;
    // A missing middle segment continues from the element reached so far.
    EXPECT_EQ(*feeder.QueryNames("/lubrication/oil", "", marked), (std::vector<std::string>{"under the root"}));
    EXPECT_FALSE(feeder.FindElement("oils/oil"));
    EXPECT_FALSE(feeder.FindElement(""));
    EXPECT_STREQ(feeder.FindElement("/").name(), "application-data");
    EXPECT_EQ(feeder.QueryValue("/oils/oil", "", "name"), "VG 32");
}

TEST(DataFeeder, Filters) {
    TempDir dir;
    TDataFeeder feeder(dir.write("a.dax", Document));
    int marked = 0;
    EXPECT_EQ(*feeder.QueryFilteredNames("/tolerances/zone", "type=hole", "default", marked),
              (std::vector<std::string>{"H7"}));
    EXPECT_EQ(marked, -1);
    EXPECT_EQ(*feeder.QueryFilteredNames("/tolerances/zone", "type=shaft", "default", marked),
              (std::vector<std::string>{"f7", "a;b"}));
    EXPECT_EQ(marked, 0);
    EXPECT_FALSE(feeder.QueryFilteredNames("/tolerances/zone", "", "default", marked).has_value());
    EXPECT_FALSE(feeder.QueryFilteredNames("", "type=hole", "default", marked).has_value());

    EXPECT_EQ(feeder.QueryValue("/oils/oil", "name=VG 46", "viscosity"), "4.6e-5");
    EXPECT_EQ(feeder.QueryValue("/oils/oil", "name=VG 46;density=875", "temp"), "40");
    EXPECT_EQ(feeder.QueryValue("/oils/oil", "name=VG 46;density=1", "temp"), "");
    EXPECT_EQ(feeder.QueryValue("/oils/oil", "nonsense;name=VG 68", "density"), "880");
    // The value of a condition may hold "=".
    EXPECT_EQ(feeder.QueryValue("/tolerances/zone", "note=x=y", "type"), "shaft");
    // A ";" always separates, so such a name cannot be selected.
    EXPECT_EQ(feeder.QueryValue("/tolerances/zone", "name=a;b", "type"), "");
    // A missing attribute equals the empty value.
    EXPECT_EQ(feeder.QueryValue("/oils/oil", "name=", "viscosity"), "1");
    EXPECT_EQ(feeder.QueryValue("/oils/oil", "name=VG 46", ""), "");
}

// A name is compared as it is: ";" and "=" in it are characters, not filter syntax.
TEST(DataFeeder, RecordLookupComparesTheWholeName) {
    TempDir dir;
    const TDataFeeder data(dir.write("t.dax", R"(<application-data task="hydrodynamic-bearing"><oils>
        <oil name="Turbine" viscosity="1"/>
        <oil name="Turbine; cold start" viscosity="2"/>
        <oil name="a=b" viscosity="3"/>
        <oil name="" viscosity="4"/>
      </oils></application-data>)"));
    const struct {
        std::string name;
        std::optional<std::string> viscosity;
    } cases[] = {
        {"Turbine", "1"},
        {"Turbine; cold start", "2"},
        {"a=b", "3"},
        {"", "4"},
        {"Turbine;junk", std::nullopt},
        {"turbine", std::nullopt},
        {"Turbine ", std::nullopt},
        {"name=Turbine", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(data.QueryRecordValue("/oils/oil", "name", c.name, "viscosity"), c.viscosity);
    }
    EXPECT_EQ(data.QueryRecordValue("/oils/oil", "name", "Turbine", "missing"), std::optional<std::string>(""));
    EXPECT_EQ(TDataFeeder(dir.file("none.dax")).QueryRecordValue("/oils/oil", "name", "Turbine", "viscosity"),
              std::nullopt);
}

// A document saved in another encoding is refused at load, naming the record.
TEST(DataFeeder, TextsThatAreNotUtf8AreRefusedNamingTheRecord) {
    TempDir dir;
    const auto load = [&](const std::string& body) {
        return TDataFeeder(
            dir.write("t.dax", "<application-data task=\"hydrodynamic-bearing\">" + body + "</application-data>"));
    };
    const struct {
        const char* what;
        std::string body;
        std::string named; // "" when the document loads
    } cases[] = {
        {"UTF-8 names", "<oils><oil name=\"Olej \xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\"/></oils>", ""},
        {"Windows-1250 name", "<oils><oil name=\"A\"/><oil name=\"\x8Elu\x9Do\"/></oils>",
         "the record <oil> number 2 (name \"\xEF\xBF\xBDlu\xEF\xBF\xBDo\")"},
        {"other attribute",
         "<tolerances><zone name=\"H7\" gauge=\"1\xB1"
         "2\"/></tolerances>",
         "the record <zone> number 1 (name \"H7\"): the attribute \"gauge\""},
        {"text", "<note>caf\xE9</note>", "the record <note> number 1: its text"},
        {"overlong form", "<oils><oil name=\"\xC0\xAF\"/></oils>", "the record <oil> number 1"},
        {"surrogate", "<oils><oil name=\"\xED\xA0\x80\"/></oils>", "the record <oil> number 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TDataFeeder data = load(c.body);
        EXPECT_EQ(data.IsLoaded(), c.named.empty()) << data.LoadStatus().description();
        if (!c.named.empty()) {
            EXPECT_NE(data.LoadStatus().description().find(c.named), std::string::npos)
                << data.LoadStatus().description();
            EXPECT_NE(data.LoadStatus().description().find("UTF-8"), std::string::npos);
            EXPECT_TRUE(tarvisco::IsValidUtf8(data.LoadStatus().description()));
        }
    }
}

TEST(DataFeeder, FileThatCannotBeTheDataDocumentIsNotLoaded) {
    TempDir dir;
    const std::string fifo = dir.file("fifo.dax");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.dax"));
    const struct {
        const char* what;
        std::string file;
        const char* reason;
    } cases[] = {
        {"FIFO", fifo, "not a regular file"},
        {"link to /dev/zero", dir.file("zero.dax"), "not a regular file"},
        {"larger than the limit",
         dir.write("large.dax", "<application-data task=\"hydrodynamic-bearing\">" + std::string(5u << 20, ' ') +
                                    "</application-data>"),
         "larger than 4 MB"},
        {"missing", dir.file("none.dax"), "not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TDataFeeder data(c.file);
        EXPECT_FALSE(data.IsLoaded());
        EXPECT_EQ(data.LoadStatus().description(),
                  c.file + ": " + c.reason + (c.reason[0] == 'l' ? ", more than such a file can hold" : ""));
    }
}
