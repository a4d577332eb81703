/*
 * Checks gain, trim and bit-shift effects by running short blocks through them and comparing the
 * samples with values worked out in the test. Parameters, seeds and the sample rate are set before
 * the block they should affect. Several tests run a warm-up block first, because DugiakHeir's
 * smoothers start at their targets and only chase later moves. Comparison is exact where the
 * arithmetic can be repeated step by step, and has a tolerance where decibel gains or settling
 * come in.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/utility/DugiakGik.h"
#include "host/effects/utility/DugiakHeir.h"
#include "host/effects/utility/FikaelmPrialm.h"
#include "host/effects/utility/PlozezzPrialm.h"
#include "host/effects/utility/SniskDroaroulHeir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// The accessor hides the effect's data member of the same name, so the body qualifies it with
// Effect::; a plain fader would name this function. It returns a reference to the live state, so a
// test can read it after each block.
template <class Effect> struct FaderProbe : Probe<Effect>
{
    utility::SmoothedFader& fader() { return this->Effect::fader; }
};
using HeirProbe = FaderProbe<DugiakHeir::DugiakHeir>;
using GikProbe = FaderProbe<DugiakGik::DugiakGik>;

// Zeros of both signs reveal a guard or an added zero, 1e-40 becomes subnormal when narrowed to
// float, and 3.5 lies past full scale and would show a clip.
const std::vector<double> kAwkward = {0.0, -0.0, 1e-30, -1.17e-23, 0.25, -0.999, 1e-40, 3.5};
} // namespace

// sameBits is needed because 0.0 and -0.0 compare equal under EXPECT_EQ. One instance runs the
// double block and then the float block, so the seed check at the end covers both.
TEST(DugiakHeir, DefaultsAreBitTransparentAndLeaveTheSeedsAlone)
{
    HeirProbe fx;
    fx.setSeeds(123456789u, 987654321u);
    const auto outD = runInPlace<double>(fx, kAwkward, kAwkward);
    std::vector<float> inF(kAwkward.begin(), kAwkward.end());
    const auto outF = runInPlace<float>(fx, inF, inF);
    for (std::size_t i = 0; i < kAwkward.size(); ++i)
    {
        EXPECT_TRUE(sameBits(outD.left[i], kAwkward[i])) << i;
        EXPECT_TRUE(sameBits(outD.right[i], kAwkward[i])) << i;
        EXPECT_TRUE(sameBits(outF.left[i], inF[i])) << i;
    }
    EXPECT_EQ(fx.seedL(), 123456789u);
    EXPECT_EQ(fx.seedR(), 987654321u);
}

// Start-up happens per block, not per sample: without a single frame the gain already sits at its
// target of 10 (0.75 is +20 dB) and the length has doubled from 350 to 700.
TEST(DugiakHeir, AnEmptyBlockStillStartsTheSmoothers)
{
    HeirProbe fx;
    fx.setParameter(0, 0.75f);
    fx.setParameter(1, 0.5f);
    runInPlace<double>(fx, {}, {});
    EXPECT_EQ(fx.fader().smoothingLength, 700.0);
    EXPECT_DOUBLE_EQ(fx.fader().gainSmoothed, 10.0);
    EXPECT_EQ(fx.fader().outputSmoothed, 0.5);
}

TEST(DugiakHeir, AMovedGainIsChasedByALengthenedOnePole)
{
    HeirProbe fx;
    // The length follows len * 0.9999 - 0.01 per sample, so falling from 700 to its floor of 350
    // takes about 5,750 samples.
    runConstant<double>(fx, 8000, 0.0, 0.0); // the first block's doubling has decayed
    ASSERT_EQ(fx.fader().smoothingLength, 350.0);

    fx.setParameter(0, 0.75f); // +20 dB
    const auto out = runConstant<double>(fx, 2, 0.5, 0.5);
    // The length shrinks before it is used, so the first sample works with 699.92 and moves the
    // gain from 1 to 709.92 / 700.92, about 1.0128. Keep the order of operations, since the
    // results are compared exactly.
    const double len1 = 700.0 * 0.9999 - 0.01;
    const double gain1 = (len1 * 1.0 + 10.0) / (len1 + 1.0);
    const double len2 = len1 * 0.9999 - 0.01;
    const double gain2 = (len2 * gain1 + 10.0) / (len2 + 1.0);
    EXPECT_EQ(out.left[0], 0.5 * gain1);
    EXPECT_EQ(out.right[1], 0.5 * gain2);

    // With no parameter moved, this block does not double the length again, and it drops back to
    // its floor while the gain reaches 10.
    const auto settled = runConstant<double>(fx, 30000, 0.5, 0.5);
    EXPECT_NEAR(settled.left.back(), 5.0, 1e-9);
    EXPECT_EQ(fx.fader().smoothingLength, 350.0);
}

// Empty blocks isolate the doubling, because the length decays only with samples: 350 goes to 700,
// then 1400, and 2800 is capped at 2500. Block 0 doubles as well, although it sets the default
// gain of 0.5.
TEST(DugiakHeir, ChangesEveryBlockLengthenTheSmoothingUpTo2500)
{
    HeirProbe fx;
    double lengths[6] = {};
    for (int b = 0; b < 6; ++b)
    {
        fx.setParameter(0, 0.5f + 0.01f * static_cast<float>(b));
        runInPlace<double>(fx, {}, {});
        lengths[b] = fx.fader().smoothingLength;
    }
    EXPECT_EQ(lengths[0], 700.0);
    EXPECT_EQ(lengths[1], 1400.0);
    EXPECT_EQ(lengths[2], 2500.0);
    EXPECT_EQ(lengths[5], 2500.0);
}

TEST(DugiakHeir, FloatOutputIsDitheredWithTheAdvancedSeed)
{
    HeirProbe fx;
    fx.setParameter(1, 0.5f); // the multiplier starts at 0.5 and stays there
    fx.setSeeds(3000000000u, 4000000000u);
    const auto out = runConstant<float>(fx, 2, 0.5f, -0.5f);
    // The seed is stepped first and the stepped value dithers the sample, so the hand calculation
    // steps before each use. The seeds move here because the multiplier is 0.5; at unity they stay
    // put.
    uint32 seedL = stepSeed(3000000000u);
    uint32 seedR = stepSeed(4000000000u);
    EXPECT_EQ(out.left[0], static_cast<float>(ditheredByHand(0.25, seedL)));
    EXPECT_EQ(out.right[0], static_cast<float>(ditheredByHand(-0.25, seedR)));
    seedL = stepSeed(seedL);
    EXPECT_EQ(out.left[1], static_cast<float>(ditheredByHand(0.25, seedL)));
    EXPECT_EQ(fx.seedL(), seedL);
}

TEST(DugiakHeir, SlowFadeFollowsOver4000Samples)
{
    HeirProbe fx;
    // Puts the fader at 1.0 first, so that setting it to 0 counts as a move. Each later sample
    // then scales the gain by 4000 / 4001, about 0.99975.
    runConstant<double>(fx, 1, 0.0, 0.0);
    fx.setParameter(1, 0.0f);
    const auto out = runConstant<double>(fx, 2, 1.0, 1.0);
    EXPECT_EQ(out.left[0], 4000.0 / 4001.0);
    EXPECT_EQ(out.left[1], (4000.0 / 4001.0) * 4000.0 / 4001.0);
}

// The smoothing length is rate * 0.004 divided by a number that follows the target: 0.0027 for a
// target of 0 and 1.0 for a target of 1. Fading out is therefore about 370 times slower than
// fading in, and the way up starts from wherever the fade down had got to.
TEST(DugiakGik, TheFadeSlowsDownAsItsTargetFalls)
{
    GikProbe fx;
    fx.sampleRate = 44100.0f;
    runConstant<double>(fx, 1, 0.0, 0.0);
    fx.setParameter(1, 0.0f);
    const double down = 44100.0 * 0.004 / 0.0027; // 65333.3 samples
    auto out = runConstant<double>(fx, 1, 1.0, 1.0);
    const double afterDown = down / (down + 1.0);
    EXPECT_DOUBLE_EQ(out.left[0], afterDown);

    fx.setParameter(1, 1.0f);
    const double up = 44100.0 * 0.004 / 1.0; // 176.4 samples
    out = runConstant<double>(fx, 1, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(out.left[0], (up * afterDown + 1.0) / (up + 1.0));
}

TEST(DugiakGik, DefaultsAreBitTransparent)
{
    GikProbe fx;
    const auto out = runInPlace<double>(fx, kAwkward, kAwkward);
    for (std::size_t i = 0; i < kAwkward.size(); ++i) EXPECT_TRUE(sameBits(out.left[i], kAwkward[i])) << i;
}

TEST(PlozezzPrialm, MidCutWorkedThroughTheMatrix)
{
    auto fx = makeEffect("PlozezzPrialm");
    fx->setParameter(2, 0.0f); // mid at -12 dB
    // Input 1 and 0 gives mid 1 and side 1. The mid gain is 10^(-12/20), about 0.25119, so left is
    // (1 + 0.25119) / 2 = 0.62559 and right is (0.25119 - 1) / 2 = -0.37441.
    const auto out = runConstant<double>(*fx, 1, 1.0, 0.0);
    EXPECT_NEAR(out.left[0], 0.62559, 1e-5);
    EXPECT_NEAR(out.right[0], -0.37441, 1e-5);
}

TEST(PlozezzPrialm, FloatGoldenAtDefaults)
{
    Probe<PlozezzPrialm::PlozezzPrialm> fx;
    fx.setSeeds(2000000000u, 1000000000u);
    const auto out = runConstant<float>(fx, 1, 1.0f, 0.0f);
    // The silent right input is replaced by the guard value of the seed before its step.
    const double right = 1000000000.0 * 1.18e-17;
    const double mid = right + 1.0;
    const double side = 1.0 - right;
    // With the trims at unity only the halving remains, which turns the sum and difference back
    // into channels, so one gain serves both sides.
    const double leftGain = 1.0 * (1.0 * 0.5);
    EXPECT_EQ(out.left[0],
              static_cast<float>(ditheredByHand((side + mid) * leftGain, stepSeed(2000000000u))));
    EXPECT_EQ(out.right[0],
              static_cast<float>(ditheredByHand((mid - side) * leftGain, stepSeed(1000000000u))));
}

TEST(PlozezzPrialm, UnityAtDefaultsAndTrimsInDecibels)
{
    struct Case
    {
        const char* effect;
        int32 index;
        float value;
        double expectL;
        double expectR;
    };
    // The factor is about 3.981, so 0.3 is expected to come out at 1.194: the trims do not clip
    // past full scale.
    const double plus12 = std::pow(10.0, 12.0 / 20.0);
    const double fine = std::pow(10.0, 1.5 / 20.0);
    const Case cases[] = {
        {"PlozezzPrialm", 0, 0.5f, 0.3, -0.6},
        {"PlozezzPrialm", 0, 1.0f, 0.3 * plus12, -0.6},
        {"PlozezzPrialm", 1, 0.0f, 0.3, -0.6 / plus12},
        {"PlozezzPrialm", 4, 1.0f, 0.3 * plus12, -0.6 * plus12},
        {"FikaelmPrialm", 4, 1.0f, 0.3 * fine, -0.6 * fine},
        {"FikaelmPrialm", 0, 0.0f, 0.3 / fine, -0.6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " #" + std::to_string(c.index));
        auto fx = makeEffect(c.effect);
        fx->setParameter(c.index, c.value);
        const auto out = runConstant<double>(*fx, 4, 0.3, -0.6);
        EXPECT_NEAR(out.left[3], c.expectL, 1e-12);
        EXPECT_NEAR(out.right[3], c.expectR, 1e-12);
    }
}

TEST(SniskDroaroulHeir, GainsAreExactPowersOfTwo)
{
    struct Case
    {
        float value;
        double gain;
    };
    // The shift is value * 32 - 16 cut toward zero: 0.6 gives 3.2, so 3 and a gain of 8, while
    // 0.45 gives -1.6, so -1 and a gain of 0.5. Values outside 0 to 1 are expected to leave the
    // gain at 1.
    const Case cases[] = {{0.45f, 0.5},    {0.52f, 1.0}, {0.5f, 1.0}, {0.0f, 1.52587890625e-05},
                          {1.0f, 65536.0}, {0.6f, 8.0},  {1.5f, 1.0}, {-0.5f, 1.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        auto fx = makeEffect("SniskDroaroulHeir");
        fx->setParameter(0, c.value);
        const std::vector<double> in = {0.7, -0.3, 1e-30, 0.0};
        const auto outD = runInPlace<double>(*fx, in, in);
        const auto outF = runInPlace<float>(*fx, {0.7f, -0.3f}, {0.1f, 0.0f});
        // A power of two changes only the exponent of these inputs, so even 1e-30 can be compared
        // exactly.
        for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(outD.left[i], in[i] * c.gain);
        EXPECT_EQ(outF.left[0], static_cast<float>(static_cast<double>(0.7f) * c.gain));
        EXPECT_EQ(outF.right[1], 0.0f); // no guard, no dither
    }
}
} // namespace taviromnivar::testing
