#include "GloupraekGriabraend.h"

#include "host/TavirRegistry.h"
#include "host/StereoPair.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace taviromnivar::GloupraekGriabraend
{
TAVIR_REGISTER_EFFECT(GloupraekGriabraend, creative::kEffectsCategory, 224, true,
                      "GloupraekGriabraend is a primitive pitch shifter that also has primitive time-stretch "
                      "artifacts.",
                      "2022-11-21", {"Recommended", "Latest"})

namespace
{
// Steps of a control: the product taken in single precision, truncated, less the offset.
int32 stepsOf(float value, float factor, int32 offset)
{
    return truncateToInt(static_cast<double>(value * factor)) - offset;
}
} // namespace

void noteDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", stepsOf(value, 24.0f, 12));
}
double noteFromText(double number)
{
    return std::clamp((std::round(number) + 0.1 + 12.0) / 24.0, 0.0, 1.0);
}
double bendDisplay(double v)
{
    return v * 24.0 - 12.0;
}
double bendFromText(double x)
{
    return (x + 12.0) / 24.0;
}
void grindDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", stepsOf(value, 72.0f, 36));
}
double grindFromText(double number)
{
    return std::clamp((std::round(number) + 0.1 + 36.0) / 72.0, 0.0, 1.0);
}

namespace
{

// Both rings read at one position, the left in the low lane: each lane as readRing.
StereoPair readRings(const double* ringL, const double* ringR, double position, int32 widthInt)
{
    const double whole = std::floor(position);
    const int32 d = truncateToInt(whole);
    const double f = position - whole;
    const int32 i = d <= widthInt ? d : d - widthInt - 1;
    const int32 j = d + 1 <= widthInt ? d + 1 : d - widthInt;
    return (1.0 - f) * pairOf(ringL[i], ringR[i]) + f * pairOf(ringL[j], ringR[j]);
}

// The grain's output of both channels: the read faded against the oldest value, the fade
// halved towards the gap between them where it is more than twice the gap.
StereoPair grainOut(const double* ringL, const double* ringR, StereoPair r, int32 grainWrite,
                    StereoPair& fade)
{
    const StereoPair oldest = pairOf(ringL[grainWrite], ringR[grainWrite]);
    const StereoPair e = pairMagnitude(r - oldest);
    fade = fade > 2.0 * e ? fade * 0.5 + e : fade;
    return (1.0 - fade) * r + fade * oldest;
}
} // namespace

template <typename T> void GloupraekGriabraend::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 noteSteps = stepsOf(param[kNote], 24.0f, 12);
    const int32 grindSteps = stepsOf(param[kGrind], 72.0f, 36);
    const double p = std::pow(2.0, static_cast<double>(noteSteps) / 12.0) *
                     std::pow(2.0, (static_cast<double>(param[kBend]) * 24.0 - 12.0) / 12.0);
    const double width = std::min(static_cast<double>(sampleRate) * 0.0038226299694189597 /
                                      std::pow(2.0, static_cast<double>(grindSteps) / 12.0),
                                  kLongestWidth);
    const int32 widthInt = floorToInt(width);
    const double feedback = static_cast<double>(param[kFeedbck]);
    // At the top of Feedbck the ring gives back all it takes: what moves dies away in the
    // splices, but a mean stays for ever, and the input's slow drift adds up in it towards
    // full scale. There the loop takes its slow mean away from what it feeds back.
    const bool lossless = feedback >= 1.0;
    const double meanShare = -std::expm1(-kTwoPi * kLoopMeanHz / static_cast<double>(sampleRate));
    const double level = static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);

    // The ring feeds back on itself, so an undefined sample would stay in it for ever: it
    // enters as silence. Both channels run side by side, each lane with its channel's
    // operations, in the AVX forms where the processor has them.
    StereoPair fade = pairOf(fadeL, fadeR);
    StereoPair lastOut = pairOf(lastOutL, lastOutR);
    StereoPair mean = pairOf(loopMeanL, loopMeanR);
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& frame)
                {
                    // The mean follows what is fed back at every setting, so that a move to
                    // the top starts from where the loop stands.
                    onePoleToward(mean, lastOut, meanShare);
                    StereoPair w = frame + (lossless ? lastOut - mean : lastOut) * feedback;
                    const StereoPair size = pairMagnitude(lastOut);
                    if (anyLane(size > 1.0)) w = size > 1.0 ? w / size : w;
                    grainL[grainWrite] = w[0];
                    grainR[grainWrite] = w[1];
                    grainRead += p;
                    ++grainWrite;
                    if (grainRead > static_cast<double>(grainWrite) && wrapPending)
                    {
                        fade = splat<StereoPair>(1.0);
                        wrapPending = false;
                    }
                    if (static_cast<double>(grainWrite) > width)
                        grainWrite = truncateToInt(static_cast<double>(grainWrite) - width);
                    if (grainRead > width)
                    {
                        grainRead -= width;
                        wrapPending = true;
                    }
                    StereoPair out = grainOut(grainL, grainR, readRings(grainL, grainR, grainRead, widthInt),
                                              grainWrite, fade);
                    lastOut = out;
                    if (level != 1.0) out *= level;
                    if (wet != 1.0) out = (1.0 - wet) * frame + out * wet;
                    frame = out;
                },
                kSilencingFrame);
        });
    fadeL = fade[0];
    fadeR = fade[1];
    lastOutL = lastOut[0];
    lastOutR = lastOut[1];
    loopMeanL = mean[0];
    loopMeanR = mean[1];
}

template void GloupraekGriabraend::processSamples<float>(float**, float**, int32);
template void GloupraekGriabraend::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GloupraekGriabraend
