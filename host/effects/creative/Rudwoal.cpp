#include "Rudwoal.h"

#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace taviromnivar::Rudwoal
{
TAVIR_REGISTER_EFFECT(Rudwoal, creative::kEffectsCategory, 237, true,
                      "Rudwoal is a frequency multiplier/waveshaper with a soft disruption to the sound.",
                      "2022-11-21", {})

double driveDisplay(double v)
{
    return static_cast<double>(static_cast<float>(v) * 4.0f);
}

double driveFromText(double x)
{
    return x * 0.25;
}

void foldDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", 1 + floorToInt(static_cast<double>(value) * 2.999));
}

double foldFromText(double number)
{
    return std::clamp((std::round(number) + 0.1 - 1.0) / 2.9999, 0.0, 1.0);
}

void levelDisplay(float value, char* text)
{
    if (value <= 0.00001f)
    {
        copyText(text, "-inf", 32);
        return;
    }
    const float db = 20.0f * std::log10(value);
    printFixed(text, 32, static_cast<double>(db), 8, 4);
}

namespace
{
// The fold of both channels side by side, one in each lane, each lane with the
// operations of its channel; the sines lane by lane. The angle is a magnitude: both
// channels at the same level (a centred sound, or one the other's negative) share a sine.
StereoPair fold(StereoPair x, double foldGain, double foldLimit, double gain, double wet)
{
    const StereoPair v = x * foldGain;
    const StereoPair limit = splat<StereoPair>(foldLimit);
    const StereoPair scaled = pairMagnitude(v) * foldLimit;
    const StereoPair angle = scaled < limit ? scaled : limit; // std::min(foldLimit, scaled)
    const double sineL = std::sin(angle[0]);
    StereoPair s = pairOf(sineL, sineSharingArgument(angle[1], angle[0], sineL));
    s = v > splat<StereoPair>(0.0) ? s : -s;
    return s * gain * wet + x * (1.0 - wet);
}
} // namespace

template <typename T> void Rudwoal::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const float g = param[kDrive] * 4.0f;
    const double foldGain = std::fabs(static_cast<double>(g)) * static_cast<double>(g);
    const double foldLimit = (static_cast<double>(param[kRudwoal]) * 2.999 + 1.0) * 3.14159265358979;
    const double gain = static_cast<double>(param[kOutLvl]);
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels read, guarded, folded and dithered as a pair (in the AVX forms where
    // the processor has them).
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    { frame = fold(frame, foldGain, foldLimit, gain, wet); });
}

template void Rudwoal::processSamples<float>(float**, float**, int32);
template void Rudwoal::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rudwoal
