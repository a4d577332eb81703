// The three plain pairs: Griasox0 (power-of-two gains around two averages and a
// curve), Griasox4 (the cubic pair with its chased trim) and Griasox9 (the
// golden-ratio power curves with gliding pan and fader).
#include "Consoles2Effects.h"
#include "unit/EffectTestSupport.h"

#include <cmath>
#include <vector>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;

TEST(Griasox0, GainsFromVolAndPan)
{
    const struct
    {
        float vol, pan;
        double left, right;
    } cases[] = {
        {0.5f, 0.5f, 1.0, 1.0},         {1.0f, 0.5f, 4.0, 4.0},  {0.75f, 0.5f, 2.0, 2.0},
        {0.25f, 0.5f, 0.25, 0.25},      {0.0f, 0.5f, 0.0, 0.0},  {0.5f, 0.375f, 1.0, 1.0},
        {0.5f, 0.625f, 1.0, 1.0},       {0.5f, 0.7f, 0.5, 1.0},  {0.5f, 0.75f, 0.25, 1.0},
        {0.5f, 1.0f, 0.0, 1.0},         {0.5f, 0.0f, 1.0, 0.0},  {0.5f, 0.25f, 1.0, 0.25},
        {1.0f, 1.0f, 0.0, 4.0},         {-5.0f, 0.5f, 0.0, 0.0}, {0.5f, 7.0f, 0.0, 1.0},
        {-0.09999999f, 0.5f, 0.0, 0.0}, // a tiny positive a: a huge step count, held at silence
    };
    for (const auto& c : cases)
    {
        const Griasox0Gains g = griasox0Gains(c.vol, c.pan);
        EXPECT_EQ(g.left, c.left) << c.vol << " " << c.pan;
        EXPECT_EQ(g.right, c.right) << c.vol << " " << c.pan;
    }
}

TEST(Griasox0, ChannelSteadyFullScaleInput)
{
    Seeded<Griasox0Kvoashaeng::Griasox0Kvoashaeng> fx;
    const Stereo<double> y = runDouble(fx, {1.0, 1.0, 1.0, 1.0});
    EXPECT_NEAR(y.left[0], 0.2909291735, 1e-10);
    EXPECT_NEAR(y.left[1], 0.7477875206, 1e-10);
    EXPECT_DOUBLE_EQ(y.left[2], 0.5 * 1.0 * (2.8274333882308 - 1.0));
    EXPECT_DOUBLE_EQ(y.left[3], y.left[2]);
    // The curve peaks just under 1 at its clamp.
    Seeded<Griasox0Kvoashaeng::Griasox0Kvoashaeng> loud;
    EXPECT_NEAR(runDouble(loud, std::vector<double>(4, 3.0)).left[3], 0.99929744561, 1e-11);
}

TEST(Griasox0, BussReachesItsLimitAndIgnoresTheRate)
{
    for (const float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        Seeded<Griasox0Krizz::Griasox0Krizz> fx(rate);
        // Averaged inputs 1.5 and then 3 (beyond the 2.8 clamp): curve values 2 and 28.
        const Stereo<double> y = runDouble(fx, {3.0, 3.0, 3.0});
        EXPECT_DOUBLE_EQ(y.left[0], 1.0) << rate;
        EXPECT_NEAR(y.left[1], 15.0, 1e-13) << rate;
        EXPECT_NEAR(y.left[2], 28.0, 1e-13) << rate;
    }
}

TEST(Griasox0, VolAtZeroSilencesWithinTwoSamples)
{
    Seeded<Griasox0Kvoashaeng::Griasox0Kvoashaeng> fx;
    runDouble(fx, {0.7, 0.7});
    fx.setParameter(kGriasox0Vol, 0.0f);
    const Stereo<double> y = runDouble(fx, {0.7, 0.7, 0.7, 0.7});
    EXPECT_NE(y.left[0], 0.0); // the output average still holds the last curve value
    EXPECT_EQ(y.left[1], 0.0);
    EXPECT_EQ(y.left[3], 0.0);
}

TEST(Griasox0, PanSilencesOneSide)
{
    Seeded<Griasox0Krizz::Griasox0Krizz> fx;
    fx.setParameter(kGriasox0Pan, 1.0f);
    const Stereo<double> y = runDouble(fx, {0.5, 0.5, 0.5});
    EXPECT_EQ(y.left[2], 0.0);
    EXPECT_DOUBLE_EQ(y.right[2], 1.0 / 2.5); // 2 × 0.5 / (3 - 0.5)
}

