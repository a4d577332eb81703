// An amp with a clear, vocal tone: eleven sine gain stages with rising drive and a
// shrinking low cut, the lowpass bank before six of them, a tone one-pole, a short body
// delay with a low boost, a final sine clip driven by Output, and the 85-tap cabinet.
#pragma once

#include "AmpBlocks.h"

namespace taviromnivar::SeitPlam
{
class SeitPlam : public EffectFrame<SeitPlam, amplifiers::kAmpParams>
{
public:
    static constexpr const char* effectName = "SeitPlam";
    static constexpr std::size_t kTaps = 85;
    static constexpr int kStages = 11;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Channel
    {
        double stageSmooth[kStages] = {};
        double stageLast[kStages] = {};
        double toneLow = 0.0;
        double bodyFeed = 0.0;
        double bodyLow = 0.0;
        double boostLow = 0.0;
        double finalLow = 0.0;
    };
    Channel channel[2];
    amplifiers::BodyDelay body;
    amplifiers::AmpTail<kTaps> tail;
    amplifiers::LowpassBank lowpassBank;
};
} // namespace taviromnivar::SeitPlam
