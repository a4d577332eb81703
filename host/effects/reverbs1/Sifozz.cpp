/*
 * Adds reverb to a block of stereo samples, with left and right carried side by side in one
 * StereoPair. processSamples derives the gains and line lengths from the controls once per block,
 * so a moved control takes effect at the next block. A frame then passes the input low-pass, the
 * undersampling cycle, which calls runNetwork, and the output low-pass before the mix.
 * feedStageOne joins the feedback left by the previous run to the new input. Lines, filters, loop
 * state and cycle are members, so the tail carries over from block to block.
 */
#include "Sifozz.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Sifozz
{
TAVIR_REGISTER_EFFECT(Sifozz, kReverbCategory, 356, true,
                      "Sifozz is a dual-mono reverb, which uses feedforward reverb topology.", "2022-11-21",
                      {})

namespace
{
constexpr double kGolden = 0.6180339887498949;
} // namespace

template <typename T> void Sifozz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    cycle.beginBlock(overallscale);

    const double bigness = static_cast<double>(param[kBigness]);
    const double longness = static_cast<double>(param[kLongness]);
    const double darkness = static_cast<double>(param[kDarkness]);
    const double wetness = static_cast<double>(param[kWetness]);

    const double size = (bigness * 1.77) + 0.1;
    Settings settings{};
    // Each of the three mixes doubles the level, so before the low band is added the loop gain is
    // 8 * 0.0625 = 0.5 at Longness 0 and 8 * 0.09375 = 0.75 at 1; below 1 the tail dies away.
    settings.regen = (longness * 0.03125) + 0.0625;
    // Not clamped: below 44.1 kHz it exceeds 1 - darkness^2.
    const double lp = (1.0 - std::pow(darkness, 2)) / std::sqrt(overallscale);
    settings.pole = std::pow(darkness, 2) * kGolden;
    settings.leak = (0.3 - (longness * 0.22)) * darkness * 0.1;
    const double wet = std::clamp(wetness * 2.0, 0.0, 1.0);
    // Wetness 0.25 gives wet 0.5 and dry 1, 0.5 gives both in full, and 0.75 gives wet 1 and dry
    // 0.5.
    const double dry = std::clamp(2.0 - (wetness * 2.0), 0.0, 1.0);

    line11.setLength(size * 3407.0);
    line12.setLength(size * 1823.0);
    line13.setLength(size * 859.0);
    line14.setLength(size * 331.0);
    line21.setLength(size * 4801.0);
    line22.setLength(size * 2909.0);
    line23.setLength(size * 1153.0);
    line24.setLength(size * 461.0);
    line31.setLength(size * 7607.0);
    line32.setLength(size * 4217.0);
    line33.setLength(size * 2269.0);
    line34.setLength(size * 1597.0);

    // At Darkness 1 both low-passes stop: held there from the start they stay at 0, but
    // what they held when Darkness got there would feed the network and the output as a
    // constant for ever. They let go of it instead.
    const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(lp, sampleRate);
    const auto lowpass = [lp, release](StereoPair& state, StereoPair input)
    {
        if (release.releases())
        {
            release.apply(state);
            return;
        }
        // A decaying state is set to exactly 0 once it is this small, so that silence does not
        // leave it shrinking through ever tinier values.
        state = pairMagnitude(state) < 1.18e-37 ? splat<StereoPair>(0.0) : state;
        onePoleToward(state, input, lp);
    };

    // In the AVX forms where the processor has them, the runs within the frames' function.
    inWideLanesWherePresent(
        [&]
        {
            LineRuns lines{reverbs1::StereoLineRun(line11), reverbs1::StereoLineRun(line12),
                           reverbs1::StereoLineRun(line13), reverbs1::StereoLineRun(line14),
                           reverbs1::StereoLineRun(line21), reverbs1::StereoLineRun(line22),
                           reverbs1::StereoLineRun(line23), reverbs1::StereoLineRun(line24),
                           reverbs1::StereoLineRun(line31), reverbs1::StereoLineRun(line32),
                           reverbs1::StereoLineRun(line33), reverbs1::StereoLineRun(line34)};
            Loop state = loop;
            // The block's values copied in too, where the lines' stores cannot reach them.
            const Settings held = settings;
            const double dryGain = dry;
            const double wetGain = wet;
            const auto filter = lowpass;
            StereoPair input = inputFilter;
            StereoPair output = outputFilter;
            const auto frameSteps = [&](StereoPair & sample) __attribute__((always_inline))
            {
                filter(input, sample);

                StereoPair value = input;
                cycle.stepPair(value, [&](StereoPair& run) { runNetwork(lines, state, run, held); });

                filter(output, value);

                // Skipping a gain of 1 changes no value. At Wetness 0 the network still runs, so
                // its tail is there when Wetness rises.
                sample =
                    (dryGain < 1.0 ? sample * dryGain : sample) + (wetGain < 1.0 ? output * wetGain : output);
            };
            processFramePairs<T, decltype(frameSteps)&, SeedLanes>(inputs, outputs, sampleFrames, ditherSeedL,
                                                                   ditherSeedR, frameSteps, kSilencingFrame);
            // Without these copies back, the next block would start from the feedback and filter
            // states of this block's start.
            loop = state;
            inputFilter = input;
            outputFilter = output;
        });
}

void Sifozz::feedStageOne(StereoPair (&feedback)[4], StereoPair (&feedbackPrev)[4], StereoPair& lowFeedback,
                          StereoPair input, const Settings& settings, StereoPair (&stageOne)[4])
{
    reverbs1::glideFeedback(feedback, feedbackPrev, settings.pole);
    lowFeedback = (lowFeedback * 0.99) - (feedback[0] * settings.leak);
    stageOne[0] = ((lowFeedback + feedback[0]) * settings.regen) + input;
    for (int k = 1; k < 4; ++k) stageOne[k] = (feedback[k] * settings.regen) + input;
}

// Both channels' networks side by side, lane by lane.
void Sifozz::runNetwork(LineRuns& lines, Loop& state, StereoPair& value, const Settings& settings)
{
    StereoPair in[4];
    feedStageOne(state.feedback, state.feedbackPrev, state.lowFeedback, value, settings, in);

    StereoPair out[4];
    StereoPair mix[4];
    reverbs1::accessFour(lines.l11, lines.l12, lines.l13, lines.l14, in, out);
    reverbs1::subtractOthers(out, mix);
    reverbs1::accessFour(lines.l21, lines.l22, lines.l23, lines.l24, mix, out);
    reverbs1::subtractOthers(out, mix);
    reverbs1::accessFour(lines.l31, lines.l32, lines.l33, lines.l34, mix, out);

    // Stored for the next run, while the output below sums the unmixed lines.
    reverbs1::subtractOthers(out, state.feedback);

    // Two mixes and the sum of four unrelated lines each double the level, hence one eighth.
    value = (out[0] + out[1] + out[2] + out[3]) * 0.125;
}

template void Sifozz::processSamples<float>(float**, float**, int32);
template void Sifozz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Sifozz
