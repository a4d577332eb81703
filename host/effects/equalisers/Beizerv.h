// A high-frequency boost: a sparse windowed-sinc lowpass, its taps at the distances that
// are not odd primes, passes a soft sine stage; the output is the input delayed to the
// kernel's centre plus "Beizerv" times its difference from the previous lowpassed value.
#pragma once

#include "SparseFirCommon.h"

namespace taviromnivar::Beizerv
{
using namespace equalisers;

enum
{
    kBeizerv,
    kFreq,
    kWindow,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Beizerv", "", 0.0f),
    numberParam("Freq", "", 0.5f),
    numberParam("Window", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

// The length and centre of a block's kernel.
struct KernelShape
{
    int32 length = 0;
    int32 centre = 0;
    double omega = 0.0;
};
KernelShape kernelShape(double freq, double window, double scale);

// The sine stage: below 1 in magnitude the sine alone, beyond it held back toward the
// previous value in proportion to the excess.
double sineStage(double s, double last);

class Beizerv : public EffectFrame<Beizerv, kParams>
{
public:
    static constexpr const char* effectName = "Beizerv";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    FirRings rings;
    double firKernel[kLongestKernel + 1] = {};
    double lastBlendL = 0.0;
    double lastBlendR = 0.0;
};
} // namespace taviromnivar::Beizerv
