// A wavefolder for more extreme disruption: the scaled input is expanded by repeated
// self-multiplication, so the fold speeds up as it rises, then taken through a sine whose
// folded part swings back as far as the threshold lets it; the controls glide per block.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Rudwoal2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Drive", "", 0.1f), creative::wholeNumberParam<8.0>("Rudwol", "", 0.0f),
    numberParam("Thresh", "", 0.5f), numberParam("Output", "", 1.0f), numberParam("Dry/Wet", "", 1.0f)};

inline constexpr int32 kMostPasses = 8;

class Rudwoal2 : public EffectFrame<Rudwoal2, kParams>
{
public:
    static constexpr const char* effectName = "Rudwoal2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrive,
        kRudwol,
        kThresh,
        kOutput,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    SmoothingPair drive{1.0, 1.0};
    SmoothingPair thresh{0.5, 0.5};
    SmoothingPair output{1.0, 1.0};
    SmoothingPair dryWet{1.0, 1.0};
    bool started = false; // whether a block has run: the first starts without a glide
};
} // namespace taviromnivar::Rudwoal2
