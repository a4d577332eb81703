#include "FlijumBT3.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::FlijumBT3
{
using namespace equalisers;

// At rates of 8000 Hz and below the upper crossover would reach half the rate, where the
// section stops being a stable lowpass; it is held at 0.45 of the rate there.
double splitFrequency(double hz, double sampleRate)
{
    return std::min(0.45, hz / sampleRate);
}

template <typename T> void FlijumBT3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double gH = cubicGain(param[kHigh]);
    const double gM = cubicGain(param[kMid]);
    const double gB = cubicGain(param[kBass]);
    const double fHigh = splitFrequency(4000.0, sampleRate);
    const double fLow = splitFrequency(200.0, sampleRate);
    const double pHigh = onePoleOfFraction(fHigh);
    const double pLow = onePoleOfFraction(fLow);
    highSplit.set(fHigh, 1.0);
    lowSplit.set(fLow, 1.0);
    highSplit.q = 0.0; // the section keeps no Q of its own
    lowSplit.q = 0.0;

    // Both channels side by side, one lane each, the states held in pairs across the
    // block: lane by lane the same operations in the same order as a channel's own step.
    auto recombine = [&](StereoPair v, StereoPair a, StereoPair m)
    { return ((a - m) * gM + m * gB) + (v - a) * gH; };
    StereoPair highS1 = pairOf(highSplitState[0][0], highSplitState[1][0]);
    StereoPair highS2 = pairOf(highSplitState[0][1], highSplitState[1][1]);
    StereoPair lowS1 = pairOf(lowSplitState[0][0], lowSplitState[1][0]);
    StereoPair lowS2 = pairOf(lowSplitState[0][1], lowSplitState[1][1]);
    StereoPair highP = pairOf(highPole[0], highPole[1]);
    StereoPair lowP = pairOf(lowPole[0], lowPole[1]);

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR)
        {
            const StereoPair v = pairOf(inL, inR);
            const StereoPair a1 = highSplit.run(v, highS1, highS2);
            const StereoPair m1 = lowSplit.run(a1, lowS1, lowS2);
            const StereoPair pass1 = recombine(v, a1, m1);
            highP = pHigh * highP + (1.0 - pHigh) * pass1;
            lowP = pLow * lowP + (1.0 - pLow) * highP;
            const StereoPair out = recombine(pass1, highP, lowP);
            inL = out[0];
            inR = out[1];
        },
        kStandardFrame);

    for (int ch = 0; ch < 2; ++ch)
    {
        highSplitState[ch][0] = highS1[ch];
        highSplitState[ch][1] = highS2[ch];
        lowSplitState[ch][0] = lowS1[ch];
        lowSplitState[ch][1] = lowS2[ch];
        highPole[ch] = highP[ch];
        lowPole[ch] = lowP[ch];
    }
}

template void FlijumBT3::processSamples<float>(float**, float**, int32);
template void FlijumBT3::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FlijumBT3, kFilterCategory, 245, true, "FlijumBT3 is the most approachable EQ.",
                      "2025-08-23", {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::FlijumBT3
