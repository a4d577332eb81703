// The clip-stage clippers, the noise-blended clippers, the adaptive loudness clipper
// and the one-corner clipper, with outputs worked out from their steps.
#include "AllSaturationEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// ---------------------------------------------------------------------------------
// Remembered-value clip stages.

struct DelayCase
{
    const char* name;
    std::unique_ptr<TavirOmnivarBase> (*make)();
};

template <class E> std::unique_ptr<TavirOmnivarBase> build()
{
    auto fx = std::make_unique<Probe<E>>();
    fx->sampleRate = 44100.0f;
    return fx;
}

TEST(ClipStages, EveryStageRunsOneFrameLateAndPassesQuietSignals)
{
    const DelayCase cases[] = {{"HorkTus2", build<HorkTus2::HorkTus2>},
                               {"TragryltHork", build<TragryltHork::TragryltHork>}};
    // Steps below the golden stage's slew limit.
    const std::vector<double> in = {0.5, -0.1, 0.125, 0.0, 0.0};
    for (const DelayCase& c : cases)
    {
        auto fx = c.make();
        const auto out = runMono(*fx, in);
        EXPECT_EQ(out[0], 0.0) << c.name;
        EXPECT_EQ(out[1], 0.5) << c.name;
        EXPECT_EQ(out[2], -0.1) << c.name;
        EXPECT_EQ(out[3], 0.125) << c.name;
        EXPECT_EQ(out[4], 0.0) << c.name;
    }
}

TEST(ClipStages, ThePlainStageSteersAnOverloadToItsThreshold)
{
    constexpr double a = 0.2609148, b = 0.7058208, c = 0.7390851, d = 0.2491717;
    HorkTus2::HorkTus2 fx;
    const auto out = runMono(fx, constant(400, 1.0));
    // Frame 0 replaces the sample by 0 × a + b and outputs the old 0; frame 1 pulls the
    // remembered value back (it is below the input) and outputs it.
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], b * c + d);
    const double x1 = (b * c + d) * a + b;
    EXPECT_EQ(out[2], x1 * c + d);
    EXPECT_NEAR(out.back(), 0.9549925, 1e-6);
    // Mirrored for a negative overload.
    HorkTus2::HorkTus2 neg;
    const auto outNeg = runMono(neg, constant(3, -1.0));
    EXPECT_EQ(outNeg[1], -(b * c + d));
}

TEST(ClipStages, TheSingleStageHoldsItsWorkingSampleInFloatInTheFloatOperation)
{
    constexpr double a = 0.2609148, b = 0.7058208, c = 0.7390851, d = 0.2491717;
    HorkTus2::HorkTus2 fx;
    const auto out = runInPlace<float>(fx, std::vector<float>(3, 1.0f), std::vector<float>(3, 1.0f));
    const double x0 = static_cast<float>(b);
    const double p1 = x0 * c + d;
    const double x1 = static_cast<float>(p1 * a + b);
    EXPECT_EQ(out.left[1], static_cast<float>(p1));
    EXPECT_EQ(out.left[2], static_cast<float>(x1 * c + d));
    // Inputs beyond ±4 are limited in float before the stage.
    HorkTus2::HorkTus2 big;
    const auto huge = runInPlace<float>(big, std::vector<float>(2, 1e30f), std::vector<float>(2, -1e30f));
    EXPECT_EQ(huge.left[1], static_cast<float>(static_cast<float>(b) * c + d));
    EXPECT_EQ(huge.right[1], -static_cast<float>(static_cast<float>(b) * c + d));
}

TEST(ClipStages, TheGoldenStageLimitsItsSlewAndSettlesNearPlusFourDecibels)
{
    TragryltHork::TragryltHork fx;
    constexpr double step = 0.618033988749894;
    const auto out = runMono(fx, {1.0, 1.0, 1.0, -1.0, -1.0, -1.0, -1.0, -1.0});
    EXPECT_EQ(out[1], step);
    EXPECT_EQ(out[2], 1.0);
    EXPECT_EQ(out[3], 1.0);
    EXPECT_EQ(out[4], 1.0 - step);
    EXPECT_EQ(out[5], (1.0 - step) - step);
    EXPECT_EQ(out[6], ((1.0 - step) - step) - step);
    EXPECT_EQ(out[7], -1.0);
    TragryltHork::TragryltHork over;
    const auto held = runMono(over, constant(400, 3.0));
    EXPECT_NEAR(held.back(), 1.6180340, 1e-6);
    TragryltHork::TragryltHork silent;
    for (double v : runMono(silent, constant(16, 0.0))) EXPECT_EQ(v, 0.0);
}

