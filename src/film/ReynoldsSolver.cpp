#include "ReynoldsSolver.h"

#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseLU>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace tarvisco::film {
namespace {

constexpr double pi = std::numbers::pi;

// Grid clustering. The circumferential grid is uniform in s and mapped to
// theta so that points crowd where the film is thin (hydrodynamic problem) or
// around the supply feature (supply problem); the axial grid is uniform in t
// and crowds towards the rim, where the pressure falls steeply.
constexpr double HydroClustering = 0.75; // theta'(s) runs from 1.75 at the widest gap to 0.25 at the narrowest
constexpr double SupplyClustering = 0.6; // theta'(s) 0.4 at the feature, 1.6 opposite
constexpr double AxialClustering = 0.6;  // Z'(t) 1.34 L at the mid-plane, 0.4 L at the rim

struct AxialMap {
    double half; // l/d: Z of the rim
    double Z(double t) const { return half * ((1 - AxialClustering) * t + AxialClustering * std::sin(pi * t / 2)); }
    double Dz(double t) const {
        return half * ((1 - AxialClustering) + AxialClustering * pi / 2 * std::cos(pi * t / 2));
    }
};

double Cube(double x) { return x * x * x; }

// H = 1 + a cos(theta) + b sin(theta): the journal centre sits at (-a, -b) c in the
// (widest gap, +90 degrees in rotation) frame of the grid. b = 0 is the charts' film;
// the sine term is left out then so that their arithmetic stays exactly as it was.
struct Film {
    double a = 0, b = 0;
    double operator()(double th) const {
        double h = 1 + a * std::cos(th);
        if (b != 0) h += b * std::sin(th);
        return h;
    }
};

using SparseMatrix = Eigen::SparseMatrix<double>;
using Triplet = Eigen::Triplet<double>;

} // namespace

SupplyFeature OilHoleFeature() { return {SupplyKind::Hole, 0.1, 0.0}; }
SupplyFeature AxialGrooveFeature() { return {SupplyKind::AxialGroove, 0.1, 0.7}; }

double OppositeLoadTheta(const HydroResult& hydro) {
    double theta = hydro.loadAngle + pi;
    return std::fmod(theta + 2 * pi, 2 * pi);
}

// ---------------------------------------------------------------------------
// Hydrodynamic problem

struct HydroSolver::Impl {
    double ld;
    int n; // circumferential intervals; nodes 0 and n are the feed line
    int m; // axial intervals; node m is the rim
    double ds, dt;
    AxialMap axial;
    std::vector<double> theta, dtheta;         // at s_i
    std::vector<double> thetaHalf, dthetaHalf; // at s_{i+1/2}
    std::vector<double> zPrime, zPrimeHalf;    // at t_j, t_{j+1/2}
    std::vector<double> pressure;              // unknowns, index (i-1)*m + j
    std::vector<char> active;                  // cavitated nodes of the last solution
    double lastLambda = -1;
    Film lastFilm;

    Eigen::SimplicialLDLT<SparseMatrix> ldlt;
    bool analysed = false;

    Impl(double lengthOverDiameter, GridSize grid)
        : ld(lengthOverDiameter), n(grid.circumferential), m(grid.axial), axial{lengthOverDiameter} {
        if (n < 8 || m < 2 || !(ld > 0)) throw std::invalid_argument("hydro grid too small or l/d not positive");
        ds = 2 * pi / n;
        dt = 1.0 / m;
        for (int i = 0; i <= n; ++i) {
            double s = i * ds;
            theta.push_back(s + HydroClustering * std::sin(s));
            dtheta.push_back(1 + HydroClustering * std::cos(s));
            double sh = (i + 0.5) * ds;
            thetaHalf.push_back(sh + HydroClustering * std::sin(sh));
            dthetaHalf.push_back(1 + HydroClustering * std::cos(sh));
        }
        for (int j = 0; j <= m; ++j) {
            zPrime.push_back(axial.Dz(j * dt));
            zPrimeHalf.push_back(axial.Dz((j + 0.5) * dt));
        }
        pressure.assign(static_cast<size_t>(Unknowns()), 0.0);
        active.assign(static_cast<size_t>(Unknowns()), 0);
    }

