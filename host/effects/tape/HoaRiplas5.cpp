#include "HoaRiplas5.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::HoaRiplas5
{
TAVIR_REGISTER_EFFECT(HoaRiplas5, kTapeCategory, 426, true,
                      "HoaRiplas5 is the old school, heavily colored Tavirro tape emulation.", "2022-11-21",
                      {})

namespace
{
// The flutter reads reach p + 2 × depth + 1, which must stay inside the 100-entry ring;
// deeper settings (typed values, or rates above about 1.5 MHz) are held there.
constexpr double kMaxFlutterDepth = 34.0;
} // namespace

template <typename T> void HoaRiplas5::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double inputGain = trimGain(param[kInputTrim]);
    const double outputGain = trimGain(param[kOutputTrim]);
    const double highIps = tapeIpsUsed(param[kTapeHigh]);
    const double noiseWidth = 0.11 / std::sqrt(highIps) + 0.04;
    OxideCoefficients head(highIps, tapeIpsUsed(param[kTapeLow]), scale);
    head.holdSlowCornerAtLeast(kLeastSlowCornerHz, sampleRate);
    const double flutterDepth =
        std::min(std::pow(static_cast<double>(param[kFlutter]), 2.0) * scale, kMaxFlutterDepth);
    const double flutterFreq = 0.00581 / scale;
    const double flutterGrowth = flutterDepth * 0.0005 / scale;
    const double glide = 0.006 / scale;
    const double wet = static_cast<double>(param[kInvDryWet]) * 2.0 - 1.0;
    const double dry = wet > 0.0 ? 1.0 - wet : 1.0;
    const double noiseAmount = static_cast<double>(param[kNoise]) * 0.5;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const double r = seedToUnit(ditherSeedL);
            if (flutterIndex < 0 || flutterIndex > kFlutterSpan - 1) flutterIndex = kFlutterSpan - 1;
            const int32 p = flutterIndex;
            flutterBufL[p] = flutterBufL[p + kFlutterSpan] = left;
            flutterBufR[p] = flutterBufR[p + kFlutterSpan] = right;
            const double offset = (std::sin(sweep) + 1.0) * flutterDepth;
            const double base = std::floor(offset);
            const double frac = offset - base;
            const int32 i = p + truncateToInt(base);
            nextMax = nextMax * (1.0 - glide) + nextMaxTarget * glide;
            const double t = sweep + nextMax * flutterFreq;
            sweep = t + t * flutterGrowth;
            if (sweep >= 6.283185307179586)
            {
                sweep = 0.0;
                nextMaxTarget = r * 0.98 + 0.02;
            }
            --flutterIndex;

            if (headPosition < 0 || headPosition > kHeadSpan) headPosition = kHeadSpan;
            const double flutL = flutterBufL[i] * (1.0 - frac) + flutterBufL[i + 1] * frac;
            const double flutR = flutterBufR[i] * (1.0 - frac) + flutterBufR[i + 1] * frac;
            const double yL = headL.step(flutL, head, inputGain, flip, headPosition);
            const double yR = headR.step(flutR, head, inputGain, flip, headPosition);
            --headPosition;
            flip = !flip;

            const double blendAmount =
                (seedToUnit(ditherSeedR) * noiseWidth + (noiseWidth + 0.55)) * noiseAmount;
            const double outL = yL * (1.0 - blendAmount) + lastSampleL * blendAmount;
            const double outR = yR * (1.0 - blendAmount) + lastSampleR * blendAmount;
            lastSampleL = left;
            lastSampleR = right;
            left = outL * outputGain * wet + left * dry;
            right = outR * outputGain * wet + right * dry;
        },
        kSilencingFrame);
}

template void HoaRiplas5::processSamples<float>(float**, float**, int32);
template void HoaRiplas5::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::HoaRiplas5
