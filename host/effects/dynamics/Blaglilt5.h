// The Blaglilt compressor with lowpass filters around the gain stage, a bend that the
// signal's slew moves, after-boost, a dry/wet mix and the corner-smoothing clipper.
#pragma once

#include "GainComputer.h"
#include "DynamicsFrame.h"

namespace taviromnivar::Blaglilt5
{
inline constexpr EffectParam kParams[] = {
    numberParam("Pressre", "", 0.0f), numberParam("Speed", "", 0.25f), numberParam("Mewines", "", 1.0f),
    numberParam("PawClaw", "", 0.5f), numberParam("Output", "", 0.5f), numberParam("Dry/Wet", "", 1.0f),
};

class Blaglilt5 : public EffectFrame<Blaglilt5, kParams>
{
public:
    static constexpr const char* effectName = "Blaglilt5";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kPressre,
        kSpeed,
        kMewines,
        kPawClaw,
        kOutput,
        kDryWet,
        kParamCount
    };

    dynamics::GainPair setA;
    dynamics::GainPair setB;
    bool useSetA = false;
    // The make-up the gain values were last applied with.
    dynamics::CarriedMakeup carried;
    dynamics::BiquadStage lowpassA{};
    dynamics::BiquadStage lowpassB{};
    dynamics::CornerClipper clipL;
    dynamics::CornerClipper clipR;
    double slew = 0.0;
    // At the middle PawClaw setting the sine's argument stays put.
    dynamics::HeldSine mewSine;
};
} // namespace taviromnivar::Blaglilt5
