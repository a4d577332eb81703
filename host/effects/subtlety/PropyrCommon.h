// The band-pass both transformer models split each channel with: the band passes
// clean and only what lies outside it is saturated.
#pragma once

#include "SubtletyFrame.h"

#include <cmath>

namespace taviromnivar::subtlety
{
inline constexpr double kPropyrBandCentre = 600.0; // hertz

// Band-pass coefficients for a frequency (fraction of the rate) and Q, written into the
// cells of a filter array (frequency, Q, a0, a2, b1, b2; the a1 cell is never written).
inline void designBandPass(double* cells, double frequency, double q)
{
    cells[kBiquadFreq] = frequency;
    cells[kBiquadQ] = q;
    bilinearBandpass(bilinearK(frequency), q).storeAllButA1To(cells + kBiquadA0);
}

// One band-pass step in transposed direct form without the a1 term. A non-finite result
// leaves the states at rest, so one bad sample does not silence the filter for good.
inline double bandPassStep(const double* cells, double& s1, double& s2, double v)
{
    return transposedStepWithoutA1<NonFiniteOutput::kRestarts>(cells + kBiquadA0, s1, s2, v);
}
} // namespace taviromnivar::subtlety
