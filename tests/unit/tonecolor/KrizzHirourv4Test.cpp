// The buss colour console: tap spreading with the rate, the level window, the first
// frames of a model worked out by hand, and the dry path.
#include "unit/EffectTestSupport.h"
#include "host/effects/tonecolor/KrizzHirourv4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Krizz = KrizzHirourv4::KrizzHirourv4;

// Returns taps 1 to 33; the end pointer is exclusive and entry 0 is left out. The empty call makes
// the effect work out its taps for the rate without taking in audio.
std::vector<int32> tapsAt(float rate)
{
    auto fx = makeAt<Krizz>(rate);
    runEmpty(*fx);
    return std::vector<int32>(fx->tapIndex + 1, fx->tapIndex + 34);
}

// Tap k lies at k * rate / 44100, truncated, with the factor held between 1 and 4.5. The expected
// numbers below follow from that.
TEST(KrizzHirourv4, TapsSpreadWithTheRateUpToFourAndAHalf)
{
    std::vector<int32> unit(33);
    for (int i = 0; i < 33; ++i) unit[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(tapsAt(44100.0f), unit);
    // At half the base rate the factor stays 1. A factor of 0.5 would truncate tap 1 to 0, the
    // current sample.
    EXPECT_EQ(tapsAt(22050.0f), unit);
    const std::vector<int32> at48 = tapsAt(48000.0f);
    // The factor is about 1.0884 here: tap 11 falls at 11.97 and stays 11, tap 12 at 13.06 becomes
    // 13, so 12 is skipped.
    EXPECT_EQ(at48[10], 11);
    EXPECT_EQ(at48[11], 13);
    EXPECT_EQ(at48[32], 35);
    const std::vector<int32> at88 = tapsAt(88200.0f);
    for (int i = 0; i < 33; ++i) EXPECT_EQ(at88[static_cast<std::size_t>(i)], 2 * (i + 1));
    const std::vector<int32> at96 = tapsAt(96000.0f);
    EXPECT_EQ((std::vector<int32>(at96.begin(), at96.begin() + 7)),
              (std::vector<int32>{2, 4, 6, 8, 10, 13, 15}));
    EXPECT_EQ(at96.back(), 71);
    const std::vector<int32> at192 = tapsAt(192000.0f);
    EXPECT_EQ((std::vector<int32>(at192.begin(), at192.begin() + 4)), (std::vector<int32>{4, 8, 13, 17}));
    EXPECT_EQ(at192.back(), 143);
    // Exactly the upper limit of the factor: tap 1 falls at 4.5 and becomes 4, tap 33 at 148.5
    // becomes 148. Twice 192 kHz must give the same taps, which bounds how far back the kernel
    // reads.
    const std::vector<int32> top = tapsAt(4.5f * 44100.0f);
    EXPECT_EQ((std::vector<int32>(top.begin(), top.begin() + 4)), (std::vector<int32>{4, 9, 13, 18}));
    EXPECT_EQ(top.back(), 148);
    EXPECT_EQ(tapsAt(384000.0f), top);
}

// The quoted decimals come from 10^(d / 14): d is -5.2 and -6.2 for the two input gains, 0.9 and
// 0.3 for the two output gains.
TEST(KrizzHirourv4, ModelGainsArePowersOfTenOverFourteen)
{
    Krizz fx;
    EXPECT_NEAR(fx.modeInputGain[0], 0.42518, 1e-5);
    EXPECT_NEAR(fx.modeInputGain[1], 0.36070, 1e-5);
    EXPECT_EQ(fx.modeInputGain[2], fx.modeInputGain[7]);
    EXPECT_NEAR(fx.modeOutputGain[7], 1.15954, 1e-5);
    EXPECT_NEAR(fx.modeOutputGain[5], 1.05058, 1e-5);
}

// "Dark" at the defaults, two frames: an impulse, then silence (zero seeds keep it exact).
TEST(KrizzHirourv4, FirstFramesOfTheDarkModel)
{
    Seeded<Krizz> fx(44100.0f, 0u, 0u);
    const std::vector<double> out = runMono(fx, {0.5, 0.0});
    const double inGain = std::pow(10.0, -5.2 / 14.0);
    const double outGain = std::pow(10.0, -0.3 / 14.0) * std::pow(10.0, 3.3 / 14.0);
    const double x0 = 0.5 * inGain;
    const double s0 = std::sin(x0);
    // With no history yet, the first frame is the sine of the gained input minus its own 1 - cos
    // term: s0 is about 0.2110 and y0 about 0.1888.
    const double y0 = s0 - (1.0 - std::cos(s0));
    EXPECT_NEAR(out[0], y0 * outGain, 1e-15);

    // Window 4 at 44.1 kHz; the level sum leaks 0.000001 per sample.
    const double levelSum = (s0 / 4.0 - 0.000001) - 0.000001;
    // The second input is 0, so the slow level is the first gained sample after one step of decay.
    const double slowLevel = x0 * 0.999;
    const double depth = levelSum / 4.0 * (slowLevel + 2.5);
    // The current sample adds nothing, which leaves the first tap alone. Its weight has a fixed
    // part and a small part that moves with the level through depth.
    double y1 = -0.0 + (0.6128328894220132 + 0.00024011410669522 * depth) * s0;
    y1 = y1 - (1.0 - std::cos(y1));
    EXPECT_NEAR(out[1], y1 * outGain, 1e-15);
    // The sum is about 0.053, where neighbouring doubles lie some 7e-18 apart, so this tolerance
    // asks for equality. That is why the leak is subtracted in two steps above, as it happens over
    // the two frames; one subtraction of 0.000002 could round differently.
    EXPECT_NEAR(fx.self().levelSumL, levelSum, 1e-18);
}

TEST(KrizzHirourv4, LevelSumFollowsTheWindowMeanAndLeaksToZero)
{
    // "Rock" at 44.1 kHz has the window 3.
    auto fx = fresh<Krizz>(44100.0f, {{KrizzHirourv4::kColor, 0.13f}});
    const double x = 0.3 * fx.modeInputGain[1];
    const double v = std::sin(x);
    // The first frame fills a third of the window, so the sum is v / 3 less one leak.
    runMono(fx, {0.3});
    EXPECT_NEAR(fx.levelSumL, v / 3.0 - 0.000001, 1e-15);
    // Three frames fill the window and the sum reaches v. From then on each new sample replaces an
    // equal one, and only the leak moves the sum: 1003 leaks after the next call.
    runMono(fx, constant(2, 0.3));
    EXPECT_NEAR(fx.levelSumL, v - 3 * 0.000001, 1e-15);
    runMono(fx, constant(1000, 0.3));
    EXPECT_NEAR(fx.levelSumL, v - 1003 * 0.000001, 1e-12);
    // Compared exactly because the slow level rests at its upper limit by now.
    EXPECT_EQ(fx.slowLevelL, 1.5);
    // Silence: the sum falls to 0 and stays there.
    runMono(fx, constant(2000, 0.0));
    EXPECT_EQ(fx.levelSumL, 0.0);
    EXPECT_LE(fx.levelSumR, 100.0);
}

TEST(KrizzHirourv4, DryWetZeroPassesTheGuardedInput)
{
    Seeded<Krizz> fx;
    fx.setParameter(KrizzHirourv4::kDryWet, 0.0f);
    std::vector<double> signal = testSignal(300);
    // An exact zero is planted because the guard replaces it, which makes the guard visible in the
    // dry output.
    signal[7] = 0.0;
    const Stereo<double> out = runDouble(fx, signal, signal);
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        if (i != 7)
        {
            EXPECT_EQ(out.left[i], signal[i]) << i;
        }
    }
    // The seed steps once per frame, so frame 7 uses the seed after seven steps.
    EXPECT_EQ(out.left[7], guardValue(advancedBy(kSeedL, 7)));
}

