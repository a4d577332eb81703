/*
 * Checks three effects that combine left and right into one signed square root of their product
 * and write it to both outputs. The first test pins single values for all three; the later ones
 * cover what changes the result: the Soar offset, the guard on silent input, the held control peak
 * and the dither. The dither tests replay the seed sequence beside the effect, so the order of the
 * seed calls in their loops must match the effect's own.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/utility/NTSvofloam.h"
#include "host/effects/utility/NTSvofloam2.h"
#include "host/effects/utility/NTSvofloam3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
struct ProductCase
{
    const char* effect;
    float param0;
    float param1;
    double left;
    double right;
    double expected;
};

TEST(NTSvofloam, CombinedSampleOnBothOutputs)
{
    // Plain: sqrt(0.25 * 0.64) = 0.4, negative when the signs differ. With Soar, a = 0.3 * (1 -
    // Soar), and the result is sqrt((|l| + a * a) * (|r| + a * a)) - a, held at zero from below:
    // 0.5 and 0.5 give 0.59 - 0.3 = 0.29, while 0.1 gives 0.19 - 0.3, so 0. NTSvofloam3 takes its
    // sign from the left input up to a Channel of 0.5 and from the right above it.
    const ProductCase cases[] = {
        {"NTSvofloam", 0.0f, 0.0f, 0.25, -0.64, -0.4},
        {"NTSvofloam", 0.0f, 0.0f, -0.25, -0.64, 0.4},
        {"NTSvofloam", 0.0f, 0.0f, -0.25, 0.64, -0.4},
        {"NTSvofloam", 0.0f, 0.0f, 0.09, 0.04, 0.06},
        {"NTSvofloam2", 0.0f, 0.0f, 0.1, 0.1, 0.0},
        {"NTSvofloam2", 0.0f, 0.0f, 0.5, 0.5, 0.29},
        {"NTSvofloam2", 0.0f, 0.0f, 0.5, -0.5, -0.29},
        {"NTSvofloam2", 0.0f, 0.0f, -0.5, -0.5, 0.29},
        {"NTSvofloam2", 0.0f, 0.0f, 0.21, 0.21, 0.0},
        {"NTSvofloam2", 1.0f, 0.0f, 0.25, -0.64, -0.4},
        {"NTSvofloam2", 0.5f, 0.0f, 0.25, 0.64,
         0.27488969156711729}, // a = 0.15: sqrt(0.2725 * 0.6625) - 0.15
        {"NTSvofloam3", 0.0f, 0.0f, -0.25, 0.64, -0.4},
        {"NTSvofloam3", 0.0f, 1.0f, -0.25, 0.64, 0.4},
        {"NTSvofloam3", 0.0f, 0.5f, 0.25, -0.64, 0.4},
        {"NTSvofloam3", 0.0f, 0.5001f, 0.25, -0.64, -0.4},
    };
    for (const ProductCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " " + std::to_string(c.left) + " " + std::to_string(c.right));
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        fx->sampleRate = 44100.0f;
        fx->setParameter(0, c.param0);
        fx->setParameter(1, c.param1);
        const Stereo<double> out = runDouble(*fx, constant(3, c.left, c.right));
        const double tolerance = 1e-12;
        // A constant input must give the same value on each frame, so state carried between frames
        // shows up here.
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(out.left[i], c.expected, tolerance);
            EXPECT_EQ(out.left[i], out.right[i]);
        }
    }
}

TEST(NTSvofloam, FullSoarMatchesThePlainMultiplier)
{
    auto plain = makeEffect("NTSvofloam");
    auto soar = makeEffect("NTSvofloam2");
    // Full Soar brings the offset a to zero, which leaves the plain square root.
    soar->setParameter(0, 1.0f);
    Stereo<double> in = constant(2000, 0.0, 0.0);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        // The offsets keep frame 0 away from exact zero, where the seed-dependent guard would
        // enter the result.
        in.left[i] = 0.05 + 0.9 * std::sin(0.017 * static_cast<double>(i));
        in.right[i] = -0.03 + 0.7 * std::sin(0.029 * static_cast<double>(i));
    }
    const Stereo<double> a = runDouble(*plain, in);
    const Stereo<double> b = runDouble(*soar, in);
    for (std::size_t i = 0; i < in.left.size(); ++i) ASSERT_NEAR(a.left[i], b.left[i], 1e-15);
}

TEST(NTSvofloam, SilenceOnOneSideLeavesTheGuardsTrace)
{
    // The guard lifts a zero to the seed times 1.18e-17.
    const uint32 seedR = 0xF0000000u;
    // 4026531840 * 1.18e-17 is about 4.75e-8, and its square root, 2.18e-4, is what a full-scale
    // left sample leaves at the output.
    const double lifted = static_cast<double>(seedR) * 1.18e-17;
    {
        Seeded<NTSvofloam::NTSvofloam> fx(44100.0f, 0x12345678u, seedR);
        const Stereo<double> out = runDouble(fx, Stereo<double>{{1.0}, {0.0}});
        EXPECT_NEAR(out.left[0], std::sqrt(lifted), 1e-15);
        EXPECT_LT(out.left[0], 2.3e-4);
    }
    {
        Seeded<NTSvofloam2::NTSvofloam2> fx(44100.0f, 0x12345678u, seedR);
        const Stereo<double> out = runDouble(fx, Stereo<double>{{1.0}, {0.0}});
        // The offset 0.3 adds 0.09 under the root on both sides: sqrt(1.09 * 0.09) - 0.3 = 0.0132,
        // far more than the plain multiplier leaves.
        EXPECT_NEAR(out.left[0], std::sqrt(1.09 * (0.09 + lifted)) - 0.3, 1e-12);
        EXPECT_NEAR(out.left[0], 0.0132, 1e-4);
    }
}

TEST(NTSvofloam3, HeldPeakKeepsTheGateOpen)
{
    Seeded<NTSvofloam3::NTSvofloam3> fx;
    fx.setParameter(NTSvofloam3::kSmooth, 1.0f); // k = 0.5 at 44.1 kHz
    Stereo<double> in = constant(1000, 0.01, 0.01);
    in.right[0] = 1.0; // one control peak
    for (std::size_t i = 1; i < in.right.size(); ++i) in.right[i] = i % 2 == 0 ? 0.001 : -0.2;
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 1; i < in.left.size(); ++i)
    {
        // The gate is (1 - k) * |control| + k * peak, with the peak still at 1.0 from frame 0. Odd
        // frames give 0.6 and even ones 0.5005, so it cannot fall below 0.5.
        const double g = 0.5 * std::fabs(in.right[i]) + 0.5;
        ASSERT_NEAR(out.left[i], std::sqrt(0.01 * g), 1e-12) << i;
        ASSERT_GE(out.left[i], std::sqrt(0.01 * 0.5));
    }
    // Smooth 0: the same signal follows the control down.
    Seeded<NTSvofloam3::NTSvofloam3> rough;
    const Stereo<double> closed = runDouble(rough, in);
    EXPECT_NEAR(closed.left[2], std::sqrt(0.01 * 0.001), 1e-12);
}

TEST(NTSvofloam3, BelowHalfTheReferenceRateTheHeldPeakOutweighs)
{
    // At 11025 Hz Smooth 1 gives k = 2, so g = 2 * peak - control.
    Seeded<NTSvofloam3::NTSvofloam3> fx(11025.0f, 0x12345678u, 0x87654321u);
    fx.setParameter(NTSvofloam3::kSmooth, 1.0f);
    const Stereo<double> out = runDouble(fx, Stereo<double>{{0.3, -0.3, 0.3}, {0.5, 1.0, 0.25}});
    // The peak takes in the current sample before it is used: frame 0 gives 2 * 0.5 - 0.5 = 0.5,
    // frame 1 gives 2 * 1.0 - 1.0 = 1.0, and frame 2 still holds 1.0, so 2 * 1.0 - 0.25 = 1.75.
    EXPECT_NEAR(out.left[0], std::sqrt(0.3 * 0.5), 1e-12);
    EXPECT_NEAR(out.left[1], -std::sqrt(0.3 * 1.0), 1e-12);
    EXPECT_NEAR(out.left[2], std::sqrt(0.3 * 1.75), 1e-12);
}

TEST(NTSvofloam3, SeedsSpreadAndTheDitherIsFine)
{
    // The seeds start one apart, and both effects need the same pair because the double run
    // supplies the undithered value for the float run.
    Seeded<NTSvofloam3::NTSvofloam3> d(44100.0f, 0x01020304u, 0x01020305u);
    Seeded<NTSvofloam3::NTSvofloam3> f(44100.0f, 0x01020304u, 0x01020305u);
    const Stereo<double> in = constant(32, 0.5, 0.5);
    const Stereo<double> a = runDouble(d, in);
    const Stereo<double> b = runFloat(f, in);
    uint32 l = 0x01020304u;
    uint32 r = 0x01020305u;
    for (std::size_t i = 0; i < 32; ++i)
    {
        // Advance first, then spread, once per frame and before the dither; another order yields
        // different seeds from the first frame on.
        advanceSeeds(l, r);
        spreadSeeds(l, r);
        EXPECT_EQ(static_cast<float>(b.left[i]), ditherToFloatKeepingSeed(a.left[i], l, kFineDither));
        EXPECT_EQ(static_cast<float>(b.right[i]), ditherToFloatKeepingSeed(a.right[i], r, kFineDither));
    }
    EXPECT_EQ(d.seedR(), r);
    EXPECT_EQ(f.seedR(), r);
}

TEST(NTSvofloam, FloatOutputsDifferOnlyByDither)
{
    Seeded<NTSvofloam::NTSvofloam> fx(44100.0f, 0x0badf00du, 0x600dcafeu);
    const Stereo<double> out = runFloat(fx, constant(16, 0.36, 0.25));
    uint32 l = 0x0badf00du;
    uint32 r = 0x600dcafeu;
    // The inputs reach the effect as floats, and 0.36f is not 0.36, so the expected value starts
    // from the same rounded numbers.
    const double y = std::sqrt(static_cast<double>(0.25f) * static_cast<double>(0.36f));
    for (std::size_t i = 0; i < 16; ++i)
    {
        advanceSeeds(l, r);
        EXPECT_EQ(static_cast<float>(out.left[i]), ditherToFloatKeepingSeed(y, l));
        // Both channels carry the same y, but each is dithered with its own seed, so the float
        // outputs may differ in the last bits.
        EXPECT_EQ(static_cast<float>(out.right[i]), ditherToFloatKeepingSeed(y, r));
    }
}
} // namespace
} // namespace taviromnivar::testing
