#include "GloupraekGriabraend.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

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
// Both channels' rings side by side, one lane each, read at the same position.
StereoPair readRing(const StereoPair* ring, double position, int32 widthInt)
{
    const double whole = std::floor(position);
    const int32 d = truncateToInt(whole);
    const double f = position - whole;
    const int32 i = d <= widthInt ? d : d - widthInt - 1;
    const int32 j = d + 1 <= widthInt ? d + 1 : d - widthInt;
    return (1.0 - f) * ring[i] + f * ring[j];
}

StereoPair grainOut(const StereoPair* ring, StereoPair r, int32 grainWrite, StereoPair& fade,
                    StereoPair& lastOut)
{
    const StereoPair oldest = ring[grainWrite];
    const StereoPair e = pairMagnitude(r - oldest);
    fade = fade > 2.0 * e ? fade * 0.5 + e : fade;
    const StereoPair out = (1.0 - fade) * r + fade * oldest;
    lastOut = out;
    return out;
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
    const double level = static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);
    const bool mixed = wet != 1.0;

    // Both channels side by side, one lane each, the grain positions and fades held in
    // locals for the block. The ring feeds back on itself, so an undefined sample would
    // stay in it for ever: it enters as silence.
    int32 write = grainWrite;
    double read = grainRead;
    bool pending = wrapPending;
    StereoPair fade = pairOf(fadeL, fadeR);
    StereoPair lastOut = pairOf(lastOutL, lastOutR);
    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            StereoPair w = x + lastOut * feedback;
            // Each lane is divided only where its last output is beyond 1; the other lane's
            // quotient is not used.
            const StereoPair lastMagnitude = pairMagnitude(lastOut);
            w = lastMagnitude > 1.0 ? w / lastMagnitude : w;
            grain[write] = w;
            read += p;
            ++write;
            if (read > static_cast<double>(write) && pending)
            {
                fade = pairOf(1.0, 1.0);
                pending = false;
            }
            if (static_cast<double>(write) > width) write = truncateToInt(static_cast<double>(write) - width);
            if (read > width)
            {
                read -= width;
                pending = true;
            }
            StereoPair out = grainOut(grain, readRing(grain, read, widthInt), write, fade, lastOut);
            // A level of 1 gives each sample as it is (out times 1 is out).
            out *= level;
            if (mixed) out = (1.0 - wet) * x + out * wet;
            x = out;
        },
        kSilencingFrame);
    grainWrite = write;
    grainRead = read;
    wrapPending = pending;
    fadeL = fade[0];
    fadeR = fade[1];
    lastOutL = lastOut[0];
    lastOutR = lastOut[1];
}

template void GloupraekGriabraend::processSamples<float>(float**, float**, int32);
template void GloupraekGriabraend::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GloupraekGriabraend
