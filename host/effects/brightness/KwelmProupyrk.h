// Brightness alone: the signal low-passed near the top of the band, then the scaled
// sample-to-sample difference of the filtered signal through up to three cascaded slew
// stages blended in by one control, a final low-pass and a hard limit at full scale.
#pragma once

#include "BrightnessFrame.h"

#include <array>

namespace taviromnivar::KwelmProupyrk
{
double muteKilohertz(double v);
double muteFromKilohertz(double t);

inline constexpr EffectParam kParams[] = {numberParam("Mute", "kHz", 0.5f, muteKilohertz, muteFromKilohertz),
                                          numberParam("Bright", "", 0.0f)};

class KwelmProupyrk : public EffectFrame<KwelmProupyrk, kParams>
{
public:
    static constexpr const char* effectName = "KwelmProupyrk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kMute,
        kBright
    };
    // Low-pass sections in direct form I for both channels; the three slew stages also
    // keep each channel's previous filter output (entries 15 and 16).
    std::array<double, 17> filterA{};
    std::array<double, 17> filterB{};
    std::array<double, 17> filterC{};
    std::array<double, 15> filterD{};

    static double slewStep(std::array<double, 17>& filter, double v, double w, double slewGain, int channel);
};
} // namespace taviromnivar::KwelmProupyrk
