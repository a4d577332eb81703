// A resonant lowpass of the ladder kind: three coupled integrator pairs per channel with
// sine saturation in the couplings and at the output. "Freq" sets the integration step,
// "Reso" the damping, and "Output" the level, raised as the damping falls so that strong
// resonance keeps its level; all three glide across each block.
#pragma once

#include "EqualiserFrame.h"
#include "ResonantLowpassCommon.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::Dwoblaerv
{
using namespace equalisers;

enum
{
    kFreq,
    kReso,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.5f),
    numberParam("Reso", "", 0.5f),
    numberParam("Output", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

// The damping never falls below this, so the output gain stays finite.
inline constexpr double kLeastDamping = 0.001;

// One channel's ladder: Z[0] integrates Z[3], Z[1] and Z[2] integrate Z[4]; Z[3], Z[4]
// and Z[5] are the damped states fed by the input and the couplings.
struct Ladder
{
    double z[6] = {};

    double run(double x, double g, double k, double gain);
    // Every state carried to a new scale.
    void scale(double ratio);
    // Z[1] and Z[2] integrate Z[4] in turn, Z[1] before Z[4] moves and Z[2] after, so at a
    // steady step g their difference Z[1] - Z[2] + g Z[4] never changes, and once the input
    // stops the ladder settles where that difference puts it. A step that moves while
    // Z[4] is away from 0 would shift the difference for good: the ladder then held an
    // offset for ever after the input (0.03 at Freq 0.005 after full-scale noise, up to
    // 0.2 at 352.8 kHz), set by how the step glided. The step's move is taken out of Z[1]
    // instead, so the difference stays as the steady step keeps it.
    void keepBalance(double stepBefore, double step) { z[1] -= (step - stepBefore) * z[4]; }
    // One frame of a stopped ladder: every state lets go of what it holds.
    double release(const StoppedMemoryRelease& stopped, double gain);
};

class Dwoblaerv : public EffectFrame<Dwoblaerv, kParams>
{
public:
    static constexpr const char* effectName = "Dwoblaerv";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    Ladder ladderL;
    Ladder ladderR;
    // The integration step, the damping and the output gain at the start and the end of
    // the current call.
    SmoothingPair freq{0.5, 0.5};
    double lastStep = 0.0; // the step the last frame took
    SmoothingPair reso{0.5, 0.5};
    SmoothingPair output{1.0, 1.0};
    // The output control itself, for the gain along a glide of the damping.
    SmoothingPair level{kFirstOutputLevel, kFirstOutputLevel};
};
} // namespace taviromnivar::Dwoblaerv
