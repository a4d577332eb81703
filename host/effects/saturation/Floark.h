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
    const auto channel = [&](double x, double& lastOutput)
    {
        const double d = x;
        x *= G;
        double delta = x - lastOutput;
        if (delta > 0.0) delta = std::min(stepLimit(1.0 - x), delta);
        if (delta < 0.0) delta = std::max(-stepLimit(x + 1.0), delta);
        lastOutput += delta;
        return gritOutput(lastOutput, d, outputLevel, dryWet);
    };

    // Each channel's limiter on its own; the frames are read, guarded and dithered as pairs,
    // in the AVX forms where the processor has them.
    processFramePairsInWideLanes<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& frame)
        { frame = pairOf(channel(frame[0], lastOutputL), channel(frame[1], lastOutputR)); });
}
} // namespace taviromnivar::Floark