    int Unknowns() const { return (n - 1) * m; }
    int Index(int i, int j) const { return (i - 1) * m + j; }

    // Links of the finite-volume scheme; the matrix A = sum of links is
    // symmetric positive definite.
    struct System {
        std::vector<Triplet> entries;
        Eigen::VectorXd rhs;
    };

    System Assemble(Film film) const {
        System sys;
        const int count = Unknowns();
        sys.rhs = Eigen::VectorXd::Zero(count);
        std::vector<double> diag(static_cast<size_t>(count), 0.0);
        sys.entries.reserve(static_cast<size_t>(count) * 5);
        for (int i = 1; i < n; ++i) {
            const double h3 = Cube(film(theta[i]));
            for (int j = 0; j < m; ++j) {
                const int k = Index(i, j);
                const double w = (j == 0) ? 0.5 : 1.0; // half cell on the mid-plane
                // circumferential links to i-1 and i+1 (nodes 0 and n are the feed line, P = 0)
                for (int side : {-1, +1}) {
                    const int ih = (side < 0) ? i - 1 : i; // half index
                    const double a = dt * w * zPrime[j] * Cube(film(thetaHalf[ih])) / dthetaHalf[ih] / ds;
                    diag[k] += a;
                    const int in = i + side;
                    if (in >= 1 && in <= n - 1) sys.entries.emplace_back(k, Index(in, j), -a);
                }
                // axial link towards the rim; the mid-plane is a symmetry plane
                {
                    const double b = ds * dtheta[i] * h3 / zPrimeHalf[j] / dt;
                    diag[k] += b;
                    if (j + 1 < m) {
                        sys.entries.emplace_back(k, Index(i, j + 1), -b);
                        sys.entries.emplace_back(Index(i, j + 1), k, -b);
                        diag[Index(i, j + 1)] += b;
                    }
                }
                sys.rhs[k] = -dt * w * zPrime[j] * (film(thetaHalf[i]) - film(thetaHalf[i - 1]));
            }
        }
        for (int k = 0; k < count; ++k) sys.entries.emplace_back(k, k, diag[static_cast<size_t>(k)]);
        return sys;
    }

    HydroResult Solve(double lambda) {
        if (!(lambda > 0 && lambda < 1)) throw std::invalid_argument("eccentricity must lie in (0, 1)");
        return Solve(Film{lambda, 0.0});
    }

