#include "host/effects/dynamics/BretrinGiaVa.h"
#include "host/effects/dynamics/Jaekreind.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace taviromnivar::testing
{
namespace
{
class BretrinState : public Seeded<BretrinGiaVa::BretrinGiaVa>
{
public:
    using Seeded::Seeded;
    double estimateL() const { return splitStateL[0]; }
    double fireL() const { return fireGainL; }
    double fireR() const { return fireGainR; }
};

std::vector<double> sine(std::size_t frames, double frequency, double rate, double amplitude)
{
    std::vector<double> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] =
            amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * static_cast<double>(i) / rate);
    return out;
}

double peakOf(const std::vector<double>& v, std::size_t from)
{
    double peak = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

TEST(BretrinGiaVa, AtItsDefaultsTheBandsAddBackToTheInput)
{
    BretrinState fx(44100.0f);
    std::vector<double> in = noise(2000, 51);
    for (double& v : in) v *= 0.5; // below full scale in both bands
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out.left[i], in[i], 1e-15) << i;
}

TEST(BretrinGiaVa, TheLowBandFollowsTheSplitFilter)
{
    struct SplitCase
    {
        double frequency;
        double lowShare;
    };
    // Fire level 0: only the low band is heard.
    for (const SplitCase c : {SplitCase{500.0, 0.62}, SplitCase{1000.0, 0.40}, SplitCase{5000.0, 0.087}})
    {
        SCOPED_TRACE(c.frequency);
        BretrinState fx(44100.0f);
        fx.setParameter(3, 0.0f);
        const Stereo<double> out = runDouble(fx, sine(20000, c.frequency, 44100.0, 0.5));
        EXPECT_NEAR(peakOf(out.left, 10000) / 0.5, c.lowShare, 0.03);
    }
    // Range 0: the low band stays empty, everything is high band.
    BretrinState fx(44100.0f);
    fx.setParameter(8, 0.0f);
    fx.setParameter(3, 0.0f);
    for (double v : runDouble(fx, noise(500, 52)).left) ASSERT_EQ(v, 0.0);
}

TEST(BretrinGiaVa, RatioZeroScalesEachBandByAtMostOne)
{
    BretrinState fx(44100.0f);
    fx.setParameter(9, 0.0f);
    fx.setParameter(3, 1.0f); // fire level 8, capped at 1 in the blend
    fx.setParameter(7, 1.0f);
    fx.setParameter(0, 0.0f); // heavy compression that must not be heard
    const std::vector<double> in = noise(1000, 53);
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out.left[i], in[i], 1e-14) << i;
    EXPECT_LT(fx.fireL(), 1.0);
}

TEST(BretrinGiaVa, GainsStayInRangeAndTheEstimateWithinUnity)
{
    BretrinState fx(44100.0f);
    fx.setParameter(0, 0.3f);
    fx.setParameter(4, 0.3f);
    Stereo<double> loud = {noise(5000, 54), noise(5000, 55)};
    for (double& v : loud.left) v *= 40.0;
    runDouble(fx, loud);
    EXPECT_LE(std::fabs(fx.estimateL()), 1.0);
    EXPECT_GE(fx.fireL(), 0.0);
    EXPECT_LE(fx.fireL(), 1.0);
    EXPECT_GE(fx.fireR(), 0.0);
    EXPECT_LE(fx.fireR(), 1.0);
}

TEST(LinkedGains, TheHigherGainIsPulledDownAndNoneIsPulledUp)
{
    double left = 1.0, right = 0.5;
    dynamics::linkedGainStep(left, right, 0.0, 0.0, 1.0, 0.1, 0.0);
    EXPECT_DOUBLE_EQ(left, 0.9);
    EXPECT_DOUBLE_EQ(right, 0.5);
    left = 0.5;
    right = 1.0;
    dynamics::linkedGainStep(left, right, 0.0, 0.0, 1.0, 0.1, 0.0);
    EXPECT_DOUBLE_EQ(left, 0.5);
    EXPECT_DOUBLE_EQ(right, 0.9);
    // The left pulled below the right: the right follows one step.
    left = 0.52;
    right = 0.5;
    dynamics::linkedGainStep(left, right, 0.0, 0.0, 1.0, 0.1, 0.0);
    EXPECT_DOUBLE_EQ(left, 0.52 * 0.9);
    EXPECT_DOUBLE_EQ(right, 0.45);
}

