// The frame every console effect is built on: the parameter table and text operations
// of EffectFrame, plus the per-sample frame that all of them share. Each frame reads
// both inputs before it writes either output (the host processes in place), guards
// both samples against denormals, runs the effect's own arithmetic in double
// precision, advances both seeds once and ends the float operation with the standard
// dither; the double operation stores its results unchanged.
#pragma once

#include "host/EffectFrame.h"
#include "host/TavirRegistry.h"

#include <array>

namespace taviromnivar
{
inline constexpr const char* kConsolesCategory = "Consoles";

// The table of an effect without parameters.
using NoParams = std::array<EffectParam, 0>;

// Limits x to lo..hi, both ends included; a NaN passes unchanged.
inline double clampSample(double x, double lo, double hi)
{
    if (x > hi) return hi;
    if (x < lo) return lo;
    return x;
}

template <class Derived, const auto& Params> class ConsoleEffect : public EffectFrame<Derived, Params>
{
protected:
    // Runs the frames of one block, counting down. The arithmetic receives the guarded
    // left and right samples by reference and the number of frames that follow the
    // current one (sampleFrames - 1 for the first frame, 0 for the last).
    template <typename T, class Arithmetic>
    void runFrames(T** inputs, T** outputs, int32 sampleFrames, Arithmetic&& arithmetic)
    {
        const T* inL = inputs[0];
        const T* inR = inputs[1];
        T* outL = outputs[0];
        T* outR = outputs[1];
        int32 framesAfter = sampleFrames;
        while (--framesAfter >= 0)
        {
            double left = guardDenormal(static_cast<double>(*inL++), this->ditherSeedL);
            double right = guardDenormal(static_cast<double>(*inR++), this->ditherSeedR);
            arithmetic(left, right, framesAfter);
            advanceSeeds(this->ditherSeedL, this->ditherSeedR);
            *outL++ = finishSample<T>(left, this->ditherSeedL);
            *outR++ = finishSample<T>(right, this->ditherSeedR);
        }
    }
};
} // namespace taviromnivar