    HydroResult Solve(Film film) {
        const double lambda = std::hypot(film.a, film.b);
        if (!(lambda > 0 && lambda < 1)) throw std::invalid_argument("eccentricity must lie in (0, 1)");
        const int count = Unknowns();
        System sys = Assemble(film);
        SparseMatrix a(count, count);
        a.setFromTriplets(sys.entries.begin(), sys.entries.end());
        a.makeCompressed();

        if (lastLambda < 0) {
            // First call: the active set moves about one grid step per iteration, so take it from
            // the same problem on a grid half as fine (recursively), or guess the divergent half.
            if (n % 2 == 0 && m % 2 == 0 && n >= 96 && m >= 8) {
                Impl coarse(ld, {n / 2, m / 2});
                coarse.Solve(film);
                for (int i = 1; i < n; ++i)
                    for (int j = 0; j < m; ++j)
                        active[static_cast<size_t>(Index(i, j))] = coarse.IsActive((i + 1) / 2, (j + 1) / 2);
            } else {
                for (int i = 1; i < n; ++i)
                    for (int j = 0; j < m; ++j) active[static_cast<size_t>(Index(i, j))] = std::sin(theta[i]) < 0;
            }
        }
        lastLambda = lambda;
        lastFilm = film;

        // Primal-dual active set: solve on the free nodes with P = 0 on the
        // active ones, then move nodes by the sign of P and of the multiplier.
        Eigen::VectorXd p(count);
        int iterations = 0;
        for (;; ++iterations) {
            if (iterations > 500) throw std::runtime_error("cavitation active set did not settle");
            SparseMatrix reduced = a;
            Eigen::VectorXd rhs = sys.rhs;
            for (int col = 0; col < reduced.outerSize(); ++col) {
                for (SparseMatrix::InnerIterator it(reduced, col); it; ++it) {
                    const bool rowActive = active[static_cast<size_t>(it.row())];
                    const bool colActive = active[static_cast<size_t>(it.col())];
                    if (it.row() == it.col()) {
                        if (rowActive) it.valueRef() = 1.0;
                    } else if (rowActive || colActive) {
                        it.valueRef() = 0.0; // keep the pattern so one analysis serves every step
                    }
                }
            }
            for (int k = 0; k < count; ++k)
                if (active[static_cast<size_t>(k)]) rhs[k] = 0.0;
            if (!analysed) {
                ldlt.analyzePattern(reduced);
                analysed = true;
            }
            ldlt.factorize(reduced);
            if (ldlt.info() != Eigen::Success) throw std::runtime_error("film matrix factorisation failed");
            p = ldlt.solve(rhs);

            Eigen::VectorXd multiplier = a * p - sys.rhs;
            const double scaleP = std::max(p.cwiseAbs().maxCoeff(), 1e-300);
            const double scaleM = std::max(sys.rhs.cwiseAbs().maxCoeff(), 1e-300);
            bool changed = false;
            for (int k = 0; k < count; ++k) {
                char& act = active[static_cast<size_t>(k)];
                char next = act;
                if (!act && p[k] < -1e-12 * scaleP) next = 1;
                if (act && multiplier[k] < -1e-12 * scaleM) next = 0;
                if (next != act) {
                    act = next;
                    changed = true;
                }
            }
            if (!changed) break;
        }
        for (int k = 0; k < count; ++k)
            pressure[static_cast<size_t>(k)] = active[static_cast<size_t>(k)] ? 0.0 : std::max(p[k], 0.0);
        return Evaluate(film, iterations + 1);
    }

    // Twice (both halves) the integral of x (cos theta, sin theta) over the grid, as Evaluate() sums it.
    void LoadOf(const Eigen::VectorXd& x, double& wx, double& wy) const {
        wx = wy = 0;
        for (int i = 1; i < n; ++i)
            for (int j = 0; j < m; ++j) {
                const double area = dtheta[i] * ds * zPrime[j] * dt * ((j == 0) ? 0.5 : 1.0);
                const double v = x[Index(i, j)];
                wx += v * std::cos(theta[i]) * area;
                wy += v * std::sin(theta[i]) * area;
            }
        wx *= 2;
        wy *= 2;
    }

    // The assembled operator with conductance coef(theta) in place of H^3, applied to x.
    template <class Coef>
    Eigen::VectorXd Apply(Coef coef, const Eigen::VectorXd& x) const {
        Eigen::VectorXd y = Eigen::VectorXd::Zero(x.size());
        for (int i = 1; i < n; ++i) {
            const double c = coef(theta[i]);
            for (int j = 0; j < m; ++j) {
                const int k = Index(i, j);
                const double w = (j == 0) ? 0.5 : 1.0;
                for (int side : {-1, +1}) {
                    const int ih = (side < 0) ? i - 1 : i;
                    const double a = dt * w * zPrime[j] * coef(thetaHalf[ih]) / dthetaHalf[ih] / ds;
                    const int in = i + side;
                    y[k] += a * (x[k] - ((in >= 1 && in <= n - 1) ? x[Index(in, j)] : 0.0));
                }
                const double b = ds * dtheta[i] * c / zPrimeHalf[j] / dt;
                const double other = (j + 1 < m) ? x[Index(i, j + 1)] : 0.0;
                y[k] += b * (x[k] - other);
                if (j + 1 < m) y[Index(i, j + 1)] += b * (other - x[k]);
            }
        }
        return y;
    }

