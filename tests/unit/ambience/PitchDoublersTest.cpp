/*
 * Checks a two-tap pitch shifter on its own, then inside two doubling effects. A detune value
 * becomes one speed per channel, and the speed makes a tap's delay drift until another tap has to
 * take over. The effect tests look for the result in the audio: counted zero crossings for pitch,
 * the arrival of a step for delay, and straight lines between mixes at a high rate.
 */
#include "host/effects/ambience/LoagrirvKvoabrael.h"
#include "host/effects/ambience/Traflousvaex.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
using Doubler = LoagrirvKvoabrael::LoagrirvKvoabrael;
using DelayDoubler = Traflousvaex::Traflousvaex;

TEST(PitchShifter, DetuneSetsOppositeSpeeds)
{
    const ambience::DetuneSpeeds centre(0.5);
    EXPECT_EQ(centre.left, 1.0);
    EXPECT_EQ(centre.right, 1.0);
    const ambience::DetuneSpeeds top(1.0);
    EXPECT_DOUBLE_EQ(top.left, 1.025);
    EXPECT_DOUBLE_EQ(top.right, 0.975);
    const ambience::DetuneSpeeds byDefault(0.6);
    // The shift fits the square of the distance from the centre: (0.1 / 0.5)^2 x 0.025 = 0.001,
    // where a straight line would give 0.005.
    EXPECT_NEAR(byDefault.left, 1.001, 1e-9);
    const ambience::DetuneSpeeds beyond(40.0);
    EXPECT_DOUBLE_EQ(beyond.left, 1.025);
}

TEST(PitchShifter, TapsNeverSwitchAtUnitSpeed)
{
    ambience::PitchShifter<false> shifter;
    shifter.layOut();
    // At speed 1 the read point keeps pace with the writing, so the delay never drifts and no
    // other tap is needed.
    for (int i = 0; i < 20000; ++i) shifter.process(std::sin(0.01 * i), 1.0);
    EXPECT_EQ(shifter.activeTap, 0);
    EXPECT_EQ(shifter.fade[0], 0.0);
}

TEST(PitchShifter, FastTapIsReplacedWhenItsDelayFallsThroughTheMiddle)
{
    ambience::PitchShifter<false> shifter;
    shifter.layOut();
    // Stays at -1 if no switch comes within 60000 frames, which then fails the range check below.
    int switchedAt = -1;
    for (int i = 0; i < 60000 && switchedAt < 0; ++i)
    {
        shifter.process(0.3 * std::sin(0.05 * i), 1.025);
        if (shifter.activeTap != 0 || shifter.fade[0] != 0.0) switchedAt = i;
    }
    // The delay falls from 2300 by 0.025 a frame: through 1100 after about 48000 frames.
    EXPECT_NEAR(switchedAt, 48000, 100);
}

// Counts sign changes between neighbours, two per cycle of a sine. Zero counts as positive, and to
// must not exceed the size of y.
int crossings(const std::vector<double>& y, std::size_t from, std::size_t to)
{
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((y[i - 1] < 0.0) != (y[i] < 0.0)) ++n;
    return n;
}

template <class Effect> void expectShiftedPitch(std::initializer_list<std::pair<int32, float>> params)
{
    auto fx = makeAt<Probe<Effect>>(44100.0f, params);
    Stereo<double> in = constant(42000, 0.0, 0.0);
    // 0.0628318 is 2 pi / 100, so one cycle lasts 100 frames. The count later skips the first 2000
    // frames, where the effect is still starting up.
    for (std::size_t i = 0; i < in.size(); ++i) in.left[i] = in.right[i] = 0.5 * std::sin(0.0628318 * i);
    const Stereo<double> out = runDouble(*fx, in);
    // 400 cycles of the input over 40000 frames: 800 crossings, 2.5 % more on the left and less on the right.
    EXPECT_NEAR(crossings(out.left, 2000, 42000), 820, 6);
    EXPECT_NEAR(crossings(out.right, 2000, 42000), 780, 6);
}