struct StackCase
{
    float mode;
    int stages; // the frames an impulse is late
};

TEST(ClipStages, TheStackedClipperRunsOneStagePerModeStepAndScalesByTheCeiling)
{
    // Mode 2 ("Clips") outputs the excess instead and is tested below.
    const StackCase cases[] = {{0.0f, 1},  {0.2f, 1}, {0.38f, 2}, {0.51f, 3}, {0.63f, 4},
                               {0.76f, 5}, {1.0f, 6}, {3.0f, 6},  {-1.0f, 1}};
    for (const StackCase& c : cases)
    {
        auto fx = probeAt<MQHork8::MQHork8>(44100.0f);
        fx->setParameter(1, 0.0f); // outScale 0.5
        fx->setParameter(2, c.mode);
        std::vector<double> in(10, 1e-20);
        in[0] = 0.25;
        const auto out = runMono(*fx, in);
        for (int i = 0; i < 10; ++i)
        {
            if (i == c.stages)
                EXPECT_EQ(out[static_cast<std::size_t>(i)], 0.25 * 1.618033988749894 * 0.5) << c.mode;
            else
                EXPECT_LT(std::fabs(out[static_cast<std::size_t>(i)]), 1e-15) << c.mode << " frame " << i;
        }
    }
    // Ceiling 1 scales by (0.23594733 + 1) / 2.
    auto top = probeAt<MQHork8::MQHork8>(44100.0f);
    top->setParameter(1, 1.0f);
    const auto out = runMono(*top, {0.25, 1e-20});
    EXPECT_DOUBLE_EQ(out[1], 0.25 * 1.618033988749894 * (1.23594733 * 0.5));
}

TEST(ClipStages, TheStackedClipperMatchesItsBoostOrOutputsTheExcess)
{
    auto atten = probeAt<MQHork8::MQHork8>(44100.0f);
    atten->setParameter(0, 1.0f);
    atten->setParameter(1, 0.0f);
    atten->setParameter(2, 0.2f); // "Atten": one stage whose gain is divided out again
    const auto matched = runMono(*atten, {0.01, 1e-20});
    EXPECT_NEAR(matched[1], 0.01 * 1.618033988749894 * 0.5, 1e-15);
    // "Clips": what the first stage finds above the threshold, without the delay.
    auto clips = probeAt<MQHork8::MQHork8>(44100.0f);
    clips->setParameter(1, 0.0f);
    clips->setParameter(2, 0.3f);
    const auto excess = runMono(*clips, {2.0, 0.5, -3.0});
    EXPECT_DOUBLE_EQ(excess[0], (2.0 * 1.618033988749894 - 1.618033988749894) * 0.5);
    EXPECT_EQ(excess[1], 0.0);
    EXPECT_DOUBLE_EQ(excess[2], (3.0 * 1.618033988749894 - 1.618033988749894) * 0.5);
}

TEST(ClipStages, TheSineSoftClipperCurvesQuietSamplesAndPullsLoudOnesBack)
{
    auto fx = probeAt<HorkMouskor::HorkMouskor>(44100.0f);
    const auto out = runMono(*fx, {0.5, 2.0, 4.0, 0.25});
    EXPECT_EQ(out[0], 0.0);
    const double h0 = std::sin(0.5) * 0.9549925859;
    EXPECT_EQ(out[1], h0);
    const double h1 = (std::sin(1.57079633) * 0.9549925859) * 0.5 + 0.5 * h0;
    EXPECT_EQ(out[2], h1);
    const double h2 = (std::sin(1.57079633) * 0.9549925859) * 0.25 + 0.75 * h1;
    EXPECT_EQ(out[3], h2);
}

// ---------------------------------------------------------------------------------
// Noise-blended clip stages.

