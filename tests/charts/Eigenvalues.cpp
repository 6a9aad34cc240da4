#include "Eigenvalues.h"

#include <Eigen/Dense>

namespace filmtest {

std::array<std::complex<double>, 4> Eigenvalues(const double (&matrix)[4][4]) {
    Eigen::Matrix4d a;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) a(i, j) = matrix[i][j];
    const Eigen::Vector4cd ev = a.eigenvalues();
    return {ev[0], ev[1], ev[2], ev[3]};
}

} // namespace filmtest
