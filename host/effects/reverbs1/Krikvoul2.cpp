#include "Krikvoul2.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Krikvoul2
{
TAVIR_REGISTER_EFFECT(Krikvoul2, kReverbCategory, 357, false,
                      "Krikvoul2 is a feedforward reverb, a blur delay, and a glitch topping!", "2023-02-04",
                      {"Latest"})

namespace
{
// The two decimals differ in their last digit and are kept apart on purpose.
constexpr double kRatioSpan = 0.3819660112501051;
constexpr double kGolden = 0.6180339887498949;
constexpr double kLagShare = 0.381966011250105;
} // namespace

template <typename T> void Krikvoul2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    cycle.beginBlock(overallScale(sampleRate));

    const double regen = (1.0 - std::pow(1.0 - static_cast<double>(param[kRegen]), 2)) * 0.123;
    const double ratio = ((1.0 - static_cast<double>(param[kThick])) * kRatioSpan) + kGolden;
    const double wet = std::clamp(static_cast<double>(param[kWet]) * 2.0, 0.0, 1.0);
    const double lag = (1.0 - ratio) * kLagShare;
    const double dry = std::clamp(2.0 - (static_cast<double>(param[kWet]) * 2.0), 0.0, 1.0);
    const double size = ((static_cast<double>(param[kDelay]) * 0.9) + 0.1) * 9900.0;

    lineM.setLength(std::sqrt(size));
    // Each line is the one before it times the ratio; at Thick 0 all twelve are equal.
    lineA.setLength(size);
    lineB.setLength(lineA.length * ratio);
    lineC.setLength(lineB.length * ratio);
    lineD.setLength(lineC.length * ratio);
    lineE.setLength(lineD.length * ratio);
    lineF.setLength(lineE.length * ratio);
    lineG.setLength(lineF.length * ratio);
    lineH.setLength(lineG.length * ratio);
    lineI.setLength(lineH.length * ratio);
    lineJ.setLength(lineI.length * ratio);
    lineK.setLength(lineJ.length * ratio);
    lineL.setLength(lineK.length * ratio);

    // In the AVX forms where the processor has them, the runs within the frames' function.
    inWideLanesWherePresent(
        [&]
        {
            LineRuns lines{reverbs1::StereoLineRun<Line>(lineA), reverbs1::StereoLineRun<Line>(lineB),
                           reverbs1::StereoLineRun<Line>(lineC), reverbs1::StereoLineRun<Line>(lineD),
                           reverbs1::StereoLineRun<Line>(lineE), reverbs1::StereoLineRun<Line>(lineF),
                           reverbs1::StereoLineRun<Line>(lineG), reverbs1::StereoLineRun<Line>(lineH),
                           reverbs1::StereoLineRun<Line>(lineI), reverbs1::StereoLineRun<Line>(lineJ),
                           reverbs1::StereoLineRun<Line>(lineK), reverbs1::StereoLineRun<Line>(lineL),
                           reverbs1::StereoLineRun<Line>(lineM)};
            const auto frameSteps = [&](StereoPair& sample)
            {
                StereoPair value = sample;
                cycle.stepPair(value, [&](StereoPair& run) { runNetwork(lines, run, regen, lag); });
                cycle.averagingCascadePair(value);

                sample = (sample * dry) + (value * wet);
            };
            processFramePairs<T, decltype(frameSteps)&, SeedLanes>(inputs, outputs, sampleFrames, ditherSeedL,
                                                                   ditherSeedR, frameSteps, kSilencingFrame);
        });
}

void Krikvoul2::runNetwork(LineRuns& lines, StereoPair& value, double regen, double lag)
{
    const StereoPair delayed = lines.m.access(value);

    // The feedback glides towards its previous value, more so for thicker settings.
    reverbs1::glideFeedback(feedback, feedbackPrev, lag);

    StereoPair in[4];
    for (int k = 0; k < 4; ++k) in[k] = (feedback[k] * regen) + delayed;
    StereoPair out[4];
    StereoPair mix[4];
    reverbs1::accessFour(lines.i, lines.j, lines.k, lines.l, in, out);
    reverbs1::subtractOthers(out, mix);
    reverbs1::accessFour(lines.e, lines.f, lines.g, lines.h, mix, out);
    reverbs1::subtractOthers(out, mix);
    reverbs1::accessFour(lines.a, lines.b, lines.c, lines.d, mix, out);

    // Feedback A and C of each channel come from the other channel, B and D from its own.
    StereoPair own[4];
    reverbs1::subtractOthers(out, own);
    feedback[0] = __builtin_shufflevector(own[0], own[0], 1, 0);
    feedback[1] = own[1];
    feedback[2] = __builtin_shufflevector(own[2], own[2], 1, 0);
    feedback[3] = own[3];

    // The three stages raised the level eightfold.
    value = (out[0] + out[1] + out[2] + out[3]) * 0.125;
}

template void Krikvoul2::processSamples<float>(float**, float**, int32);
template void Krikvoul2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Krikvoul2
