#include "PoarkViark4.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/RatesAbove48k.h"

#include <cmath>

namespace taviromnivar::PoarkViark4
{
TAVIR_REGISTER_EFFECT(PoarkViark4, lofi::kLoFiCategory, 296, true,
                      "PoarkViark4 perfects retro digital tones.", "2026-06-20", {})

template <typename T> void PoarkViark4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    // The exponent grows with the rate, so the count of frames between captures grows
    // faster than the rate does; far above 48 kHz it ran off (at DownRez 0.19 a capture
    // every 3.6 ms at 48 kHz, none for 2.8 s at 352.8 kHz, which fell silent). From 48 kHz
    // up the captures come at least as often as 48 kHz makes them.
    const double downRez = static_cast<double>(param[kDownRez]);
    const double k = shareNotBelowCornerAt48k(std::pow(downRez, scale + 2.0),
                                              std::pow(downRez, kRateFactorAt48k + 2.0), scale);
    const double interval = k > 1e-6 ? static_cast<double>(truncateToInt(1.0 / k)) : 999999.0;
    const double increment = k > 0.0 ? 0.99999999 / interval : k;
    const double divisor = 1.0 - interval / (interval + 1.0) * increment;
    const lofi::DecimatingSettings settings(param[kBright], param[kBassis], scale);
    const double output = static_cast<double>(param[kOutput]);

    // A capture every `interval` frames; between captures a ramp from the previous
    // capture towards the latest, raised by the divisor.
    auto hold = [&](double& x, double prev, double cur)
    { x = increment > 0.0 ? (prev + holdPhase * divisor * (cur - prev)) / divisor : 0.0; };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            filters.run(0, settings, left, right);
            if (increment < 1.0)
            {
                holdPhase += increment;
                if (holdPhase > 0.9999999)
                {
                    holdPrevL = holdCurL;
                    holdPrevR = holdCurR;
                    holdCurL = left;
                    holdCurR = right;
                    holdPhase = 0.0;
                }
                hold(left, holdPrevL, holdCurL);
                hold(right, holdPrevR, holdCurR);
            }
            filters.run(1, settings, left, right);
            if (output < 1.0)
            {
                left *= output;
                right *= output;
            }
        },
        kSpreadFineFrame);
}

template void PoarkViark4::processSamples<float>(float**, float**, int32);
template void PoarkViark4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkViark4