TEST(NoiseClip, AClippedSampleBlendsTheThresholdByTheSeedAndLiftsTheMemory)
{
    struct RateCase
    {
        float rate;
        double lift; // the remembered value after a clip, relative to the sample
    };
    for (const RateCase& rc : {RateCase{44100.0f, 2.0}, RateCase{96000.0f, 1.5}, RateCase{192000.0f, 1.25}})
    {
        const uint32 s0 = 3000000000u, s1 = xorshift32(s0);
        auto fx = probeAt<HorkTus3::HorkTus3>(rc.rate, s0, s0);
        const auto out = runMono(*fx, {1.0, 1.0});
        constexpr double f = 0.9085097, g = 0.94, n = 0.076;
        // Frame 0: clipped to H, the memory lifted; the output is the old 0.
        const double A0 = 1.0 - (s0 / 4294967295.0) * n;
        const double x0 = A0 * f; // B × 0 + H
        const double remembered0 = x0 * rc.lift;
        EXPECT_EQ(out[0], 0.0);
        // Frame 1: the memory is above the input, so it is set to B × x + H; the sample is
        // clipped again and the output is the memory, limited by the change it made.
        const double A1 = 1.0 - (s1 / 4294967295.0) * n, B1 = 1.0 - A1, H1 = A1 * f;
        ASSERT_GT(remembered0, 1.0);
        const double previous1 = B1 * 1.0 + H1;
        const double x1 = B1 * previous1 + H1;
        const double limit = g / (std::fabs(previous1 - x1) * 1.3986013 + 1.0);
        EXPECT_NEAR(out[1], std::max(-limit, std::min(limit, previous1)), 1e-15) << rc.rate;
    }
}

TEST(NoiseClip, QuietSignalsPassOneFrameLateUnderALimitThatFastChangesLower)
{
    auto fx = probeAt<HorkTus3::HorkTus3>(44100.0f);
    const auto out = runMono(*fx, {0.5, 0.0, 0.9, 0.9, 0.0});
    EXPECT_EQ(out[1], 0.5); // limit 0.94 / (0.5 × 1.3986013 + 1) ≈ 0.553
    EXPECT_EQ(out[2], 0.0);
    EXPECT_EQ(out[3], 0.9); // a steady signal: the limit is 0.94
    // The remembered 0.9 comes out as the input falls to 0: limited by that change.
    EXPECT_EQ(out[4], 0.94 / (0.9 * 1.3986013 + 1.0));
}

TEST(NoiseClip, TheMatchedClipperModes)
{
    // "HorkTus" outputs what the clipper took away: nothing while it does not clip.
    auto quiet = probeAt<MQHork9::MQHork9>(44100.0f);
    quiet->setParameter(4, 1.0f);
    std::vector<double> sine;
    for (int i = 0; i < 64; ++i) sine.push_back(0.1 * std::sin(i * 0.2));
    for (double v : runMono(*quiet, sine)) EXPECT_EQ(v, 0.0);
    // Ceiling 0 puts every output at 0.
    auto closed = probeAt<MQHork9::MQHork9>(44100.0f);
    closed->setParameter(3, 0.0f);
    for (double v : runMono(*closed, sine)) EXPECT_EQ(v, 0.0);
    // "Match" divides its gain out again: a quiet sample comes back at its own level.
    auto match = probeAt<MQHork9::MQHork9>(44100.0f);
    match->setParameter(1, 0.5f);
    match->setParameter(4, 0.5f);
    const auto matched = runMono(*match, {0.05, 0.05});
    EXPECT_NEAR(matched[1], 0.05, 1e-15);
    // "Boost" keeps the gained signal: 9 dB up, one frame late, still below the limit.
    auto boost = probeAt<MQHork9::MQHork9>(44100.0f);
    boost->setParameter(0, 0.5f);
    const auto boosted = runMono(*boost, {0.05, 0.05});
    EXPECT_NEAR(boosted[1], 0.05 * std::pow(10.0, 9.0 / 20.0), 1e-15);
}