TEST(Griasox4, CurvesOfBothHalves)
{
    const struct
    {
        double x, channel;
    } channelCases[] = {{1.0, 0.0}, {0.5, 0.375}, {-0.5, -0.375}, {0.25, 0.234375}, {2.0, -6.0}};
    for (const auto& c : channelCases)
    {
        Seeded<Griasox4Kvoashaeng::Griasox4Kvoashaeng> fx;
        EXPECT_EQ(runDouble(fx, {c.x}).left[0], c.channel) << c.x;
    }
    // A steady 0.5 reached from 0 in one sample has slew 0.5 at 44.1 kHz and a full unit
    // at 88.2 kHz, where the cube is gone.
    const struct
    {
        float rate;
        double first, steady;
    } bussCases[] = {{44100.0f, 0.5625, 0.625}, {88200.0f, 0.5, 0.625}};
    for (const auto& c : bussCases)
    {
        Seeded<Griasox4Krizz::Griasox4Krizz> fx(c.rate);
        const Stereo<double> y = runDouble(fx, {0.5, 0.5, 0.5});
        EXPECT_EQ(y.left[0], c.first) << c.rate;
        EXPECT_EQ(y.left[2], c.steady) << c.rate;
    }
}

TEST(Griasox4, TrimAtUnityIsNeverMultipliedIn)
{
    Seeded<Griasox4Kvoashaeng::Griasox4Kvoashaeng> fx;
    runDouble(fx, {0.1, 0.2});
    EXPECT_EQ(fx.trimChase.gainSmoothed, 1.0);
    EXPECT_EQ(fx.trimChase.gainInertia, 700.0 * 0.9999 * 0.9999 - 0.01 * 0.9999 - 0.01);
}

TEST(Griasox4, TrimGlidesAndSlowsWhileItMoves)
{
    Seeded<Griasox4Krizz::Griasox4Krizz> fx;
    runDouble(fx, std::vector<double>(20000, 0.0)); // inertia settles at 350
    EXPECT_EQ(fx.trimChase.gainInertia, 350.0);
    fx.setParameter(kGriasox4Trim, 0.5f);
    runDouble(fx, {0.0});
    EXPECT_DOUBLE_EQ(fx.trimChase.gainSmoothed, (699.92 * 1.0 + 0.5) / 700.92);
    // Moved in every block, the inertia climbs to its limit.
    for (int i = 0; i < 8; ++i)
    {
        fx.setParameter(kGriasox4Trim, i % 2 == 0 ? 0.4f : 0.6f);
        runDouble(fx, {0.0});
    }
    EXPECT_NEAR(fx.trimChase.gainInertia, 2500.0 * 0.9999 - 0.01, 1e-9);
}

TEST(Griasox4, ABlockOfNoFramesRunsTheTrimSetUp)
{
    Seeded<Griasox4Kvoashaeng::Griasox4Kvoashaeng> fx;
    fx.setParameter(kGriasox4Trim, 0.5f);
    runEmpty(fx);
    EXPECT_EQ(fx.trimChase.gainSmoothed, 0.5);
    EXPECT_EQ(fx.trimChase.lastInput, 0.5);
    EXPECT_EQ(fx.trimChase.gainInertia, 700.0);
    runEmpty(fx); // the same trim: no further doubling
    EXPECT_EQ(fx.trimChase.gainInertia, 700.0);
    // A channel input of 0.5 trimmed to 0.25 gives 0.25 - 0.25^3.
    EXPECT_EQ(runDouble(fx, {0.5}).left[0], 0.25 - 0.015625);
}

