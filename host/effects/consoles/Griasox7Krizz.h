// Buss half of the Griasox7 console: a 20 kHz low-pass of Q 0.618, the square root of
// the gliding master gain, the arcsine transfer function, a second 20 kHz low-pass of
// Q 0.5 and the square root of the gain again.
#pragma once

#include "Griasox7Common.h"

namespace taviromnivar::Griasox7Krizz
{
enum
{
    kMaster,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Master", "", 1.0f)};

inline constexpr double kMasterScale = 1.03;
inline constexpr double kFilterAQ = 0.6180339887498949;
inline constexpr double kFilterBQ = 0.5;

class Griasox7Krizz : public ConsoleEffect<Griasox7Krizz, kParams>
{
public:
    static constexpr const char* effectName = "Griasox7Krizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double target = static_cast<double>(param[kMaster]) * kMasterScale;
        glide.startGainGlide(target, sampleFrames);
        const bool active = setGriasox7Stage(filterA, sampleRate, kFilterAQ);
        setGriasox7Stage(filterB, sampleRate, kFilterBQ);
        // Both channels side by side from the guard to the dither, the filters' histories in
        // pairs held for the block, each lane with the operations of one channel. A settled
        // glide gives every frame of the block the same gain and root, without its steps.
        PairedFilterStage pairA(filterA);
        PairedFilterStage pairB(filterB);
        const bool settled = glide.settled(target);
        const auto frameSteps = [&](StereoPair x, double gain, double root)
        {
            if (active) x = pairA.step(x);
            if (gain != 1.0) x *= root;
            x = arcsineTransferPair(x);
            if (active) x = pairB.step(x);
            if (gain != 1.0) x *= root;
            return x;
        };
        inWideLanesWherePresent(
            [&]
            {
                if (settled)
                {
                    const double gain = glide.glideGain;
                    const double root = std::sqrt(gain);
                    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                         [&](StereoPair& frame) { frame = frameSteps(frame, gain, root); });
                }
                else
                    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                         [&](StereoPair& frame)
                                         {
                                             glide.stepGainGlide(target);
                                             const double gain = glide.glideGain;
                                             frame = frameSteps(frame, gain, std::sqrt(gain));
                                         });
            });
        pairA.storeTo(filterA);
        pairB.storeTo(filterB);
    }

    GainGlide glide;
    FilterStage filterA = {};
    FilterStage filterB = {};
};
} // namespace taviromnivar::Griasox7Krizz