// The peak of quiet noise (a tenth of full scale) through MQHork9 after a jump of one of
// its gains, every other control at 0.5 but the mode.
double peakAfterAGainJump(float mode, int32 control, float from, float to)
{
    auto fx = probeAt<MQHork9::MQHork9>(48000.0f);
    for (int32 i = 0; i < 4; ++i) fx->setParameter(i, 0.5f);
    fx->setParameter(4, mode);
    fx->setParameter(control, from);
    std::vector<double> in = noise(8192, 0x2545f491u);
    for (double& v : in) v *= 0.1;
    // The frame before the jump at the noise's peak, which the old gain clips.
    in[4095] = 0.1;
    double peak = 0.0;
    for (std::size_t start = 0; start < in.size(); start += 512)
    {
        if (start == 4096) fx->setParameter(control, to);
        const std::vector<double> out =
            runMono(*fx, std::vector<double>(in.begin() + static_cast<std::ptrdiff_t>(start),
                                             in.begin() + static_cast<std::ptrdiff_t>(start + 512)));
        if (start >= 4096)
            for (double v : out) peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

TEST(NoiseClip, AGainThatJumpsDownLeavesWhatTheClipperHeldAtTheInputsLevel)
{
    // What the clipper remembers was taken at the old gain; divided by the new one it
    // came out up to 13 dB above the quiet input (0.44 for a peak of 0.1).
    struct Jump
    {
        float mode;
        int32 control;
        float from;
        float to;
    };
    for (const Jump& j : {Jump{0.5f, 1, 1.0f, 0.0f}, Jump{0.5f, 1, 0.5f, 0.0f}, Jump{0.5f, 1, 1.0f, 0.4f},
                          Jump{1.0f, 0, 1.0f, 0.0f}})
        EXPECT_LT(peakAfterAGainJump(j.mode, j.control, j.from, j.to), 0.15)
            << "mode " << j.mode << ", control " << j.control << " " << j.from << " -> " << j.to;
}

// ---------------------------------------------------------------------------------
// The adaptive loudness clipper.

class MQHork7Probe : public Probe<MQHork7::MQHork7>
{
public:
    double clipLevelL() const { return left.clipLevel; }
    Block block() const { return startBlock(); }
    // The count of entries that are not zero, against the ring itself.
    bool countsMatchTheRings() const
    {
        for (const Channel* c : {&left, &right})
        {
            int32 nonzero = 0;
            for (const float entry : c->excessRing) nonzero += entry != 0.0f ? 1 : 0;
            if (nonzero != c->nonzeroExcess) return false;
        }
        return true;
    }
    bool ringsAreQuiet() const { return left.nonzeroExcess == 0 && right.nonzeroExcess == 0; }
    // A count that never reaches zero, so that every frame takes the taps one by one.
    void neverQuiet()
    {
        left.nonzeroExcess += 1 << 24;
        right.nonzeroExcess += 1 << 24;
    }
};

struct TapCase
{
    float rate;
    int offA, offB, offC;
    int s1, s2;
};

TEST(LoudnessClipper, TapsFollowTheRateAndStayInsideTheRing)
{
    const TapCase cases[] = {
        {44100.0f, 1, 3, 4, 612, 1224},
        {48000.0f, 2, 3, 5, 666, 1332},
        {96000.0f, 4, 7, 10, 1332, 2664},
        {398233.0f, 16, 31, 44, 5526, 11052},
        // Beyond that, the spacings stop where the ring ends.
        {1000000.0f, 41, 79, 112, 11052, 11052},
    };
    for (const TapCase& c : cases)
    {
        auto fx = std::make_unique<MQHork7Probe>();
        fx->sampleRate = c.rate;
        const auto b = fx->block();
        EXPECT_EQ(b.offA, c.offA) << c.rate;
        EXPECT_EQ(b.offB, c.offB) << c.rate;
        EXPECT_EQ(b.offC, c.offC) << c.rate;
        EXPECT_EQ(b.s1, c.s1) << c.rate;
        EXPECT_EQ(b.s2, c.s2) << c.rate;
        fx->setParameter(2, 1.0f);
        std::vector<double> loud(30000);
        for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = 1.5 * std::sin(0.05 * static_cast<double>(i));
        for (double v : runMono(*fx, loud)) ASSERT_TRUE(std::isfinite(v)) << c.rate;
    }
}

struct EnhanceCase
{
    float rate;
    int firstTreble; // frames after an overshoot that the treble taps reach
    int lastTreble;
    int firstBass;
};

TEST(LoudnessClipper, WhatWasClippedComesBackAtTheTapDistances)
{
    const EnhanceCase cases[] = {{44100.0f, 1, 6, 613}, {48000.0f, 2, 7, 667}};
    constexpr std::size_t overshoot = 10;
    for (const EnhanceCase& c : cases)
    {
        std::vector<double> in(900, 0.3);
        in[overshoot] = 1.5;
        const auto run = [&](float enhance)
        {
            auto fx = std::make_unique<MQHork7Probe>();
            fx->sampleRate = c.rate;
            fx->setParameter(2, enhance);
            return runMono(*fx, in);
        };
        const auto plain = run(0.0f);
        const auto enhanced = run(1.0f);
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            const int after = static_cast<int>(i) - static_cast<int>(overshoot);
            const bool treble = after >= c.firstTreble && after <= c.lastTreble;
            const bool bass = after >= c.firstBass;
            if (!treble && !bass)
            {
                EXPECT_EQ(enhanced[i], plain[i]) << c.rate << " frame " << i;
            }
            else if (after <= c.firstBass)
            {
                EXPECT_NE(enhanced[i], plain[i]) << c.rate << " frame " << i;
            }
        }
    }
}

TEST(LoudnessClipper, QuietMaterialPassesAtUnityWithoutEnhancement)
{
    auto fx = std::make_unique<MQHork7Probe>();
    fx->sampleRate = 44100.0f;
    fx->setParameter(2, 0.0f);
    const std::vector<double> in = {0.5, -0.5, 0.25, 0.9};
    EXPECT_EQ(runMono(*fx, in), in);
}

// Once every entry of the ring is back at zero the bass taps are left out: the outputs
// stay those of the taps taken one by one, through bursts, the ring's wrap and its
// emptying, at rates with different tap spacings and at either setting of the enhance.
TEST(LoudnessClipper, AQuietRingGivesWhatItsTapsGive)
{
    const float rates[] = {44100.0f, 96000.0f};
    const float enhances[] = {0.5f, 1.0f};
    for (const float rate : rates)
        for (const float enhance : enhances)
        {
            auto fx = std::make_unique<MQHork7Probe>();
            auto reference = std::make_unique<MQHork7Probe>();
            for (auto* e : {fx.get(), reference.get()})
            {
                e->sampleRate = rate;
                e->setParameter(2, enhance);
                e->setSeeds(17, 29);
            }
            reference->neverQuiet();
            bool quietSeen = false;
            for (int burst = 0; burst < 3; ++burst)
            {
                std::vector<double> in(30000);
                for (std::size_t i = 0; i < in.size(); ++i)
                {
                    const double level = i < 40 * static_cast<std::size_t>(burst + 1) ? 1.5 : 0.4;
                    in[i] = level * std::sin(0.031 * static_cast<double>(i));
                }
                ASSERT_EQ(runMono(*fx, in), runMono(*reference, in)) << rate << " " << burst;
                ASSERT_TRUE(fx->countsMatchTheRings()) << rate << " " << burst;
                quietSeen = quietSeen || fx->ringsAreQuiet();
            }
            EXPECT_TRUE(quietSeen) << rate;
        }
}

TEST(LoudnessClipper, AHeldPeakLowersTheClipLevelWhichThenRecoversSlowly)
{
    auto fx = std::make_unique<MQHork7Probe>();
    fx->sampleRate = 44100.0f;
    fx->setParameter(1, 0.0f); // hard corner
    fx->setParameter(2, 0.0f);
    const auto out = runMono(*fx, constant(3, 1.5));
    EXPECT_DOUBLE_EQ(out[0], 0.99 - 0.01 + 0.00001);
    EXPECT_DOUBLE_EQ(out[1], 0.99 - 0.02 + 0.00002);
    EXPECT_DOUBLE_EQ(out[2], 0.99 - 0.03 + 0.00003);
    runMono(*fx, constant(2000, 1.5));
    EXPECT_GT(fx->clipLevelL(), 0.89);
    EXPECT_LE(fx->clipLevelL(), 0.9);
    const double held = fx->clipLevelL();
    runMono(*fx, constant(1000, 0.1));
    EXPECT_NEAR(fx->clipLevelL(), held + 0.01, 1e-9);
}

TEST(LoudnessClipper, ModesKeepTheLevelOrOutputTheExcessWithinTheClipLevel)
{
    auto atten = std::make_unique<MQHork7Probe>();
    atten->sampleRate = 44100.0f;
    atten->setParameter(0, 1.0f);
    atten->setParameter(2, 0.0f);
    atten->setParameter(3, 0.5f);
    EXPECT_NEAR(runMono(*atten, {0.05})[0], 0.05, 1e-16);

    auto clips = std::make_unique<MQHork7Probe>();
    clips->sampleRate = 44100.0f;
    clips->setParameter(2, 0.0f);
    clips->setParameter(3, 1.0f);
    const auto out = runMono(*clips, {1.5, 0.5, 3.0});
    EXPECT_DOUBLE_EQ(out[0], 1.5 - 0.99);
    EXPECT_EQ(out[1], 0.0);
    // The excess of 3 over the lowered level is larger than the level: limited to it.
    // The level sank at frame 0, climbed at frame 1 and sank again at frame 2.
    EXPECT_DOUBLE_EQ(out[2], ((((0.99 - 0.01) + 0.00001) + 0.00001) - 0.01) + 0.00001);
}

// ---------------------------------------------------------------------------------
// The one-corner clipper.

struct CornerCase
{
    float rate;
    float voicing;
    std::vector<double> expected; // outputs for a held 1.5
};

TEST(OneCornerClipper, ClippedSamplesMoveFromThePreviousOutputTowardsTheThreshold)
{
    const double t = 0.966f;
    const double kTopBlend = 44100.0 / 48000.0;
    const CornerCase cases[] = {
        {44100.0f, 0.0f, {t, t, t}},
        {44100.0f, 0.5f, {0.5 * t, 0.75 * t, 0.875 * t}},
        {88200.0f, 0.5f, {0.75 * t, 0.9375 * t, 0.984375 * t}},
        // The blend goes no further than the top of Voicing takes it at 48 kHz, 44.1 / 48:
        // a held overshoot still moves to the threshold instead of keeping the previous
        // output (0) for ever.
        {44100.0f,
         1.0f,
         {(1.0 - kTopBlend) * t, (1.0 - kTopBlend * kTopBlend) * t,
          (1.0 - kTopBlend * kTopBlend * kTopBlend) * t}},
        {22050.0f,
         0.6f,
         {(1.0 - kTopBlend) * t, (1.0 - kTopBlend * kTopBlend) * t,
          (1.0 - kTopBlend * kTopBlend * kTopBlend) * t}},
    };
    for (const CornerCase& c : cases)
    {
        auto fx = probeAt<BlerGroubeskHork::BlerGroubeskHork>(c.rate);
        fx->setParameter(3, c.voicing);
        const auto out = runMono(*fx, constant(3, 1.5));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-12) << c.rate << " voicing " << c.voicing << " frame " << i;
    }
}

