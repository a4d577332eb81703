/*
 * Drives the input, splits it with a one-pole low-pass, bends both parts and then their sum, and
 * limits the result. Shaper speeds are scaled once per block; per sample, each channel makes three
 * levelShape calls, each with a level of its own that lasts between blocks. The flip flag picks
 * one of two low-pass memories per channel, and turns only after both channels have run so that
 * they stay in step.
 */
#include "XZDygreizoark.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::XZDygreizoark
{
TAVIR_REGISTER_EFFECT(XZDygreizoark, saturation::kSaturationCategory, 373, true,
                      "XZDygreizoark is Dirty Loud!", "2022-11-21", {"Latest"})

namespace
{
constexpr double kSineTop = 1.57079633;
constexpr double kOutputLimit = 0.95;

// The constants of one level-following shaper; decay and rate are divided by the rate
// factor at the start of each block.
struct Shaper
{
    double decay;
    double rate;
    double limit;
    double divisor;
};

constexpr Shaper kLowShaper{0.0002364, 0.000243, 0.972, 0.39};
constexpr Shaper kHighShaper{0.0005484, 0.000407, 0.972, 0.6};
constexpr Shaper kSumShaper{0.0004716, 0.000326, 0.975, 0.36};

// Only the per-sample steps are scaled; limit and divisor do not depend on how often the shaper
// runs.
Shaper scaledFor(const Shaper& base, double overallscale)
{
    return {base.decay / overallscale, base.rate / overallscale, base.limit, base.divisor};
}

// A sine bend that softens as its level state rises; the state follows how far the
// input reaches past the sine, and decays back toward 0.
double levelShape(double v, double& level, const Shaper& k)
{
    // Uses the level from before this sample's update. The square has the same sign for both
    // polarities, which makes the bend asymmetric as the level grows.
    const double square = 2.0 * std::min(1.0, v * v) * level;
    if (level > 0.0) level = level - k.decay;
    // This test sees the result of the one above: a positive level smaller than decay dips below
    // zero and comes straight back.
    if (level < 0.0) level = level + k.decay;
    const double s = std::sin(std::min(kSineTop, std::fabs(v)));
    const double sv = v > 0.0 ? s : -s;
    if (v > sv) level = level + std::max(-k.limit, std::min(k.limit, v - sv)) * k.rate;
    // Negative input raises the level too, since v + sv is negative here: -0.5 gives -0.979, held
    // at -limit, while +0.5 adds only 0.021 times rate above.
    if (-sv > v) level = level - std::max(-k.limit, std::min(k.limit, v + sv)) * k.rate;
    level = std::max(-1.0, std::min(1.0, level));
    return sv / (1.0 + std::fabs(level * k.divisor)) + square;
}
} // namespace

template <typename T> void XZDygreizoark::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double drive = saturation::dbToGain(static_cast<double>(param[kLouder]) * 24.0);
    const double output = static_cast<double>(param[kOutput]);
    const Shaper low = scaledFor(kLowShaper, overallscale);
    const Shaper high = scaledFor(kHighShaper, overallscale);
    const Shaper sum = scaledFor(kSumShaper, overallscale);

    const auto channel = [&](Channel& c, double x)
    {
        x = x * drive;
        double& memory = flip ? c.lowpassA : c.lowpassB;
        memory = memory * 0.9 + x * 0.1;
        const double lowPart = memory;
        // The remainder, so the two parts add up to x again before they are bent.
        const double highPart = x - lowPart;
        const double a = levelShape(lowPart, c.levelLow, low);
        const double b = levelShape(highPart, c.levelHigh, high);
        double y = levelShape(a + b, c.levelSum, sum);
        if (output < 1.0) y = y * output;
        // The limit comes after the output gain, so the result stays within 0.95 at any Output
        // setting.
        return std::max(-kOutputLimit, std::min(kOutputLimit, y));
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(stateL, sampleL);
                                     sampleR = channel(stateR, sampleR);
                                     flip = !flip;
                                 });
}

template void XZDygreizoark::processSamples<float>(float**, float**, int32);
template void XZDygreizoark::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::XZDygreizoark
