// Distortion by slew limiting: the boosted input may move only by a step that shrinks
// as it nears full scale, so the waveform cannot climb past ±1 and flattens there.
#pragma once

#include "GritControls.h"
#include "host/effects/shared/WideLanes.h"
#include "host/StereoPair.h"

namespace taviromnivar::Floark
{
inline constexpr auto kParams = saturation::gritControls("Boost", 0.0f, 1.0f, 1.0f);

class Floark : public EffectFrame<Floark, kParams>
{
public:
    static constexpr const char* effectName = "Floark";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBoost,
        kOutputLevel,
        kDryWet,
        kParamCount
    };

    double lastOutputL = 0.0;
    double lastOutputR = 0.0;
};

template <typename T> void Floark::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace saturation;
    const double scale = overallScale(sampleRate);
    const double G = std::pow(static_cast<double>(param[kBoost]) + 1.0, 5.0);
    const double outputLevel = static_cast<double>(param[kOutputLevel]);
    const double dryWet = static_cast<double>(param[kDryWet]);

    // The step permitted towards a boosted value: none at or beyond ±1 in the direction
    // of travel, widest around zero.
    const auto stepLimit = [scale](double distance)
    { return std::sin(std::min(3.141527, std::max(0.0, distance * 1.2566108))) * scale; };
    // Both channels side by side, one in each lane, the last outputs held in a pair for
    // the block and the frames read, guarded and dithered as pairs, in the AVX forms where
    // the processor has them; each lane's limit on its own, so that only the pairs stay
    // live across its sines.
    StereoPair lastOutput = pairOf(lastOutputL, lastOutputR);
    const auto limitedStep = [&](double x, double delta)
    {
        if (delta > 0.0) delta = std::min(stepLimit(1.0 - x), delta);
        if (delta < 0.0) delta = std::max(-stepLimit(x + 1.0), delta);
        return delta;
    };
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        const StereoPair d = frame;
                                        const StereoPair x = frame * G;
                                        const StereoPair delta = x - lastOutput;
                                        lastOutput +=
                                            pairOf(limitedStep(x[0], delta[0]), limitedStep(x[1], delta[1]));
                                        // gritOutput in both lanes.
                                        StereoPair y = lastOutput;
                                        if (outputLevel < 1.0) y *= outputLevel;
                                        if (dryWet < 1.0) y = d * (1.0 - dryWet) + y * dryWet;
                                        frame = y;
                                    });
    lastOutputL = lastOutput[0];
    lastOutputR = lastOutput[1];
}
} // namespace taviromnivar::Floark
