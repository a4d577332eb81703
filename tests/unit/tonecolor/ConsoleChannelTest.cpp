// The console channel series: the constants each console type selects, the stages, the
// generations' differences in rate scaling, word length and seeds, and the ultrasonic
// stages and experimental changes of the later generations.
#include "unit/EffectTestSupport.h"
#include "host/effects/tonecolor/Kvoashaeng4.h"
#include "host/effects/tonecolor/Kvoashaeng5.h"
#include "host/effects/tonecolor/Kvoashaeng6.h"
#include "host/effects/tonecolor/Kvoashaeng7.h"
#include "host/effects/tonecolor/Kvoashaeng8.h"
#include "host/effects/tonecolor/Kvoashaeng9.h"
#include "host/effects/tonecolor/KvoashaengT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using tonecolor::kConsoleType;
using tonecolor::kDrive;
using tonecolor::kOutput;

TEST(ConsoleChannel, EverySetParameterSelectsTheConstantsOfTheStoredType)
{
    Kvoashaeng6::Kvoashaeng6 fx;
    // A newly built effect already holds the constants of its default type, before the first
    // setParameter call.
    EXPECT_EQ(fx.iirAmount, 0.005832);
    EXPECT_EQ(fx.threshold, 0.33362176);
    fx.setParameter(kConsoleType, 0.5f);
    EXPECT_EQ(fx.iirAmount, 0.004096);
    EXPECT_EQ(fx.threshold, 0.59969536);
    // Setting the drive selects again from the stored type of 0.5, so the constants have to come
    // out the same.
    fx.setParameter(kDrive, 0.3f);
    EXPECT_EQ(fx.iirAmount, 0.004096);
    // A type outside the table keeps what was selected before, whatever the index set.
    fx.setParameter(kConsoleType, -0.5f);
    fx.setParameter(7, 0.5f);
    EXPECT_EQ(fx.iirAmount, 0.004096);
    fx.setParameter(kConsoleType, 1.0f);
    EXPECT_EQ(fx.iirAmount, 0.004913);
    EXPECT_EQ(fx.threshold, 0.84934656);

    // Kvoashaeng9 selects a third constant, the cutoff of its ultrasonic stages. 0.7 and 1.0 fall
    // into different fifths of the type's range and so give different cutoffs.
    Kvoashaeng9::Kvoashaeng9 nine;
    nine.setParameter(kConsoleType, 1.0f);
    EXPECT_EQ(nine.iirAmount, 0.011449);
    EXPECT_EQ(nine.threshold, 0.092);
    EXPECT_EQ(nine.cutoff, 19748.0);
    nine.setParameter(kConsoleType, 0.7f);
    EXPECT_EQ(nine.cutoff, 18544.0);
}

// A full-scale step after silence: the first output is the step limit, and the limit
// scales with the rate in the early generations only.
template <class Effect> double firstStepOutput(float rate)
{
    // For Kvoashaeng4 the high-pass first takes 0.005832 off the full-scale step. The remaining
    // 0.994168 is still far above the limit, so the output is the limit itself.
    Seeded<Effect> fx(rate);
    return runDouble(fx, constant(4, 1.0)).left[0];
}

