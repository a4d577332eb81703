// A bright, loud amp: a limited input, twelve cubic gain stages of rising drive with the
// lowpass bank between every second one, a tone one-pole, a short body delay, a sine
// clip driven by Output with a low boost, and the 84-tap cabinet.
#pragma once

#include "AmpBlocks.h"

namespace taviromnivar::GiaPlam
{
class GiaPlam : public EffectFrame<GiaPlam, amplifiers::kAmpParams>
{
public:
    static constexpr const char* effectName = "GiaPlam";
    static constexpr std::size_t kTaps = 84;
    static constexpr int kStages = 12;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Channel
    {
        double finalLow = 0.0;
        double stageLast[kStages] = {};
        double stageSmooth[kStages] = {};
        double toneLow = 0.0;
        double bodyFeed = 0.0;
        double bodyLow = 0.0;
        double boostLow = 0.0;
    };
    Channel channel[2];
    amplifiers::BodyDelay body;
    amplifiers::AmpTail<kTaps> tail;
    amplifiers::LowpassBank lowpassBank;
};
} // namespace taviromnivar::GiaPlam
