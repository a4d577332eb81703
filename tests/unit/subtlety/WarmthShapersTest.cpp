// The DugiakBryr warmth shapers and the Traeboarv and Traflour waveshapers.
#include "AllSubtletyEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Checks the DugiakBryr family, Traeboarv and Traflour against curves written out by hand. The
// DugiakBryr cases cover which half of the signal is bent, and also when the two noise seeds step,
// since the float path dithers with them and a wrong count would change later samples. Filtered
// effects get a long constant so that the low-pass settles and only the curve is left to compare.
// Many comparisons are exact, so the order of operations in the expected values matters.
constexpr double kQ = 1.57079634;

TEST(DugiakBryr, NormalBendsThePositiveHalfAndInverseTheNegative)
{
    Seeded<DugiakBryr::DugiakBryr> normal;
    const Stereo<double> a = runDouble(normal, {1.0, -1.0, 0.5, -0.25}, {-1.0, 1.0, 3.0, 0.0});
    EXPECT_NEAR(a.left[0], 0.63662, 1e-5);
    EXPECT_EQ(a.left[0], std::sin(kQ) / kQ);
    EXPECT_EQ(a.left[1], -1.0);
    // The input is scaled before the sine and divided back after it, so 0.5 becomes sin(0.7854) /
    // 1.5708, about 0.4502.
    EXPECT_EQ(a.left[2], std::sin(0.5 * kQ) / kQ);
    // A negative value in Normal mode has to come back bit for bit.
    EXPECT_EQ(a.left[3], -0.25);
    // 3.0 * kQ is about 4.712, whose sine is about -1, so a positive 3.0 comes out near -0.6366.
    EXPECT_EQ(a.right[2], std::sin(3.0 * kQ) / kQ); // no clamp: the curve folds back

    Seeded<DugiakBryr::DugiakBryr> inverse;
    inverse.setParameter(0, 1.0f);
    const Stereo<double> b = runDouble(inverse, {1.0, -1.0}, {-0.5, 0.5});
    EXPECT_EQ(b.left[0], 1.0);
    EXPECT_EQ(b.left[1], -(std::sin(kQ) / kQ));
    EXPECT_EQ(b.right[0], -(std::sin(0.5 * kQ) / kQ));
}

TEST(DugiakBryr, SeedsStepOnlyAfterABend)
{
    // Silence in Normal mode: the guard's positive values are bent on both sides, so each
    // seed steps twice per frame; in Inverse mode nothing is bent and nothing steps.
    Seeded<DugiakBryr::DugiakBryr> normal;
    runDouble(normal, constant(5, 0.0, 0.0));
    // Five frames with two bends each make ten steps.
    EXPECT_EQ(normal.seedL(), advancedBy(kSeedL, 10));
    EXPECT_EQ(normal.seedR(), advancedBy(kSeedR, 10));

    Seeded<DugiakBryr::DugiakBryr> inverse;
    inverse.setParameter(0, 1.0f);
    const Stereo<double> out = runDouble(inverse, constant(5, 0.0, 0.0));
    EXPECT_EQ(inverse.seedL(), kSeedL);
    // With no bend the seed is still the starting one in the last frame, so the output is exactly
    // the guard's value for it.
    EXPECT_EQ(out.left[4], guardValue(kSeedL));

    Seeded<DugiakBryr::DugiakBryr> once;
    runDouble(once, {0.5}, {-0.5});
    // Only the left value is bent here, yet both seeds step: one step for each bend in the frame,
    // not one for each channel.
    EXPECT_EQ(once.seedL(), advancedBy(kSeedL, 1));
    EXPECT_EQ(once.seedR(), advancedBy(kSeedR, 1));
}

