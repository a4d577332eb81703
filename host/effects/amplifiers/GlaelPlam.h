// A tiny practice amp: a bias from the frame-to-frame change of the first lowpass,
// three biased sine gain stages with level-following one-poles, the mean of four frames
// of one parity between the second and third, an output sine driven by Output, and the
// 82-tap cabinet.
#pragma once

#include "AmpBlocks.h"

namespace taviromnivar::GlaelPlam
{
class GlaelPlam : public EffectFrame<GlaelPlam, amplifiers::kAmpParams>
{
public:
    static constexpr const char* effectName = "GlaelPlam";
    static constexpr std::size_t kTaps = 82;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Channel
    {
        double bank1Prev = 0.0;
        double stage1InLow = 0.0;
        double stage1OutLow = 0.0;
        double stage2InLow = 0.0;
        double stage2OutLow = 0.0;
        double parity[2][3] = {}; // histories A and B, newest first
        double stage3OutLow = 0.0;
        double finalLow = 0.0;
    };
    Channel channel[2];
    bool parityFlip = false;
    amplifiers::AmpTail<kTaps> tail;
    amplifiers::LowpassBank lowpassBank;
};
} // namespace taviromnivar::GlaelPlam
