// The slew clippers: one-knob, acceleration-driven, golden-ratio multistage,
// level-dependent and the brightness solo, with outputs worked out from their steps.
#include "AllBrightnessEffects.h"
#include "unit/EffectTestSupport.h"
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
double largestStep(const std::vector<double>& out)
{
    double most = 0.0;
    for (std::size_t i = 1; i < out.size(); ++i) most = std::max(most, std::fabs(out[i] - out[i - 1]));
    return most;
}

// A square wave of ±0.9 flipping every few samples: steps of 1.8.
std::vector<double> square(std::size_t frames, std::size_t half)
{
    std::vector<double> x(frames);
    for (std::size_t i = 0; i < frames; ++i) x[i] = (i / half) % 2 == 0 ? 0.9 : -0.9;
    return x;
}

// ---- Kwelm -----------------------------------------------------------------------------

TEST(Kwelm, TheOutputMovesAtMostTheLimitPerSampleAtAnyRate)
{
    for (const float rate : {44100.0f, 88200.0f})
    {
        auto fx = fresh<Kwelm::Kwelm>(rate);
        const auto out = runMono(fx, square(64, 5));
        EXPECT_NEAR(largestStep(out), 44100.0 / rate, 1e-12) << rate;
        // The first sample is clamped against a reference of 0.
        EXPECT_NEAR(out[0], std::min(0.9, 44100.0 / rate), 1e-12);
    }
}

TEST(Kwelm, FullClampingIsSilentAndLetsGoOfTheLastOutput)
{
    auto silentFx = fresh<Kwelm::Kwelm>(44100.0f, {{0, 1.0f}});
    for (double v : runMono(silentFx, square(20, 3))) EXPECT_EQ(v, 0.0);

    // Switched to full clamping mid-stream, the output no longer follows the input: it lets
    // go of its last value, which falls toward 0 sample by sample (in about 5 ms), instead of
    // holding it as an offset for good.
    auto fx = fresh<Kwelm::Kwelm>(44100.0f, {{0, 0.5f}});
    const auto first = runMono(fx, constant(100, 0.3));
    EXPECT_EQ(first.back(), 0.3);
    fx.setParameter(0, 1.0f);
    const auto after = runMono(fx, square(4410, 3));
    EXPECT_LT(after[0], 0.3);
    EXPECT_GT(after[0], 0.29);
    for (std::size_t i = 1; i < after.size(); ++i) ASSERT_LE(after[i], after[i - 1]) << i;
    EXPECT_LT(after.back(), 1e-8);
}

TEST(Kwelm, NeitherTheSeedsMoveNorIsTheFloatOutputDithered)
{
    Seeded<Kwelm::Kwelm> fx;
    const auto out = runInPlace<float>(fx, std::vector<float>(8, 0.25f), std::vector<float>(8, -0.125f));
    // Step limit 1 at 44.1 kHz: the constant passes exactly.
    for (std::size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(out.left[i], 0.25f);
        EXPECT_EQ(out.right[i], -0.125f);
    }
    EXPECT_EQ(fx.seedL(), kSeedL);
    EXPECT_EQ(fx.seedR(), kSeedR);
    // Silence becomes the guard's constant, the seeds never changing.
    const auto quiet = runDouble(fx, constant(4, 0.0));
    for (double v : quiet.left) EXPECT_EQ(v, guardValue(kSeedL));
}

// ---- Kwelm2 ----------------------------------------------------------------------------

TEST(Kwelm2, WithoutClampActionTheOutputIsTheInput)
{
    // Clamp 0.5 at 44.1 kHz; a slow signal never reaches it.
    Seeded<Kwelm2::Kwelm2> fx;
    std::vector<double> slow(200);
    for (std::size_t i = 0; i < slow.size(); ++i) slow[i] = 0.3 * std::sin(0.01 * static_cast<double>(i + 1));
    const auto out = runMono(fx, slow);
    for (std::size_t i = 0; i < slow.size(); ++i) EXPECT_DOUBLE_EQ(out[i], slow[i]) << i;
    EXPECT_EQ(fx.seedL(), kSeedL);
}