TEST(OneCornerClipper, TheLimitsRestartAtTheThresholdsWithEveryCall)
{
    const double t = 0.966f;
    auto fx = probeAt<BlerGroubeskHork::BlerGroubeskHork>(44100.0f);
    fx->setParameter(3, 0.5f);
    runMono(*fx, constant(2, 1.5)); // previous output 0.75 t
    const auto next = runMono(*fx, constant(1, 1.5));
    EXPECT_NEAR(next[0], 0.5 * 0.75 * t + 0.5 * t, 1e-12);
}

TEST(OneCornerClipper, EachSideHasItsOwnThresholdAndTheMixTakesTheGuardedInput)
{
    auto fx = probeAt<BlerGroubeskHork::BlerGroubeskHork>(44100.0f);
    fx->setParameter(0, 12.0f / 36.0f);
    fx->setParameter(3, 0.0f);
    float zero = -1.0f;
    ASSERT_TRUE(fx->parameterTextToValue(1, "-inf", &zero));
    fx->setParameter(1, zero);
    fx->setParameter(2, 0.5f);
    const auto out = runMono(*fx, {0.3, -0.3, -0.8});
    EXPECT_EQ(out[0], 0.0);
    // The gain at the stored 12/36 is a hair above 1.
    EXPECT_NEAR(out[1], -0.3, 1e-7);
    EXPECT_NEAR(out[2], -0.5, 1e-15);

    auto dry = probeAt<BlerGroubeskHork::BlerGroubeskHork>(44100.0f, 1000u, 1000u);
    dry->setParameter(4, 0.0f);
    const auto passed = runMono(*dry, {2.0, 0.0});
    EXPECT_EQ(passed[0], 2.0);
    EXPECT_EQ(passed[1], xorshift32(1000u) * 1.18e-17);
}
} // namespace
} // namespace taviromnivar::testing
