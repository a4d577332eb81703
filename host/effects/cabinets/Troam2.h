// A speaker-cabinet simulator built from long cascades of one two-state filter section:
// the high-pass takes the mean of a 21-section cascade from the input, the low-pass is
// a 13-section cascade. Each is bypassed, its states cleared, at its neutral end.
#pragma once

#include "CabinetsCommon.h"

namespace taviromnivar::Troam2
{
enum
{
    kLowpass,
    kHipass,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Lowpass", "", 1.0f),
    numberParam("Hipass", "", 0.0f),
};

inline constexpr int kHighPassSections = 21;
inline constexpr int kLowPassSections = 13;

// One channel's section states.
struct SectionStates
{
    double hpFirst[23] = {};
    double hpSecond[23] = {};
    double lpFirst[15] = {};
    double lpSecond[15] = {};
};

class Troam2 : public EffectFrame<Troam2, kParams>
{
public:
    static constexpr const char* effectName = "Troam2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // Both channels through the high-pass and the low-pass; the flags are shared.
    void filterFrame(double gH, double gL, double& sampleL, double& sampleR);

    SectionStates statesL;
    SectionStates statesR;
    bool hpCleared = false;
    bool lpCleared = false;
};

template <typename T> void Troam2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    // The low-pass share is the control raised to the rate factor, so its corner falls much
    // faster than the rate rises: at Lowpass 0.25 from a few hundred hertz at 48 kHz to below a
    // hertz at 352.8 kHz, where the output fell silent (-112 dBFS RMS against -13.5), and at
    // Lowpass 0 its tail rang on at 64 kHz (-52 dBFS 2 s after the input, -96 at 48 kHz).
    // From 48 kHz up its corner stays at least where 48 kHz puts it.
    const double lowpass = std::fmax(static_cast<double>(param[kLowpass]), 0.002);
    const double gL =
        shareNotBelowCornerAt48k(std::pow(lowpass, scale), std::pow(lowpass, kRateFactorAt48k), scale);
    const double gH = std::pow(static_cast<double>(param[kHipass]), scale + 2.0);
    cabinets::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               { filterFrame(gH, gL, sampleL, sampleR); });
}
} // namespace taviromnivar::Troam2