TEST(ConsoleChannel, StepLimitScalesWithTheRateUpToKvoashaeng6)
{
    EXPECT_DOUBLE_EQ(firstStepOutput<Kvoashaeng4::Kvoashaeng4>(44100.0f), 0.33362176);
    EXPECT_DOUBLE_EQ(firstStepOutput<Kvoashaeng5::Kvoashaeng5>(44100.0f), 0.33362176);
    // Twice the rate halves the limit to 0.16681088, so that a signal may move equally far per
    // second. Kvoashaeng7 below keeps the 44.1 kHz figure at this rate.
    EXPECT_NEAR(firstStepOutput<Kvoashaeng4::Kvoashaeng4>(88200.0f), 0.33362176 / 2.0, 1e-12);
    EXPECT_NEAR(firstStepOutput<Kvoashaeng6::Kvoashaeng6>(88200.0f), 0.33362176 / 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(firstStepOutput<Kvoashaeng7::Kvoashaeng7>(88200.0f), 0.33362176);
}

TEST(ConsoleChannel, SimpleSlewClipMovesAtMostTheLimitPerSample)
{
    // The eight zeros put a settled output in front of the jump, which then needs three samples to
    // climb. The bound on the last sample holds although the high-pass keeps pulling the level
    // down: in 20 samples each of the two alternating states is updated ten times, which leaves
    // about 0.994168 to the power 10, or 0.943.
    Seeded<Kvoashaeng4::Kvoashaeng4> fx;
    std::vector<double> signal(8, 0.0);
    signal.insert(signal.end(), 20, 1.0);
    const std::vector<double> out = runMono(fx, signal);
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_LE(std::fabs(out[i] - out[i - 1]), 0.33362176 + 1e-15) << i;
    EXPECT_GT(out.back(), 0.9);
}

// With drive 0 the double operation of Kvoashaeng4 is the slew-clipped high-pass alone,
// the two low-pass states taking turns (A first).
TEST(ConsoleChannel, Kvoashaeng4AtDriveZeroIsTheAlternatingHighpass)
{
    Seeded<Kvoashaeng4::Kvoashaeng4> fx;
    const std::vector<double> out = runMono(fx, {0.2, 0.2, 0.2});
    // In numbers a is 0.0011664, so the first two outputs are 0.1988336. The third frame returns
    // to the A state, now at about 0.002326, and gives about 0.197674. An input of 0.2 keeps the
    // steps below the limit of 0.33362176, so the slew clip does not interfere.
    const double iir = 0.005832;
    const double a = iir * 0.2;
    EXPECT_DOUBLE_EQ(out[0], 0.2 - a);
    EXPECT_DOUBLE_EQ(out[1], 0.2 - a); // the B state starts from zero too
    EXPECT_DOUBLE_EQ(out[2], 0.2 - ((1.0 - iir) * a + iir * 0.2));
}

TEST(ConsoleChannel, SineSaturatorAtFullDriveIsTheQuarterSine)
{
    auto fx = fresh<Kvoashaeng4::Kvoashaeng4>(44100.0f, {{kDrive, 1.0f}});
    fx.setSeeds(kSeedL, kSeedR);
    // The saturator receives the signal after the high-pass, here 0.1988336, and the output is
    // about 0.30727.
    const double x = 0.2 - 0.005832 * 0.2;
    EXPECT_DOUBLE_EQ(runMono(fx, {0.2}).front(), std::sin(x * 1.57079633));
    // The input is held to -1 to 1 before the sine; without that, 2.0 would land near half a turn
    // and come out close to 0. At drive 0 the input is returned as it is.
    EXPECT_EQ(tonecolor::sineSaturate(2.0, 1.0), 1.0);
    EXPECT_EQ(tonecolor::sineSaturate(-2.0, 1.0), -1.0);
    EXPECT_EQ(tonecolor::sineSaturate(0.3, 0.0), 0.3);
}

// Undriven, the saturators (the sine, the Joasvyr curve and their blend) leave the sines out: their
// results are the full ones' to the bit for every kind of sample, non-numbers and signed
// zeros included; any drive but +0 takes the full path.
TEST(ConsoleChannel, TheUndrivenSaturatorIsTheFullOneToTheBit)
{
    const std::vector<double> values = edgeAndRandomDoubles(0x2468aceu, 100000);
    EXPECT_FALSE(tonecolor::drivenAt(0.0));
    // -0.0 and 0.0 compare equal, so a plain comparison with zero would not tell them apart;
    // drivenAt has to.
    EXPECT_TRUE(tonecolor::drivenAt(-0.0));
    EXPECT_TRUE(tonecolor::drivenAt(std::numeric_limits<double>::denorm_min()));
    const tonecolor::BlendAmounts undrivenBlend = tonecolor::blendAmounts(0.0f);
    EXPECT_FALSE(tonecolor::blendDriven(undrivenBlend));
    for (const float drive : {0.01f, 0.5f, 0.7f, 1.0f})
        EXPECT_TRUE(tonecolor::blendDriven(tonecolor::blendAmounts(drive)));
    for (const double x : values)
    {
        const double full = tonecolor::sineSaturate(x, 0.0);
        const double undriven = tonecolor::sineSaturate(x, 0.0, false);
        // The bytes are compared because == cannot do this job: a NaN is unequal to itself, and
        // 0.0 equals -0.0.
        ASSERT_EQ(std::memcmp(&full, &undriven, sizeof full), 0) << std::hexfloat << x;
        const double fullCurve = Kvoashaeng6::joasvyrSaturate(x, 0.0);
        const double undrivenCurve = Kvoashaeng6::joasvyrSaturate(x, 0.0, false);
        ASSERT_EQ(std::memcmp(&fullCurve, &undrivenCurve, sizeof fullCurve), 0) << std::hexfloat << x;
        // The overload that takes the two amounts and a sine function is the full path; the one
        // with BlendAmounts and a false flag is the shortcut held against it.
        const double fullBlend = tonecolor::blendedSaturate(x, undrivenBlend.curveAmount,
                                                            undrivenBlend.sineAmount, tonecolor::librarySine);
        const double undrivenBlended = tonecolor::blendedSaturate(x, undrivenBlend, false);
        ASSERT_EQ(std::memcmp(&fullBlend, &undrivenBlended, sizeof fullBlend), 0) << std::hexfloat << x;
    }
}

TEST(ConsoleChannel, BlendedSaturatorFadesFromLinearThroughTheCurveToTheSine)
{
    const auto sine = tonecolor::librarySine;
    for (const double x : {-1.7, -0.6, 0.0, 0.25, 0.9, 1.4})
    {
        SCOPED_TRACE(x);
        const double c = std::fmax(std::fmin(x, 1.0), -1.0);
        const double cj = c * 1.2533141373155;
        // At zero the formula would be 0 / 0, a NaN, hence the separate case. Dividing by the
        // magnitude keeps the sign of the sample. At full scale the curve reaches sin(1.5708) /
        // 1.2533, about 0.798.
        const double joasvyr = cj == 0.0 ? 0.0 : std::sin(cj * std::fabs(cj)) / std::fabs(cj);
        // With both amounts at 0 the sample is returned without the clamp, so 1.4 stays 1.4. The
        // half blend below mixes that unclamped sample with the curve, 0.7 + 0.399 = 1.099 for the
        // same input.
        EXPECT_EQ(tonecolor::blendedSaturate(x, 0.0, 0.0, sine), x);
        EXPECT_DOUBLE_EQ(tonecolor::blendedSaturate(x, 1.0, 0.0, sine), joasvyr);
        EXPECT_DOUBLE_EQ(tonecolor::blendedSaturate(x, 1.0, 1.0, sine), std::sin(c * 1.57079633));
        EXPECT_DOUBLE_EQ(tonecolor::blendedSaturate(x, 0.5, 0.0, sine), 0.5 * x + 0.5 * joasvyr);
    }
    // One drive control covers both fades: at 0.5 the curve is fully in and the sine has not
    // begun, and at 1 the sine has taken over.
    const tonecolor::BlendAmounts half = tonecolor::blendAmounts(0.5f);
    EXPECT_EQ(half.curveAmount, 1.0);
    EXPECT_EQ(half.sineAmount, 0.0);
    EXPECT_EQ(half.levelSpan, 4.0);
    const tonecolor::BlendAmounts full = tonecolor::blendAmounts(1.0f);
    EXPECT_EQ(full.sineAmount, 1.0);
}

TEST(ConsoleChannel, PredictiveSlewClipWeighsTheOlderSteps)
{
    // The clipper receives its history by reference, l1 being the newest, and moves it along on
    // each call: l3 takes the old l2, l2 the old l1. That is why the values are reset before each
    // of the later cases.
    double l1 = 0.2, l2 = 0.1, l3 = 0.0;
    // slew = 0.1 x 0.382 - 0.1 x 0.618 + 0.05, below the limit: the input passes.
    EXPECT_EQ(tonecolor::predictiveSlewClip(0.25, l1, l2, l3, 0.3), 0.25);
    EXPECT_EQ(l3, 0.1);
    EXPECT_EQ(l2, 0.2);
    EXPECT_DOUBLE_EQ(l1, 0.25);
    // A jump beyond the limit comes out at the newest history value plus the limit.
    l1 = 0.0, l2 = 0.0, l3 = 0.0;
    EXPECT_EQ(tonecolor::predictiveSlewClip(1.0, l1, l2, l3, 0.3), 0.3);
    // After a clipped step the newest history value is not the output but a blend of input and
    // output, 0.381966 + 0.185410 = 0.567376 here. When nothing was clipped the two are equal and
    // the blend is the input itself, as in the first case.
    EXPECT_DOUBLE_EQ(l1, 1.0 * 0.381966011250105 + 0.3 * 0.6180339887498949);
    l1 = 0.0, l2 = 0.0, l3 = 0.0;
    EXPECT_EQ(tonecolor::predictiveSlewClip(-1.0, l1, l2, l3, 0.3), -0.3);
}

TEST(ConsoleChannel, OutputLevelAppliesOnlyBelowOne)
{
    Seeded<Kvoashaeng6::Kvoashaeng6> unity;
    auto half = fresh<Kvoashaeng6::Kvoashaeng6>(44100.0f, {{kOutput, 0.5f}});
    // These are the seeds Seeded gives to the first effect, so the level is the one difference
    // between the two runs.
    half.setSeeds(kSeedL, kSeedR);
    const std::vector<double> signal = testSignal(64);
    const std::vector<double> a = runMono(unity, signal);
    const std::vector<double> b = runMono(half, signal);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_DOUBLE_EQ(b[i], a[i] * 0.5) << i;
    auto silent = fresh<Kvoashaeng6::Kvoashaeng6>(44100.0f, {{kOutput, 0.0f}});
    for (const double v : runMono(silent, signal)) EXPECT_EQ(v, 0.0);
}

TEST(ConsoleChannel, NoiseShapersOfTheFirstGenerations)
{
    // The double operation has no rounding error: Kvoashaeng5 passes exact silence.
    Seeded<Kvoashaeng5::Kvoashaeng5> five;
    for (const double v : runMono(five, constant(16, 0.0))) EXPECT_EQ(v, 0.0);
    // Its accumulators leak by 0.999999 per block, even a block of no frames.
    five.self().noiseShapeL = 1.0;
    five.self().noiseShapeR = -2.0;
    // A block without frames is enough to shrink both accumulators, because the leak is tied to
    // the call and not to the samples.
    runEmpty(five);
    EXPECT_EQ(five.self().noiseShapeL, 0.999999);
    EXPECT_EQ(five.self().noiseShapeR, -2.0 * 0.999999);
    // The float operation feeds its rounding error back.
    Seeded<Kvoashaeng5::Kvoashaeng5> fiveF;
    runFloat(fiveF, std::vector<float>(64, 0.123f), std::vector<float>(64, 0.123f));
    EXPECT_NE(fiveF.self().noiseShapeL, 0.0);
    EXPECT_LT(std::fabs(fiveF.self().noiseShapeL), 1e-6);

    // Kvoashaeng4 guards silence with the seeds but never advances them.
    Seeded<Kvoashaeng4::Kvoashaeng4> four;
    const Stereo<double> out = runDouble(four, constant(8, 0.0, 0.0));
    EXPECT_NE(out.left[0], 0.0);
    EXPECT_EQ(four.seedL(), kSeedL);
    EXPECT_EQ(four.seedR(), kSeedR);
    // Its float shaper decays its error term by the golden ratio per use.
    four.self().noiseShapeLA = 1e-9;
    // Two frames bring only one decay of this term, as the frames take turns between the A terms
    // and their counterparts.
    runDouble(four, constant(2, 0.1, 0.1));
    EXPECT_DOUBLE_EQ(four.self().noiseShapeLA, 1e-9 * 0.6180339887498949);
}

TEST(ConsoleChannel, SeedsStepOncePerFrameFromKvoashaeng6On)
{
    const std::vector<double> signal = testSignal(37);
    expectSeedsStepOncePerFrame<Kvoashaeng6::Kvoashaeng6>(signal);
    expectSeedsStepOncePerFrame<Kvoashaeng7::Kvoashaeng7>(signal);
    expectSeedsStepOncePerFrame<Kvoashaeng8::Kvoashaeng8>(signal);
    expectSeedsStepOncePerFrame<Kvoashaeng9::Kvoashaeng9>(signal);
    expectFloatIsTheDoubleDithered<Kvoashaeng8::Kvoashaeng8>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Kvoashaeng9::Kvoashaeng9>(signal, Side::right);
    // The generation before the change is the counterpart: 37 frames leave its seed where it was.
    Seeded<Kvoashaeng5::Kvoashaeng5> five;
    runDouble(five, signal);
    EXPECT_EQ(five.seedL(), kSeedL);
}

// ---- Kvoashaeng9 ----------------------------------------------------------------------

bool stageRan(const Kvoashaeng9::DirectBiquadStage& stage)
{
    // Tells from the memories whether a stage has processed a signal: they fill slots 7 to 14, in
    // two sets of four starting at 7 and 11. The coefficients are no evidence, since slot 0 is
    // written for skipped stages too.
    return stage[7] != 0.0 || stage[11] != 0.0;
}

TEST(Kvoashaeng9, UltrasonicStagesRunOnlyBelowHalfTheRate)
{
    struct Case
    {
        float rate;
        float type;
        bool runs;
    };
    // A stage runs when its cutoff lies below half the rate. At 44.1 kHz that half is 22050, so
    // 23011 (type 0.5) is skipped and 18544 (type 0.7) runs; at 48 kHz the half is 24000, and
    // 23011 runs while 27216 (type 0.3) does not.
    const Case cases[] = {
        {44100.0f, 0.0f, false}, {44100.0f, 0.3f, false}, {44100.0f, 0.5f, false},
        {44100.0f, 0.7f, true},  {44100.0f, 1.0f, true},  {48000.0f, 0.3f, false},
        {48000.0f, 0.5f, true},  {88200.0f, 0.0f, true},  {96000.0f, 0.3f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.type));
        auto fx = fresh<Kvoashaeng9::Kvoashaeng9>(c.rate, {{kConsoleType, c.type}});
        runDouble(fx, testSignal(16));
        EXPECT_EQ(stageRan(fx.ultrasonicA), c.runs);
        EXPECT_EQ(stageRan(fx.ultrasonicB), c.runs);
        // Slot 0 holds the cutoff as a fraction of the rate, for example 23011 / 48000 = 0.479,
        // and is expected in the cases that do not run as well. The type is divided into fifths,
        // with a boundary belonging to the upper one.
        EXPECT_DOUBLE_EQ(fx.ultrasonicA[0], (c.type >= 0.6f ? (c.type >= 0.8f ? 19748.0 : 18544.0)
                                                            : (c.type >= 0.4f   ? 23011.0
                                                               : c.type >= 0.2f ? 27216.0
                                                                                : 28811.0)) /
                                                c.rate);
    }
}

