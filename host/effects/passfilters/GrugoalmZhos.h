// A one-knob high-pass: the input less a one-pole low-pass of itself, where the rest is
// first passed through a soft bend scaled by that low-pass and lifted by how fast its
// residual changes.
#pragma once

#include "PassFilterFrame.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::GrugoalmZhos
{
using namespace passfilters;

enum
{
    kFreq,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.5f),
};

// One channel's low-pass state and residual chain (the last residual and its last three
// differences).
struct Channel
{
    double iirSample = 0.0;
    double residualChain[4] = {};
};

// One frame's terms of the bend: sum comes in as p and leaves as cubic * square + p.
struct BendTerms
{
    StereoPair cubic;
    StereoPair square;
    StereoPair sum;
};

// The sums of count frames' terms, each lane with one rounding as std::fma gives it: one
// call for both channels of a chunk of frames.
void fusedBends(BendTerms* terms, int32 count);

class GrugoalmZhos : public EffectFrame<GrugoalmZhos, kParams>
{
public:
    static constexpr const char* effectName = "GrugoalmZhos";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    Channel left;
    Channel right;
};

template <typename T> void GrugoalmZhos::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double half = static_cast<double>(param[kFreq]) * 0.5;
    const double a = half * half / overallScale(sampleRate);
    const double b = 1.0 - a;
    // At "Freq" 0 the low-pass no longer moves: after a move there it would hold what it
    // last had for ever, taken from the output as an offset (up to a third of full scale).
    // It lets go of it instead; held at 0 from the start it holds 0 and stays there.
    const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(a, sampleRate);

    // Both channels take the same steps side by side, one in each lane, their state in
    // locals for the block. The low-pass and the bend's terms, which do not depend on the
    // residual chain, run over a chunk of frames first, so that the bend is one call for the
    // chunk and nothing of the chain leaves its registers around it; then the rest, frame by
    // frame. Where a channel's low-pass is too small to bend by, its lane keeps the input
    // and its residual chain as they were, as its own test would.
    StereoPair iirSample = pairOf(left.iirSample, right.iirSample);
    StereoPair chain[4];
    for (int i = 0; i < 4; ++i) chain[i] = pairOf(left.residualChain[i], right.residualChain[i]);
    const StereoPair least = splat<StereoPair>(1.18e-37);
    const StereoPair one = splat<StereoPair>(1.0);

    processFramePairChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair* frames, int32 count)
        {
            StereoPair iirs[kFrameChunk];
            StereoPair gs[kFrameChunk];
            BendTerms terms[kFrameChunk];
            for (int32 n = 0; n < count; ++n)
            {
                const StereoPair x = frames[n];
                if (release.releases()) [[unlikely]]
                    release.apply(iirSample);
                else
                    iirSample = iirSample * b + x * a;
                iirs[n] = iirSample;
                const StereoPair g = iirSample * 0.96;
                const StereoPair p = g * x;
                const StereoPair square = p * p;
                gs[n] = g;
                terms[n].cubic = square * -0.166666666666666;
                terms[n].square = square;
                terms[n].sum = p;
            }
            fusedBends(terms, count);
            for (int32 n = 0; n < count; ++n)
            {
                const StereoPair x = frames[n];
                const StereoPair iir = iirs[n];
                const auto bends = pairMagnitude(iir) > least;
                const StereoPair q = terms[n].sum / gs[n];
                const StereoPair r = x - q;
                const StereoPair d1 = chain[0] - r;
                const StereoPair d2 = chain[1] - d1;
                const StereoPair d3 = chain[2] - d2;
                const StereoPair d4 = chain[3] - d3;
                const StereoPair bent =
                    q * (((pairMagnitude(d2) * 0.0618 + one) - pairMagnitude(d3) * 0.05982) +
                         pairMagnitude(d4) * 0.0206);
                StereoPair y;
                if (_mm_movemask_pd(reinterpret_cast<__m128d>(bends)) == 3) [[likely]]
                {
                    // Both lanes bend, as every channel but a silent or unfiltered one does: no lane
                    // keeps its old values.
                    chain[0] = r;
                    chain[1] = d1;
                    chain[2] = d2;
                    chain[3] = d3;
                    y = bent - iir * 0.92;
                }
                else
                {
                    chain[0] = bends ? r : chain[0];
                    chain[1] = bends ? d1 : chain[1];
                    chain[2] = bends ? d2 : chain[2];
                    chain[3] = bends ? d3 : chain[3];
                    y = (bends ? bent : x) - iir * 0.92;
                }
                frames[n] = y;
            }
        },
        kSpreadFineSilencingFrame);

    left.iirSample = iirSample[0];
    right.iirSample = iirSample[1];
    for (int i = 0; i < 4; ++i)
    {
        left.residualChain[i] = chain[i][0];
        right.residualChain[i] = chain[i][1];
    }
}
} // namespace taviromnivar::GrugoalmZhos