TEST(Kwelm2, AClampedStepAddsTheFilteredCorrectionThatThenDecays)
{
    constexpr double o = 0.915965594177219;
    auto fx = fresh<Kwelm2::Kwelm2>(44100.0f);
    const auto out = runMono(fx, constant(400, 1.0));
    // Frame 0: the pre-filter gives 0.5, a difference of exactly the limit: no action.
    EXPECT_EQ(out[0], 1.0);
    // Frame 1: history 0, 0, 1, so the pre-filter gives 1.
    EXPECT_EQ(out[1], 1.0);
    // Long after, the accumulators have decayed: the output is the input.
    EXPECT_NEAR(out.back(), 1.0, 1e-12);
    // A first sample of 2: the pre-filter gives 1, the clamp 1.5, the correction −0.5.
    auto jump = fresh<Kwelm2::Kwelm2>(44100.0f);
    const auto j = runMono(jump, {2.0, 2.0});
    const double s = -0.5;
    const double t = o * s;
    EXPECT_DOUBLE_EQ(j[0], (t + 0.0 + 0.0) / 0.734 + 2.0);
}

// ---- Kwelm3 ----------------------------------------------------------------------------

TEST(Kwelm3, FullClampingOutputsThePreviousReferenceWheneverTheStepIsNonZero)
{
    constexpr double g1 = 0.381966011250105, g2 = 0.6180339887498949;
    auto fx = fresh<Kwelm3::Kwelm3>(44100.0f, {{0, 1.0f}});
    const auto out = runMono(fx, {0.5, 0.5, -0.2});
    // Frame 0: d = 0.5 > 0, y = ref = 0; ref = 0.5 g1.
    EXPECT_EQ(out[0], 0.0);
    const double ref1 = 0.5 * g1;
    EXPECT_DOUBLE_EQ(out[1], ref1);
    const double ref2 = 0.5 * g1 + ref1 * g2;
    EXPECT_DOUBLE_EQ(out[2], ref2);
}

TEST(Kwelm3, SlowSignalsPassAndTheSeedsStepEveryFrame)
{
    const auto slow = constant(32, 0.2);
    expectSeedsStepOncePerFrame<Kwelm3::Kwelm3>(slow);
    Seeded<Kwelm3::Kwelm3> fx;
    for (double v : runMono(fx, slow)) EXPECT_EQ(v, 0.2);
    expectFloatIsTheDoubleDithered<Kwelm3::Kwelm3>(testSignal(64), Side::right);
}

// ---- Kwelm4 ----------------------------------------------------------------------------

TEST(Kwelm4, AtZeroTheOutputIsTheInputTwoSamplesLate)
{
    auto fx = fresh<Kwelm4::Kwelm4>(44100.0f, {{0, 0.0f}});
    const auto in = noise(300, 77u);
    const auto out = runMono(fx, in);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    for (std::size_t i = 2; i < in.size(); ++i) EXPECT_EQ(out[i], in[i - 2]) << i;
}

TEST(Kwelm4, ASmallSlowSineGoesAlmostUntouchedButJaggedNoiseIsSmoothed)
{
    auto fx = fresh<Kwelm4::Kwelm4>(44100.0f, {{0, 1.0f}});
    std::vector<double> sine(2000);
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = 0.01 * std::sin(0.005 * static_cast<double>(i));
    const auto out = runMono(fx, sine);
    for (std::size_t i = 100; i < sine.size(); ++i) EXPECT_NEAR(out[i], sine[i - 2], 1e-6) << i;

    auto loud = fresh<Kwelm4::Kwelm4>(44100.0f, {{0, 1.0f}});
    const auto in = noise(2000, 5u);
    const auto smoothed = runMono(loud, in);
    double inEnergy = 0.0, outEnergy = 0.0;
    for (std::size_t i = 100; i < in.size(); ++i)
    {
        inEnergy += in[i] * in[i];
        outEnergy += smoothed[i] * smoothed[i];
    }
    EXPECT_LT(outEnergy, 0.3 * inEnergy);
}

