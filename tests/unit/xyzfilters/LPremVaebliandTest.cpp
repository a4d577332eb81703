// The acid low-pass: the decimator's increment across sample rates, the held points and
// their averaging, the mix of curve and remainder, and the glide of its controls.
#include "XyzTestSupport.h"

#include "host/effects/xyzfilters/LPremVaebliand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
using LPremVaebliand::cutoffIncrement;
using LPremVaebliand::LPremVaebliand;
namespace p = taviromnivar::LPremVaebliand;

// cutoff³ times a factor of 0.5 at 44100 Hz that shrinks at higher rates, held within
// 0.0001..1.
TEST(LPremVaebliand, CutoffIncrement)
{
    EXPECT_DOUBLE_EQ(cutoffIncrement(0.5, 44100.0f), 0.0625);
    EXPECT_DOUBLE_EQ(cutoffIncrement(1.0, 44100.0f), 0.5);
    const std::pair<float, double> factors[] = {
        {48000.0f, 0.47912}, {88200.0f, 0.34448}, {96000.0f, 0.32745}, {192000.0f, 0.19916}};
    for (const auto& [rate, factor] : factors) EXPECT_NEAR(cutoffIncrement(1.0, rate), factor, 1e-5) << rate;
    EXPECT_EQ(cutoffIncrement(0.0, 44100.0f), 0.0001);
    EXPECT_EQ(cutoffIncrement(1.0, 8000.0f), 1.0);
}

// Once the increment has settled at its default of 0.0625, a held point is taken on the
// first sample (the phase starts at 1) and then every 16 samples; with "Meltdwn" at 1
// each point is the input at the sample that closes its period.
TEST(LPremVaebliand, HeldPointsEverySixteenSamples)
{
    auto fx = fresh<LPremVaebliand>(44100.0f, {{p::kMeltdwn, 1.0f}});
    runEmpty(fx);
    std::vector<int> taken;
    for (int i = 0; i < 64; ++i)
    {
        const double before = fx.heldPoint0[0];
        const double x = 0.001 * (i + 1);
        runMono(fx, {x});
        if (fx.heldPoint0[0] != before)
        {
            taken.push_back(i);
            EXPECT_NEAR(fx.heldPoint0[0], x, 1e-12);
        }
    }
    EXPECT_EQ(taken, (std::vector<int>{0, 16, 32, 48}));
}

// "Cutoff" 1 at 44100 Hz steps by 0.5: a held point every second sample.
TEST(LPremVaebliand, FullCutoffHoldsEverySecondSample)
{
    auto fx = fresh<LPremVaebliand>(44100.0f, {{p::kCutoff, 1.0f}});
    runEmpty(fx);
    int taken = 0;
    for (int i = 0; i < 40; ++i)
    {
        const double before = fx.heldPoint0[0];
        runMono(fx, {0.01 * (i + 1)});
        if (fx.heldPoint0[0] != before) ++taken;
    }
    EXPECT_EQ(taken, 20);
}

// Without meltdown a held point is the period's input times the increment, summed: for a
// constant input that is the input itself.
TEST(LPremVaebliand, HeldPointsAverageTheirPeriod)
{
    auto fx = fresh<LPremVaebliand>(44100.0f);
    runEmpty(fx);
    runMono(fx, constant(40, 0.4));
    EXPECT_NEAR(fx.heldPoint0[0], 0.4, 1e-12);
    EXPECT_NEAR(fx.heldPoint1[0], 0.4, 1e-12);
    EXPECT_NEAR(fx.heldPoint2[0], 0.4 * 0.0625, 1e-12); // the first point closed a period of one sample
}

// "Under" 1 and "Over" 1 give the input itself before the output section, whatever the
// decimator does; both at 0 give silence.
TEST(LPremVaebliand, CurveAndRemainder)
{
    const std::vector<double> in = testSignal(500);
    auto a = fresh<LPremVaebliand>(44100.0f, {{p::kOver, 1.0f}, {p::kCutoff, 0.2f}});
    auto b = fresh<LPremVaebliand>(44100.0f, {{p::kOver, 1.0f}, {p::kCutoff, 0.9f}, {p::kMeltdwn, 0.7f}});
    runEmpty(a);
    runEmpty(b);
    const std::vector<double> outA = runMono(a, in);
    const std::vector<double> outB = runMono(b, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(outA[i], outB[i], 1e-12) << i;
    auto silent = fresh<LPremVaebliand>(44100.0f, {{p::kUnder, 0.0f}});
    runEmpty(silent);
    for (double v : runMono(silent, in)) EXPECT_EQ(v, 0.0);
    auto noDrive = fresh<LPremVaebliand>(44100.0f, {{p::kDrive, 0.0f}});
    runEmpty(noDrive);
    for (double v : runMono(noDrive, in)) EXPECT_EQ(v, 0.0);
}

// A fresh instance starts at its setting, the mapped cutoff and drive included, rather than
// gliding there from the raw defaults; then a jump of "Output" between blocks glides: each
// frame moves on by the same step and the last frame reaches the new level.
TEST(LPremVaebliand, ControlsGlideAcrossTheBlock)
{
    auto fx = fresh<LPremVaebliand>(44100.0f);
    runMono(fx, testSignal(64));
    EXPECT_DOUBLE_EQ(fx.cutoffPair.paramFrom, 0.0625);
    EXPECT_DOUBLE_EQ(fx.cutoffPair.paramTo, 0.0625);
    EXPECT_EQ(fx.drivePair.paramFrom, fx.drivePair.paramTo);
    EXPECT_NEAR(fx.drivePair.paramFrom, 1.0, 1e-6);
    fx.setParameter(p::kOutput, 0.0f);
    const std::vector<double> out = runMono(fx, testSignal(64));
    EXPECT_NE(out[0], 0.0);
    EXPECT_EQ(out[63], 0.0);
}
} // namespace
} // namespace taviromnivar::testing
