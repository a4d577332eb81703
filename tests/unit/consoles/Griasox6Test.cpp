/*
 * Checks a channel effect that bends each track along a parabola and a buss effect that unbends
 * the sum. The curves are tested alone first, then both halves in series, then the way each half
 * takes a new Input value. The channel keeps its last gain between blocks and ramps from it, so
 * the order of blocks matters there, while the buss uses a changed value from its first sample.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/consoles/Griasox6Krizz.h"
#include "host/effects/consoles/Griasox6Kvoashaeng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;
using Channel = Griasox6Kvoashaeng::Griasox6Kvoashaeng;
using Buss = Griasox6Krizz::Griasox6Krizz;

TEST(Griasox6, ParameterTable)
{
    Channel channel;
    Buss buss;
    for (TavirOmnivarBase* fx :
         {static_cast<TavirOmnivarBase*>(&channel), static_cast<TavirOmnivarBase*>(&buss)})
    {
        char text[32];
        fx->getParameterName(0, text);
        EXPECT_STREQ(text, "Input");
        fx->getParameterLabel(0, text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(fx->getParameter(0), 1.0f);
        fx->getParameterDisplay(0, text);
        EXPECT_STREQ(text, "  1.0000");
        float value = 0.0f;
        EXPECT_TRUE(fx->parameterTextToValue(0, "0.35", &value));
        EXPECT_EQ(value, 0.35f);
        // The text must begin with a number. A rejected text leaves the output alone, so value
        // still holds the 0.35 of the accepted call.
        EXPECT_FALSE(fx->parameterTextToValue(0, "x0.35", &value));
        EXPECT_EQ(value, 0.35f);
        EXPECT_TRUE(fx->canConvertParameterTextToValue(0));
        EXPECT_FALSE(fx->canConvertParameterTextToValue(1));
    }
}

TEST(Griasox6, TransferFunctions)
{
    // The bend is 2x - x|x| and its inverse x / (1 + sqrt(1 - |x|)), both held at +-1 outside that
    // range. For 0.75 that gives 1.5 - 0.5625 = 0.9375 one way and 0.75 / 1.5 = 0.5 the other.
    const struct
    {
        double x, parabola, inverse;
    } cases[] = {
        {0.5, 0.75, 0.5 / (1.0 + std::sqrt(0.5))},
        {0.75, 0.9375, 0.5},
        {-0.75, -0.9375, -0.5},
        {1.0, 1.0, 1.0},
        {-1.0, -1.0, -1.0},
        {1.5, 1.0, 1.0},
        {-4.0, -1.0, -1.0},
        {0.0, 0.0, 0.0},
        {1e-6, 2e-6 - 1e-12, 1e-6 / (1.0 + std::sqrt(1.0 - 1e-6))},
    };
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(Griasox6Kvoashaeng::parabolaTransfer(c.x), c.parabola) << c.x;
        EXPECT_DOUBLE_EQ(Griasox6Krizz::inverseParabolaTransfer(c.x), c.inverse) << c.x;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(Griasox6Kvoashaeng::parabolaTransfer(nan)));
    EXPECT_TRUE(std::isnan(Griasox6Krizz::inverseParabolaTransfer(nan)));
}

TEST(Griasox6, OneTrackThroughBothHalvesComesBackUnchanged)
{
    std::vector<double> x;
    for (int i = -40; i <= 40; ++i) x.push_back(i / 40.0);
    x.push_back(1.7);
    x.push_back(-2.5);
    Seeded<Channel> channel;
    Seeded<Buss> buss;
    // The guard adds at most about 5e-8 for a silent sample, which the channel doubles, hence the
    // wider tolerance at zero. The last two inputs lie outside +-1 and are checked apart, since
    // clamping cannot be undone.
    const Stereo<double> y = runDouble(buss, runDouble(channel, x).left);
    // Silence comes back as the guard's tiny value.
    for (std::size_t i = 0; i + 2 < x.size(); ++i)
        EXPECT_NEAR(y.left[i], x[i], x[i] == 0.0 ? 1e-7 : 1e-12) << x[i];
    EXPECT_EQ(y.left[x.size() - 2], 1.0);
    EXPECT_EQ(y.left[x.size() - 1], -1.0);
}

TEST(Griasox6, TwoTracksOfHalfScaleClampAtTheBuss)
{
    Seeded<Channel> a;
    Seeded<Channel> b;
    // Each track bends from 0.5 to 0.75, so the sum passes 1 although the unbent tracks only add
    // up to 1.
    const double sum = runDouble(a, {0.5}).left[0] + runDouble(b, {0.5}).left[0];
    EXPECT_EQ(sum, 1.5);
    Seeded<Buss> buss;
    EXPECT_EQ(runDouble(buss, {sum}).left[0], 1.0);
}

TEST(Griasox6, QuietSignalsAreDoubledAndHalved)
{
    Seeded<Channel> channel;
    Seeded<Buss> buss;
    EXPECT_NEAR(runDouble(channel, {1e-5}).left[0], 2e-5, 1e-9);
    EXPECT_NEAR(runDouble(buss, {1e-5}).left[0], 0.5e-5, 1e-9);
}

TEST(Griasox6, ChannelInputRampsAcrossTheNextBlock)
{
    Seeded<Channel> fx;
    runDouble(fx, {0.25});
    fx.setParameter(0, 0.5f);
    // Gains 0.875, 0.75, 0.625 and 0.5 on an input of 0.25, then 0.5 throughout.
    const Stereo<double> y = runDouble(fx, {0.25, 0.25, 0.25, 0.25});
    // The gain moves by (0.5 - 1) / 4 before each sample and so lands on the target at the last
    // one. First value: 0.25 x 0.875 = 0.21875, bent to 0.4375 - 0.0478515625.
    const std::vector<double> expected = {0.3896484375, 0.33984375, 0.2880859375, 0.234375};
    EXPECT_EQ(y.left, expected);
    EXPECT_EQ(runDouble(fx, {0.25, 0.25}).left, (std::vector<double>{0.234375, 0.234375}));
}

TEST(Griasox6, ABlockOfOneSampleUsesTheNewGainAtOnce)
{
    Seeded<Channel> fx;
    fx.setParameter(0, 0.5f);
    EXPECT_EQ(runDouble(fx, {0.25}).left[0], 0.234375);
}

TEST(Griasox6, ABlockOfNoFramesStillMovesTheRamp)
{
    Seeded<Channel> fx;
    fx.setParameter(0, 0.5f);
    runEmpty(fx);
    EXPECT_EQ(fx.gain.paramFrom, 1.0);
    EXPECT_EQ(fx.gain.paramTo, 0.5);
    // The next block finds the change already made: no ramp.
    EXPECT_EQ(runDouble(fx, {0.25, 0.25}).left, (std::vector<double>{0.234375, 0.234375}));
}

TEST(Griasox6, BussTakesANewInputFromTheFirstSample)
{
    Seeded<Buss> fx;
    runDouble(fx, {0.1});
    fx.setParameter(0, 0.5f);
    // The gain comes before the clamp: clamping 1.5 to 1 first would give about 0.293.
    EXPECT_EQ(runDouble(fx, {1.5}).left[0], 0.5); // 1.5 x 0.5 = 0.75, unbent to 0.5
}

TEST(Griasox6, AZeroInputSilencesBothHalves)
{
    Seeded<Channel> channel;
    channel.setParameter(0, 0.0f);
    // This block lets the channel's ramp reach zero. The buss needs no such block because it does
    // not ramp.
    runDouble(channel, {0.3});
    Seeded<Buss> buss;
    buss.setParameter(0, 0.0f);
    for (double v : runDouble(channel, {0.3, -0.9, 0.0}).left) EXPECT_EQ(v, 0.0);
    for (double v : runDouble(buss, {0.3, -0.9, 0.0}).left) EXPECT_EQ(v, 0.0);
}
} // namespace
} // namespace taviromnivar