TEST(DugiakBryr, TheFloatOperationDithersBothValuesAfterEachBend)
{
    // Left bent, right not: one dither pass over both.
    Seeded<DugiakBryr::DugiakBryr> one;
    const Stereo<float> a = runFloat(one, {0.5f}, {-0.5f});
    EXPECT_EQ(a.left[0], static_cast<float>(ditheredByHand(std::sin(0.5 * kQ) / kQ, advancedBy(kSeedL, 1))));
    EXPECT_EQ(a.right[0], static_cast<float>(ditheredByHand(-0.5, advancedBy(kSeedR, 1))));

    // Both bent: the right value is dithered before its own bend, then both again.
    Seeded<DugiakBryr::DugiakBryr> two;
    const Stereo<float> b = runFloat(two, {0.5f}, {0.25f});
    // The order is: bend left, dither both, bend right, dither both. The left value is therefore
    // dithered twice, with the seed one and then two steps on, and each pass rounds to float
    // before the next one starts.
    const double left1 = static_cast<float>(ditheredByHand(std::sin(0.5 * kQ) / kQ, advancedBy(kSeedL, 1)));
    const double right1 = static_cast<float>(ditheredByHand(0.25, advancedBy(kSeedR, 1)));
    EXPECT_EQ(b.left[0], static_cast<float>(ditheredByHand(left1, advancedBy(kSeedL, 2))));
    // The bend works on right1, which is already dithered and rounded, not on 0.25. Bending the
    // raw input would give a different last bit.
    EXPECT_EQ(b.right[0],
              static_cast<float>(ditheredByHand(std::sin(right1 * kQ) / kQ, advancedBy(kSeedR, 2))));

    // Neither bent: no dither at all.
    Seeded<DugiakBryr::DugiakBryr> none;
    const Stereo<float> c = runFloat(none, {-0.3f}, {-0.7f});
    EXPECT_EQ(c.left[0], -0.3f);
    EXPECT_EQ(c.right[0], -0.7f);
    EXPECT_EQ(none.seedL(), kSeedL);
}

// Shows the low-pass corner as a fraction of the sample rate.
struct DugiakBryr2Probe : Seeded<DugiakBryr2::DugiakBryr2>
{
    using Seeded::Seeded;
    double fraction() const { return bandLimit[subtlety::kBiquadFreq]; }
};

TEST(DugiakBryr2, TheLowPassSitsAt25KilohertzOrJustBelowTheTopOfTheBand)
{
    const struct
    {
        float rate;
        double fraction;
    } cases[] = {{44100.0f, 0.49}, {48000.0f, 0.49}, {51000.0f, 0.49}, {96000.0f, 25000.0 / 96000.0}};
    for (const auto& c : cases)
    {
        DugiakBryr2Probe fx(c.rate);
        runDouble(fx, {0.1});
        EXPECT_DOUBLE_EQ(fx.fraction(), c.fraction) << c.rate;
    }
}

TEST(DugiakBryr2, AtTheDefaultsOnlyTheLowPassActsAndItRestartsEveryBlock)
{
    const std::vector<double> in = testSignal(300);
    subtlety::biquadStage reference = {};
    subtlety::designLpSection(reference, 0.49, 0.70710678);
    DugiakBryr2Probe fx;
    Stereo<double> buffers{in, in};
    // The buffers are processed in place, so the untouched input is kept for the reference.
    processInBlocks(fx, buffers, {100});
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // The blocks are 100 frames long, so the reference forgets its state at frames 0, 100 and
        // 200. Without this it would part from the effect at frame 100.
        if (i % 100 == 0) subtlety::clearBiquadStates(reference);
        EXPECT_DOUBLE_EQ(buffers.left[i], subtlety::biquadStep(reference, 0, in[i])) << i;
    }
}

TEST(DugiakBryr2, EachHalfBendsByItsOwnAmount)
{
    const struct
    {
        float dryPos, dryNeg;
        double input, output;
    } cases[] = {
        {1.0f, 0.0f, 0.5, std::sin(0.5 * kQ) / kQ},
        {1.0f, 0.0f, -0.5, -0.5},
        {0.0f, 1.0f, -0.5, -std::sin(0.5 * kQ) / kQ},
        {0.5f, 0.0f, 0.5, std::sin(0.25 * kQ) / kQ + 0.25},
    };
    for (const auto& c : cases)
    {
        DugiakBryr2Probe fx;
        fx.setParameter(0, c.dryPos);
        fx.setParameter(1, c.dryNeg);
        // A constant passes the low-pass at unity once it has settled.
        const Stereo<double> out = runDouble(fx, constant(400, c.input, c.input));
        EXPECT_NEAR(out.left.back(), c.output, 1e-9) << c.dryPos << " " << c.input;
    }
}

TEST(DugiakBryr3, TheCentreIsAnExactPassThrough)
{
    const std::vector<double> in = testSignal(100);
    Seeded<DugiakBryr3::DugiakBryr3> fx;
    // At the centre the factor b of the next test would be 0 and its formula would divide by it,
    // so this setting is checked separately.
    EXPECT_EQ(runDouble(fx, in, in).left, in);
}

