// The building blocks of the large reverb series: rings, all-passes, grid walks, mixes,
// low-pass stages, the level delay and the Bezier rebuild.
#include "host/effects/shared/CathedralChains.h"
#include "host/effects/platereverbs/PlateFamily.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::platereverb
{
namespace
{
// The tests below name rings by index into this list. A length also bounds what setLength can give
// that ring later, so ring 2 never exceeds 11.
constexpr std::array<int32, 3> kLengths = {3, 0, 11};

TEST(PlateReverbRings, APlainLineGivesBackWhatWasStoredItsLengthEarlier)
{
    Rings<kLengths> rings;
    std::vector<double> outThree;
    std::vector<double> outZero;
    for (int step = 0; step < 10; ++step)
    {
        outThree.push_back(rings.delay(0, step == 2 ? 1.0 : 0.0));
        outZero.push_back(rings.delay(1, step == 2 ? 1.0 : 0.0));
    }
    // The impulse goes in at step 2: length 3 returns it at step 2 + 3 = 5, and length 0 returns
    // it in the same step.
    for (int step = 0; step < 10; ++step)
    {
        EXPECT_EQ(outThree[static_cast<std::size_t>(step)], step == 5 ? 1.0 : 0.0) << step;
        EXPECT_EQ(outZero[static_cast<std::size_t>(step)], step == 2 ? 1.0 : 0.0) << step;
    }
    EXPECT_GE(rings.positionOf(0), 0);
    EXPECT_LE(rings.positionOf(0), 3);
}

TEST(PlateReverbRings, AnAllpassPassesGAtOnceAndKeepsTheEnergy)
{
    Rings<kLengths> rings;
    double energy = 0.0;
    std::vector<double> out;
    for (int step = 0; step < 4000; ++step)
    {
        out.push_back(rings.allpass(2, step == 0 ? 1.0 : 0.0, kGoldenAllpass));
        energy += out.back() * out.back();
    }
    // With g for the coefficient, the impulse gives g at once, 1 - g * g at step 11, then echoes
    // that shrink by g every 11 steps. Their energy is g^2 + (1 - g^2)^2 * (1 + g^2 + g^4 + ...) =
    // 1, and 4000 steps are enough for the sum to get there.
    EXPECT_DOUBLE_EQ(out[0], kGoldenAllpass);
    for (int step = 1; step < 11; ++step) EXPECT_EQ(out[static_cast<std::size_t>(step)], 0.0) << step;
    EXPECT_NEAR(out[11], 1.0 - (kGoldenAllpass * kGoldenAllpass), 1e-15);
    EXPECT_NEAR(energy, 1.0, 1e-12);
}

TEST(PlateReverbRings, AShortenedRingWrapsAtItsNewLengthAndStaysInItsStorage)
{
    Rings<kLengths> rings;
    // Seven steps at length 11 take a position from slot 0 to slot 7, for instance, which a length
    // of 2 leaves outside the ring; the next access has to bring it back.
    for (int step = 0; step < 7; ++step) rings.delay(2, 0.0);
    rings.setLength(2, 2);
    rings.delay(2, 0.0);
    EXPECT_LE(rings.positionOf(2), 2);
    rings.setLength(2, 500);
    EXPECT_EQ(rings.lengthOf(2), 11);
    rings.setLength(2, -4);
    EXPECT_EQ(rings.lengthOf(2), 0);
}

TEST(PlateReverbRings, RingLengthsAreHeldWithinTheirStorage)
{
    EXPECT_EQ(ringLength(1234.9, 15000), 1234);
    EXPECT_EQ(ringLength(45000.0, 15000), 15000);
    EXPECT_EQ(ringLength(-3.0, 15000), 0);
    // NaN needs an answer of its own, because converting it to an integer is undefined in C++.
    EXPECT_EQ(ringLength(std::nan(""), 15000), 0);
}

// Cells are numbered row by row. Stage s of the left channel takes row s, cell n * s + place; the
// right channel takes column n - 1 - s, cell n * place + n - 1 - s. So rightCell(3, 2, 2) is 3 * 2
// + 0 = 6.
TEST(PlateReverbGrid, TheRightChannelWalksTheColumnsFromTheLast)
{
    const std::size_t firstStage[5] = {4, 9, 14, 19, 24}; // E J O T Y
    const std::size_t lastStage[5] = {0, 5, 10, 15, 20};  // A F K P U
    for (std::size_t place = 0; place < 5; ++place)
    {
        EXPECT_EQ(rightCell(5, 0, place), firstStage[place]);
        EXPECT_EQ(rightCell(5, 4, place), lastStage[place]);
        EXPECT_EQ(leftCell(5, 1, place), 5 + place);
    }
    EXPECT_EQ(rightCell(3, 0, 0), 2u); // C
    EXPECT_EQ(rightCell(3, 2, 2), 6u); // G
    EXPECT_EQ(rightCell(6, 0, 5), 35u);
}

TEST(PlateReverbMixes, EachMixIsAScaledReflection)
{
    const double in5[5] = {0.3, -1.2, 0.7, 2.0, -0.1};
    double out5[5];
    householderMix(in5, out5);
    double e5 = 0.0;
    double f5 = 0.0;
    for (int i = 0; i < 5; ++i) e5 += in5[i] * in5[i], f5 += out5[i] * out5[i];
    // Three times a line less twice the others is 5 * (x - 2/5 * sum), a reflection scaled by 5,
    // so energy grows by 25. The first output is 0.9 - 2 * 1.4 = -1.9.
    EXPECT_NEAR(f5, 25.0 * e5, 1e-12);
    EXPECT_DOUBLE_EQ(out5[0], (3.0 * 0.3) - (2.0 * (-1.2 + 0.7 + 2.0 - 0.1)));

    const double in6[6] = {0.3, -1.2, 0.7, 2.0, -0.1, 0.9};
    double out6[6];
    sixLineMix(in6, out6);
    double e6 = 0.0;
    double f6 = 0.0;
    for (int i = 0; i < 6; ++i) e6 += in6[i] * in6[i], f6 += out6[i] * out6[i];
    EXPECT_NEAR(f6, 9.0 * e6, 1e-12);

    const double in3[3] = {1.0, 2.0, 4.0};
    double out3[3];
    threeLineMix(in3, out3);
    EXPECT_EQ(out3[0], 1.0 - 12.0);
    EXPECT_EQ(out3[2], 4.0 - 6.0);
    // Here each output is the other two lines less its own: 2 + 4 - 1 = 5, 1 + 4 - 2 = 3 and 1 + 2
    // - 4 = -1.
    threeWayMix(in3, out3);
    EXPECT_EQ(out3[0], 5.0);
    EXPECT_EQ(out3[1], 3.0);
    EXPECT_EQ(out3[2], -1.0);
}

TEST(PlateReverbFilters, TheTwoPoleLowpassSettlesOnItsInput)
{
    double s0 = 0.0;
    double s1 = 0.0;
    double y = 0.0;
    for (int i = 0; i < 2000; ++i) y = twoPoleLowpass(0.75, 0.2, s0, s1);
    EXPECT_NEAR(y, 0.75, 1e-12);
    // With a coefficient of 1 it passes its input.
    double t0 = 0.4;
    double t1 = -0.3;
    EXPECT_EQ(twoPoleLowpass(0.6, 1.0, t0, t1), 0.6);
}

TEST(PlateReverbFilters, ThreeSineStagesGiveMinusEightAtDcForSmallSignals)
{
    double statesL[3] = {};
    double statesR[3] = {};
    double yL = 0.0;
    double yR = 0.0;
    for (int i = 0; i < 400; ++i)
    {
        // sineChain overwrites both values in place, so the input is set again before each step.
        yL = 1e-6;
        yR = -1e-6;
        sineChain(yL, yR, statesL, statesR);
    }
    EXPECT_NEAR(yL / 1e-6, -8.0, 1e-3);
    EXPECT_NEAR(yR / -1e-6, -8.0, 1e-3);
}

TEST(PlateReverbFilters, TheBandPassPassesItsBandAndBlocksDc)
{
    double stage[11] = {};
    setBandPass(stage, 46.0 / 44100.0, 0.0061504);
    EXPECT_EQ(stage[3], 0.0);
    // A middle term of 0 and outer terms that cancel make the numerator sum to 0 at DC, so a held
    // input fades; the long run gives its tail time to fall below 1e-3.
    EXPECT_EQ(stage[4], -stage[2]);
    double y = 0.0;
    for (int i = 0; i < 200000; ++i) y = runBandPass(stage, 1.0, 0);
    EXPECT_NEAR(y, 0.0, 1e-3);
    // The right channel keeps states of its own.
    EXPECT_EQ(stage[9], 0.0);
    EXPECT_EQ(stage[10], 0.0);
}

TEST(PlateReverbLevelDelay, ClipsAtItsScaledLevelAndFollowsTheLevel)
{
    LevelDelay unit;
    const double clipScale = 1e-3;
    double peak = 0.0;
    for (int i = 0; i < 500; ++i)
    {
        const double out = unit.apply(((i % 2) != 0 ? 1.0 : -1.0) * 1e6, clipScale);
        peak = std::max(peak, std::fabs(out));
        EXPECT_GE(unit.position, 0);
        EXPECT_LT(unit.position, 90);
    }
    // Scaled by 1e-3 the input is 1000 in size, far past the clip, and the output must stay within
    // 0.222 / 1e-3 = 222.
    EXPECT_LE(peak, 0.222 / clipScale + 1e-9);
    EXPECT_GT(unit.ring[95], 0.0);
    EXPECT_LT(unit.ring[95], 0.1234);

    // A small steady value passes unchanged once the ring holds it.
    LevelDelay quiet;
    double out = 0.0;
    for (int i = 0; i < 200; ++i) out = quiet.apply(0.5, clipScale);
    EXPECT_NEAR(out, 0.5, 1e-9);
}

TEST(PlateReverbLevelDelay, WhatItHoldsIsCarriedToANewClipScale)
{
    // A loud steady value spreads the reach over several slots; at a scale a thousand times
    // smaller the slots written before would be read back a thousand times too loud.
    const double value = 1e3;
    LevelDelay unit;
    for (int i = 0; i < 200; ++i) unit.apply(value, 1e-4);
    ASSERT_GT(unit.ring[95] * 90.0, 1.0);
    // The slots hold 1e3 * 1e-4 = 0.1. Multiplied by the new scale over the old, 1e-3, they hold
    // 1e-4, which reads back at 1e-7 as 1e3. The carry must come before the first apply at the new
    // scale.
    unit.carry(1e-7 / 1e-4);
    EXPECT_NEAR(unit.apply(value, 1e-7), value, 1e-6 * value);
}

TEST(PlateReverbDrift, TheTapFollowsThePreviousOutputOnlyWhileTheSineIsPositive)
{
    AllpassDrift below{-1.0};
    below.tap(2.0, 0u, false);
    EXPECT_EQ(below.tap(3.0, 0u, false), 3.0); // sin(-1) < 0: the output itself
    AllpassDrift peak{1.5707963267948966};
    peak.tap(2.0, 0u, false);
    EXPECT_NEAR(peak.tap(3.0, 0u, false), 2.0, 1e-12); // at the peak: the previous output
    AllpassDrift wrap{kTwoPi - 1e-9};
    wrap.tap(0.0, 4000000000u, true);
    EXPECT_LT(wrap.phase, kTwoPi);
    EXPECT_GE(wrap.phase, 0.0);
}

TEST(PlateReverbBezier, ASteadyValueComesOutTwofoldAtEveryPhase)
{
    for (double m : {0.0, 0.25, 0.5, 1.0}) EXPECT_DOUBLE_EQ(bezierThree(0.5, 0.5, 0.5, m), 1.0);
    EXPECT_DOUBLE_EQ(bezierThree(1.0, 2.0, 3.0, 0.0), 1.0 + 2.0);
    // When the three values move on by one, this end, the second plus the third, is the start of
    // the next segment, so the segments join without a jump.
    EXPECT_DOUBLE_EQ(bezierThree(1.0, 2.0, 3.0, 1.0), 2.0 + 3.0);
}

TEST(PlateReverbShapes, ClipperExpanderAndRider)
{
    EXPECT_NEAR(parabolicClip(1.4137166941154), 0.99930, 1e-5);
    EXPECT_EQ(parabolicClip(100.0), parabolicClip(1.4137166941154));
    EXPECT_EQ(parabolicClip(-0.3), -parabolicClip(0.3));
    EXPECT_NEAR(outputExpander(2.8), 204.13, 0.01);
    EXPECT_EQ(outputExpander(-50.0), -outputExpander(2.8));
    EXPECT_EQ(riderLevel(0.0), 0.0078125);
    EXPECT_EQ(riderLevel(3.0), 1.0);
    EXPECT_GT(rideStep(0.1), 0.0);
    // sin(4) is negative, so this step is about -0.047 while the one at 0.1 is positive: the ride
    // changes direction between the two inputs.
    EXPECT_NEAR(rideStep(0.5), std::pow(0.5, 4.0) * std::sin(4.0), 1e-15);
}
} // namespace
} // namespace taviromnivar::platereverb
