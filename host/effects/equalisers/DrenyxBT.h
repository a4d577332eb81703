// A three-band equaliser built from chains of a two-state smoothing stage; each chain's
// coefficient also sets how many stages it has.
#pragma once

#include "EqualiserFrame.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::DrenyxBT
{
enum
{
    kHigh,
    kMid,
    kLow,
    kHiFreq,
    kMHiFreq,
    kMLoFreq,
    kLoFreq,
    kInvWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("High", "", 0.5f),   numberParam("Mid", "", 0.4f),     numberParam("Low", "", 0.5f),
    numberParam("HiFreq", "", 0.8f), numberParam("MHiFreq", "", 0.8f), numberParam("MLoFreq", "", 0.2f),
    numberParam("LoFreq", "", 0.2f), numberParam("Inv/Wet", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int32 kMaxStages = 35;

// What one chain gives: the input minus the mean of its stage outputs, and its last output.
struct ChainResult
{
    double residual = 0.0;
    double last = 0.0;
};

class DrenyxBT : public EffectFrame<DrenyxBT, kParams>
{
public:
    static constexpr const char* effectName = "DrenyxBT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    double stageState[16][37] = {};
};

// The stage count a coefficient gives, kept within the chain's 3 to 35 stages.
double stageCount(double coeff);
// One chain over the row pair starting at row, with coefficient k and count c; where k is
// 0 the stages let go of what they hold by the release.
ChainResult runChain(double (&state)[16][37], int row, double x, double k, double c,
                     const StoppedMemoryRelease& release = {});
} // namespace taviromnivar::DrenyxBT
