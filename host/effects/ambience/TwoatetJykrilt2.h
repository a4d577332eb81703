// A bright stereo ambience on runs of paired-prime taps: Start picks how late the first
// tap comes, Length how many are summed, and the feedback sends each channel's smoothed
// tap sum, bent through a sine, into the other channel's ring.
#pragma once

#include "TapTableCommon.h"

#include "host/FrameChunks.h"
#include "host/effects/shared/WideLanes.h"
#include "host/LibraryMath.h"

#include <cstdint>

namespace taviromnivar::TwoatetJykrilt2
{
enum
{
    kStart,
    kLength,
    kFeedbck,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Start", "", 0.2f),
    numberParam("Length", "", 0.2f),
    numberParam("Feedbck", "", 0.0f),
    numberParam("Dry/Wet", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

static_assert(
    []
    {
        for (int32 k = 0; k < ambience::kSelectableEntries; ++k)
            for (const auto* table : {&ambience::kTapTables.left, &ambience::kTapTables.right})
                if ((*table)[static_cast<std::size_t>(k)] < 1 ||
                    (*table)[static_cast<std::size_t>(k)] > ambience::kTapRing - kFrameChunk)
                    return false;
        return true;
    }(),
    "every tap within the ring less a chunk");

class TwoatetJykrilt2 : public EffectFrame<TwoatetJykrilt2, kParams>
{
public:
    static constexpr const char* effectName = "TwoatetJykrilt2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int32 startEntry =
            1 - truncateToInt(std::pow(static_cast<double>(param[kStart]), 2.0) * -480.0);
        const int32 tapCount = 1 - truncateToInt(std::pow(static_cast<double>(param[kLength]), 2.0) * -480.0);
        taps.select(startEntry, tapCount);
        // Held to 0..1: beyond it the smoothing would grow the feedback without bound.
        const double feedbackAmount = 1.0 - std::pow(1.0 - unitRange(param[kFeedbck]), 2.0);
        const double wet = param[kDryWet];
        const double rootCount = std::sqrt(static_cast<double>(taps.count));
        const double rootCountPlusOne = std::sqrt(static_cast<double>(taps.count + 1));

        // What a feedback value adds to the next input: without feedback the sine of a
        // zero needs no call.
        const auto fedBack = [&](double feedback)
        { return sineSkippingZero(feedback) / rootCountPlusOne * feedbackAmount; };
        const auto feed = [&](int32& index, double inL, double inR, double fedL, double fedR)
        {
            if (index < 0 || index > ambience::kTapRing - 1) index = ambience::kTapRing - 1;
            delayLineL.write(index, static_cast<float>(inL + fedL));
            delayLineR.write(index, static_cast<float>(inR + fedR));
        };
        // After the taps' sums, both channels side by side: the feedback, each channel's
        // smoothed towards the other's wet value, and the mix.
        const auto mix = [&](double sumL, double sumR, double inL, double inR, StereoPair& feedback,
                             double& sampleL, double& sampleR)
        {
            const StereoPair wetPair = pairOf(sumL, sumR) / rootCount;
            feedback = feedbackAmount * __builtin_shufflevector(wetPair, wetPair, 1, 0) +
                       (1.0 - feedbackAmount) * feedback;
            const StereoPair out = wet == 1.0 ? wetPair : wetPair * wet + (1.0 - wet) * pairOf(inL, inR);
            sampleL = out[0];
            sampleR = out[1];
        };
        const auto frame = [&](double& sampleL, double& sampleR)
        {
            const double inL = ambience::admitFinite(sampleL);
            const double inR = ambience::admitFinite(sampleR);
            feed(writeIndex, inL, inR, fedBack(feedbackL), fedBack(feedbackR));
            const double sumL = taps.sum(delayLineL, ambience::kTapTables.left, writeIndex);
            const double sumR = taps.sum(delayLineR, ambience::kTapTables.right, writeIndex);
            --writeIndex;
            StereoPair feedback = pairOf(feedbackL, feedbackR);
            mix(sumL, sumR, inL, inR, feedback, sampleL, sampleR);
            feedbackL = feedback[0];
            feedbackR = feedback[1];
        };
        // While the feedback keeps its value, so do the fed-back values: every input of
        // the chunk goes into the rings first, then the sums of each run of write positions
        // are taken with neighbouring frames side by side. No tap is longer than the ring
        // less the chunk, so each frame reads what the frames before it wrote and nothing
        // a later one writes. Where the feedback changed within the chunk, false.
        const auto chunk = [&](double* left, double* right, int32 count)
        {
            const double heldL = feedbackL;
            const double heldR = feedbackR;
            const double fedL = fedBack(heldL);
            const double fedR = fedBack(heldR);
            double inL[kFrameChunk];
            double inR[kFrameChunk];
            int32 position[kFrameChunk];
            int32 index = writeIndex;
            for (int32 f = 0; f < count; ++f)
            {
                inL[f] = ambience::admitFinite(left[f]);
                inR[f] = ambience::admitFinite(right[f]);
                feed(index, inL[f], inR[f], fedL, fedR);
                position[f] = index;
                --index;
            }
            writeIndex = index;
            double sumL[kFrameChunk];
            double sumR[kFrameChunk];
            for (int32 f = 0, run = 1; f < count; f += run)
            {
                for (run = 1; f + run < count && position[f + run] == position[f] - run;) ++run;
                taps.sums(delayLineL, ambience::kTapTables.left, position[f], run, sumL + f);
                taps.sums(delayLineR, ambience::kTapTables.right, position[f], run, sumR + f);
            }
            // The bits in which the feedback after each frame but the last differs from
            // the one held.
            using Bits = std::int64_t __attribute__((vector_size(16)));
            const StereoPair held = pairOf(heldL, heldR);
            StereoPair feedback = held;
            Bits changed = {0, 0};
            for (int32 f = 0; f < count; ++f)
            {
                if (f > 0) changed |= reinterpret_cast<Bits>(feedback) ^ reinterpret_cast<Bits>(held);
                mix(sumL[f], sumR[f], inL[f], inR[f], feedback, left[f], right[f]);
            }
            if ((changed[0] | changed[1]) != 0) return false;
            feedbackL = feedback[0];
            feedbackR = feedback[1];
            return true;
        };

        // The frames are read, guarded and dithered in pairs, in the AVX forms where the
        // processor has them; the steps take each channel's samples of the chunk in a row.
        inWideLanesWherePresent(
            [&]
            {
                processFramePairChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                          [&](StereoPair* frames, int32 count)
                                          {
                                              double left[kFrameChunk];
                                              double right[kFrameChunk];
                                              for (int32 f = 0; f < count; ++f)
                                              {
                                                  left[f] = frames[f][0];
                                                  right[f] = frames[f][1];
                                              }
                                              if (feedbackAmount == 0.0)
                                                  chunkOrFrameByFrame(left, right, count, chunk, frame,
                                                                      writeIndex, feedbackL, feedbackR);
                                              else
                                                  for (int32 f = 0; f < count; ++f) frame(left[f], right[f]);
                                              for (int32 f = 0; f < count; ++f)
                                                  frames[f] = pairOf(left[f], right[f]);
                                          });
            });
    }

private:
    int32 writeIndex = 0;
    ambience::MirroredTapRing<float> delayLineL;
    ambience::MirroredTapRing<float> delayLineR;
    double feedbackL = 0.0;
    double feedbackR = 0.0;
    ambience::TapRun taps;
};
} // namespace taviromnivar::TwoatetJykrilt2
