// A cleaner per-channel compressor with separate attack and release speeds, a drive
// stage and the corner-smoothing clipper.
#pragma once

#include "DynamicsFrame.h"
#include "GainComputer.h"

namespace taviromnivar::Nelm2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Compres", "", 0.5f), numberParam("Attack", "", 0.5f),  numberParam("Release", "", 0.5f),
    numberParam("Drive", "", 0.5f),   numberParam("Dry/Wet", "", 1.0f),
};

class Nelm2 : public EffectFrame<Nelm2, kParams>
{
public:
    static constexpr const char* effectName = "Nelm2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCompres,
        kAttack,
        kRelease,
        kDrive,
        kDryWet,
        kParamCount
    };

    dynamics::GainPair setAL{1000.0, 1.0};
    dynamics::GainPair setBL{1000.0, 1.0};
    dynamics::GainPair setAR{1000.0, 1.0};
    dynamics::GainPair setBR{1000.0, 1.0};
    bool useSetA = false;
    // The make-up the gain values were last applied with.
    dynamics::CarriedMakeup carried;
    dynamics::CornerClipper clipL;
    dynamics::CornerClipper clipR;
};
} // namespace taviromnivar::Nelm2