TEST(Kvoashaeng9, UltrasonicLowpassHasUnitGainAtDc)
{
    Kvoashaeng9::DirectBiquadStage stage{};
    for (const double q : {Kvoashaeng9::kQA, Kvoashaeng9::kQB})
    {
        Kvoashaeng9::setLowpass(stage, 18544.0 / 44100.0, q);
        // At a frequency of zero the gain is the sum of the feed-forward coefficients over 1 plus
        // the sum of the feedback ones, so equal sums mean unit gain. The 4000 steps after it
        // confirm the same from the output.
        EXPECT_NEAR(stage[2] + stage[3] + stage[4], 1.0 + stage[5] + stage[6], 1e-14);
        // Only the memories are cleared, slots 7 to 14. The stage is used again for the second Q,
        // and the coefficients just set in slots 2 to 6 must stay.
        for (int i = 7; i < 15; ++i) stage[static_cast<std::size_t>(i)] = 0.0;
        double y = 0.0;
        for (int i = 0; i < 4000; ++i) y = Kvoashaeng9::stepLowpass(stage, 7, 0.5);
        EXPECT_NEAR(y, 0.5, 1e-12);
    }
    // A tiny output is flushed to exactly zero.
    Kvoashaeng9::setLowpass(stage, 0.4, Kvoashaeng9::kQA);
    for (int i = 7; i < 15; ++i) stage[static_cast<std::size_t>(i)] = 0.0;
    EXPECT_EQ(Kvoashaeng9::stepLowpass(stage, 7, 1e-40), 0.0);
    // Slot 9 remembers the last output. It has to hold the flushed zero too, or the tiny value
    // would come back through the feedback.
    EXPECT_EQ(stage[9], 0.0);
}

