// A very flexible amp: a bias from the frame-to-frame change of the first lowpass,
// four sine gain stages whose bias halves from stage to stage, level-following
// one-poles around them, a short body delay, an output sine and the 81-tap cabinet.
#pragma once

#include "AmpBlocks.h"

namespace taviromnivar::PizzPlam
{
class PizzPlam : public EffectFrame<PizzPlam, amplifiers::kAmpParams>
{
public:
    static constexpr const char* effectName = "PizzPlam";
    static constexpr std::size_t kTaps = 81;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Channel
    {
        double skewLast = 0.0;
        double finalLow = 0.0;
        double lowCutIn = 0.0;
        double lowCutOut = 0.0;
        double stageTwoLow = 0.0;
        double stageTwoOut = 0.0;
        double stageThreeLow = 0.0;
        double stageThreeOut = 0.0;
        double stageFourOut = 0.0;
        double bodyFeed = 0.0;
        double bodyLow = 0.0;
        double boostLow = 0.0;
    };
    Channel channel[2];
    amplifiers::BodyDelay body;
    amplifiers::AmpTail<kTaps> tail;
    amplifiers::LowpassBank lowpassBank;
};
} // namespace taviromnivar::PizzPlam