TEST(Kwelm4, AClickDrivesTheDepthAndTheOutputInterpolatesBetweenTwoStages)
{
    // Compres 1 at 44.1 kHz: depth scale 0.95² × 8. A click of 1 followed by silence
    // saturates the smoothed acceleration by frame 2, when the click itself (two
    // frames late) enters the cascade: seven stages run and stage 7 is the partner.
    auto fx = fresh<Kwelm4::Kwelm4>(44100.0f, {{0, 1.0f}});
    const auto out = runDouble(fx, std::vector<double>{1.0, kQuiet, kQuiet}, std::vector<double>(3, kQuiet));
    const double depthScale = std::pow(0.95, 2.0) * 8.0;
    const double frac = depthScale - 7.0;
    double value = 1.0;
    for (const double m : {0.5, 0.25, 0.1666666666, 0.125, 0.1, 0.0833333333, 0.0714285}) value *= m;
    const double next = value * 0.0625;
    EXPECT_EQ(out.left[0], 0.0);
    EXPECT_EQ(out.left[1], 0.0);
    EXPECT_NEAR(out.left[2], value * (1.0 - frac) + next * frac, 1e-18);
}

// The rows stepped on a frame at a time stay the counter modulo each ring's length,
// through the counter's wrap to 0 and from any counter a block starts at.
struct Kwelm4RowsProbe : Kwelm4::Kwelm4
{
    using Kwelm4::Kwelm4::kCounterWrap;
    using Kwelm4::Kwelm4::kStageCount;
    using Kwelm4::Kwelm4::RingRows;
};

TEST(Kwelm4, SteppedRingRowsAreTheCounterModuloEachLengthThroughTheWrap)
{
    using Probe = Kwelm4RowsProbe;
    for (const int32 start : {0, 1, 5039, Probe::kCounterWrap - 50, Probe::kCounterWrap})
    {
        Probe::RingRows rows(start);
        int32 counter = start;
        for (int frame = 0; frame < 6000; ++frame)
        {
            counter += 1;
            if (counter > Probe::kCounterWrap) counter = 0;
            rows.advance(counter);
            for (int s = 0; s < Probe::kStageCount; ++s)
                ASSERT_EQ(rows.row[s], counter % (2 * (s + 1))) << start << " " << frame << " " << s;
        }
    }
}

TEST(Kwelm4, OneChannelNeverHearsTheOther)
{
    auto a = fresh<Kwelm4::Kwelm4>(96000.0f, {{0, 1.0f}});
    auto b = fresh<Kwelm4::Kwelm4>(96000.0f, {{0, 1.0f}});
    const auto left = noise(500, 9u);
    const auto outA = runDouble(a, left, noise(500, 10u));
    const auto outB = runDouble(b, left, constant(500, 0.0));
    EXPECT_EQ(outA.left, outB.left);
}

TEST(Kwelm4, ADeepCascadeAtHighRatesAndTypedValuesStayInsideTheRings)
{
    // At 192 kHz and a typed strength of 50 the depth is held at 9: every stage runs.
    auto fx = fresh<Kwelm4::Kwelm4>(192000.0f, {{0, 50.0f}});
    const auto out = runMono(fx, noise(1000, 3u));
    for (double v : out) EXPECT_TRUE(std::isfinite(v));
    for (double v : out) EXPECT_LE(std::fabs(v), 1.0);
}

// ---- Golden-ratio multistage clippers --------------------------------------------------

TEST(SlewClippers, TakenToAStandstillWhileNoisePlaysTheyFallSilentAfterTheInput)
{
    // At one end of their control the step limit is 0: held there from the start they stay
    // silent, and moved there while loud noise played they held the last output (up to full
    // scale, half of it in Rilt4's blend) as an offset for good.
    struct Standstill
    {
        const char* effect;
        ControlMove move;
    };
    const Standstill kStandstills[] = {{"Kwelm", {0, 0.0f, 1.0f}},
                                       {"JaemoaltKwelm", {0, 0.0f, 1.0f}},
                                       {"Hybros", {0, 0.0f, 1.0f}},
                                       {"Rilt4", {2, 1.0f, 0.0f}}}; // DarkF, at Ratio 0.5
    for (const Standstill& s : kStandstills) expectSilentAfterMove(s.effect, HostSetting{0.5f}, s.move);
}

