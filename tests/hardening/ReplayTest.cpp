// Every committed fuzz corpus input and every crash input kept as a fixture
// goes through its harness again, with the harness's own checks.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

using Harness = int (*)(const std::uint8_t*, std::size_t);

#define TARVISCO_DECLARE(name) extern "C" int Harness_##name(const std::uint8_t*, std::size_t);
#ifdef TARVISCO_HARNESS_graph_document
TARVISCO_DECLARE(graph_document)
#endif
#ifdef TARVISCO_HARNESS_cli_input
TARVISCO_DECLARE(cli_input)
#endif
TARVISCO_DECLARE(data_document)
TARVISCO_DECLARE(dictionary)
TARVISCO_DECLARE(settings)
TARVISCO_DECLARE(number)
TARVISCO_DECLARE(tolerance_zone)
TARVISCO_DECLARE(markup)

namespace {

const std::map<std::string, Harness>& Harnesses() {
    static const std::map<std::string, Harness> harnesses = {
#ifdef TARVISCO_HARNESS_graph_document
        {"graph_document", Harness_graph_document},
#endif
#ifdef TARVISCO_HARNESS_cli_input
        {"cli_input", Harness_cli_input},
#endif
        {"data_document", Harness_data_document},
        {"dictionary", Harness_dictionary},
        {"settings", Harness_settings},
        {"number", Harness_number},
        {"tolerance_zone", Harness_tolerance_zone},
        {"markup", Harness_markup},
    };
    return harnesses;
}

struct Input {
    std::string harness;
    fs::path file;
};
void PrintTo(const Input& input, std::ostream* out) { *out << input.harness << ": " << input.file; }

std::vector<Input> Inputs() {
    std::vector<Input> inputs;
    for (const auto& [name, harness] : Harnesses()) {
        for (const char* root : {TARVISCO_FUZZ_CORPUS, TARVISCO_FIXTURES}) {
            std::error_code ec;
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(fs::path(root) / name, ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files) inputs.push_back({name, file});
        }
    }
    return inputs;
}

std::string TestName(const testing::TestParamInfo<Input>& info) {
    std::string name = info.param.harness + "_" + info.param.file.parent_path().parent_path().filename().string() +
                       "_" + info.param.file.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
}

class Replay : public testing::TestWithParam<Input> {};

TEST_P(Replay, PassesTheHarnessChecks) {
    std::ifstream in(GetParam().file, std::ios::binary);
    ASSERT_TRUE(in) << GetParam().file;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Harness harness = Harnesses().at(GetParam().harness);
    try {
        harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception& e) {
        FAIL() << GetParam().file << ": " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Corpora, Replay, testing::ValuesIn(Inputs()), TestName);

} // namespace