    // Linearised about the last solution with its cavitated region held: the free
    // boundary carries P = 0 and zero gradient, so moving it changes the load only
    // to second order. Reuses the last factorisation: four back-substitutions.
    HydroSolver::LoadDerivatives Derivatives() const {
        if (lastLambda < 0) throw std::logic_error("no solution to linearise about");
        const int count = Unknowns();
        Eigen::VectorXd p(count);
        for (int k = 0; k < count; ++k) p[k] = pressure[static_cast<size_t>(k)];
        const Film film = lastFilm;
        HydroSolver::LoadDerivatives out{};
        for (int dir = 0; dir < 2; ++dir) {
            auto g = [dir](double th) { return dir == 0 ? std::cos(th) : std::sin(th); };
            // d/da_dir of A(H) P = -int dH/dtheta:  A P' = -int dg/dtheta - A_{3 H^2 g} P
            Eigen::VectorXd rhs = -Apply(
                [&](double th) {
                    const double h = film(th);
                    return 3 * h * h * g(th);
                },
                p);
            // squeeze: A P' = -2 int g, per unit rate of a_dir in omega t
            Eigen::VectorXd squeeze(count);
            for (int i = 1; i < n; ++i)
                for (int j = 0; j < m; ++j) {
                    const double w = (j == 0) ? 0.5 : 1.0;
                    rhs[Index(i, j)] -= dt * w * zPrime[j] * (g(thetaHalf[i]) - g(thetaHalf[i - 1]));
                    squeeze[Index(i, j)] = -2 * g(theta[i]) * dtheta[i] * ds * zPrime[j] * dt * w;
                }
            for (int k = 0; k < count; ++k)
                if (active[static_cast<size_t>(k)]) rhs[k] = squeeze[k] = 0.0;
            const Eigen::VectorXd dp = ldlt.solve(rhs), dq = ldlt.solve(squeeze);
            LoadOf(dp, out.position[0][dir], out.position[1][dir]);
            LoadOf(dq, out.velocity[0][dir], out.velocity[1][dir]);
        }
        return out;
    }

    bool IsActive(int i, int j) const {
        if (i <= 0 || i >= n || j >= m) return false;
        return active[static_cast<size_t>(Index(i, j))] != 0;
    }

    double At(int i, int j) const {
        if (i <= 0 || i >= n || j >= m) return 0.0;
        return pressure[static_cast<size_t>(Index(i, j))];
    }

    HydroResult Evaluate(Film film, int iterations) const {
        const double lambda = film.a; // the charts' film; f/psi and q_z are read only there
        HydroResult r;
        r.activeSetIterations = iterations;
        double wx = 0, wy = 0, peak = 0;
        for (int i = 1; i < n; ++i) {
            for (int j = 0; j < m; ++j) {
                const double w = (j == 0) ? 0.5 : 1.0;
                const double pv = At(i, j);
                const double area = dtheta[i] * ds * zPrime[j] * dt * w;
                wx += pv * std::cos(theta[i]) * area;
                wy += pv * std::sin(theta[i]) * area;
                peak = std::max(peak, pv);
            }
        }
        wx *= 2; // both halves of the bearing
        wy *= 2;
        const double load = std::hypot(wx, wy);
        r.loadX = wx;
        r.loadY = wy;
        // F = r^2 (6 eta omega / psi^2) * load, So = F psi^2 / (2 r l eta omega)
        r.sommerfeld = 3 * load / (2 * ld);
        r.loadAngle = std::atan2(wy, wx);
        r.attitude = pi - r.loadAngle;
        const double sinAttitude = wy / load;
        r.frictionChar = pi / (r.sommerfeld * std::sqrt(1 - lambda * lambda)) + 0.5 * lambda * sinAttitude;
        // side flow: one rim's -dP/dZ with a one-sided second-order difference, doubled by symmetry in the
        // normalisation Q_z = q_z r^3 psi omega
        double flow = 0;
        const double zRim = zPrime[m];
        for (int i = 1; i < n; ++i) {
            const double gradient = (4 * At(i, m - 1) - At(i, m - 2)) / (2 * dt * zRim);
            flow += Cube(film(theta[i])) * gradient * dtheta[i] * ds;
        }
        r.sideFlow = flow;
        r.peakPressure = peak;
        // rupture on the mid-plane: first node after the peak that carries no pressure
        int ipeak = 1;
        for (int i = 1; i < n; ++i)
            if (At(i, 0) > At(ipeak, 0)) ipeak = i;
        int irup = ipeak;
        while (irup < n && At(irup, 0) > 0) ++irup;
        r.cavitationStart = theta[std::min(irup, n)];
        return r;
    }
};

