// Writes the report of the worked example of the bearing method into a folder,
// for looking at it (the picture in the documentation is rendered from it).
// Usage: report_example <output folder> [<dictionary> <language>]
// The logos are read from the current folder, like the program does.
#include <cstdio>
#include <exception>
#include <memory>

#include "Error.h"
#include "Report.h"
#include "ReportSupport.h"
#include "Services.h"

int main(int argc, char** argv) {
    using namespace tarvisco;
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <output folder> [<dictionary> <language>]\n", argv[0]);
        return 2;
    }
    try {
        // A fixed moment, so that the picture made from it does not change between runs.
        SetReportClock([] { return test::Moment(2026, 12, 14, 13, 28, 36); });
        Configuration = std::make_unique<TConfiguration>("");
        Configuration->SetValue("ReportDir", argv[1]);
        if (argc == 4)
            Translator = std::make_unique<TTranslator>(argv[2], argv[3]);
        ReportBegin();
        test::WriteSections({});
        ReportEnd();
        std::printf("%s\n", ReportPath().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
