#include "Sifozz2.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Sifozz2
{
TAVIR_REGISTER_EFFECT(Sifozz2, kReverbCategory, 352, false,
                      "Sifozz2 adds stereo crossmodulation and expands Sifozz's feedforward reverb topology.",
                      "2023-02-05", {"Latest"})

namespace
{
// Three times each value less twice the sum of the other four, the others added in
// index order; both channels side by side.
void mixFive(const StereoPair (&in)[kWidth], StereoPair (&out)[kWidth])
{
    for (int i = 0; i < kWidth; ++i)
    {
        StereoPair others = {};
        bool first = true;
        for (int j = 0; j < kWidth; ++j)
        {
            if (j == i) continue;
            others = first ? in[j] : others + in[j];
            first = false;
        }
        out[i] = (3.0 * in[i]) - (2.0 * others);
    }
}

// The most the scaled feedback may be for the loop to be held. Each mixing step can
// amplify five times, so at high Sustain the loop relies on the saturation alone, and past
// a magnitude of 2 the saturation gives back more than it takes. Beyond 4 the loop has run
// away: it grows until it is no longer finite, or, held at some bound, stays loud for good
// after the input stops. No bounded run comes near it.
inline constexpr double kFeedbackReach = 4.0;

// Smooths both channels' feedback, each with its own pole, and feeds stage 1 through the
// soft saturation, which peaks at 0.25 for a magnitude of 0.5 and returns to 0 at 1. False
// where a scaled feedback value lies beyond the reach or is not a number.
bool feedStageOne(StereoPair (&feedback)[kWidth], StereoPair (&feedbackPrev)[kWidth], StereoPair pole,
                  double regen, StereoPair input, StereoPair (&stageOne)[kWidth])
{
    reverbs1::glideFeedback(feedback, feedbackPrev, pole);
    const StereoPair reach = splat<StereoPair>(kFeedbackReach);
    // Lane by lane whether every value lies within the reach (a non-number never does).
    auto held = reach == reach;
    for (int i = 0; i < kWidth; ++i)
    {
        const StereoPair v = regen * feedback[i];
        held &= pairMagnitude(v) <= reach;
        stageOne[i] = ((1.0 - pairMagnitude(v)) * v) + input;
    }
    return !anyLane(~held);
}
} // namespace

template <typename T> void Sifozz2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    cycle.beginBlock(overallscale);

    const double rmSize = static_cast<double>(param[kRmSize]);
    const double sustain = static_cast<double>(param[kSustain]);
    const double mulch = static_cast<double>(param[kMulch]);
    const double wetness = static_cast<double>(param[kWetness]);

    const double size = (std::pow(rmSize, 2) * 0.9) + 0.1;
    const double regen = (1.0 - std::pow(1.0 - sustain, 3)) * 0.00032;
    // Neither coefficient is clamped.
    const double inCoef = ((mulch * 0.022) + 0.007) / std::sqrt(overallscale);
    const double outCoef = (1.0 - (mulch * 0.75)) / std::sqrt(overallscale);
    const double poleBase = (mulch * 0.4) + 0.07;
    const double wet = std::clamp(wetness * 2.0, 0.0, 1.0);
    const double dry = std::clamp(2.0 - (wetness * 2.0), 0.0, 1.0);

    stage1.setLengths(size);
    stage2.setLengths(size);
    stage3.setLengths(size);
    stage4.setLengths(size);
    stage5.setLengths(size);

    const auto lowpass = [](StereoPair& state, StereoPair input, double coefficient)
    {
        state = pairMagnitude(state) < 1.18e-37 ? splat<StereoPair>(0.0) : state;
        onePoleToward(state, input, coefficient);
    };

    // The whole loop, networks included, in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            StageRuns stages{decltype(stage1)::Run(stage1), decltype(stage2)::Run(stage2),
                             decltype(stage3)::Run(stage3), decltype(stage4)::Run(stage4),
                             decltype(stage5)::Run(stage5)};
            Loop state = loop;
            StereoPair input = inputFilter;
            StereoPair output = outputFilter;
            // The steps of each frame of a chunk, with the seeds it was guarded with.
            const auto chunkSteps = [&](StereoPair* frames, int32 count, const StereoPair* seeds)
            {
                for (int32 i = 0; i < count; ++i)
                {
                    StereoPair& sample = frames[i];
                    lowpass(input, sample, inCoef);
                    StereoPair value = sample - input;

                    // Each channel's pole lies between poleBase and twice poleBase.
                    const StereoPair pole = poleBase + (poleBase * seeds[i] / kSeedRange);

                    cycle.stepPair(value,
                                   [&](StereoPair& run) { runNetwork(stages, state, run, regen, pole); });

                    lowpass(output, value, outCoef);

                    sample = (dry < 1.0 ? sample * dry : sample) + (wet < 1.0 ? output * wet : output);
                }
            };
            processSeededFramePairChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                            chunkSteps, kSilencingFrame);
            loop = state;
            inputFilter = input;
            outputFilter = output;
        });
}

inline void Sifozz2::runNetwork(StageRuns& stages, Loop& state, StereoPair& value, double regen,
                                StereoPair pole)
{
    StereoPair in[kWidth];
    StereoPair out[kWidth];
    if (!feedStageOne(state.feedback, state.feedbackPrev, pole, regen, value, in)) [[unlikely]]
    {
        // A loop that ran away starts again from silence, both channels at once (the
        // feedback crosses between them): its lines, its feedback, and this run's stage 1
        // takes the input alone.
        stage1.clear();
        stage2.clear();
        stage3.clear();
        stage4.clear();
        stage5.clear();
        state = Loop{};
        for (StereoPair& v : in) v = value;
    }

    stages.s1.access(in, out);
    mixFive(out, in);
    stages.s2.access(in, out);
    mixFive(out, in);
    stages.s3.access(in, out);
    mixFive(out, in);
    stages.s4.access(in, out);
    mixFive(out, in);
    stages.s5.access(in, out);

    // Rows 1, 3 and 5 change channel, rows 2 and 4 stay.
    StereoPair rows[kWidth];
    mixFive(out, rows);
    for (int i = 0; i < kWidth; ++i) state.feedback[i] = (i % 2) == 0 ? reverbs1::swapped(rows[i]) : rows[i];

    value = (out[0] + out[1] + out[2] + out[3] + out[4]) * 0.0016;
}

template void Sifozz2::processSamples<float>(float**, float**, int32);
template void Sifozz2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Sifozz2
