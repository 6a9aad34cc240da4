#include "FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace fuzz {

const std::string& Scratch() {
    // Never destroyed, so the exit handler can still read it.
    static const std::string* path = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("tarvisco-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto* kept = new std::string(dir.string());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return kept;
    }();
    return *path;
}

std::string WriteFile(const std::string& name, std::string_view bytes) {
    const std::string path = Scratch() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TakeLines(std::string_view& data, std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        const auto end = data.find('\n');
        lines.emplace_back(data.substr(0, end));
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    }
    return lines;
}

} // namespace fuzz
