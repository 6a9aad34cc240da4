#pragma once
#include <stdexcept>
#include <string>

namespace tarvisco {

// Errors the program does not handle where they arise: they travel up to the
// window's or the command line's error report with their message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tarvisco
