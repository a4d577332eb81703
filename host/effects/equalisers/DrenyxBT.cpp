#include "DrenyxBT.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::DrenyxBT
{
using namespace equalisers;

// Controls typed beyond 0 to 1 would ask for more stages than a chain holds (or for a
// count that is not a number); the count stays within 3 to 35.
double stageCount(double coeff)
{
    const double count = coeff * 32.0 + 3.0;
    if (!(count >= 3.0)) return 3.0;
    return std::min(static_cast<double>(kMaxStages), count);
}

ChainResult runChain(double (&state)[16][37], int row, double x, double k, double c,
                     const StoppedMemoryRelease& release)
{
    double* a = state[row];
    double* b = state[row + 1];
    double v = x;
    double w = x * k;
    ChainResult result;
    result.residual = x;
    for (int32 stage = 0; stage < c; ++stage)
    {
        if (release.releases())
        {
            release.apply(a[stage]);
            release.apply(b[stage]);
            v = a[stage];
            result.residual -= (1.0 / c) * v;
            continue;
        }
        onePoleToward(b[stage], v - a[stage], k);
        const double g = (b[stage] * k + a[stage]) * (1.0 - k);
        v = g + w;
        w = v * k;
        a[stage] = g + w;
        result.residual -= (1.0 / c) * v;
    }
    result.last = v;
    return result;
}

namespace
{
// One chain of both channels (left at row, right at row + 8) over a chunk of frames:
// what runChain gives each frame, frame after frame. A stage keeps its state to itself
// and takes only the value the stage before gave the same frame, so the stages run
// staggered (staggeredTurns) and a turn's stages, on different frames, side by side.
void runChainChunk(double (&state)[16][37], int row, const StereoPair* x, StereoPair* residual,
                   StereoPair* last, int32 count, double k, double c, const StoppedMemoryRelease& release)
{
    int stages = 0;
    while (stages < c) ++stages;
    StereoPair a[kMaxStages];
    StereoPair b[kMaxStages];
    for (int s = 0; s < stages; ++s)
    {
        a[s] = pairOf(state[row][s], state[row + 8][s]);
        b[s] = pairOf(state[row + 1][s], state[row + 9][s]);
    }
    StereoPair v[kFrameChunk];
    StereoPair w[kFrameChunk];
    for (int32 n = 0; n < count; ++n)
    {
        v[n] = x[n];
        w[n] = x[n] * k;
        residual[n] = x[n];
    }
    const double share = 1.0 / c;
    if (release.releases())
    {
        // A coefficient of 0 stops every stage, which would pass on what it holds for
        // ever: each use lets go of it instead, and the stage gives what is left.
        for (int32 n = 0; n < count; ++n)
            for (int s = 0; s < stages; ++s)
            {
                release.apply(a[s]);
                release.apply(b[s]);
                v[n] = a[s];
                residual[n] -= share * v[n];
            }
    }
    else
        staggeredTurns(stages, count,
                       [&](int32 first, int32 lastStage, int32 turn)
                       {
                           for (int32 s = first; s <= lastStage; ++s)
                           {
                               const int32 n = turn - s;
                               b[s] = (v[n] - a[s]) * k + (1.0 - k) * b[s];
                               const StereoPair g = (b[s] * k + a[s]) * (1.0 - k);
                               v[n] = g + w[n];
                               w[n] = v[n] * k;
                               a[s] = g + w[n];
                               residual[n] -= share * v[n];
                           }
                       });
    for (int32 n = 0; n < count; ++n) last[n] = v[n];
    for (int s = 0; s < stages; ++s)
    {
        state[row][s] = a[s][0];
        state[row + 8][s] = a[s][1];
        state[row + 1][s] = b[s][0];
        state[row + 9][s] = b[s][1];
    }
}
} // namespace

template <typename T> void DrenyxBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double high = param[kHigh];
    const double mid = param[kMid];
    const double low = param[kLow];
    const double highGain = (2.0 * high) * (2.0 * high);
    const double midGain = (2.0 * mid) * (2.0 * mid);
    const double lowGain = (2.0 * low) * (2.0 * low);
    const double highCoeff = std::pow(static_cast<double>(param[kHiFreq]), scale);
    const double midHighCoeff = std::pow(static_cast<double>(param[kMHiFreq]), scale);
    const double midLowCoeff = std::pow(static_cast<double>(param[kMLoFreq]), scale + 3.0);
    const double lowCoeff = std::pow(static_cast<double>(param[kLoFreq]), scale + 3.0);
    const double highCount = stageCount(highCoeff);
    const double midHighCount = stageCount(midHighCoeff);
    const double midLowCount = stageCount(midLowCoeff);
    const double lowCount = stageCount(lowCoeff);
    // A coefficient of 0 (its frequency control at 0) stops its chain's stages.
    const StoppedMemoryRelease highRelease = StoppedMemoryRelease::forCoefficient(highCoeff, sampleRate);
    const StoppedMemoryRelease midHighRelease =
        StoppedMemoryRelease::forCoefficient(midHighCoeff, sampleRate);
    const StoppedMemoryRelease midLowRelease = StoppedMemoryRelease::forCoefficient(midLowCoeff, sampleRate);
    const StoppedMemoryRelease lowRelease = StoppedMemoryRelease::forCoefficient(lowCoeff, sampleRate);
    const double invWet = param[kInvWet];
    const double wetGain = 2.0 * invWet - 1.0;
    const double dryGain = std::min(1.0, 2.0 - 2.0 * invWet);

    // Per frame and channel: the high chain's residual is the top band; the low-mid
    // chain splits the input, its residual running through the high-mid chain (the
    // middle band) and its last output through the low chain (the bottom band).
    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* left, double* right, int32 count)
        {
            StereoPair in[kFrameChunk];
            StereoPair top[kFrameChunk];
            StereoPair splitResidual[kFrameChunk];
            StereoPair splitLast[kFrameChunk];
            StereoPair middle[kFrameChunk];
            StereoPair bottom[kFrameChunk];
            StereoPair unused[kFrameChunk];
            for (int32 n = 0; n < count; ++n) in[n] = pairOf(left[n], right[n]);
            runChainChunk(stageState, 0, in, top, unused, count, highCoeff, highCount, highRelease);
            runChainChunk(stageState, 2, in, splitResidual, splitLast, count, midLowCoeff, midLowCount,
                          midLowRelease);
            runChainChunk(stageState, 4, splitResidual, unused, middle, count, midHighCoeff, midHighCount,
                          midHighRelease);
            runChainChunk(stageState, 6, splitLast, unused, bottom, count, lowCoeff, lowCount, lowRelease);
            for (int32 n = 0; n < count; ++n)
            {
                const StereoPair out =
                    ((top[n] * highGain + middle[n] * midGain) + bottom[n] * lowGain) * wetGain +
                    in[n] * dryGain;
                left[n] = out[0];
                right[n] = out[1];
            }
        },
        kStandardFrame);
}

template void DrenyxBT::processSamples<float>(float**, float**, int32);
template void DrenyxBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(DrenyxBT, kFilterCategory, 258, true, "DrenyxBT is a strange and colorful EQ.",
                      "2025-03-30", {"Latest"})
} // namespace taviromnivar::DrenyxBT
