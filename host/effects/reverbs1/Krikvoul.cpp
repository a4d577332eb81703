#include "Krikvoul.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Krikvoul
{
TAVIR_REGISTER_EFFECT(Krikvoul, kReverbCategory, 358, true,
                      "Krikvoul is a feedforward reverb based on the golden ratio.", "2022-11-21",
                      {"Basic", "Recommended"})

namespace
{
constexpr double kGolden = 0.6180339887498949;
constexpr double kLagShare = 0.381966011250105;
} // namespace

template <typename T> void Krikvoul::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    cycle.beginBlock(overallscale);

    const double regen = (1.0 - std::pow(1.0 - static_cast<double>(param[kLongness]), 6)) * 0.123;
    // The filters' shares fall with the root of the rate factor. Below 44.1 kHz they would
    // pass 1 (1.41 at 22.05 kHz at the top of Liteness or the bottom of Darkness), where a
    // one-pole overshoots and lifts what lies near half the rate: the network took that
    // to +17.5 dBFS on noise where 48 kHz gives -3.2. There they are held at the shares
    // of 44.1 kHz.
    const double rootScale = std::sqrt(std::max(overallscale, 1.0));
    const double hp = std::pow(static_cast<double>(param[kLiteness]), 2) / rootScale;
    const double lp = (1.0 - std::pow(static_cast<double>(param[kDarkness]), 2)) / rootScale;
    const double wet = std::clamp(static_cast<double>(param[kWetness]) * 2.0, 0.0, 1.0);
    const double dry = std::clamp(2.0 - (static_cast<double>(param[kWetness]) * 2.0), 0.0, 1.0);
    const double size = (std::pow(static_cast<double>(param[kBigness]), 2) * 0.9) + 0.1;
    const double lag = size * kLagShare;
    // At Liteness 0 the high-pass's low band and at Darkness 1 both low-passes stop: held
    // there from the start they stay at 0, but what they held when the control got there
    // would be taken from the input, or fed to the network and the output, for ever. They
    // let go of it instead.
    const StoppedMemoryRelease liteRelease = StoppedMemoryRelease::forCoefficient(hp, sampleRate);
    const StoppedMemoryRelease darkRelease = StoppedMemoryRelease::forCoefficient(lp, sampleRate);

    // Each line is the one before it shortened by the golden ratio.
    lineA.setLength(size * 19900.0);
    lineB.setLength(lineA.length * kGolden);
    lineC.setLength(lineB.length * kGolden);
    lineD.setLength(lineC.length * kGolden);
    lineE.setLength(lineD.length * kGolden);
    lineF.setLength(lineE.length * kGolden);
    lineG.setLength(lineF.length * kGolden);
    lineH.setLength(lineG.length * kGolden);
    lineI.setLength(lineH.length * kGolden);
    lineJ.setLength(lineI.length * kGolden);
    lineK.setLength(lineJ.length * kGolden);
    lineL.setLength(lineK.length * kGolden);

    // In the AVX forms where the processor has them, the runs within the frames' function.
    inWideLanesWherePresent(
        [&]
        {
            LineRuns lines{reverbs1::StereoLineRun(lineA), reverbs1::StereoLineRun(lineB),
                           reverbs1::StereoLineRun(lineC), reverbs1::StereoLineRun(lineD),
                           reverbs1::StereoLineRun(lineE), reverbs1::StereoLineRun(lineF),
                           reverbs1::StereoLineRun(lineG), reverbs1::StereoLineRun(lineH),
                           reverbs1::StereoLineRun(lineI), reverbs1::StereoLineRun(lineJ),
                           reverbs1::StereoLineRun(lineK), reverbs1::StereoLineRun(lineL)};
            const auto frameSteps = [&](StereoPair & sample) __attribute__((always_inline))
            {
                stepOrRelease(inputLowBand, sample, hp, liteRelease);
                stepOrRelease(preFilter, sample - inputLowBand, lp, darkRelease);

                StereoPair value = preFilter;
                cycle.stepPair(value, [&](StereoPair& run) { runNetwork(lines, run, regen, lag); });
                cycle.averagingCascadePair(value);

                stepOrRelease(postFilter, value, lp, darkRelease);

                sample = (sample * dry) + (postFilter * wet);
            };
            processFramePairs<T, decltype(frameSteps)&, SeedLanes>(inputs, outputs, sampleFrames, ditherSeedL,
                                                                   ditherSeedR, frameSteps, kSilencingFrame);
        });
}

void Krikvoul::runNetwork(LineRuns& lines, StereoPair& value, double regen, double lag)
{
    // The feedback glides towards its previous value, more so for larger rooms.
    reverbs1::glideFeedback(feedback, feedbackPrev, lag);

    StereoPair in[4];
    for (int k = 0; k < 4; ++k) in[k] = (feedback[k] * regen) + value;
    StereoPair out[4];
    StereoPair mix[4];
    reverbs1::accessFour(lines.i, lines.j, lines.k, lines.l, in, out);
    reverbs1::subtractOthers(out, mix);
    reverbs1::accessFour(lines.e, lines.f, lines.g, lines.h, mix, out);
    reverbs1::subtractOthers(out, mix);
    reverbs1::accessFour(lines.a, lines.b, lines.c, lines.d, mix, out);

    reverbs1::subtractOthers(out, feedback);

    // The three stages raised the level eightfold.
    value = (out[0] + out[1] + out[2] + out[3]) * 0.125;
}

template void Krikvoul::processSamples<float>(float**, float**, int32);
template void Krikvoul::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Krikvoul
