#include "FlijumBT3.h"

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

    auto recombine = [&](double v, double a, double m) { return recombineBands(v, a, m, gH, gM, gB); };
    auto channel = [&](double v, int ch)
    {
        const double a1 = highSplit.run(v, highSplitState[ch]);
        const double m1 = lowSplit.run(a1, lowSplitState[ch]);
        const double pass1 = recombine(v, a1, m1);
        const double a2 = onePoleKeeping(highPole[ch], pass1, pHigh);
        const double m2 = onePoleKeeping(lowPole[ch], a2, pLow);
        return recombine(pass1, a2, m2);
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR)
        {
            inL = channel(inL, 0);
            inR = channel(inR, 1);
        },
        kStandardFrame);
}

template void FlijumBT3::processSamples<float>(float**, float**, int32);
template void FlijumBT3::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FlijumBT3, kFilterCategory, 245, true, "FlijumBT3 is the most approachable EQ.",
                      "2025-08-23", {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::FlijumBT3
