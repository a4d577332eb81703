// The mu-law companding pair (mu = 255, the continuous curve, no code words): the
// parameters both halves share, the two curves, and the frame they run in. Gain acts
// before the limiter and the curve; the dry share of Dry/Wet is the signal before Gain.
#pragma once

#include "host/EffectFrame.h"

#include <atomic>
#include <cmath>

namespace taviromnivar
{
namespace gZiangCommon
{
enum
{
    kGain,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Gain", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

inline double compress(double v)
{
    if (v > 0.0) v = std::log(1.0 + 255.0 * std::fabs(v)) / std::log(256.0);
    if (v < 0.0) v = -(std::log(1.0 + 255.0 * std::fabs(v)) / std::log(256.0));
    return v;
}

inline double expand(double v)
{
    if (v > 0.0) v = (std::pow(256.0, std::fabs(v)) - 1.0) / 255.0;
    if (v < 0.0) v = -((std::pow(256.0, std::fabs(v)) - 1.0) / 255.0);
    return v;
}

// The encoder's residue counters, one pair per processing operation, shared by every
// encoder in the module and never reset. Each draw is one atomic step, so encoders
// processing on different threads never race.
struct ResidueCounters
{
    std::atomic<int32> floatL{0};
    std::atomic<int32> floatR{850010};
    std::atomic<int32> doubleL{0};
    std::atomic<int32> doubleR{850010};
};
static_assert(std::atomic<int32>::is_always_lock_free, "the audio thread must never wait on a counter");
ResidueCounters& residueCounters();
double drawResidue(std::atomic<int32>& counter);
// count draws into residues, the ones count calls of drawResidue in a row would give. The
// run is taken in one atomic step: no draw is lost or repeated, and an encoder on another
// thread takes the draws before or after the run, never inside it.
void drawResidues(std::atomic<int32>& counter, double* residues, int32 count);

// Gain, limiter, curve and Dry/Wet on one prepared sample.
template <double (*Curve)(double)> inline double companded(double x, double gain, double dryWet)
{
    const double dry = x;
    if (gain != 1.0) x *= gain;
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    x = Curve(x);
    if (dryWet != 1.0) x = (1.0 - dryWet) * dry + x * dryWet;
    return x;
}
} // namespace gZiangCommon
} // namespace taviromnivar
