// A distorted digital band-pass: each stage drives its input, limits the filter sum
// near a quarter turn, feeds back the sine of the limited value and passes the limited
// value on, scaled down by the square root of the frequency.
#pragma once

#include "TFilterCommon.h"

namespace taviromnivar::TSnotux
{
using namespace xyzfilters;
using namespace xyzfilters::tseries;

inline constexpr const auto& kParams = kMidFreqParams;

class TSnotux : public TFilter<TSnotux, kMidFreqParams>
{
public:
    static constexpr const char* effectName = "TSnotux";
    static constexpr Response kResponse = Response::bandPass;
    static constexpr double kFreqPower = 4.0;
    static constexpr double kLowestFraction = 5e-5;

    static double drive(double f, double nuke) { return f * nuke * 37.0 + 0.768; }

    // A stage lifts a tone at its centre by its drive over its output scale, and the scale
    // shrinks with the square root of the frequency: at the bottom of Freq, where the band
    // sits at 2.2 Hz, by some 25 dB. The five stages then raised the faint stand-in for
    // silence to a rumble that stayed after the input had stopped (near -49 dBFS at Freq 0
    // and Nuke 1). Where a stage lifts its centre more than twice, the stages take silence
    // in its place wherever the input is digital silence, and their ring plays out as it
    // would; once nothing of it is left in the audible band they let go of the rest
    // (SilenceLetGo). While sound plays they run as they always did.
    static constexpr bool kLetsGoInSilence = true;
    static bool letsGoInSilence(const Coefficients&, const Block& block)
    {
        return block.drive > 2.0 * block.scale;
    }

    static StereoPair stage(DirectPairMemory& m, const Coefficients& c, StereoPair p, const Block& block,
                            std::size_t)
    {
        const StereoPair x = p * block.drive;
        const StereoPair y = m.sum(c, x);
        const StereoPair z = limitComputedSine(y);
        m.shift(x, laneSine(z));
        return z / block.scale;
    }
};
} // namespace taviromnivar::TSnotux
