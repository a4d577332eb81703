#include "FlijumBT.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::FlijumBT
{
using namespace equalisers;

double sectionFrequency(double f)
{
    if (f < 0.00025) f = 0.00025;
    if (f > 0.4999) f = 0.4999;
    return f;
}

template <typename T> void FlijumBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double gH = static_cast<double>(param[kHigh]) * 2.0;
    const double gM = static_cast<double>(param[kMid]) * 2.0;
    const double gL = static_cast<double>(param[kLow]) * 2.0;
    const double base = 0.25 / overallScale(sampleRate);
    const double fHi = std::pow(static_cast<double>(param[kXoverH]), 2.0) * base;
    const double fLo = std::pow(static_cast<double>(param[kXoverL]), 4.0) * base;
    for (int pass = 0; pass < 3; ++pass)
    {
        highSplit[pass].set(sectionFrequency(fHi * kSectionFactor[pass]), kSectionQ[pass]);
        lowSplit[pass].set(sectionFrequency(fLo * kSectionFactor[pass]), kSectionQ[pass]);
    }

    auto channel = [&](double v, int ch)
    {
        for (int pass = 0; pass < 3; ++pass)
        {
            const double a = highSplit[pass].run(v, highState[pass][ch]);
            const double b = lowSplit[pass].run(a, lowState[pass][ch]);
            v = recombineBands(v, a, b, gH, gM, gL);
        }
        return v;
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            xL = channel(xL, 0);
            xR = channel(xR, 1);
        },
        kStandardFrame);
}

template void FlijumBT::processSamples<float>(float**, float**, int32);
template void FlijumBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FlijumBT, kFilterCategory, 252, true,
                      "FlijumBT is a sharp, accurate, transparent three-band filter.", "2025-04-12", {})
} // namespace taviromnivar::FlijumBT
