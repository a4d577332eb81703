/*
 * Checks three resonant lowpasses, from their records and parameters to their sound. The tables go
 * through the shared helpers, while the sound tests compare an instance's output with a closed
 * formula, with a cascade written out in the test, or with another instance. Filter state and
 * gliding controls live on in an instance between runs, so a test takes a fresh one unless it
 * wants the settled state. The last test compares the wide and the narrow form of the cascades bit
 * by bit.
 */
#include "host/effects/passfilters/DrenyxSnaedwult.h"
#include "host/effects/passfilters/Tang.h"
#include "host/effects/passfilters/Tang2.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"DrenyxSnaedwult",
     "Filter",
     259,
     true,
     4,
     "2025-03-30",
     {"Latest"},
     "DrenyxSnaedwult is the synth-style extension of DrenyxBT."},
    {"Tang",
     "Filter",
     277,
     true,
     5,
     "2022-11-21",
     {},
     "Tang is a synth-like resonant lowpass filter focussed on bass frequencies."},
    {"Tang2",
     "Filter",
     276,
     true,
     5,
     "2022-11-21",
     {"Latest"},
     "Tang2 is a bass-cab-like resonant lowpass filter."},
};

TEST(ResonantLowpasses, RecordsAndDocumentation)
{
    expectRecords(kRecords);
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// The same "Poles" setting of 1 shows 4 on Tang and 8 on Tang2, which is the number of stages it
// spans. DrenyxSnaedwult shows its raw setting instead.
const ParamCase kParameters[] = {
    {"DrenyxSnaedwult", 0, "Freq", "", 0.5f, "  0.5000", true},
    {"DrenyxSnaedwult", 1, "Hard", "", 0.5f, "  0.5000", true},
    {"DrenyxSnaedwult", 2, "Reso", "", 0.0f, "  0.0000", true},
    {"DrenyxSnaedwult", 3, "Poles", "", 0.5f, "  0.5000", true},
    {"Tang", 0, "Freq", "", 1.0f, "  1.0000", true},
    {"Tang", 1, "Reso", "", 0.5f, "  0.5000", true},
    {"Tang", 2, "Poles", "", 1.0f, "  4.0000", true},
    {"Tang", 3, "Output", "", 1.0f, "  1.0000", true},
    {"Tang", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Tang2", 2, "Poles", "", 1.0f, "  8.0000", true},
};

const TypedCase kTyped[] = {
    {"Tang", 2, "2", true, 0.5f},
    {"Tang2", 2, "2", true, 0.25f},
    {"DrenyxSnaedwult", 3, "3", true, 3.0f},
    {"Tang", 5, "1", false, 0.0f},
};

TEST(ResonantLowpasses, Parameters)
{
    expectParameters(kParameters);
    expectTypedTexts(kTyped, 0.3f);
}

TEST(ResonantLowpasses, Frame)
{
    const std::vector<double> signal = testSignal(64);
    expectSeedsStepOncePerFrame<Tang::Tang>(signal);
    expectFloatIsTheDoubleDithered<Tang::Tang>(signal, Side::right);
    expectFloatIsTheDoubleDithered<Tang2::Tang2>(signal, Side::left);
    expectFloatIsTheDoubleDithered<DrenyxSnaedwult::DrenyxSnaedwult>(signal, Side::left);
    expectInPlaceMatchesSeparate<DrenyxSnaedwult::DrenyxSnaedwult>(signal);
}

TEST(DrenyxSnaedwult, NoPolesGiveTheSineOfTheInput)
{
    Seeded<DrenyxSnaedwult::DrenyxSnaedwult> fx;
    fx.setParameter(DrenyxSnaedwult::kPoles, 0.0f);
    const std::vector<double> x = testSignal(100);
    const std::vector<double> out = runMono(fx, x);
    // With no stage in the path just the output sine is left. The same function on the same double
    // gives the same bits, so exact equality holds.
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(out[i], std::sin(x[i])) << i;
}

TEST(DrenyxSnaedwult, FullFreqPassesEveryStage)
{
    Seeded<DrenyxSnaedwult::DrenyxSnaedwult> fx;
    fx.setParameter(DrenyxSnaedwult::kFreq, 1.0f);
    fx.setParameter(DrenyxSnaedwult::kPoles, 1.0f);
    const std::vector<double> x = testSignal(200);
    runMono(fx, x); // the first block glides up from 0
    // The same instance runs again on purpose: its controls have arrived by now, and at full
    // "Freq" a stage hands on its input, leaving the sine.
    const std::vector<double> out = runMono(fx, x);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(out[i], std::sin(x[i]), 1e-12) << i;
}

TEST(DrenyxSnaedwult, ZeroFreqStaysSilent)
{
    Seeded<DrenyxSnaedwult::DrenyxSnaedwult> fx;
    // With nothing let into the stages their states stay at the initial 0, so the output is
    // exactly 0 and not merely small. The default "Poles" of 0.5 keeps stages in the path.
    fx.setParameter(DrenyxSnaedwult::kFreq, 0.0f);
    for (const double v : runMono(fx, testSignal(300))) EXPECT_EQ(v, 0.0);
}

TEST(DrenyxSnaedwult, ATypedPolesValueRunsNoMoreStagesThanAreKept)
{
    Seeded<DrenyxSnaedwult::DrenyxSnaedwult> typed;
    typed.setParameter(DrenyxSnaedwult::kPoles, 3.0f);
    Seeded<DrenyxSnaedwult::DrenyxSnaedwult> full;
    full.setParameter(DrenyxSnaedwult::kPoles, 1.0f);
    const std::vector<double> x = testSignal(300);
    // Equal output shows that a setting of 3 is held to the full stage count, as further stages
    // would have no state to work on.
    EXPECT_EQ(runMono(typed, x), runMono(full, x));
}

TEST(Tang, NoPolesSoftClipTheInput)
{
    Seeded<Tang::Tang> fx;
    fx.setParameter(Tang::kPoles, 0.0f);
    // The curve is sin(y * |y|) / |y|. It peaks at 1.0796 with 0.8512 and falls beyond that. An
    // input of 2.0 gives 0.7979, the curve's value at 1.2533, where y squared is pi / 2: the input
    // is limited there first, as the bare formula would turn over to sin(4) / 2 = -0.378.
    const std::vector<double> x = {0.5, -0.25, 2.0, 1.0796};
    const std::vector<double> out = runMono(fx, x);
    EXPECT_DOUBLE_EQ(out[0], std::sin(0.25) / 0.5);
    EXPECT_DOUBLE_EQ(out[1], std::sin(-0.0625) / 0.25);
    EXPECT_NEAR(out[2], 0.7979, 1e-4);
    EXPECT_NEAR(out[3], 0.8512, 1e-4);
}

TEST(Tang, AHalfStageBlendsTheLevels)
{
    // 1.5 stages: the output is halfway between stage 1's level and stage 2's.
    Seeded<Tang::Tang> fx;
    fx.setParameter(Tang::kPoles, 0.375f);
    fx.setParameter(Tang::kFreq, 0.3f);
    // With "Reso" at its default of 0.5 the numbers are alpha0 = 0.00811, beta = 0.25 * 0.00811 +
    // 0.00001 = 0.00204 and alpha = 0.027 * 0.99796 + 0.00811 = 0.03506. The 0.3f is widened from
    // float, as the control holds it.
    const double alpha0 = std::pow(static_cast<double>(0.3f), 4.0) + 0.00001;
    const double beta = std::pow(0.5, 2.0) * alpha0 + 0.00001;
    const double alpha = std::pow(static_cast<double>(0.3f), 3.0) * (1.0 - beta) + alpha0;
    const std::vector<double> x = testSignal(50);
    const std::vector<double> out = runMono(fx, x);
    double l1 = 0, t1 = 0, l2 = 0, t2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        // The new level waits in a local because the trend on the next line needs the level from
        // before this frame. The second stage, in turn, takes the first one's new level, so
        // swapping these steps would change the filter.
        const double n1 = (l1 + t1) * (0.999 - alpha) + x[i] * alpha;
        t1 = (x[i] - l1) * beta + t1 * (0.999 - beta);
        l1 = n1;
        const double n2 = (l2 + t2) * (0.999 - alpha) + l1 * alpha;
        t2 = (l1 - l2) * beta + t2 * (0.999 - beta);
        l2 = n2;
        const double y = 0.5 * l1 + 0.5 * l2;
        // At y = 0 the quotient would be 0 / 0, a non-number, so the divisor becomes 1 there and
        // the result is 0.
        EXPECT_NEAR(out[i], std::sin(y * std::fabs(y)) / (y == 0.0 ? 1.0 : std::fabs(y)), 1e-12) << i;
    }
}

TEST(Tang2, LowFreqSmoothsAndSilenceStaysSilent)
{
    Seeded<Tang2::Tang2> fx;
    fx.setParameter(Tang2::kFreq, 0.2f);
    for (const double v : runMono(fx, constant(500, kQuiet))) EXPECT_NEAR(v, 0.0, 1e-12);
    Seeded<Tang2::Tang2> smooth;
    smooth.setParameter(Tang2::kFreq, 0.2f);
    std::vector<double> x(4000);
    // The sign changes at each frame, which is half the sample rate, the highest frequency there
    // is. The last output must be below 1e-3, a five-hundredth of the input's 0.5.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = i % 2 == 0 ? 0.5 : -0.5;
    const std::vector<double> out = runMono(smooth, x);
    EXPECT_LT(std::fabs(out.back()), 1e-3);
}
// In the AVX forms the level-and-trend cascades run the turns where every stage works two
// stages to a wide register: over blocks of every length about a chunk and a stage count,
// with every stage at work and with some resting, both forms give the same bits.
template <class Effect, typename T> void expectWideFormAgrees(float poles)
{
    // The settings are passed as a function so that the instances under comparison are set up
    // alike. On Tang, indexes 3 and 4 are the output level and the mix; kept below 1, they bring
    // that arithmetic into the comparison too.
    const auto settings = [&](TavirOmnivarBase& fx)
    {
        fx.setParameter(0, 0.4f);
        fx.setParameter(1, 0.7f);
        fx.setParameter(2, poles);
        fx.setParameter(3, 0.8f);
        fx.setParameter(4, 0.7f);
    };
    expectLanesAgree<Effect, T>(settings);
}

TEST(ResonantLowpasses, TheWideCascadesGiveWhatThePairsGive)
{
    // At 1.0 all stages work. At 0.6 Tang runs 0.6 * 4 = 2.4 stages and Tang2 0.6 * 8 = 4.8, so a
    // partly blended stage and resting ones are covered as well.
    for (const float poles : {1.0f, 0.6f})
    {
        expectWideFormAgrees<Tang::Tang, float>(poles);
        expectWideFormAgrees<Tang::Tang, double>(poles);
        expectWideFormAgrees<Tang2::Tang2, float>(poles);
        expectWideFormAgrees<Tang2::Tang2, double>(poles);
    }
}
} // namespace
} // namespace taviromnivar::testing
