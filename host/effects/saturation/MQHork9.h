// The noise-blended clipper as a loudness tool: boost, a matched-gain mode, the noise
// amount, the ceiling, and a mode that outputs only what the clipper took away.
#pragma once

#include "SaturationCurves.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/HeldScale.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::MQHork9
{
inline const char* const kModes[] = {"Boost", "Match", "HorkTus"};

inline constexpr EffectParam kParams[] = {
    numberParam(
        "Boost", "dB", 0.0f, [](double v) { return v * 18.0; }, [](double x) { return x / 18.0; }),
    numberParam(
        "Match", "dB", 0.0f, [](double v) { return v * 18.0; }, [](double x) { return x / 18.0; }),
    numberParam("Noise", "", 0.7f),
    numberParam("Ceiling", "", 0.75f),
    modeParam("Mode", 0.0f, kModes),
};

class MQHork9 : public EffectFrame<MQHork9, kParams>
{
public:
    static constexpr const char* effectName = "MQHork9";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBoost,
        kMatch,
        kNoise,
        kCeiling,
        kMode,
        kParamCount
    };

    saturation::ClipMemory memoryL;
    saturation::ClipMemory memoryR;
    double previousInL = 0.0;
    double previousInR = 0.0;
    HeldScale heldGain; // the gain the remembered values and previous inputs were taken at
};

template <typename T> void MQHork9::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace saturation;
    const double boostGain = dbToGain(static_cast<double>(param[kBoost]) * 18.0);
    const double matchGain = dbToGain(static_cast<double>(param[kMatch]) * 18.0);
    const double noise = static_cast<double>(param[kNoise]);
    const double ceiling = static_cast<double>(param[kCeiling]);
    const double f = 1.0 - (1.0 - noise) * (1.0 - noise);
    const double g = 1.0 - (1.0 - ceiling) * (1.0 - ceiling);
    const NoiseClipSettings settings{f, g, 1.0 - f, clipSpacing(overallScale(sampleRate))};
    const int mode = modeIndex(param[kMode], 2.999);
    const double gain = mode == 1 ? matchGain : boostGain;

    const bool boosted = mode >= 0 && mode <= 2;

    // The remembered values and previous inputs stand at the gain they were taken at, and
    // "Match" and "HorkTus" divide by the gain now in force on the way out: after a jump of
    // the gain they would leave that much too loud or too quiet. They are carried to the
    // new gain instead. A clip the last frame made is undone, with the lift that followed
    // it, where what it left lies within the threshold at the new gain: its recovery would
    // otherwise put the threshold's level, or the lifted value, where the new gain clips
    // nothing.
    const double ratio = heldGain.ratioTo(boosted ? gain : 1.0);
    if (ratio != 1.0)
    {
        const double unlift = static_cast<double>(settings.spacing) / (settings.spacing + 1);
        for (ClipMemory* m : {&memoryL, &memoryR})
        {
            m->previous *= ratio;
            if ((m->overPos || m->overNeg) && std::fabs(m->previous * unlift) <= f)
            {
                m->previous *= unlift;
                m->overPos = m->overNeg = false;
            }
        }
        previousInL *= ratio;
        previousInR *= ratio;
    }

    // Both channels side by side, one lane each, in the AVX forms where the processor has
    // them; the settings, memories and seeds are the block's own locals, so that the
    // compiled loop keeps them in registers.
    inWideLanesWherePresent(
        [&]
        {
            const NoiseClipSettings s = settings;
            const int m = mode;
            ClipMemoryPair memory(memoryL, memoryR);
            StereoPair previousIn = pairOf(previousInL, previousInR);
            uint32 seedL = ditherSeedL;
            uint32 seedR = ditherSeedR;
            processFrames<T>(
                inputs, outputs, sampleFrames, seedL, seedR,
                [&](double& sampleL, double& sampleR)
                {
                    StereoPair x = pairOf(sampleL, sampleR);
                    if (boosted) x *= gain;
                    const StereoPair oldIn = previousIn;
                    previousIn = x;
                    const StereoPair seeds = pairOf(static_cast<double>(seedL), static_cast<double>(seedR));
                    x = noiseClipStage(x, memory, s, pairSeedsToUnit(seeds));
                    if (m == 1)
                        x /= matchGain;
                    else if (m == 2)
                        // What the clipper took away from the previous frame's signal.
                        x = (x - oldIn) / boostGain;
                    sampleL = x[0];
                    sampleR = x[1];
                },
                kSpreadUnditheredFrame);
            memory.storeTo(memoryL, memoryR);
            previousInL = previousIn[0];
            previousInR = previousIn[1];
            ditherSeedL = seedL;
            ditherSeedR = seedR;
        });
}
} // namespace taviromnivar::MQHork9