// The gained sample lies past the peak of the sine. It must be held at the peak, giving exactly 1,
// instead of folding back down.
TEST(KrizzHirourv4, HotInputSaturatesToFullScaleBeforeTheKernel)
{
    Seeded<Krizz> fx(44100.0f, 0u, 0u);
    fx.setParameter(KrizzHirourv4::kInputTrim, 1.0f);
    runMono(fx, {1.0, -0.0});
    EXPECT_EQ(fx.self().historyL[1], 1.0);
    // The newest sample is at index 0. Since -0.0 equals 0.0 in a comparison, the sign has to be
    // read with signbit.
    EXPECT_TRUE(std::signbit(fx.self().historyL[0]));
}

TEST(KrizzHirourv4, ColourBeyondTheTableKeepsToTheNearestModel)
{
    auto beyond = fresh<Krizz>(44100.0f, {{KrizzHirourv4::kColor, 3.0f}});
    auto tube = fresh<Krizz>(44100.0f, {{KrizzHirourv4::kColor, 1.0f}});
    // Equal seeds on both instances leave the colour as their one difference, so the outputs can
    // be compared exactly.
    beyond.setSeeds(kSeedL, kSeedR);
    tube.setSeeds(kSeedL, kSeedR);
    EXPECT_EQ(runMono(beyond, testSignal(64)), runMono(tube, testSignal(64)));
}

TEST(KrizzHirourv4, FramesSeedsAndFloatDither)
{
    const std::vector<double> signal = testSignal(50);
    expectSeedsStepOncePerFrame<Krizz>(signal);
    expectFloatIsTheDoubleDithered<Krizz>(signal, Side::right);
}
} // namespace
} // namespace taviromnivar::testing
