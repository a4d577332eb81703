/*
 * Checks four effects that set their gain from the signal itself, without a threshold control.
 * Three derived classes expose the running gains or delay lengths, and one can also force a stage
 * gain to zero. First-sample checks rely on a fresh instance, while the checks on lowered gains
 * and changed rates need a longer run beforehand, since the state only moves as frames are
 * processed.
 */
#include "host/effects/dynamics/Kyzheil.h"
#include "host/effects/dynamics/Treidwulm.h"
#include "host/effects/dynamics/TreidwulmSaejoazz.h"
#include "host/effects/dynamics/plerouzz.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace taviromnivar::testing
{
namespace
{
class PlerouzzState : public Seeded<plerouzz::plerouzz>
{
public:
    using Seeded::Seeded;
    double gain() const { return curveGain; }
};

class TreidwulmState : public Seeded<Treidwulm::Treidwulm>
{
public:
    using Seeded::Seeded;
    double gainL(int s) const { return stageGainL[s]; }
    void zeroStage(int s) { stageGainL[s] = 0.0; }
};

class SaejoazzState : public Seeded<TreidwulmSaejoazz::TreidwulmSaejoazz>
{
public:
    using Seeded::Seeded;
    int32 length(int s) const { return rotatorLength[s]; }
};

TEST(ThresholdFree, EffectsWithoutControlsAnswerNothing)
{
    expectNoParameters("Kyzheil");
    expectNoParameters("plerouzz");
}

TEST(ThresholdFree, KyzheilDoublesAQuietSignalWhilePlerouzzPassesIt)
{
    Seeded<Kyzheil::Kyzheil> kyzheil(44100.0f);
    PlerouzzState pl(44100.0f);
    // The two channels carry different levels in the same frame: 0.01 doubles freely to 0.02,
    // while -0.6 would become -1.2 and is held at -0.9999.
    const Stereo<double> k = runDouble(kyzheil, constant(4, 0.01, -0.6));
    const Stereo<double> p = runDouble(pl, constant(4, 0.01, -0.6));
    EXPECT_DOUBLE_EQ(k.left[0], 0.02);
    EXPECT_EQ(k.right[0], -0.9999); // limited
    EXPECT_DOUBLE_EQ(p.left[0], 0.01);
    EXPECT_DOUBLE_EQ(p.right[0], -0.6);
}

TEST(ThresholdFree, FullScaleLowersPlerouzzsGainButNeverBelowItsFloor)
{
    PlerouzzState fx(44100.0f);
    runDouble(fx, constant(20000, 1.0));
    EXPECT_LT(fx.gain(), 1.0);
    std::vector<double> loud(20000);
    // Samples at 40 times full scale push the gain down hard. With the gain floor at 0.0078125,
    // the last sample must still come out at 0.3125 or more.
    for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = i % 2 == 0 ? 40.0 : -40.0;
    const Stereo<double> out = runDouble(fx, loud);
    EXPECT_GE(std::fabs(out.left.back()), 40.0 * 0.0078125 - 1e-12);
}

// The stages start at a gain of 2, held at the ceiling where they are used: a fresh
// instance's first sample passes every stage at the ceiling, not above it.
TEST(ThresholdFree, TreidwulmsFirstSamplePassesEveryStageAtItsCeiling)
{
    TreidwulmState fx(44100.0f);
    fx.setParameter(0, 0.0f); // C = 1
    const Stereo<double> out = runDouble(fx, constant(2, 0.01));
    EXPECT_DOUBLE_EQ(out.left[0], 0.01);
    for (int s = 0; s < 5; ++s) EXPECT_LE(fx.gainL(s), 1.0) << s;

    TreidwulmState boosted(44100.0f);
    boosted.setParameter(0, 1.0f); // C = 2: the result is halved
    // Five stages at a gain of 2 multiply the sample by 32, and halving leaves 0.001 * 16 = 0.016.
    EXPECT_DOUBLE_EQ(runDouble(boosted, constant(1, 0.001)).left[0], 0.001 * 32.0 / 2.0);
}

TEST(ThresholdFree, AStageGainAtZeroStaysThere)
{
    TreidwulmState fx(44100.0f);
    // The stages run in series, so one gain at zero silences the whole output, and noise must not
    // lift it from there.
    fx.zeroStage(2);
    const Stereo<double> out = runDouble(fx, noise(500, 81));
    EXPECT_EQ(fx.gainL(2), 0.0);
    for (double v : out.left) EXPECT_EQ(v, 0.0);
}

TEST(ThresholdFree, TreidwulmBlendsTheDryInputUnlessFullyWet)
{
    TreidwulmState fx(44100.0f);
    fx.setParameter(1, 0.0f);
    const std::vector<double> in = noise(300, 82);
    const Stereo<double> out = runDouble(fx, in);
    // Even the fully dry signal passes the output limit, so the expected value is the clamped
    // input rather than the input itself.
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], std::clamp(in[i], -0.999, 0.999)) << i;
}

TEST(ThresholdFree, SaejoazzDelaysFollowTheRateAndStayInsideTheirLines)
{
    struct RateCase
    {
        float rate;
        int32 lengths[5];
    };
    // The lengths at 44.1 kHz scale with the rate, are cut to whole samples and stop at 502. At 96
    // kHz 11 becomes 23.9 and so 23; at 2 MHz 13 would become 589 and is held at 502, while 11
    // still fits at 498.
    const RateCase cases[] = {{44100.0f, {23, 19, 17, 13, 11}},
                              {96000.0f, {50, 41, 37, 28, 23}},
                              {2000000.0f, {502, 502, 502, 502, 498}}};
    for (const RateCase& c : cases)
    {
        SCOPED_TRACE(c.rate);
        auto fx = std::make_unique<SaejoazzState>(c.rate);
        const Stereo<double> out = runDouble(*fx, noise(3000, 83));
        for (int s = 0; s < 5; ++s) EXPECT_EQ(fx->length(s), c.lengths[s]) << s;
        for (double v : out.left) ASSERT_LT(std::fabs(v), 1.0);
    }
    // Down to a low rate after a high one: the positions come back onto the short lines.
    auto fx = std::make_unique<SaejoazzState>(192000.0f);
    runDouble(*fx, noise(100, 84));
    // The rate changes on a running instance, so positions reached on lines of up to 100 samples
    // may lie past the end of the shorter ones.
    fx->sampleRate = 22050.0f;
    for (double v : runDouble(*fx, noise(1000, 85)).left) ASSERT_TRUE(std::isfinite(v));
}

TEST(ThresholdFree, SaejoazzClipsSoftlyBeyondTheEdge)
{
    auto fx = std::make_unique<SaejoazzState>(44100.0f);
    fx->setParameter(0, 0.0f);
    std::vector<double> in(400, 0.0001);
    // The burst comes after 200 nearly silent frames, before anything loud has pulled the gains
    // down.
    for (std::size_t i = 200; i < 210; ++i) in[i] = 1.0;
    const Stereo<double> out = runDouble(*fx, in);
    for (double v : out.left) ASSERT_LE(std::fabs(v), 0.999);
}
} // namespace
} // namespace taviromnivar::testing
