#pragma once
// One bracketed root finder for the method's searches (λ between two curves,
// the operating temperature, the transition speed): regula falsi with the
// Illinois halving, a bisection whenever the secant leaves the bracket, and
// optionally every other step, for the staircases the charts' pixels make.
#include <limits>
#include <optional>

namespace tarvisco {

// A sign change and the function's true values at its ends.
struct Bracket {
    double lo = 0, hi = 0;
    double fLo = 0, fHi = 0;
};

struct RootSearch {
    double width = 0;             // stop once hi − lo is no wider than this
    int maxPasses = 100;          // evaluations at the most
    bool bisectEveryOther = false; // on a staircase the secant alone can crawl
};

struct RootFound {
    enum class Why {
        Converged, // the last evaluation was accepted (x, fx)
        Narrow,    // the bracket narrowed to the width: the root lies in it
        Passes,    // the evaluations ran out
        Failed,    // the function gave no value at x
    };
    Why why = Why::Passes;
    Bracket bracket; // the final bracket with true values
    double x = std::numeric_limits<double>::quiet_NaN();
    double fx = std::numeric_limits<double>::quiet_NaN();
    int passes = 0;
};

// f: x -> optional value; accept: whether a value ends the search.
template <class F, class Accept>
RootFound FindRoot(F&& f, Bracket bracket, const RootSearch& search, Accept&& accept) {
    RootFound found;
    found.bracket = bracket;
    Bracket& k = found.bracket;
    // The secant's weights; Illinois halves the one whose end stays put.
    double wLo = k.fLo, wHi = k.fHi;
    int side = 0;
    for (;;) {
        if (!(k.hi - k.lo > search.width)) {
            found.why = RootFound::Why::Narrow;
            return found;
        }
        if (found.passes >= search.maxPasses) {
            found.why = RootFound::Why::Passes;
            return found;
        }
        double x = (k.lo * wHi - k.hi * wLo) / (wHi - wLo);
        if ((search.bisectEveryOther && found.passes % 2 == 1) || !(x > k.lo && x < k.hi)) x = (k.lo + k.hi) / 2;
        ++found.passes;
        const std::optional<double> fx = f(x);
        found.x = x;
        if (!fx) {
            found.why = RootFound::Why::Failed;
            return found;
        }
        found.fx = *fx;
        if (accept(*fx)) {
            found.why = RootFound::Why::Converged;
            return found;
        }
        if ((*fx > 0) == (k.fLo > 0)) {
            k.lo = x;
            k.fLo = wLo = *fx;
            if (side == 1) wHi /= 2;
            side = 1;
        } else {
            k.hi = x;
            k.fHi = wHi = *fx;
            if (side == -1) wLo /= 2;
            side = -1;
        }
    }
}

} // namespace tarvisco