HydroSolver::HydroSolver(double lengthOverDiameter, GridSize grid)
    : impl_(std::make_unique<Impl>(lengthOverDiameter, grid)) {}
HydroSolver::~HydroSolver() = default;
HydroResult HydroSolver::Solve(double eccentricity) { return impl_->Solve(eccentricity); }
HydroResult HydroSolver::Solve(double cosAmplitude, double sinAmplitude) {
    return impl_->Solve(Film{cosAmplitude, sinAmplitude});
}
HydroSolver::LoadDerivatives HydroSolver::Derivatives() const { return impl_->Derivatives(); }

std::vector<double> HydroSolver::AxialPositions() const {
    std::vector<double> out;
    for (int j = 0; j <= impl_->m; ++j) out.push_back(impl_->axial.Z(j * impl_->dt));
    return out;
}
std::vector<double> HydroSolver::PressureField() const {
    std::vector<double> out;
    out.reserve(static_cast<size_t>(impl_->n + 1) * (impl_->m + 1));
    for (int i = 0; i <= impl_->n; ++i)
        for (int j = 0; j <= impl_->m; ++j) out.push_back(impl_->At(i, j));
    return out;
}

std::vector<double> HydroSolver::MidPlaneTheta() const { return {impl_->theta.begin(), impl_->theta.end()}; }
std::vector<double> HydroSolver::MidPlanePressure() const {
    std::vector<double> out;
    for (int i = 0; i <= impl_->n; ++i) out.push_back(impl_->At(i, 0));
    return out;
}

// ---------------------------------------------------------------------------
// Supply problem

struct SupplySolver::Impl {
    double ld;
    SupplyFeature feature;
    int n, m;
    double ds, dt;
    AxialMap axial;
    // phi is theta relative to the feature centre, s in [-pi, pi)
    std::vector<double> phi, dphi;
    std::vector<double> zt, zPrime, zPrimeHalf;

    // Per node: inside the feature (P = 1), and for the unknowns the distance
    // fractions to the feature outline along the four grid directions.
    struct Node {
        bool inside = false;
        double west = 1, east = 1, south = 1, north = 1;
        bool cutWest = false, cutEast = false, cutSouth = false, cutNorth = false;
    };
    std::vector<Node> nodes; // index i*m + j
    std::vector<int> unknownIndex;
    int count = 0;

    Eigen::SparseLU<SparseMatrix, Eigen::COLAMDOrdering<int>> lu;
    bool analysed = false;

    Impl(double lengthOverDiameter, SupplyFeature f, GridSize grid)
        : ld(lengthOverDiameter), feature(f), n(grid.circumferential), m(grid.axial), axial{lengthOverDiameter} {
        if (n < 8 || n % 2 != 0 || m < 2 || !(ld > 0))
            throw std::invalid_argument("supply grid too small or l/d not positive");
        ds = 2 * pi / n;
        dt = 1.0 / m;
        for (int i = 0; i < n; ++i) {
            double s = -pi + i * ds;
            phi.push_back(MapPhi(s));
            dphi.push_back(1 - SupplyClustering * std::cos(s));
        }
        for (int j = 0; j <= m; ++j) {
            zt.push_back(axial.Z(j * dt));
            zPrime.push_back(axial.Dz(j * dt));
            zPrimeHalf.push_back(axial.Dz((j + 0.5) * dt));
        }
        Classify();
    }

