// One band of a parametric equaliser from three bandpass sections in series, their Q
// values in the ratios of a sixth-order Butterworth set times a common resonance figure.
// The band, scaled by a signed level, is added to the untouched input; each section's
// direct gain follows its input as the level sets. Level and coefficients glide across
// each block.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::JesoultPledol
{
using namespace passfilters;

enum
{
    kFreq,
    kLevel,
    kReso,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.5f),
    numberParam("Level", "", 0.5f),
    numberParam("Reso", "", 0.5f),
};

inline constexpr double kBandQ[3] = {1.93185165, 0.70710678, 0.51763809};
// The band's centre stays below half the sample rate, whatever the rate.
inline constexpr double kHighestFrequency = 0.499;

// Where each quantity of the band lives; a gliding one holds working, start, end.
enum BandElement
{
    kBandFreq = 0,
    kBandReso = 1,
    kBandLevel = 2,
    kBandDepth = 5,
    kBandLatestRight = 6,
    kBandLatestGainRight = 7,
    kBandSections = 8, // per section: a0, b1, b2, each working, start, end
    kBandStates = 35,  // per section: left s1, s2, right s1, s2
    kBandOutput = 47,  // the band's contribution to the left and right output
};
inline constexpr int kWorking = 0;
inline constexpr int kStart = 1;
inline constexpr int kEnd = 2;

// The element of a gliding quantity: base, and which of working, start, end.
constexpr std::size_t at(int base, int which)
{
    return static_cast<std::size_t>(base + which);
}
// The first element (the a0 triple) of one section's coefficients.
constexpr int sectionBase(int section)
{
    return kBandSections + section * 9;
}

class JesoultPledol : public EffectFrame<JesoultPledol, kParams>
{
public:
    static constexpr const char* effectName = "JesoultPledol";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The block start: every end value moves to the start, the new ends are computed.
    void startBlock();
    // The working values of one frame, t = frames still to come after it / frames.
    void glide(double t);
    // One channel through the three sections; the band to add to the input.
    double band(double x, int channel);

    std::array<double, 49> bandStack{};
};

template <typename T> void JesoultPledol::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    startBlock();
    const double frames = sampleFrames;
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesLeft)
        {
            glide(static_cast<double>(framesLeft) / frames);
            sampleL += band(sampleL, 0);
            sampleR += band(sampleR, 1);
        },
        kSilencingFrame);
}
} // namespace taviromnivar::JesoultPledol
