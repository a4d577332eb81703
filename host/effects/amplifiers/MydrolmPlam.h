// A heavier amp: two limited input stages with a gentle high-pass, eleven four-tap
// blends whose weights follow the level or a side chain of seven one-pole sine clips,
// the lowpass bank between them, a final sine clip driven by Output, and the 83-tap
// cabinet.
#pragma once

#include "AmpBlocks.h"

namespace taviromnivar::MydrolmPlam
{
class MydrolmPlam : public EffectFrame<MydrolmPlam, amplifiers::kAmpParams>
{
public:
    static constexpr const char* effectName = "MydrolmPlam";
    static constexpr std::size_t kTaps = 83;
    static constexpr int kBlends = 11;
    static constexpr int kSideStages = 7;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Channel
    {
        // Entry j − 1 belongs to blend j: the values it was given one, two and three
        // frames back.
        double stagePrev1[kBlends] = {};
        double stagePrev2[kBlends] = {};
        double stagePrev3[kBlends] = {};
        double inputPole[2] = {};
        double sidePole[kSideStages] = {};
        double finalLow = 0.0;

        double fourTapBlend(int j, double v, double w);
    };
    Channel channel[2];
    amplifiers::AmpTail<kTaps> tail;
    amplifiers::LowpassBank lowpassBank;
};
} // namespace taviromnivar::MydrolmPlam