TEST(GoldenClippers, FullSlewHoldsJaemoaltKwelmSilent)
{
    auto fx = fresh<JaemoaltKwelm::JaemoaltKwelm>(44100.0f, {{0, 1.0f}});
    for (double v : runMono(fx, square(50, 2))) EXPECT_EQ(v, 0.0);
}

TEST(GoldenClippers, TheTightestStageLimitsJaemoaltKwelmToOnePerSample)
{
    for (const float rate : {44100.0f, 88200.0f})
    {
        auto fx = fresh<JaemoaltKwelm::JaemoaltKwelm>(rate);
        const auto out = runMono(fx, square(200, 4));
        EXPECT_NEAR(largestStep(out), 44100.0 / rate, 1e-12) << rate;
    }
    // A step below the last threshold passes every stage.
    auto fx = fresh<JaemoaltKwelm::JaemoaltKwelm>(44100.0f);
    const auto out = runMono(fx, {0.4, -0.4, 0.5});
    EXPECT_EQ(out[0], 0.4);
    EXPECT_EQ(out[1], -0.4);
    EXPECT_EQ(out[2], 0.5);
}

TEST(GoldenClippers, SuniasKwelmPullsACaughtSampleBackWithItsOwnWeights)
{
    // Slew 0.5 at 44.1 kHz: the last stage's threshold is 0.0625, stage k's that times
    // the golden ratio to the power 9 − k. A single step of 0.5 from rest is caught by
    // the stages whose thresholds lie below it, each pulling it to 0.844 × t.
    auto fx = fresh<SuniasKwelm::SuniasKwelm>(44100.0f, {{0, 0.5f}});
    const auto out = runMono(fx, {0.5});
    double x = 0.5;
    double t[10];
    double c = 0.0625;
    for (int k = 9; k >= 0; --k)
    {
        t[k] = c;
        c *= 1.618033988749895;
    }
    for (int k = 0; k < 10; ++k)
        if (x > t[k]) x = t[k] * 0.844;
    EXPECT_DOUBLE_EQ(out[0], x);
}

TEST(GoldenClippers, PlozezzKwelmMixesFromClippedThroughDryToTheInvertedDifference)
{
    const auto in = square(100, 3);
    auto clippedFx = fresh<PlozezzKwelm::PlozezzKwelm>(44100.0f, {{0, 0.6f}});
    const auto clipped = runMono(clippedFx, in);
    auto dryFx = fresh<PlozezzKwelm::PlozezzKwelm>(44100.0f, {{0, 0.6f}, {3, 0.5f}});
    const auto dry = runMono(dryFx, in);
    auto diffFx = fresh<PlozezzKwelm::PlozezzKwelm>(44100.0f, {{0, 0.6f}, {3, 0.0f}});
    const auto diff = runMono(diffFx, in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        EXPECT_EQ(dry[i], in[i]);
        EXPECT_DOUBLE_EQ(diff[i], in[i] - clipped[i]);
    }
    EXPECT_GT(largestStep(in), largestStep(clipped) + 1.0);
}

// Opens the stage table to the test.
struct PlozezzView : Probe<PlozezzKwelm::PlozezzKwelm>
{
    double lastLeft(int stage) const { return clipStages[stage][0]; }
};

TEST(GoldenClippers, PlozezzKwelmDepthChoosesHowManyStagesRun)
{
    struct Case
    {
        float depth;
        int firstStage;
    };
    // A typed depth beyond the range runs all stages rather than reading before them.
    for (const Case c : {Case{0.0f, 9}, Case{0.5f, 4}, Case{1.0f, 0}, Case{3.0f, 0}})
    {
        SCOPED_TRACE(c.depth);
        PlozezzView fx;
        fx.sampleRate = 44100.0f;
        fx.setParameter(1, c.depth);
        runMono(fx, noise(64, 21u));
        for (int k = 0; k < 10; ++k)
        {
            if (k < c.firstStage)
            {
                EXPECT_EQ(fx.lastLeft(k), 0.0) << k;
            }
            else
            {
                EXPECT_NE(fx.lastLeft(k), 0.0) << k;
            }
        }
    }
    // Halo 0.156 matches the upward pull of SuniasKwelm: a single rising step from rest
    // only meets upward pulls.
    auto all = fresh<PlozezzKwelm::PlozezzKwelm>(44100.0f, {{0, 0.5f}, {2, 0.156f}});
    auto sunias = fresh<SuniasKwelm::SuniasKwelm>(44100.0f, {{0, 0.5f}});
    EXPECT_NEAR(runMono(all, {0.5})[0], runMono(sunias, {0.5})[0], 1e-9);
}