// The paired step gives each lane the single step's bits: one lane above the threshold and
// one below, both above, equal gains, gains that cross when the left is pulled, gains
// outside 0..1, a level of zero, a non-number.
TEST(LinkedGains, ThePairedStepGivesEachChannelTheSingleStepsBits)
{
    struct Case
    {
        double gainL, gainR, levelL, levelR, threshold;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1.0, 0.5, 0.0, 0.0, 1.0},  {0.5, 1.0, 2.0, 0.1, 1.0}, {0.52, 0.5, 0.0, 0.0, 1.0},
        {0.7, 0.7, 3.0, 3.0, 0.25}, {0.9, 0.3, 0.5, 4.0, 0.5}, {1.5, -0.2, 0.0, 0.6, 0.0},
        {0.8, 0.81, 1.0, 1.0, 1.0}, {nan, 0.5, 2.0, 0.0, 1.0}, {0.4, 0.6, nan, 2.0, 1.0},
    };
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const Case& c : cases)
    {
        double left = c.gainL;
        double right = c.gainR;
        dynamics::linkedGainStep(left, right, c.levelL, c.levelR, c.threshold, 0.1, 0.01);
        const StereoPair paired = dynamics::linkedGainPairStep(
            pairOf(c.gainL, c.gainR), pairOf(c.levelL, c.levelR), c.threshold, 0.1, 0.01);
        EXPECT_EQ(bits(paired[0]), bits(left))
            << c.gainL << " " << c.gainR << " " << c.levelL << " " << c.levelR;
        EXPECT_EQ(bits(paired[1]), bits(right))
            << c.gainL << " " << c.gainR << " " << c.levelL << " " << c.levelR;
    }
}

TEST(Jaekreind, AtZeroTheOutputIsTheInputTimesTheTrim)
{
    Seeded<Jaekreind::Jaekreind> fx(44100.0f);
    fx.setParameter(1, 0.5f);
    const std::vector<double> in = noise(1000, 61);
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out.left[i], in[i] * 0.5, 1e-15) << i;
}

TEST(Jaekreind, TheTrimShowsDecibelsAndTakesMinusInf)
{
    const DisplayCase displays[] = {{"Jaekreind", 1, 1.0f, "  0.0000"},
                                    {"Jaekreind", 1, 0.5f, " -6.0206"},
                                    {"Jaekreind", 1, 0.00001f, "-inf"}};
    expectDisplays(displays);
    const TypedCase typed[] = {{"Jaekreind", 1, "-inf", true, 0.0f}, {"Jaekreind", 1, "-20", true, 0.1f}};
    expectTypedTexts(typed, 0.7f);
    Seeded<Jaekreind::Jaekreind> fx(44100.0f);
    fx.setParameter(1, 0.0f);
    for (double v : runDouble(fx, noise(100, 62)).left) EXPECT_EQ(v, 0.0);
}

TEST(Jaekreind, PushedItHoldsPeaksDownButKeepsTheBass)
{
    Seeded<Jaekreind::Jaekreind> fx(44100.0f);
    fx.setParameter(0, 1.0f);
    for (double v : runDouble(fx, sine(44100, 30.0, 44100.0, 0.8)).left) ASSERT_TRUE(std::isfinite(v));
    Seeded<Jaekreind::Jaekreind> mid(44100.0f);
    mid.setParameter(0, 1.0f);
    const Stereo<double> out = runDouble(mid, sine(44100, 1000.0, 44100.0, 0.8));
    // Driven by 5 toward a level of 0.2: far below the driven 4.0 peak.
    EXPECT_LT(peakOf(out.left, 22050), 2.0);
    EXPECT_GT(peakOf(out.left, 22050), 0.05);
}
} // namespace
} // namespace taviromnivar::testing
