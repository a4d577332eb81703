/*
 * Checks the control scalings, the dry path, the ring position and how many stages run at a given
 * ratio. A derived class exposes the ring index and the per-channel stage gains, which share one
 * array across the three stages. Gains of stages that do not run keep their starting value of 1,
 * which is how a test tells which stages were active.
 */
#include "host/effects/dynamics/Skiakiam4.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace taviromnivar::testing
{
namespace
{
class Skiakiam4State : public Seeded<Skiakiam4::Skiakiam4>
{
public:
    using Seeded::Seeded;
    int32 ring() const { return ringIndex; }
    double stageGain(int channel, int index) const
    {
        return channels[channel].stageState[static_cast<std::size_t>(index)];
    }
};

TEST(Skiakiam4, DisplaysAndTypedTextsFollowTheirScalings)
{
    // Parameters 1 and 2 are squared: 0.2 gives 1 + 15 * 0.04 = 1.6, and 0.19202021 gives 1 + 99 *
    // 0.03687 = 4.6503.
    const DisplayCase displays[] = {
        {"Skiakiam4", 0, 0.5f, "  0.0000"}, {"Skiakiam4", 0, 0.0f, "-20.0000"},
        {"Skiakiam4", 1, 0.2f, "  1.6000"}, {"Skiakiam4", 2, 0.19202021f, "  4.6503"},
        {"Skiakiam4", 3, 1.0f, " 20.0000"}, {"Skiakiam4", 4, 1.0f, "  1.0000"},
    };
    expectDisplays(displays);
    // Limits differ by parameter: 0.5 typed for parameter 1 lies below its lowest value of 1 and
    // gives 0, but 40 typed for parameter 3 is not held at 1 and gives (40 + 20) / 40 = 1.5.
    const TypedCase typed[] = {
        {"Skiakiam4", 0, "0", true, 0.5f},   {"Skiakiam4", 1, "16", true, 1.0f},
        {"Skiakiam4", 1, "0.5", true, 0.0f}, {"Skiakiam4", 2, "100", true, 1.0f},
        {"Skiakiam4", 3, "40", true, 1.5f},  {"Skiakiam4", 4, "x", false, 0.0f},
    };
    expectTypedTexts(typed, -2.0f);
}

TEST(Skiakiam4, DryWetZeroGivesTheSinglePrecisionDryCopy)
{
    auto fx = std::make_unique<Skiakiam4State>(44100.0f);
    fx->setParameter(4, 0.0f);
    // Parameter 3 at its top shows that it has no effect on the dry copy. The only change to the
    // input is its rounding to float, hence the exact comparison.
    fx->setParameter(3, 1.0f);
    const std::vector<double> in = noise(600, 41);
    const Stereo<double> out = runDouble(*fx, in);
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], static_cast<double>(static_cast<float>(in[i]))) << i;
}

TEST(Skiakiam4, TheRingCountsDownFrom499AndWraps)
{
    auto fx = std::make_unique<Skiakiam4State>(44100.0f);
    // The first frame already leaves the index at 499, so 499 more reach 0 and the next one wraps:
    // a period of 500 frames.
    runDouble(*fx, constant(1, 0.1));
    EXPECT_EQ(fx->ring(), 499);
    runDouble(*fx, constant(499, 0.1));
    EXPECT_EQ(fx->ring(), 0);
    runDouble(*fx, constant(1, 0.1));
    EXPECT_EQ(fx->ring(), 499);
}

TEST(Skiakiam4, AtTheDefaultRatioOneStageIsBlendedWithTheDryCopy)
{
    // A quiet signal: the stage barely changes it, so the output stays close to the input.
    auto fx = std::make_unique<Skiakiam4State>(44100.0f);
    const Stereo<double> out = runDouble(*fx, constant(64, 0.001));
    EXPECT_NEAR(out.left.back(), 0.001, 0.0002);
    // Stage 2 and 3 gains do not move while only stage 1 runs.
    runDouble(*fx, noise(4000, 42));
    // Slots 0 to 5 belong to stage 1, 6 to 17 to stages 2 and 3.
    for (int index = 6; index < 18; ++index) EXPECT_EQ(fx->stageGain(0, index), 1.0) << index;
    // Two gains still at 1 would sum to 2, so another sum means at least one has moved.
    EXPECT_NE(fx->stageGain(0, 0) + fx->stageGain(0, 2), 2.0);
}

TEST(Skiakiam4, HardDriveAndFullRatioStayBoundedAndFinite)
{
    for (const float rate : {44100.0f, 192000.0f})
    {
        SCOPED_TRACE(rate);
        auto fx = std::make_unique<Skiakiam4State>(rate);
        fx->setParameter(0, 0.0f); // drive 10
        fx->setParameter(1, 1.0f); // three stages
        const Stereo<double> out = runDouble(*fx, noise(8000, 43));
        for (double v : out.left)
        {
            ASSERT_TRUE(std::isfinite(v));
            // The wet signal is divided by the drive of 10 again, which puts the bound at 3.6; the
            // 1e-12 allows for rounding.
            ASSERT_LE(std::fabs(v), 36.0 / 10.0 + 1e-12);
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
