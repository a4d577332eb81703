/*
 * Checks the graphic equalisers DruskBT, with six bands, and DruskTroukBT, with four. Templates
 * run the same check on either effect: equal bands must act as one plain gain, and the two vector
 * forms of the passes must agree bit for bit. Further tests read the coefficients after an empty
 * run, compare lows with highs under a Sub boost and replay the seeds frame by frame.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/DruskBT.h"
#include "host/effects/equalisers/DruskTroukBT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"DruskBT",
     "Filter",
     246,
     true,
     6,
     "2025-10-04",
     {"Recommended", "Latest"},
     "DruskBT is a six-band Drusk-based graphic EQ."},
    {"DruskTroukBT",
     "Filter",
     247,
     true,
     4,
     "2026-05-09",
     {"Recommended", "Latest"},
     "DruskTroukBT is a four-band Drusk-based graphic EQ."},
};

TEST(GraphicEqualisers, RecordsAndParameters)
{
    expectRecords(kRecords);
    const ParamCase params[] = {
        {"DruskBT", 0, "High", "", 0.5f, "  0.5000", true},
        {"DruskBT", 5, "Sub", "", 0.5f, "  0.5000", true},
        {"DruskTroukBT", 2, "LMid", "", 0.5f, "  0.5000", true},
        {"DruskTroukBT", 3, "Bass", "", 0.5f, "  0.5000", true},
    };
    expectParameters(params);
}

// Sets the first count controls to the same value p. The bands then share one gain, and since they
// add up to the input, each sample must come out as itself times that gain, with no trace of the
// filters.
template <class Effect> void expectOverallGain(int32 count, float p, double gain)
{
    const std::vector<double> signal = testSignal(500);
    Seeded<Effect> fx;
    for (int32 i = 0; i < count; ++i) fx.setParameter(i, p);
    const Stereo<double> out = runDouble(fx, signal, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_NEAR(out.left[i], signal[i] * gain, 1e-12) << i;
}

TEST(GraphicEqualisers, EqualBandsScaleTheWholeSignal)
{
    expectOverallGain<DruskBT::DruskBT>(6, 0.5f, 1.0);
    // The expected gains fit a base of 0.5 + p, raised to 4.5 for DruskBT and to 4 for
    // DruskTroukBT. At p = 1 that is 1.5 to the 4.5, about 6.2, against 5.0625; at p = 0 it is
    // about 0.044 against 0.0625.
    expectOverallGain<DruskBT::DruskBT>(6, 0.0f, std::pow(0.5, 4.5));
    expectOverallGain<DruskBT::DruskBT>(6, 1.0f, std::pow(1.5, 4.5));
    expectOverallGain<DruskTroukBT::DruskTroukBT>(4, 0.5f, 1.0);
    expectOverallGain<DruskTroukBT::DruskTroukBT>(4, 0.0f, 0.0625);
    expectOverallGain<DruskTroukBT::DruskTroukBT>(4, 1.0f, 5.0625);
}

TEST(GraphicEqualisers, CoefficientsFollowTheRate)
{
    Probe<DruskBT::DruskBT> fx;
    fx.sampleRate = 44100.0f;
    runEmpty(fx);
    EXPECT_NEAR(fx.self().bands.coefficient[0], 0.2603, 1e-4);
    EXPECT_NEAR(fx.self().bands.coefficient[4], 0.005150, 1e-6);
    Probe<DruskTroukBT::DruskTroukBT> trouk;
    trouk.sampleRate = 44100.0f;
    runEmpty(trouk);
    EXPECT_NEAR(trouk.self().bands.coefficient[2], 0.007261, 1e-6);
}

TEST(GraphicEqualisers, SubBoostLiftsOnlyTheLows)
{
    // The lowest bands follow slowly, as their small coefficients show, so the constant gets 60000
    // frames to settle. It ends at about 0.062, the gain that all six bands at full would give.
    const std::vector<double> dc(60000, 0.01);
    Seeded<DruskBT::DruskBT> fx;
    fx.setParameter(DruskBT::kSub, 1.0f);
    EXPECT_NEAR(runDouble(fx, dc, dc).left.back(), 0.01 * std::pow(1.5, 4.5), 1e-6);
    std::vector<double> alt(2000);
    for (std::size_t i = 0; i < alt.size(); ++i) alt[i] = i % 2 ? 0.1 : -0.1;
    // The name refers to the signal: the control raised is Sub again, and the alternating input
    // must keep its level of 0.1 to within a tenth.
    Seeded<DruskBT::DruskBT> high;
    high.setParameter(DruskBT::kSub, 1.0f);
    EXPECT_NEAR(std::fabs(runDouble(high, alt, alt).left.back()), 0.1, 0.01);
}

TEST(GraphicEqualisers, FrameBehaviour)
{
    const std::vector<double> signal = testSignal(64);
    expectFloatIsTheDoubleDithered<DruskBT::DruskBT>(signal, Side::left);
    Seeded<DruskTroukBT::DruskTroukBT> fx;
    runDouble(fx, signal, signal);
    // Replays what the run does to the seeds: from the same start values, each frame advances them
    // once and then spreads them once. A frame that stepped twice or left out the spread would end
    // on other values.
    uint32 l = kSeedL, r = kSeedR;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        advanceSeeds(l, r);
        spreadSeeds(l, r);
    }
    EXPECT_EQ(fx.seedL(), l);
    EXPECT_EQ(fx.seedR(), r);
}

// The AVX forms take the passes two at a time on the turns where every pass has a frame,
// an odd last pass by itself: over blocks of every length about a chunk and a pass count,
// with the bands moved apart, both forms give the same bits. The left channel holds a
// non-number from frame 2500 on; up to there it is compared too.
template <class Effect, typename T> void expectWidePassesAgree()
{
    const auto settings = [](TavirOmnivarBase& fx)
    {
        // The controls cycle through 0.1, 0.3, 0.5, 0.7 and 0.9, so neighbouring bands differ and
        // a mix-up between passes would change the output.
        for (int32 i = 0; i < Effect::numParams; ++i)
            fx.setParameter(i, 0.1f + 0.2f * static_cast<float>(i % 5));
    };
    const Stereo<T> wide = renderedWithLanes<Effect, T>(true, settings);
    const Stereo<T> pairs = renderedWithLanes<Effect, T>(false, settings);
    ASSERT_EQ(wide.size(), pairs.size());
    // Bytes are compared because a non-number never equals itself. The left channel stops at frame
    // 2500, ahead of its non-number, whose bits may differ between the forms.
    EXPECT_EQ(std::memcmp(wide.left.data(), pairs.left.data(), 2500 * sizeof(T)), 0);
    EXPECT_EQ(std::memcmp(wide.right.data(), pairs.right.data(), wide.size() * sizeof(T)), 0);
    // The right channel must still be finite at its end, which shows that the left channel's
    // non-number has not spread across the lanes.
    EXPECT_TRUE(std::isfinite(wide.right.back()));
}

TEST(GraphicEqualisers, TheWidePassesGiveWhatThePairsGive)
{
    expectWidePassesAgree<DruskBT::DruskBT, float>();
    expectWidePassesAgree<DruskBT::DruskBT, double>();
    expectWidePassesAgree<DruskTroukBT::DruskTroukBT, float>();
    expectWidePassesAgree<DruskTroukBT::DruskTroukBT, double>();
}
} // namespace
} // namespace taviromnivar::testing
