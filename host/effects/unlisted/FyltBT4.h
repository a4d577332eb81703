// A four-band equaliser built from three cascaded averaging splits: each split is a
// low-pass that takes the mean of its input over blocks of N samples and follows a
// quadratic Bezier path through the last three block means. The signal minus the first
// split is the high band, the differences of successive splits the two middle bands and
// the last split the bass band; the four always add up to the input. The whole
// split-and-recombine pass runs three times in series.
#pragma once

#include "host/effects/shared/FourBandControls.h"
#include "host/effects/shared/UnlistedCommon.h"

namespace taviromnivar::FyltBT4
{

using enum FourBandControl;
inline constexpr const auto& kParams = kFourBandParams;

// The period of a split whose rate is rho: 999999 for a rate of (about) zero or below.
inline int32 splitPeriod(double rho)
{
    return rho > 1e-6 ? truncateToInt(1.0 / rho) : 999999;
}

// ((v + 0.5)^3 + 2) / 3: 0.70833326 at 0, 0.9999999 at 0.5, 1.79166649 at 1.
inline double bandGain(float value)
{
    const double v = static_cast<double>(value) + 0.5;
    return (v * v * v + 2.0) * 0.3333333;
}

// One averaging split of one pass: accumulator and the three held means per channel,
// the phase shared by both channels.
struct AveragingSplit
{
    double accumulator[2] = {};
    double newest[2] = {};
    double middle[2] = {};
    double oldest[2] = {};
    double phase = 0.0;

    void run(double& left, double& right, const PhaseStep& period, double scale)
    {
        accumulator[0] += left * period.step;
        phase += period.step;
        accumulator[1] += right * period.step;
        if (phase > period.threshold)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                oldest[ch] = middle[ch];
                middle[ch] = newest[ch];
                newest[ch] = accumulator[ch] * (0.5 - period.step * 0.082);
                accumulator[ch] = 0.0;
            }
            phase = 0.0;
        }
        left = scale * bezierPlusMiddle(oldest[0], middle[0], newest[0], phase);
        right = scale * bezierPlusMiddle(oldest[1], middle[1], newest[1], phase);
    }
};

class FyltBT4 : public EffectFrame<FyltBT4, kParams>
{
public:
    static constexpr const char* effectName = "FyltBT4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    static constexpr int kPasses = 3;
    // eqSplitState: three splits per pass.
    AveragingSplit splits[kPasses][3];
};
} // namespace taviromnivar::FyltBT4
