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
    const double gL = std::pow(std::fmax(static_cast<double>(param[kLowpass]), 0.002), scale);
    const double gH = std::pow(static_cast<double>(param[kHipass]), scale + 2.0);
    cabinets::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               { filterFrame(gH, gL, sampleL, sampleR); });
}
} // namespace taviromnivar::Troam2