TEST(Kvoashaeng9, SkippedStagesKeepTheirMemoriesAcrossTypeChanges)
{
    // At 44.1 kHz the stages run for type 0.7 and are skipped for type 0, whose cutoff of 28811 is
    // above half the rate. Skipping must neither clear nor advance the memories, so the filter
    // picks up from them when the type changes back.
    auto fx = fresh<Kvoashaeng9::Kvoashaeng9>(44100.0f, {{kConsoleType, 0.7f}});
    runDouble(fx, testSignal(32));
    const Kvoashaeng9::DirectBiquadStage held = fx.ultrasonicA;
    fx.setParameter(kConsoleType, 0.0f);
    runDouble(fx, testSignal(32));
    for (std::size_t i = 7; i < 15; ++i) EXPECT_EQ(fx.ultrasonicA[i], held[i]) << i;
}

TEST(Kvoashaeng9, TinyHighpassStatesAreFlushedBeforeUse)
{
    // Zero seeds keep silence exact, so only the state itself is left in the update.
    Seeded<Kvoashaeng9::Kvoashaeng9> fx(44100.0f, 0u, 0u);
    // The first frame uses the B states (flip starts false).
    fx.self().iirSampleLB = 1e-38;
    fx.self().iirSampleRB = 1e-36;
    runDouble(fx, constant(1, 0.0, 0.0));
    EXPECT_EQ(fx.self().iirSampleLB, 0.0);
    EXPECT_GT(fx.self().iirSampleRB, 0.9e-36);
}

