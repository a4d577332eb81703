// A mostly linear-phase brickwall lowpass: a windowed-sinc FIR kernel rebuilt at every
// block start from the cut-off and the length, its taps either at consecutive delays or,
// with "Prime" from 0.5 up, at odd-prime delays.
#pragma once

#include "SparseFirCommon.h"

namespace taviromnivar::MoavyndSSQ
{
using namespace equalisers;

enum
{
    kFreq,
    kWindow,
    kPrime,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 1.0f),
    numberParam("Window", "", 0.5f),
    numberParam("Prime", "", 0.0f),
};
static_assert(std::size(kParams) == kParamCount);

// The kernel of one block and how its taps are placed.
struct Kernel
{
    int32 length = 0;
    int32 centre = 0;
    bool primeTaps = false;
    double gain = 0.0;
    double coefficient[kLongestKernel] = {};
};
void buildKernel(Kernel& kernel, double freq, double window, double prime, double scale);

class MoavyndSSQ : public EffectFrame<MoavyndSSQ, kParams>
{
public:
    static constexpr const char* effectName = "MoavyndSSQ";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    FirRings rings;
};
} // namespace taviromnivar::MoavyndSSQ
