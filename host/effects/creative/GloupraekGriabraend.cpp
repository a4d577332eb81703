#include "GloupraekGriabraend.h"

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

double readRing(const double* ring, double position, int32 widthInt)
{
    const double whole = std::floor(position);
    const int32 d = truncateToInt(whole);
    const double f = position - whole;
    const int32 i = d <= widthInt ? d : d - widthInt - 1;
    const int32 j = d + 1 <= widthInt ? d + 1 : d - widthInt;
    return (1.0 - f) * ring[i] + f * ring[j];
}

double grainOut(const double* ring, double r, int32 grainWrite, double& fade, double& lastOut)
{
    const double oldest = ring[grainWrite];
    const double e = std::fabs(r - oldest);
    if (fade > 2.0 * e) fade = fade * 0.5 + e;
    const double out = (1.0 - fade) * r + fade * oldest;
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

    // The ring feeds back on itself, so an undefined sample would stay in it for ever: it
    // enters as silence. In the AVX forms the floor of the read position is one rounding
    // instruction.
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& left, double& right)
                {
                    double wL = left + lastOutL * feedback;
                    if (std::fabs(lastOutL) > 1.0) wL /= std::fabs(lastOutL);
                    double wR = right + lastOutR * feedback;
                    if (std::fabs(lastOutR) > 1.0) wR /= std::fabs(lastOutR);
                    grainL[grainWrite] = wL;
                    grainR[grainWrite] = wR;
                    grainRead += p;
                    ++grainWrite;
                    if (grainRead > static_cast<double>(grainWrite) && wrapPending)
                    {
                        fadeL = fadeR = 1.0;
                        wrapPending = false;
                    }
                    if (static_cast<double>(grainWrite) > width)
                        grainWrite = truncateToInt(static_cast<double>(grainWrite) - width);
                    if (grainRead > width)
                    {
                        grainRead -= width;
                        wrapPending = true;
                    }
                    double outL =
                        grainOut(grainL, readRing(grainL, grainRead, widthInt), grainWrite, fadeL, lastOutL);
                    double outR =
                        grainOut(grainR, readRing(grainR, grainRead, widthInt), grainWrite, fadeR, lastOutR);
                    if (level != 1.0)
                    {
                        outL *= level;
                        outR *= level;
                    }
                    if (wet != 1.0)
                    {
                        outL = (1.0 - wet) * left + outL * wet;
                        outR = (1.0 - wet) * right + outR * wet;
                    }
                    left = outL;
                    right = outR;
                },
                kSilencingFrame);
        });
}

template void GloupraekGriabraend::processSamples<float>(float**, float**, int32);
template void GloupraekGriabraend::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GloupraekGriabraend