// ---- Hybros ----------------------------------------------------------------------------

TEST(Hybros, TheLimitShrinksWithLevelAndTheReferenceIsHeldToFullScale)
{
    auto held = fresh<Hybros::Hybros>(44100.0f, {{0, 1.0f}});
    for (double v : runMono(held, square(20, 2))) EXPECT_EQ(v, 0.0);

    // Hybros 0: clamp 1 at 44.1 kHz.
    auto fx = fresh<Hybros::Hybros>(44100.0f, {{0, 0.0f}});
    const auto out = runMono(fx, {3.0, 3.0, 0.0});
    EXPECT_EQ(out[0], 1.0);                        // t = cos(0) × 1
    EXPECT_DOUBLE_EQ(out[1], 1.0 + std::cos(1.0)); // reference 1, t = cos(1)
    EXPECT_DOUBLE_EQ(out[2], 1.0 - std::cos(1.0)); // the output above 1 was held at 1
}

// ---- KwelmProupyrk ---------------------------------------------------------------------

TEST(KwelmProupyrk, WithoutBrightnessTheInputPassesLimitedToFullScale)
{
    auto fx = fresh<KwelmProupyrk::KwelmProupyrk>(44100.0f);
    const auto out = runMono(fx, {0.5, 1.5, -2.0, -0.25});
    EXPECT_EQ(out[0], 0.5);
    EXPECT_EQ(out[1], 1.0);
    EXPECT_EQ(out[2], -1.0);
    EXPECT_EQ(out[3], -0.25);
}

TEST(KwelmProupyrk, AtOneThirdItOutputsTheScaledSlewOfTheFilteredSignal)
{
    // A constant input has no slew: once settled the output is 0.
    auto fx = fresh<KwelmProupyrk::KwelmProupyrk>(96000.0f, {{1, 1.0f / 3.0f}});
    const auto out = runMono(fx, constant(3000, 0.5));
    EXPECT_NEAR(out.back(), 0.0, 1e-9);
    EXPECT_GT(std::fabs(out[1]), 0.01);
    // A slow sine: the slew is a scaled derivative, 90 degrees ahead of the signal.
    auto sineFx = fresh<KwelmProupyrk::KwelmProupyrk>(96000.0f, {{1, 1.0f / 3.0f}});
    const double w = 2.0 * 3.141592653589793 * 1000.0 / 96000.0;
    std::vector<double> sine(4000);
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = 0.5 * std::sin(w * static_cast<double>(i));
    const auto slewed = runMono(sineFx, sine);
    double peak = 0.0;
    for (std::size_t i = 2000; i < slewed.size(); ++i) peak = std::max(peak, std::fabs(slewed[i]));
    // From 48 kHz up the slew is counted per sample of 48 kHz: twice the difference here.
    EXPECT_NEAR(peak, 0.5 * 2.0 * std::sin(w / 2.0) * 2.302585092994046 * 2.0, 0.004);
}

TEST(KwelmProupyrk, TheCutoffIsHeldBelowHalfTheRate)
{
    // At full "Mute" and 44.1 kHz the cutoff is 0.499 of the rate: the filters stay
    // stable and the output within full scale.
    auto fx = fresh<KwelmProupyrk::KwelmProupyrk>(44100.0f, {{0, 1.0f}, {1, 1.0f}});
    const auto out = runMono(fx, noise(4000, 12u));
    for (double v : out) EXPECT_LE(std::fabs(v), 1.0);
}
} // namespace
} // namespace taviromnivar::testing
