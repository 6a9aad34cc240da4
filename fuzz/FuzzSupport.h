#pragma once
// Shared pieces of the fuzz programs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A scratch folder of this process, made on first use.
const std::string& Scratch();
// Writes bytes to a file of the scratch folder and returns its path.
std::string WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFile(const std::string& path);

// Inputs start with parameter lines, then the document: takes the first
// `count` lines (without their "\n") off the front of data.
std::vector<std::string> TakeLines(std::string_view& data, std::size_t count);

// A failed property: prints it and aborts, so libFuzzer keeps the input. The
// test suite replays the corpora and wants an exception instead.
[[noreturn]] inline void Fail(const std::string& what) {
#ifdef TARVISCO_FUZZ_REPLAY
    throw std::logic_error("property violated: " + what);
#else
    std::fprintf(stderr, "property violated: %s\n", what.c_str());
    std::abort();
#endif
}
inline void Check(bool condition, const std::string& what) {
    if (!condition) Fail(what);
}

} // namespace fuzz
