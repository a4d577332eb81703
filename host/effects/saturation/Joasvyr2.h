// The folding sine curve with an input gain, a highpass before it, a presence blend (a
// second curve whose steepness follows the previous input sample), an output level and
// a dry/wet mix.
#pragma once

#include "SaturationCurves.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Joasvyr2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.5f),  numberParam("Highpass", "", 0.0f), numberParam("Presence", "", 0.5f),
    numberParam("Output", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};

class Joasvyr2 : public EffectFrame<Joasvyr2, kParams>
{
public:
    static constexpr const char* effectName = "Joasvyr2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        const double doubled = static_cast<double>(param[kInput]) * 2.0;
        const double gain = doubled * doubled;
        const double iirAmount =
            highpassAmount(static_cast<double>(param[kHighpass]), overallScale(sampleRate));
        const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(iirAmount, sampleRate);
        const double presence = static_cast<double>(param[kPresence]);
        const double output = static_cast<double>(param[kOutput]);
        const double dryWet = static_cast<double>(param[kDryWet]);

        // Both channels side by side, one lane each, the memories held in pairs for the
        // block, from the guard to the dither (in the AVX forms where the processor has
        // them); the sines lane by lane.
        AlternatingPairHighpass pairedHighpass(highpass);
        StereoPair previous = pairOf(previousSampleL, previousSampleR);
        processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                        [&](StereoPair& frame)
                                        {
                                            const StereoPair dry = frame;
                                            StereoPair h = frame;
                                            if (gain != 1.0)
                                            {
                                                previous *= gain;
                                                h *= gain;
                                            }
                                            h = pairedHighpass.apply(h, iirAmount, release);
                                            // The curve sin(q h) / q with q the previous input's magnitude.
                                            const StereoPair q = pairMagnitude(previous);
                                            const StereoPair angle = q * h;
                                            StereoPair pres = pairOf(std::sin(angle[0]), std::sin(angle[1])) /
                                                              (previous == 0.0 ? splat<StereoPair>(1.0) : q);
                                            StereoPair main = foldingSine(h);
                                            if (output < 1.0)
                                            {
                                                main *= output;
                                                pres *= output;
                                            }
                                            StereoPair y = presence > 0.0
                                                               ? main * (1.0 - presence) + pres * presence
                                                               : main;
                                            if (dryWet < 1.0) y = dry * (1.0 - dryWet) + y * dryWet;
                                            pairedHighpass.toggle();
                                            previous = dry;
                                            frame = y;
                                        });
        pairedHighpass.storeInto(highpass);
        previousSampleL = previous[0];
        previousSampleR = previous[1];
    }

protected:
    enum
    {
        kInput,
        kHighpass,
        kPresence,
        kOutput,
        kDryWet,
        kParamCount
    };

    saturation::AlternatingHighpass highpass;
    double previousSampleL = 0.0;
    double previousSampleR = 0.0;
};
} // namespace taviromnivar::Joasvyr2