TEST(DugiakBryr3, AConstantGetsAFourthPowerTermAfterFourFrames)
{
    const double c = 0.1;
    for (const float asym : {1.0f, 0.0f})
    {
        const double b = (static_cast<double>(asym) - 0.5) * 8.0;
        const double x = c * b;
        // The ends of the control give b = 4 and b = -4. For c = 0.1 and b = 4, x is 0.4 and its
        // fourth power 0.0256, so the base is (0.4 - 0.0042667) / 4, about 0.09893; b = -4 gives
        // about 0.10107.
        const double base = (x - x * x * x * x * 0.166666666666666) / b;
        Seeded<DugiakBryr3::DugiakBryr3> fx;
        fx.setParameter(0, asym);
        const Stereo<double> out = runDouble(fx, constant(8, c, c));
        const double h = c - base;
        // In the first frame the history is still empty, so a correction of 0.02258 * |h| remains
        // from the three weights. From frame 4 on, a constant input leaves no correction.
        EXPECT_NEAR(out.left[0],
                    base * (1.0 + 0.0618 * std::fabs(h) - 0.05982 * std::fabs(h) + 0.0206 * std::fabs(h)),
                    1e-15);
        for (std::size_t n = 4; n < 8; ++n) EXPECT_NEAR(out.left[n], base, 1e-15) << n;
        // The term's sign is opposite to that of the control's side.
        EXPECT_NEAR(base, c - b * b * b * c * c * c * c * 0.166666666666666, 1e-15);
    }
}

TEST(DugiakBryr3, SeedsAreKeptApartAndTheFloatDitherIsFine)
{
    for (const auto& [l, r] : {std::pair<uint32, uint32>{123456789u, 123456789u}, {5u, 4000000000u}})
    {
        Seeded<DugiakBryr3::DugiakBryr3> fx(44100.0f, l, r);
        runDouble(fx, testSignal(40));
        uint32 sl = l;
        uint32 sr = r;
        for (int i = 0; i < 40; ++i)
        {
            sl = xorshift32(sl);
            sr = xorshift32(sr);
            // Unsigned subtraction wraps, so this measures the distance in both directions around
            // the 32-bit range: 5 - 4294967290 gives 11. Within a quarter of the range the right
            // seed takes one more step. Two equal seeds would otherwise stay equal for good.
            if (sl - sr < 0x40000000u || sr - sl < 0x40000000u) sr = xorshift32(sr);
        }
        EXPECT_EQ(fx.seedL(), sl);
        EXPECT_EQ(fx.seedR(), sr);
    }
    Seeded<DugiakBryr3::DugiakBryr3> fx;
    const std::vector<float> in = {0.25f, -0.5f, 0.125f};
    EXPECT_EQ(runFloat(fx, in, in).left, in); // far below the float's resolution
}

TEST(Traeboarv, DriveMovesInPowerOfTwoSteps)
{
    // The step n gives 2 to the power -n. Steps below -2 are held at 4, and past 16 the gain is
    // exactly 0.
    EXPECT_EQ(Traeboarv::powerStep(-5), 4.0);
    EXPECT_EQ(Traeboarv::powerStep(-2), 4.0);
    EXPECT_EQ(Traeboarv::powerStep(0), 1.0);
    EXPECT_EQ(Traeboarv::powerStep(16), 1.52587890625e-05);
    EXPECT_EQ(Traeboarv::powerStep(17), 0.0);

    // A small input at curve 0.5 and full effect comes out at 1.5 × the drive gain.
    const struct
    {
        float drive;
        double gain;
    } cases[] = {{0.0f, 0.0},  {0.09f, 0.00390625}, {0.2f, 0.0625}, {0.25f, 0.125}, {0.35f, 0.25},
                 {0.45f, 0.5}, {0.55f, 0.5},        {0.6f, 1.0},    {0.95f, 2.0}};
    for (const auto& c : cases)
    {
        Seeded<Traeboarv::Traeboarv> fx;
        fx.setParameter(0, c.drive);
        const double out = runDouble(fx, constant(1, 1e-6, 1e-6)).left[0];
        // At an input of 1e-6 the squared and higher terms are near 1e-12 or less, so only the
        // linear part counts. The 1e-3 keeps the tolerance above 0 for the drive that gives no
        // gain.
        EXPECT_NEAR(out, 1.5 * c.gain * 1e-6, 1e-9 * std::max(c.gain, 1e-3)) << c.drive;
    }
}