    static double MapPhi(double s) { return s - SupplyClustering * std::sin(s); }

    bool Inside(double ph, double z) const {
        z = std::abs(z);
        switch (feature.kind) {
        case SupplyKind::Hole: {
            const double radius = feature.widthOverD; // (d_L / 2) / r
            return ph * ph + z * z <= radius * radius;
        }
        case SupplyKind::AxialGroove: return std::abs(ph) <= feature.widthOverD && z <= feature.lengthOverL * ld;
        case SupplyKind::CircumferentialGroove: return z <= feature.lengthOverL * ld;
        }
        return false;
    }

    // Fraction of the way from a (outside) to b (inside) where the outline lies.
    static double Crossing(const std::function<bool(double)>& insideAt) {
        double lo = 0, hi = 1;
        for (int it = 0; it < 50; ++it) {
            double mid = 0.5 * (lo + hi);
            if (insideAt(mid))
                hi = mid;
            else
                lo = mid;
        }
        return std::max(0.5 * (lo + hi), 1e-6);
    }

    void Classify() {
        nodes.assign(static_cast<size_t>(n) * m, Node{});
        unknownIndex.assign(static_cast<size_t>(n) * m, -1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j) nodes[static_cast<size_t>(i * m + j)].inside = Inside(phi[i], zt[j]);
        if (nodes.end() == std::find_if(nodes.begin(), nodes.end(), [](const Node& nd) { return nd.inside; }))
            throw std::invalid_argument("supply feature falls between the grid points; refine the grid");
        count = 0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < m; ++j) {
                Node& nd = nodes[static_cast<size_t>(i * m + j)];
                if (nd.inside) continue;
                unknownIndex[static_cast<size_t>(i * m + j)] = count++;
                const double s = -pi + i * ds;
                const double t = j * dt;
                const int ie = (i + 1) % n, iw = (i + n - 1) % n;
                if (nodes[static_cast<size_t>(ie * m + j)].inside) {
                    nd.cutEast = true;
                    nd.east = Crossing([&](double f) { return Inside(MapPhi(s + f * ds), zt[j]); });
                }
                if (nodes[static_cast<size_t>(iw * m + j)].inside) {
                    nd.cutWest = true;
                    nd.west = Crossing([&](double f) { return Inside(MapPhi(s - f * ds), zt[j]); });
                }
                if (j + 1 < m && nodes[static_cast<size_t>(i * m + j + 1)].inside) {
                    nd.cutNorth = true;
                    nd.north = Crossing([&](double f) { return Inside(phi[i], axial.Z(t + f * dt)); });
                }
                if (j > 0 && nodes[static_cast<size_t>(i * m + j - 1)].inside) {
                    nd.cutSouth = true;
                    nd.south = Crossing([&](double f) { return Inside(phi[i], axial.Z(t - f * dt)); });
                }
            }
        }
    }

    double Solve(double lambda, double featureTheta) {
        if (!(lambda >= 0 && lambda < 1)) throw std::invalid_argument("eccentricity must lie in [0, 1)");
        auto film3 = [&](double ph) { return Cube(1 + lambda * std::cos(featureTheta + ph)); };
        std::vector<Triplet> entries;
        entries.reserve(static_cast<size_t>(count) * 5);
        Eigen::VectorXd rhs = Eigen::VectorXd::Zero(count);
        for (int i = 0; i < n; ++i) {
            const double s = -pi + i * ds;
            for (int j = 0; j < m; ++j) {
                const Node& nd = nodes[static_cast<size_t>(i * m + j)];
                if (nd.inside) continue;
                const int k = unknownIndex[static_cast<size_t>(i * m + j)];
                double diag = 0;
                // circumferential: Z' d/ds (H^3/phi' dP/ds), Shortley-Weller where the outline cuts a link
                {
                    const double he = nd.east * ds, hw = nd.west * ds;
                    const double se = s + he / 2, sw = s - hw / 2;
                    const double ae = film3(MapPhi(se)) / (1 - SupplyClustering * std::cos(se));
                    const double aw = film3(MapPhi(sw)) / (1 - SupplyClustering * std::cos(sw));
                    const double scale = zPrime[j] / ((he + hw) / 2);
                    const double ce = scale * ae / he, cw = scale * aw / hw;
                    diag += ce + cw;
                    if (nd.cutEast)
                        rhs[k] += ce;
                    else
                        entries.emplace_back(k, unknownIndex[static_cast<size_t>(((i + 1) % n) * m + j)], -ce);
                    if (nd.cutWest)
                        rhs[k] += cw;
                    else
                        entries.emplace_back(k, unknownIndex[static_cast<size_t>(((i + n - 1) % n) * m + j)], -cw);
                }
                // axial: phi' d/dt (H^3/Z' dP/dt); symmetry on the mid-plane, P = 0 on the rim
                {
                    const double h3 = film3(phi[i]);
                    const double t = j * dt;
                    const double hn = nd.north * dt;
                    const double bn = h3 / axial.Dz(t + hn / 2);
                    if (j == 0) {
                        const double cn = dphi[i] * 2 * bn / (hn * hn);
                        diag += cn;
                        if (nd.cutNorth)
                            rhs[k] += cn;
                        else
                            entries.emplace_back(k, unknownIndex[static_cast<size_t>(i * m + 1)], -cn);
                    } else {
                        const double hs = nd.south * dt;
                        const double bs = h3 / axial.Dz(t - hs / 2);
                        const double scale = dphi[i] / ((hn + hs) / 2);
                        const double cn = scale * bn / hn, cs = scale * bs / hs;
                        diag += cn + cs;
                        if (nd.cutNorth)
                            rhs[k] += cn;
                        else if (j + 1 < m)
                            entries.emplace_back(k, unknownIndex[static_cast<size_t>(i * m + j + 1)], -cn);
                        if (nd.cutSouth)
                            rhs[k] += cs;
                        else
                            entries.emplace_back(k, unknownIndex[static_cast<size_t>(i * m + j - 1)], -cs);
                    }
                }
                entries.emplace_back(k, k, diag);
            }
        }
        SparseMatrix a(count, count);
        a.setFromTriplets(entries.begin(), entries.end());
        a.makeCompressed();
        if (!analysed) {
            lu.analyzePattern(a);
            analysed = true;
        }
        lu.factorize(a);
        if (lu.info() != Eigen::Success) throw std::runtime_error("supply matrix factorisation failed");
        Eigen::VectorXd p = lu.solve(rhs);

        // Flux through the line half a step inside the rim: equal to the rim flux
        // (no sources, periodic), centred to second order.
        double flux = 0;
        for (int i = 0; i < n; ++i) {
            const int k = unknownIndex[static_cast<size_t>(i * m + m - 1)];
            const double pv = (k >= 0) ? p[k] : 1.0;
            flux += film3(phi[i]) * pv / (dt * zPrimeHalf[m - 1]) * dphi[i] * ds;
        }
        // Q_p = (c^3 p0 / 12 eta) * both rims * flux, c = psi r
        return 2.0 * flux / 12.0;
    }
};

SupplySolver::SupplySolver(double lengthOverDiameter, SupplyFeature feature, GridSize grid)
    : impl_(std::make_unique<Impl>(lengthOverDiameter, feature, grid)) {}
SupplySolver::~SupplySolver() = default;
double SupplySolver::Solve(double eccentricity, double featureTheta) {
    return impl_->Solve(eccentricity, featureTheta);
}

} // namespace tarvisco::film
