// A clean, loud amp: a bias from the frame-to-frame change of the first lowpass, three
// biased sine gain stages (the second a double sine) whose bias shrinks from stage to
// stage, a two-tap body delay, an output sine driven by Output, and the 87-tap cabinet.
#pragma once

#include "AmpBlocks.h"

namespace taviromnivar::FaelmPlam
{
class FaelmPlam : public EffectFrame<FaelmPlam, amplifiers::kAmpParams>
{
public:
    static constexpr const char* effectName = "FaelmPlam";
    static constexpr std::size_t kTaps = 87;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Channel
    {
        double bank1Prev = 0.0;
        double stage1InLow = 0.0;
        double stage1OutLow = 0.0;
        double stage2CutLow = 0.0;
        double stage2OutLow = 0.0;
        double stage3OutLow = 0.0;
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
} // namespace taviromnivar::FaelmPlam
