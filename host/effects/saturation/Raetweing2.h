// The shaper of Raetweing inside a small colour network: the shaper runs on an
// interpolated and on the raw input, and only the filtered difference it makes is added
// to the dry signal.
#pragma once

#include "Raetweing.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::Raetweing2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Raetweing", "", 0.2f, Raetweing::shownAmount, Raetweing::storedAmount),
    numberParam("Highpass", "", 0.0f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Raetweing2 : public EffectFrame<Raetweing2, kParams>
{
public:
    static constexpr const char* effectName = "Raetweing2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        const SineStack stack = sineStackFor(Raetweing::shownAmount(static_cast<double>(param[kRaetweing])));
        const double iirAmount =
            highpassAmount(static_cast<double>(param[kHighpass]), overallScale(sampleRate));
        // With the highpass moved to 0 its two memories would stop where they were and keep
        // taking that away from the input, an offset for ever: they let go instead.
        const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(iirAmount, sampleRate);
        const double output = static_cast<double>(param[kOutput]);
        const double dryWet = static_cast<double>(param[kDryWet]);

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& sampleL, double& sampleR)
                         {
                             sampleL = colour(sampleL, left, stack, iirAmount, release, output, dryWet);
                             sampleR = colour(sampleR, right, stack, iirAmount, release, output, dryWet);
                         });
    }

protected:
    enum
    {
        kRaetweing,
        kHighpass,
        kOutput,
        kDryWet,
        kParamCount
    };

    struct Channel
    {
        double history[3] = {}; // the three previous inputs, oldest first
        double memoryA = 0.0;
        double memoryB = 0.0;
        double memoryC = 0.0;
        double lowpassRaw = 0.0;
        double lowpassMid = 0.0;
    };

    static double colour(double x, Channel& ch, const saturation::SineStack& stack, double iirAmount,
                         const StoppedMemoryRelease& release, double output, double dryWet)
    {
        constexpr double g = 0.915965594177219;
        const double mid =
            ((ch.history[0] - ch.history[1]) * 0.041421356237309505 + (ch.history[2] + x)) * 0.5;
        ch.history[0] = ch.history[1];
        ch.history[1] = ch.history[2];
        ch.history[2] = x;
        stepOrRelease(ch.lowpassMid, mid, iirAmount, release);
        const double dMid = saturation::saturate(mid - ch.lowpassMid, stack) - mid;
        const double a = ch.memoryA * g - dMid;
        const double p = (ch.memoryB * g + dMid) * g;
        stepOrRelease(ch.lowpassRaw, x, iirAmount, release);
        const double dRaw = saturation::saturate(x - ch.lowpassRaw, stack) - x;
        ch.memoryB = p - dRaw;
        ch.memoryA = a * g + dRaw;
        const double t = ch.memoryA * g;
        const double sum = t + p + ch.memoryC;
        ch.memoryC = t * 0.5;
        return (sum / 1.187 + x) * output * dryWet + x * (1.0 - dryWet);
    }

    Channel left;
    Channel right;
};
} // namespace taviromnivar::Raetweing2
