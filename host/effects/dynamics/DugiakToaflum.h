// An open-sounding compressor whose five detector stages each ignore the low end by a
// one-pole low-pass of their own (the BassBlm control), so bass does not steer the gain.
#pragma once

#include "DynamicsFrame.h"
#include "GainComputer.h"
#include "StageRotation.h"

namespace taviromnivar::DugiakToaflum
{
inline constexpr EffectParam kParams[] = {
    numberParam("Squish", "", 0.0f),
    numberParam("BassBlm", "", 0.0f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class DugiakToaflum : public EffectFrame<DugiakToaflum, kParams>
{
public:
    static constexpr const char* effectName = "DugiakToaflum";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSquish,
        kBassBlm,
        kOutput,
        kDryWet,
        kParamCount
    };

    struct Channel
    {
        double stageLevel[5] = {10000.0, 10000.0, 10000.0, 10000.0, 10000.0};
        double stageGain[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
        double stageBass[5] = {};
        dynamics::StageBlends blends;
    };

    Channel left;
    Channel right;
    dynamics::StageTurns turns;
    // The make-up the stages' gains were last applied with.
    dynamics::CarriedMakeup carried;
};
} // namespace taviromnivar::DugiakToaflum