// ---- KvoashaengT ----------------------------------------------------------------------

TEST(KvoashaengT, PowerSeriesSineMatchesTheLibraryOverItsRange)
{
    for (double z = -1.5708; z <= 1.5708; z += 0.001)
        EXPECT_NEAR(KvoashaengT::taylorSin(z), std::sin(z), 2e-16 + 1e-15 * std::fabs(z)) << z;
    EXPECT_EQ(KvoashaengT::taylorSin(0.0), 0.0);
}

TEST(KvoashaengT, ChainFactorIsOneForASteadyValueAndGrowsWithCurvature)
{
    double q[4] = {};
    double factor = 0.0;
    // Each order of difference settles one call after the one below it, so with four orders the
    // factor is exactly 1 from the fifth call on.
    for (int i = 0; i < 6; ++i) factor = KvoashaengT::chainFactor(q, 0.3);
    EXPECT_EQ(factor, 1.0);
    double fresh[4] = {};
    // From rest: d1 = -v, d2 = v, d3 = -v, d4 = v.
    EXPECT_DOUBLE_EQ(KvoashaengT::chainFactor(fresh, 0.5),
                     (0.0618 * 0.5 + 1.0) - 0.05982 * 0.5 + 0.0206 * 0.5);
    // The first slot keeps the value and the second its first difference, 0 - 0.5, ready for the
    // next call. The factor above works out as 1.0309 - 0.02991 + 0.0103 = 1.01129.
    EXPECT_EQ(fresh[0], 0.5);
    EXPECT_EQ(fresh[1], -0.5);
}

