#include "JLudwarkShianeskHork.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

namespace taviromnivar::JLudwarkShianeskHork
{
TAVIR_REGISTER_EFFECT(
    JLudwarkShianeskHork, saturation::kClippingCategory, 94, true,
    "JLudwarkShianeskHork softens headset mic recordings that have been super hard clipped on "
    "capture.",
    "2022-11-21", {"Latest"})

namespace
{
constexpr double kThreshold = 0.5;
constexpr double kSlope = 0.484416;
constexpr double kOffset = 0.257792;
constexpr double kClipStep = 0.1;
constexpr double kClipFade = 0.0009;
constexpr double kOffsetKeep = 0.9317724000000001;
constexpr double kOffsetTake = 0.0682276;
constexpr double kOutputLimit = 0.98;

// Two consecutive samples against ±0.5: each one over the threshold leans on its
// partner, and every test that fires adds to the clip activity.
void clipPair(double& prev, double& cur, double& amount)
{
    if (prev >= kThreshold)
    {
        amount += kClipStep;
        prev = cur < kThreshold ? cur * kSlope + kOffset : kThreshold;
    }
    if (prev <= -kThreshold)
    {
        amount += kClipStep;
        prev = cur > -kThreshold ? cur * kSlope - kOffset : -kThreshold;
    }
    if (cur > kThreshold)
    {
        amount += kClipStep;
        cur = prev < kThreshold ? prev * kSlope + kOffset : kThreshold;
    }
    if (cur < -kThreshold)
    {
        amount += kClipStep;
        cur = prev > -kThreshold ? prev * kSlope - kOffset : -kThreshold;
    }
}

// The noise the float dither would add to y, without rounding y itself: its scale from
// the bits of y rounded to float where that is a normal number, as the dither takes it.
double ditherNoise(double y, uint32 seed)
{
    const float rounded = static_cast<float>(y);
    const int field = static_cast<int>((std::bit_cast<uint32>(rounded) >> 23) & 0xffu);
    double scale = 0.0;
    if (field != 0 && field != 0xff)
        scale = ditherScaleFromField(field, 127);
    else
    {
        int exponent = 0;
        std::frexp(static_cast<double>(rounded), &exponent);
        scale = std::ldexp(1.0, exponent + kExponentOffset);
    }
    return scale * ((static_cast<double>(seed) - kSeedCentre) * kStandardDither);
}

struct Work
{
    double f = 0.0;
    double blend = 0.0;
    double prevA = 0.0;
    double curA = 0.0;
    double prevB = 0.0;
    double curB = 0.0;
};
} // namespace

template <typename T> void JLudwarkShianeskHork::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double corner = std::pow(static_cast<double>(param[kHighpass]), 3) * 2070.0 + 30.0;
    const double iir = corner / 8000.0 / overallscale;
    const double keep = 1.0 - iir;

    const auto filterAndPeak = [](Channel& c, double x, Work& w)
    {
        const double* p = c.pastInput;
        w.f = (x + p[5] - 0.646 * p[4] + 0.311 * p[3] - 0.093 * p[2] + 0.057 * p[1] - 0.023 * p[0]) * 0.5;
        double peak = std::fabs(x);
        for (int i = 1; i <= 5; ++i) peak = std::max(peak, std::fabs(p[i]));
        w.blend = std::min(1.0, 2.0 * peak);
        for (int i = 0; i < 5; ++i) c.pastInput[i] = c.pastInput[i + 1];
        c.pastInput[5] = x;
    };

    const auto correct = [&](Channel& c, double x, const Work& w, uint32 seed)
    {
        const double g = 0.886 * w.f + 0.114 * x;
        c.residue = (w.prevB - x) * 0.5 + (w.prevA - g) * 0.5 - 0.431 * c.residue;
        c.dcOffset = c.dcOffset * kOffsetKeep + c.residue * kOffsetTake;
        double y = c.residue + x;

        double& lowpassWet = flip ? c.lowpassWetA : c.lowpassWetB;
        double& lowpassDry = flip ? c.lowpassDryA : c.lowpassDryB;
        lowpassWet = lowpassWet * keep + y * iir;
        y = y - lowpassWet;
        lowpassDry = lowpassDry * keep + x * iir;
        const double dry = x - lowpassDry;

        c.clipAmount = c.clipAmount - kClipFade;
        const double old1 = c.smoothHistory[0];
        const double old2 = c.smoothHistory[1];
        c.smoothHistory[1] = old1;
        c.smoothHistory[0] = y;
        if (c.clipAmount > 0.0)
        {
            c.clipAmount = std::min(c.clipAmount, 1.0);
            y = (old1 + y + old2) / 3.6 * c.clipAmount + (1.0 - c.clipAmount) * y;
        }
        if (c.clipAmount < 0.0) c.clipAmount = 0.0;

        // The float operation's dither goes in before the blend, so the blend scales it.
        if constexpr (std::is_same_v<T, float>)
            y = y + ditherNoise(y, xorshift32(seed));
        else
            (void)seed;

        const double out = (1.0 - w.blend) * y + w.blend * dry;
        return std::max(-kOutputLimit, std::min(kOutputLimit, out));
    };

    saturation::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            Work wl, wr;
            filterAndPeak(stateL, sampleL, wl);
            filterAndPeak(stateR, sampleR, wr);
            wl.prevA = stateL.lastClip;
            wl.curA = wl.f - stateL.dcOffset;
            clipPair(wl.prevA, wl.curA, stateL.clipAmount);
            wr.prevA = stateR.lastClip;
            wr.curA = wr.f - stateR.dcOffset;
            clipPair(wr.prevA, wr.curA, stateR.clipAmount);
            wl.prevB = wl.curA;
            wl.curB = sampleL - stateL.dcOffset;
            clipPair(wl.prevB, wl.curB, stateL.clipAmount);
            stateL.lastClip = wl.curB;
            wr.prevB = wr.curA;
            wr.curB = sampleR - stateR.dcOffset;
            clipPair(wr.prevB, wr.curB, stateR.clipAmount);
            stateR.lastClip = wr.curB;
            sampleL = correct(stateL, sampleL, wl, ditherSeedL);
            sampleR = correct(stateR, sampleR, wr, ditherSeedR);
            flip = !flip;
        },
        kUnditheredFrame);
}

template void JLudwarkShianeskHork::processSamples<float>(float**, float**, int32);
template void JLudwarkShianeskHork::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JLudwarkShianeskHork
