/*
 * Feeds constant or short hand-made blocks to four gain and pan effects and compares the output
 * with values worked out by hand. The table tests build a new effect for each row, so no ramp or
 * history from one row reaches the next. Trudeilt and the two Snisk effects change level in powers
 * of two, while DugiakBronSveing glides from its old settings to the new ones over the block that
 * follows. Its tests therefore depend on how many blocks, and of what length, run after
 * setParameter.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/utility/Trudeilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{

// A quarter turn, pi/2 to eight decimals; the error of about 3e-9 is well inside the 1e-7
// tolerances below.
constexpr double kQuarter = 1.57079633;
} // namespace

TEST(Trudeilt, DifferenceIsBoostedInWholeBits)
{
    struct Case
    {
        float value;
        double gain;
    };
    // Within 0 to 1 the rows fit a gain of 2^(floor(8 * value) - 1): 0.3875 gives floor(3.1) - 1 =
    // 2, so 4. Outside that range the gain falls back to 1 instead of holding at the nearest end.
    const Case cases[] = {{0.0f, 0.5},   {0.125f, 1.0}, {0.25f, 2.0}, {0.3875f, 4.0},
                          {1.0f, 128.0}, {-0.2f, 1.0},  {1.2f, 1.0},  {0.9f, 64.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        auto fx = makeEffect("Trudeilt");
        fx->setParameter(0, c.value);
        const auto out = runConstant<double>(*fx, 2, 0.8, 0.2);
        // 0.8 - 0.2 in doubles is not exactly the double 0.6, so this allows a few units in the
        // last place.
        EXPECT_DOUBLE_EQ(out.left[1], 0.6 * c.gain);
        EXPECT_DOUBLE_EQ(out.right[1], 0.6 * c.gain);
    }
}

TEST(Trudeilt, EqualInputsCancelExactlyInDouble)
{
    auto fx = makeEffect("Trudeilt");
    // Altering either tiny input on its own before the subtraction would leave a remainder, and
    // the zero would be lost.
    const auto out = runConstant<double>(*fx, 3, 1.18e-23, 1.18e-23);
    EXPECT_EQ(out.left[2], 0.0);
    EXPECT_EQ(out.right[2], 0.0);
}

TEST(Trudeilt, FloatChannelsCarryIndependentDither)
{
    Probe<Trudeilt::Trudeilt> fx;
    fx.setSeeds(3333333333u, 1111111111u);
    const auto out = runConstant<float>(fx, 1, 1.0f, 0.5f);
    // 0.25 is the difference 0.5 times the default gain of 0.5; each seed is stepped once before
    // it dithers the frame.
    EXPECT_EQ(out.left[0], static_cast<float>(ditheredByHand(0.25, stepSeed(3333333333u))));
    EXPECT_EQ(out.right[0], static_cast<float>(ditheredByHand(0.25, stepSeed(1111111111u))));
    EXPECT_NE(out.left[0], out.right[0]);
}

TEST(SniskDroaroulSveing, VolumeAndPanAreBitShifts)
{
    // Both factors apply to a channel's own input; panning turns the far side down and never moves
    // signal across.
    struct Case
    {
        float vol;
        float pan;
        double toLeft;
        double toRight;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 1.0, 1.0},
        {0.0f, 0.5f, 0.0, 0.0},
        {0.5f, 1.0f, 0.0, 1.0},
        {0.5f, 0.0f, 1.0, 0.0},
        {0.5f, 0.6f, 1.0, 1.0},
        {0.5f, 0.7f, 0.5, 1.0},
        {0.5f, 0.3f, 1.0, 0.5},
        {1.0f, 0.5f, 4.0, 4.0},
        {0.35f, 0.5f, 0.5, 0.5},
        {0.25f, 0.5f, 0.25, 0.25},
        {0.5f, 0.8f, 0.25, 1.0},
        {-5.0f, 0.5f, 0.0, 0.0},
        {0.5f, 1.8f, 0.0, 1.0},
        {3.0f, 0.5f, 4.0, 4.0},
        // A volume just above the silencing limit gives a huge bit count; it is silence.
        {-0.0999999f, 0.5f, 0.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.vol) + " / " + std::to_string(c.pan));
        auto fx = makeEffect("SniskDroaroulSveing");
        fx->setParameter(0, c.vol);
        fx->setParameter(1, c.pan);
        const auto outD = runConstant<double>(*fx, 1, 0.3, -0.7);
        // A power of two changes just the exponent, so exact equality holds; -0.7 * 0.0 is -0.0,
        // which compares equal to 0.
        EXPECT_EQ(outD.left[0], 0.3 * c.toLeft);
        EXPECT_EQ(outD.right[0], -0.7 * c.toRight);
        const auto outF = runConstant<float>(*fx, 1, 0.3f, -0.7f);
        EXPECT_EQ(outF.left[0], static_cast<float>(static_cast<double>(0.3f) * c.toLeft));
    }
}

TEST(SniskBronSveing, DualPanRoutes)
{
    struct Case
    {
        float lVol, lPan, rVol, rPan;
        double outL, outR; // for inputs 0.25 and 0.5
    };
    // Each output sums what both inputs send to it. In the last row the left input gives 0.25 * 4
    // = 1 and the right, at pan 0.7, adds 0.5 / 2 = 0.25, while its own side keeps the full 0.5.
    const Case cases[] = {
        {0.5f, 0.0f, 0.5f, 1.0f, 0.25, 0.5},       // defaults: unchanged
        {0.5f, 0.5f, 0.35f, 0.5f, 0.5, 0.5},       // both centred: L + R/2 in both
        {0.5f, 1.0f, 0.5f, 0.0f, 0.5, 0.25},       // swapped
        {0.0f, 0.0f, 0.5f, 1.0f, 0.0, 0.5},        // left input silenced
        {1.0f, 0.0f, 0.5f, 0.7f, 1.0 + 0.25, 0.5}, // x4 left; right panned a step left
    };
    for (const Case& c : cases)
    {
        auto fx = makeEffect("SniskBronSveing");
        fx->setParameter(0, c.lVol);
        fx->setParameter(1, c.lPan);
        fx->setParameter(2, c.rVol);
        fx->setParameter(3, c.rPan);
        const auto out = runConstant<double>(*fx, 1, 0.25, 0.5);
        EXPECT_EQ(out.left[0], c.outL);
        EXPECT_EQ(out.right[0], c.outR);
    }
}

TEST(DugiakBronSveing, DefaultsPassEachChannelAtUnity)
{
    auto fx = makeEffect("DugiakBronSveing");
    const auto out = runInPlace<double>(*fx, {0.3, -0.9, 0.01}, {0.7, 0.2, -0.5});
    // Exact equality needs a gain of exactly 1 on the own side and exactly 0 from the other
    // channel.
    EXPECT_EQ(out.left, (std::vector<double>{0.3, -0.9, 0.01}));
    EXPECT_EQ(out.right, (std::vector<double>{0.7, 0.2, -0.5}));
}

TEST(DugiakBronSveing, OneFrameBlocksUseTheNewValuesAtOnce)
{
    auto fx = makeEffect("DugiakBronSveing");
    fx->setParameter(1, 0.5f);
    // With one frame the ramp's first step is also its last, so the target pan applies at once.
    const auto out = runConstant<double>(*fx, 1, 1.0, 0.0);
    const double angle = 0.5 * kQuarter;
    EXPECT_NEAR(out.left[0], std::sin(kQuarter - angle), 1e-7); // the right guard value adds < 1e-7
    EXPECT_NEAR(out.right[0], std::sin(angle), 1e-7);
    EXPECT_NEAR(out.left[0], 0.70711, 1e-5);
}

TEST(DugiakBronSveing, APanMoveSweepsAcrossOneBlockAlongTheSineLaw)
{
    auto fx = makeEffect("DugiakBronSveing");
    fx->setParameter(1, 1.0f);
    const int n = 8;
    const auto out = runConstant<double>(*fx, n, 1.0, 0.0);
    for (int i = 0; i < n; ++i)
    {
        // t is the weight of the old pan, 0, and 1 - t that of the new one, 1. Frame 0 of 8 has t
        // = 7/8, so it is already an eighth of the way; frame 7 has t = 0.
        const double t = static_cast<double>(n - 1 - i) / n;
        const double angle = (t * 0.0 + (1.0 - t) * 1.0) * kQuarter;
        EXPECT_NEAR(out.left[static_cast<std::size_t>(i)], std::sin(kQuarter - angle), 1e-7) << i;
        EXPECT_NEAR(out.right[static_cast<std::size_t>(i)], std::sin(angle), 1e-7) << i;
    }
    EXPECT_NEAR(out.right[n - 1], 1.0, 1e-7);
}

TEST(DugiakBronSveing, AnEmptyBlockMovesTheRampOn)
{
    auto fx = makeEffect("DugiakBronSveing");
    fx->setParameter(1, 1.0f);
    // The zero-frame block uses up the ramp. Without it the first right sample below would be
    // sin(0.25 * pi/2), about 0.38, instead of 1.
    runInPlace<double>(*fx, {}, {});
    const auto out = runConstant<double>(*fx, 4, 1.0, 0.0);
    for (double v : out.right) EXPECT_NEAR(v, 1.0, 1e-7);
}

TEST(DugiakBronSveing, VolumeLaw)
{
    struct Case
    {
        float vol;
        double gain;
    };
    const Case cases[] = {{0.0f, 0.0},      {0.25f, 0.46072}, {0.5f, 1.0},
                          {0.75f, 2.36030}, {1.0f, 6.13913},  {-0.5f, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vol);
        auto fx = makeEffect("DugiakBronSveing");
        fx->setParameter(0, c.vol);
        // This block absorbs the glide from the default volume, so the next one shows the settled
        // gain.
        runConstant<double>(*fx, 4, 0.0, 0.0);
        const auto out = runConstant<double>(*fx, 2, 0.5, 0.0);
        // Left input panned hard left: its gain alone reaches the left output.
        EXPECT_NEAR(out.left[1], 0.5 * c.gain, 5e-6);
        // No other check looks at the right output, so a NaN there would go unnoticed.
        EXPECT_FALSE(std::isnan(out.right[1]));
        if (c.gain == 0.0)
        {
            // Zero volume, and the negative one too, must be true silence, not just a value within
            // the tolerance.
            EXPECT_EQ(out.left[1], 0.0);
        }
    }
}
} // namespace taviromnivar::testing
