// A pair of steep sixth-order Butterworth trims for the ends of the spectrum: a highpass
// from 20 Hz to 350 Hz followed by a lowpass from just below 20 kHz down to 3 kHz, each
// three second-order sections with fixed Q values. A control at exactly 0 switches its
// filter off, so a fresh instance passes the signal through.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::JesoultRaerkGrork
{
using namespace passfilters;

enum
{
    kHighpas,
    kLowpass,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Highpas", "", 0.0f),
    numberParam("Lowpass", "", 0.0f),
};

// The Q of each section of a sixth-order Butterworth response.
inline constexpr double kButterworthQ[3] = {1.93185165, 0.70710678, 0.51763809};

// A chain: frequency, the latest right output, then per section a0, a1, b1, b2 (a2 is
// a0 for both types), then per section the left s1, s2 and the right s1, s2.
using Chain = std::array<double, 26>;
inline constexpr int kChainFreq = 0;
inline constexpr int kChainLatestRight = 1;
inline constexpr int kChainCoefficients = 2;
inline constexpr int kChainStates = 14;

// Limits that keep a typed control or a low sample rate from asking for a frequency the
// sections cannot hold stably.
inline constexpr double kLowestFrequency = 1.0e-6;
inline constexpr double kHighestFrequency = 0.499;

class JesoultRaerkGrork : public EffectFrame<JesoultRaerkGrork, kParams>
{
public:
    static constexpr const char* effectName = "JesoultRaerkGrork";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    Chain highpassChain{};
    Chain lowpassChain{};
};

// The three sections' coefficients of one chain for its type at the given frequency.
void designChain(Chain& chain, int type, double frequency);
// Both channels through the three sections, or, when off, through nothing, with the
// first section's states cleared.
void runChain(Chain& chain, bool on, double& left, double& right);

template <typename T> void JesoultRaerkGrork::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool highpassOn = param[kHighpas] != 0.0f;
    const bool lowpassOn = param[kLowpass] != 0.0f;
    const double rate = sampleRate;
    designChain(highpassChain, kHighpass, (static_cast<double>(param[kHighpas]) * 330.0 + 20.0) / rate);
    designChain(lowpassChain, kLowpass,
                (std::pow(1.0 - static_cast<double>(param[kLowpass]), 2.0) * 17000.0 + 3000.0) / rate);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            runChain(highpassChain, highpassOn, sampleL, sampleR);
            runChain(lowpassChain, lowpassOn, sampleL, sampleR);
        },
        kSilencingFrame);
}
} // namespace taviromnivar::JesoultRaerkGrork