TEST(KvoashaengT, SteadyInputSettlesToTheCurvatureResidue)
{
    Seeded<KvoashaengT::KvoashaengT> fx;
    const std::vector<double> out = runMono(fx, constant(40000, 0.5));
    EXPECT_NEAR(out.back(), 0.038848, 1e-9);
    // The last two frames are both checked, so an output that switched between two values from
    // frame to frame would not pass as settled.
    EXPECT_NEAR(out[out.size() - 2], 0.038848, 1e-9);
}

TEST(KvoashaengT, RightSeedMovesAgainWhenTheSeedsComeClose)
{
    // Equal seeds stay equal after the first advance, so the right one steps twice.
    Seeded<KvoashaengT::KvoashaengT> close(44100.0f, 12345u, 12345u);
    // One frame is enough to show the extra step: after the first advance the seeds are still
    // equal, their difference is 0 and so under the bound of 2^30.
    runDouble(close, constant(1, 0.1));
    EXPECT_EQ(close.seedL(), xorshift32(12345u));
    EXPECT_EQ(close.seedR(), xorshift32(xorshift32(12345u)));
    Seeded<KvoashaengT::KvoashaengT> closeF(44100.0f, 12345u, 12345u);
    runFloat(closeF, std::vector<float>(1, 0.1f), std::vector<float>(1, 0.1f));
    EXPECT_EQ(closeF.seedR(), xorshift32(xorshift32(12345u)));
    // Far-apart seeds step once each.
    Seeded<KvoashaengT::KvoashaengT> apart(44100.0f, 0x10000000u, 0x90000000u);
    runDouble(apart, constant(1, 0.1));
    const uint32 l = xorshift32(0x10000000u);
    const uint32 r = xorshift32(0x90000000u);
    // Unsigned subtraction wraps round, so testing both orders measures the distance either way
    // round the 32-bit range. Seeds closer than a quarter of that range count as near. The
    // expected value allows for it, since being far apart before the advance does not promise the
    // same after it.
    const bool near = l - r < (1u << 30) || r - l < (1u << 30);
    EXPECT_EQ(apart.seedR(), near ? xorshift32(r) : r);
}

