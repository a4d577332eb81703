#include "Gleiblifoalt.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Gleiblifoalt
{
TAVIR_REGISTER_EFFECT(Gleiblifoalt, dynamics::kDynamicsCategory, 195, false,
                      "Gleiblifoalt is for compressing only part of the sound, strangely!", "2023-12-16",
                      {"Latest"})

namespace
{
// How far the factor falls for one channel's change over the span. The sine of a zero of either sign is that
// zero, so the call is left out for it: with no compression (a boost of exactly 1) every argument is a zero.
double changeAmount(double now, double before, double boost)
{
    const double a = std::fabs(now - before) * (boost - 1.0) * 64.0;
    return a == 0.0 ? a : std::sin(a);
}
} // namespace

template <typename T> void Gleiblifoalt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double compr = static_cast<double>(param[kCompr]);
    const double boost = std::pow(compr * compr * compr + 1.0, 2.0);
    // The comparison reaches at most the oldest sample the ring holds: at high rates
    // with a high "Sharp" (from about 355 kHz at the top of its range), and for typed
    // values beyond the range, the span would point outside the ring.
    const double sharp = static_cast<double>(param[kSharp]);
    const int32 span = std::clamp(truncateToInt(std::pow(sharp, 7.0) * 16.0 * os + 1.0), 1, kTopPosition);
    const double wet = static_cast<double>(param[kDryWet]);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sharpPos -= 1;
            if (sharpPos < 0 || sharpPos > kTopPosition) sharpPos = kTopPosition;
            const double bL = sampleL * boost;
            const double bR = sampleR * boost;
            sharpRingL[sharpPos] = bL;
            sharpRingR[sharpPos] = bR;
            int32 j = sharpPos + span;
            if (j > kTopPosition) j -= kTopPosition + 1;

            double s = changeAmount(bL, sharpRingL[j], boost);
            comprFactor = s * (1.0 - s) + (1.0 - s) * comprFactor;
            s = changeAmount(bR, sharpRingR[j], boost);
            comprFactor = s * (1.0 - s) + comprFactor * (1.0 - s);
            comprFactor = std::clamp(comprFactor, 0.0, 1.0);

            double yL = bL * comprFactor;
            double yR = bR * comprFactor;
            if (wet != 1.0)
            {
                yL = (1.0 - wet) * sampleL + wet * yL;
                yR = (1.0 - wet) * sampleR + wet * yR;
            }
            sampleL = yL;
            sampleR = yR;
        },
        kSilencingFrame);
}

template void Gleiblifoalt::processSamples<float>(float**, float**, int32);
template void Gleiblifoalt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Gleiblifoalt
