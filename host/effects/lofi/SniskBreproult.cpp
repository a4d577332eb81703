#include "SniskBreproult.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::SniskBreproult
{
TAVIR_REGISTER_EFFECT(SniskBreproult, lofi::kLoFiCategory, 307, true,
                      "SniskBreproult is an old-sampler style digital lo-fi plugin.", "2022-11-21",
                      {"Latest"})

namespace
{
// The grid of a stage, its count and the scale after it.
struct Grid
{
    double step;
    double postScale;
    lofi::StepCount count;
};
constexpr Grid kFirstGrid{0.0016666666666667, 0.9983333333333333, lofi::StepCount(0.0016666666666667)};
constexpr Grid kSecondGrid{0.0026666666666667, 0.9973333333333333, lofi::StepCount(0.0026666666666667)};

// A stage captures by its own clock; a capture takes the input less the share of the
// phase overshoot and crossfades for one sample from the value held before. The capture
// leans on a partner value that is held at zero, so a captured value is the input
// scaled by (1 - overshoot). The output snaps away from zero onto the grid and is
// scaled; anything within one step of zero is silenced.
double runStage(Stage& s, double v, double increment, const Grid& grid)
{
    constexpr double kCapturePartner = 0.0;
    double out = s.heldSample;
    s.holdPhase += increment;
    if (s.holdPhase > 1.0)
    {
        s.holdPhase -= 1.0;
        const double held = (1.0 - s.holdPhase) * v + s.holdPhase * kCapturePartner;
        out = held * 0.5 + s.heldSample * 0.5;
        s.heldSample = held;
    }
    // The snap depends on the value alone, its bits, so a repeat is answered from the
    // last one.
    if (std::bit_cast<std::uint64_t>(out) == std::bit_cast<std::uint64_t>(s.lastGridIn)) return s.lastGridOut;
    s.lastGridIn = out;
    out = grid.count.awayFromZero(out) * grid.postScale;
    s.lastGridOut = std::fabs(out) < grid.step ? 0.0 : out;
    return s.lastGridOut;
}

// Rises to about 0.8512 near 0.8614 and falls back to 0.7978845608028656 at full scale.
double saturate(double x, double gain)
{
    const double g = std::clamp(x * gain, -1.0, 1.0) * 1.2533141373155;
    return g == 0.0 ? std::sin(g * std::fabs(g)) : std::sin(g * std::fabs(g)) / std::fabs(g);
}
} // namespace

template <typename T> void SniskBreproult::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // At least one frame per hold: below about 14.7 kHz the length would truncate to 0
    // and the clocks would run at an infinite rate.
    const double glitter = static_cast<double>(param[kGlitter]) + 1.0;
    const double holdLength = std::max(
        1.0, static_cast<double>(truncateToInt((std::pow(glitter, 7.0) + 2.0) * overallScale(sampleRate))));
    const double increment1 = 1.0 / holdLength;
    const double increment2 = 1.61803398875 / holdLength;
    const double inGain = std::pow(10.0, (static_cast<double>(param[kInput]) * 36.0 - 18.0) / 14.0);
    const double outGain = std::pow(10.0, (static_cast<double>(param[kOutput]) * 36.0 - 18.0) / 14.0);
    const double w = static_cast<double>(param[kDryWet]);
    const double half = w * 0.5;
    const double keep = 1.0 - half;

    auto saturateInto = [&](Channel& c, double x)
    {
        const double s = saturate(x, inGain);
        c.meanSample = (s + c.lastSample) * 0.5;
        c.lastSample = s;
        return s;
    };
    // The stage mean through a two-tap low-pass, scaled, against the dry input.
    auto finish = [&](Channel& c, double dry, double firstOut, double secondOut)
    {
        const double sum = (secondOut + firstOut) * 0.5;
        const double wet = (half * c.lastSum + keep * sum) * outGain;
        c.lastSum = sum;
        return w < 1.0 ? (1.0 - w) * dry + w * wet : wet;
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         const double sL = saturateInto(channelL, left);
                         const double sR = saturateInto(channelR, right);
                         const double firstL = runStage(channelL.first, sL, increment1, kFirstGrid);
                         const double firstR = runStage(channelR.first, sR, increment1, kFirstGrid);
                         const double secondL =
                             runStage(channelL.second, channelL.meanSample, increment2, kSecondGrid);
                         const double secondR =
                             runStage(channelR.second, channelR.meanSample, increment2, kSecondGrid);
                         left = finish(channelL, left, firstL, secondL);
                         right = finish(channelR, right, firstR, secondR);
                     });
}

template void SniskBreproult::processSamples<float>(float**, float**, int32);
template void SniskBreproult::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SniskBreproult