TEST(Traeboarv, ThePolynomialsAtTheDefaultsAndAtTheEndsOfTheCurve)
{
    const auto run = [](float curve, float effect, double x)
    {
        Seeded<Traeboarv::Traeboarv> fx;
        fx.setParameter(1, curve);
        fx.setParameter(2, effect);
        return runDouble(fx, constant(1, x, x)).left[0];
    };
    for (const double x : {0.8, -0.6, 1.7})
    {
        // The default drive halves the input before the polynomial.
        const double d = x / 2.0;
        // For x = 0.8, d is 0.4 and the terms are 0.6 - 0.085 + 0.008 - 0.0008 = 0.5222.
        EXPECT_NEAR(run(0.5f, 1.0f, x),
                    1.5 * d - 0.53125 * d * d + 0.125 * d * d * d - 0.03125 * d * d * d * d, 1e-15);
        EXPECT_NEAR(run(1.0f, 1.0f, x), d - d * d / 2.0, 1e-15);
        EXPECT_NEAR(run(0.0f, 1.0f, x), 0.5 * (d + d * d * d / 4.0 - (d * d + d * d * d * d) / 16.0), 1e-15);
        // The dry share is the input before the drive: for x = 0.8 this is 0.32 * 0.25 + 0.75 *
        // 0.8 = 0.68.
        EXPECT_NEAR(run(1.0f, 0.25f, x), (d - d * d / 2.0) * 0.25 + 0.75 * x, 1e-15);
    }
    // No drive: only the dry part is left.
    Seeded<Traeboarv::Traeboarv> fx;
    fx.setParameter(0, 0.0f);
    EXPECT_EQ(runDouble(fx, constant(3, 0.9, -0.9)).left[2], 0.0);
}

TEST(Traflour, TheCentreIsAnExactPassThroughWhateverTheOffset)
{
    const std::vector<double> in = testSignal(100);
    for (const float negPos : {0.0f, 0.5f, 1.0f})
    {
        Seeded<Traflour::Traflour> fx;
        fx.setParameter(1, negPos);
        // Equality to the last bit means that neither the curve nor the low-pass touches the
        // signal at the centre, whichever offset is set.
        EXPECT_EQ(runDouble(fx, in, in).left, in);
    }
}

TEST(Traflour, ASineSoftensAndAnArcsineSharpensTheLowPassedPeaks)
{
    // Settled on a constant of 1, the low-pass gives 1.
    Seeded<Traflour::Traflour> soft;
    soft.setParameter(0, 0.0f);
    EXPECT_NEAR(runDouble(soft, constant(400, 1.0, 1.0)).left.back(), std::sin(1.0) / 2.0, 1e-9);
    Seeded<Traflour::Traflour> sharp;
    sharp.setParameter(0, 1.0f);
    // The arcsine is infinitely steep at 1: a shortfall of e in the settled value moves the result
    // by about sqrt(2e), so 1e-14 already costs 1.4e-7. Hence the wider tolerance than for the
    // sine.
    EXPECT_NEAR(runDouble(sharp, constant(400, 1.0, 1.0)).left.back(), std::asin(1.0) / 1.01, 1e-6);
    EXPECT_NEAR(std::asin(1.0) / 1.01, 1.55524, 1e-5);
}

TEST(Traflour, SilenceStaysSilentAtAnyOffsetEvenTypedOutsideTheRange)
{
    for (const float bend : {0.0f, 0.2f, 0.8f, 1.0f})
        for (const float negPos : {0.0f, 0.3f, 1.0f, 2.0f, -1.5f})
        {
            Seeded<Traflour::Traflour> fx;
            fx.setParameter(0, bend);
            fx.setParameter(1, negPos);
            const Stereo<double> out = runDouble(fx, constant(20, 0.0, 0.0));
            for (double v : out.left)
            {
                ASSERT_TRUE(std::isfinite(v)) << bend << " " << negPos;
                // At an offset of -1 or 1 the arcsine is at its steepest, and even the
                // guard's tiny values come out larger.
                const bool steep = bend > 0.5f && (negPos == 0.0f || negPos == 1.0f);
                // Offsets typed outside 0 to 1 only have to give finite output; the size limit
                // applies inside the range.
                if (negPos >= 0.0f && negPos <= 1.0f)
                {
                    EXPECT_LT(std::fabs(v), steep ? 1e-3 : 1e-6) << bend << " " << negPos;
                }
            }
        }
}
} // namespace
} // namespace taviromnivar::testing