TEST(KvoashaengT, FloatOperationAddsTheFineDither)
{
    const std::vector<double> signal = testSignal(48);
    std::vector<float> signalF(signal.begin(), signal.end());
    // The double input is made from the floats and not from the original signal, so that both runs
    // process identical values and the dither is the one remaining difference.
    std::vector<double> signalD(signalF.begin(), signalF.end());
    Seeded<KvoashaengT::KvoashaengT> fx64;
    const Stereo<double> d = runDouble(fx64, signalD, signalD);
    Seeded<KvoashaengT::KvoashaengT> fx32;
    const Stereo<float> f = runFloat(fx32, signalF, signalF);
    uint32 seedL = kSeedL;
    uint32 seedR = kSeedR;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        // The seeds are advanced before they are used and follow the effect's own rule, including
        // the second step of the right one. A different order would put each later frame out of
        // step with the effect.
        seedL = xorshift32(seedL);
        seedR = xorshift32(seedR);
        if (seedL - seedR < (1u << 30) || seedR - seedL < (1u << 30)) seedR = xorshift32(seedR);
        EXPECT_EQ(f.left[i], static_cast<float>(ditheredByHand(d.left[i], seedL, 3.553e-44))) << i;
        EXPECT_EQ(f.right[i], static_cast<float>(ditheredByHand(d.right[i], seedR, 3.553e-44))) << i;
    }
}

TEST(KvoashaengT, ConsoleTypePicksItsRowPerBlockAndNotInSetParameter)
{
    // "Mackie" limits steps to 0.092 per sample, unscaled by the rate.
    auto mackie = fresh<KvoashaengT::KvoashaengT>(96000.0f, {{kConsoleType, 1.0f}});
    // The rate of 96 kHz would give a smaller first output if the limit were scaled, so an exact
    // 0.092 shows that it is not.
    EXPECT_NEAR(runMono(mackie, constant(2, 1.0)).front(), 0.092, 1e-15);
    // A type below the table selects the first row here, whereas Kvoashaeng6 keeps the constants
    // it had before.
    auto neve = fresh<KvoashaengT::KvoashaengT>(44100.0f, {{kConsoleType, -3.0f}});
    EXPECT_NEAR(runMono(neve, constant(2, 1.0)).front(), 0.33362176, 1e-15);
}
} // namespace
} // namespace taviromnivar::testing