TEST(Griasox9, CurveTable)
{
    const double phi = 1.618033988749895;
    const double inv = 0.6180339887498949;
    const struct
    {
        double x, k, y;
    } cases[] = {
        {1.5, phi, 1.0},
        {-1.5, phi, -1.0},
        {1.0, inv, 1.0},
        {-1.0, inv, -1.0},
        {0.0, phi, 0.0},
        {0.5, phi, 1.0 - std::pow(0.5, phi)},
        {-0.5, inv, std::pow(0.5, inv) - 1.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(goldenPowerCurve(c.x, c.k), c.y, 1e-15) << c.x;
    for (double x = -1.0; x <= 1.0; x += 0.0625)
        EXPECT_NEAR(goldenPowerCurve(goldenPowerCurve(x, phi), inv), x, 1e-14) << x;
}

TEST(Griasox9, FaderLevels)
{
    const struct
    {
        double fader, level;
    } cases[] = {{0.0, 0.0}, {0.25, 0.75}, {0.5, 1.0}, {0.75, 2.25}, {1.0, 4.0}};
    for (const auto& c : cases) EXPECT_EQ(griasox9Level(c.fader * 2.0), c.level) << c.fader;
}

TEST(Griasox9, DefaultsThroughChannelAndBuss)
{
    for (const float rate : {44100.0f, 192000.0f}) // the rate changes nothing
    {
        Seeded<Griasox9Kvoashaeng::Griasox9Kvoashaeng> channel(rate);
        const double encoded = runDouble(channel, {0.5}).left[0];
        EXPECT_NEAR(encoded, 0.2558440564, 1e-10);
        Seeded<Griasox9Krizz::Griasox9Krizz> buss(rate);
        EXPECT_NEAR(runDouble(buss, {0.2558440564}).left[0], 0.2360679783, 1e-10);
        // One track through one channel and one buss comes back linear: both pan gains
        // (about 0.5 together), the channel's scale and the buss's 2.
        EXPECT_NEAR(runDouble(buss, {encoded}).left[0],
                    0.5 * 0.5 * 0.763932022500211 * 0.618033988749895 * 2.0, 1e-8);
    }
}

TEST(Griasox9, TheFirstBlockGlidesFromItsStartingValues)
{
    Seeded<Griasox9Krizz::Griasox9Krizz> fx;
    // Frame 0 of two: halfway between 0.5 radians and level 0.75 and the settings.
    const Stereo<double> y = runDouble(fx, {0.5, 0.5});
    const double angle = 0.5 * 0.5 + 0.5 * (0.5 * 1.57079633);
    const double level = 1.0 - std::pow(1.0 - (0.5 * 1.0 + 0.5 * 0.5), 2.0);
    const double x = goldenPowerCurve(0.5, 0.6180339887498949);
    EXPECT_DOUBLE_EQ(y.left[0], std::sin(1.57079633 - angle) * x * 2.0 * level);
    EXPECT_DOUBLE_EQ(y.right[0], std::sin(angle) * x * 2.0 * level);
    EXPECT_DOUBLE_EQ(y.left[1], std::sin(1.57079633 - 0.5 * 1.57079633) * x * 2.0);
}

TEST(Griasox9, PanEndsAndFaderEnds)
{
    const struct
    {
        float pan, fader;
        bool leftSilent, rightSilent;
    } cases[] = {{0.0f, 0.5f, false, true}, {1.0f, 0.5f, true, false}, {0.5f, 0.0f, true, true}};
    for (const auto& c : cases)
    {
        Seeded<Griasox9Kvoashaeng::Griasox9Kvoashaeng> fx;
        fx.setParameter(kGriasox9Pan, c.pan);
        fx.setParameter(kGriasox9Fader, c.fader);
        runEmpty(fx);
        const Stereo<double> y = runDouble(fx, {0.3, 0.3});
        EXPECT_EQ(y.left[1] == 0.0, c.leftSilent) << c.pan << " " << c.fader;
        EXPECT_EQ(y.right[1] == 0.0, c.rightSilent) << c.pan << " " << c.fader;
    }
    // Fader at 1: level 4, so the buss gain reaches 8 before the pan factor.
    Seeded<Griasox9Krizz::Griasox9Krizz> buss;
    buss.setParameter(kGriasox9Fader, 1.0f);
    runEmpty(buss);
    EXPECT_DOUBLE_EQ(runDouble(buss, {0.5}).left[0], std::sin(1.57079633 - 0.5 * 1.57079633) *
                                                         goldenPowerCurve(0.5, 0.6180339887498949) * 8.0);
}

TEST(Griasox9, ABlockOfNoFramesShiftsBothPairs)
{
    Seeded<Griasox9Krizz::Griasox9Krizz> fx;
    fx.setParameter(kGriasox9Pan, 1.0f);
    fx.setParameter(kGriasox9Fader, 0.25f);
    runEmpty(fx);
    EXPECT_EQ(fx.panAngle.paramFrom, 0.5);
    EXPECT_EQ(fx.panAngle.paramTo, 1.57079633);
    EXPECT_EQ(fx.inTrim.paramFrom, 0.5);
    EXPECT_EQ(fx.inTrim.paramTo, 0.5);
    runEmpty(fx);
    EXPECT_EQ(fx.panAngle.paramFrom, 1.57079633);
}
} // namespace
} // namespace taviromnivar