TEST(PitchDoublers, FullDetuneShiftsTheChannelsApart)
{
    // Dry/wet is control 1 in the first effect and control 4 in the second. Both are fully wet,
    // since dry signal mixed in would blur the crossings.
    expectShiftedPitch<Doubler>({{0, 1.0f}, {1, 1.0f}});
    expectShiftedPitch<DelayDoubler>({{0, 1.0f}, {1, 0.0f}, {2, 0.0f}, {4, 1.0f}});
}

TEST(PitchDoublers, DryWetZeroIsTheInput)
{
    const std::vector<double> x = testSignal(5000);
    auto a = makeAt<Probe<Doubler>>(44100.0f, {{1, 0.0f}});
    EXPECT_EQ(runMono(*a, x), x);
    auto b = makeAt<Probe<DelayDoubler>>(48000.0f, {{4, 0.0f}});
    EXPECT_EQ(runMono(*b, x), x);
}

TEST(Traflousvaex, DelayComesBeforeTheShifter)
{
    // Delay L 0.1 at 44.1 kHz: 4409 frames.
    auto fx = makeAt<Probe<DelayDoubler>>(44100.0f, {{0, 0.5f}, {4, 1.0f}});
    Stereo<double> in = constant(9000, kQuiet, kQuiet);
    for (std::size_t i = 1000; i < in.size(); ++i) in.left[i] = 0.5;
    const Stereo<double> out = runDouble(*fx, in);
    double early = 0.0;
    for (std::size_t i = 0; i < 1000 + 4409; ++i) early = std::max(early, std::fabs(out.left[i]));
    EXPECT_LT(early, 1e-12);
    // At unit speed the heard tap sits on the write position: half the newest value.
    const std::size_t k = 1000 + 4409 + 20;
    // Averaging two neighbouring frames cancels any part that flips sign from frame to frame,
    // leaving the level: half of 0.5.
    EXPECT_NEAR((out.left[k] + out.left[k + 1]) * 0.5, 0.25, 0.02);
}

TEST(PitchDoublers, OutOfRangeControlsAndFullFeedbackStayBounded)
{
    for (float v : {-3.0f, 9.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        auto a = makeAt<Probe<Doubler>>(44100.0f, {{0, v}});
        auto b = makeAt<Probe<DelayDoubler>>(44100.0f, {{0, v}, {1, v}, {2, v}, {3, v}});
        for (double s : runMono(*a, testSignal(60000))) ASSERT_TRUE(std::isfinite(s));
        for (double s : runMono(*b, testSignal(60000))) ASSERT_TRUE(std::isfinite(s));
    }
}

TEST(PitchDoublers, ReducedRateStepsBetweenMixesAt132k)
{
    auto fx = probeAt<Doubler>(132300.0f);
    const Stereo<double> out = runDouble(*fx, Stereo<double>{noise(6000, 3u), noise(6000, 5u)});
    // 132.3 kHz is three times 44.1 kHz, so a mix lands on frames 5, 8, 11 and so on. Frame 6 is
    // then two parts frame 5 and one part frame 8, and frame 7 the reverse.
    for (std::size_t i = 5; i + 3 < out.size(); i += 3)
    {
        EXPECT_NEAR(out.left[i + 1], (2.0 * out.left[i] + out.left[i + 3]) / 3.0, 1e-12);
        EXPECT_NEAR(out.left[i + 2], (out.left[i] + 2.0 * out.left[i + 3]) / 3.0, 1e-12);
    }
}

TEST(PitchDoublers, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<Doubler>(testSignal(2000), 96000.0f);
    expectFloatIsTheDoubleDitheredOnHeap<DelayDoubler>(testSignal(2000));
    expectSeedsStepOncePerFrameOnHeap<DelayDoubler>(300, 192000.0f);
}
} // namespace
} // namespace taviromnivar::testing
