// The frame every console effect is built on: the parameter table and text operations
// of EffectFrame, plus the per-sample frame that all of them share. Each frame reads
// both inputs before it writes either output (the host processes in place), guards
// both samples against denormals, runs the effect's own arithmetic in double
// precision, advances both seeds once and ends the float operation with the standard
// dither; the double operation stores its results unchanged.
#pragma once

#include "host/EffectFrame.h"
#include "host/effects/shared/WideLanes.h"
#include "host/TavirRegistry.h"

#include <array>

namespace taviromnivar
{
inline constexpr const char* kConsolesCategory = "Consoles";

// The table of an effect without parameters.
using NoParams = std::array<EffectParam, 0>;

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

    // The frames of one block as runFrames takes them, in chunks of kFrameChunk: every
    // input of a chunk is read and guarded first, steps(left, right, count) turns the
    // chunk's samples into its outputs in place (steps that take a fourth count are told
    // where in the block the chunk starts), then each frame gets its seed step and
    // dither, both channels at once. For effects whose steps are library calls on the
    // samples alone: the calls run one after another, with no state to keep across them.
    // The steps never see the seeds (they move ahead of the steps by a chunk).
    template <typename T, class ChunkSteps>
    void runFrameChunks(T** inputs, T** outputs, int32 sampleFrames, ChunkSteps&& steps)
    {
        double left[kFrameChunk];
        double right[kFrameChunk];
        uint32 seedL[kFrameChunk]; // each frame's seeds after its step
        uint32 seedR[kFrameChunk];
        uint32 nextL = this->ditherSeedL;
        uint32 nextR = this->ditherSeedR;
        for (int32 start = 0; start < sampleFrames; start += kFrameChunk)
        {
            const int32 count = std::min(kFrameChunk, sampleFrames - start);
            for (int32 i = 0; i < count; ++i)
            {
                left[i] = guardDenormal(static_cast<double>(inputs[0][start + i]), nextL);
                right[i] = guardDenormal(static_cast<double>(inputs[1][start + i]), nextR);
                advanceSeeds(nextL, nextR);
                seedL[i] = nextL;
                seedR[i] = nextR;
            }
            if constexpr (std::is_invocable_v<ChunkSteps&, double*, double*, int32, int32>)
                steps(left, right, count, start);
            else
                steps(left, right, count);
            T* outL = outputs[0] + start;
            T* outR = outputs[1] + start;
            for (int32 i = 0; i < count; ++i)
            {
                if constexpr (std::is_same_v<T, float>)
                    ditherPairToFloat(pairOf(left[i], right[i]), seedL[i], seedR[i], outL[i], outR[i]);
                else
                {
                    outL[i] = left[i];
                    outR[i] = right[i];
                }
            }
        }
        this->ditherSeedL = nextL;
        this->ditherSeedR = nextR;
    }
};
} // namespace taviromnivar
