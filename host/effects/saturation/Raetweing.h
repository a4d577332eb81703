// Saturation and antisaturation in one control: whole sine stages and a blended partial
// stage for positive settings, a blend towards 1 - cos (quiet material pushed down
// against peaks) for negative ones, after a highpass that keeps lows out of the shaper.
#pragma once

#include "SaturationCurves.h"
#include "SaturationFrame.h"
#include "host/FrameChunks.h"

namespace taviromnivar::Raetweing
{
// The shaping amount -1 to 4 from its stored 0 to 1.
inline double shownAmount(double v)
{
    return v * 5.0 - 1.0;
}
inline double storedAmount(double x)
{
    return (x + 1.0) / 5.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Raetweing", " ", 0.2f, shownAmount, storedAmount),
    numberParam("Highpass", " ", 0.0f),
    numberParam("Out Level", " ", 1.0f),
    numberParam("Dry/Wet", " ", 1.0f),
};

class Raetweing : public EffectFrame<Raetweing, kParams>
{
public:
    static constexpr const char* effectName = "Raetweing";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        const SineStack stack = sineStackFor(shownAmount(static_cast<double>(param[kRaetweing])));
        const double iirAmount =
            highpassAmount(static_cast<double>(param[kHighpass]), overallScale(sampleRate));
        const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(iirAmount, sampleRate);
        const double outLevel = static_cast<double>(param[kOutLevel]);
        const double dryWet = static_cast<double>(param[kDryWet]);

        // Both channels side by side, one lane each, from the guard to the dither (in the AVX
        // build where the processor has it), the highpass memories in pairs for the block.
        AlternatingPairHighpass pairHighpass(highpass);
        processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                        [&](StereoPair& frame)
                                        {
                                            const StereoPair dry = frame;
                                            StereoPair wet = pairHighpass.apply(frame, iirAmount, release);
                                            pairHighpass.toggle();
                                            wet = saturate(wet, stack);
                                            frame = levelThenBlend(wet, dry, outLevel, dryWet);
                                        });
        pairHighpass.storeInto(highpass);
    }

protected:
    enum
    {
        kRaetweing,
        kHighpass,
        kOutLevel,
        kDryWet,
        kParamCount
    };

    saturation::AlternatingHighpass highpass;
};
} // namespace taviromnivar::Raetweing
