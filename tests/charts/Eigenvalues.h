#pragma once
// The eigenvalues of a real 4 × 4 matrix, by the linear-algebra library: kept
// in a file of its own, compiled optimised and without the sanitizers, because
// its templates take longer to compile than all the tests that use it.
#include <array>
#include <complex>

namespace filmtest {
std::array<std::complex<double>, 4> Eigenvalues(const double (&matrix)[4][4]);
}
