/*
 * Checks the effect from two sides: what it puts out for steady and noisy input, and the left
 * channel's window length and error sum, which a derived class exposes. The state is read after a
 * run, since processing is what moves it. The display and typed text cases go through shared
 * helpers by effect name instead of an instance.
 */
#include "host/effects/dynamics/Shiavryzesk.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace taviromnivar::testing
{
namespace
{
class ShiavryzeskState : public Seeded<Shiavryzesk::Shiavryzesk>
{
public:
    using Seeded::Seeded;
    int32 windowL() const { return left.windowLength; }
    double sumL() const { return left.errorSum; }
};

TEST(Shiavryzesk, DisplaysAndTypedTextsFollowTheirScalings)
{
    // Parameter 0 spans -12 to 12 and parameter 1 is a percentage. Parameter 2 is squared: 0.5
    // gives 0.25 * 5000 = 1250.
    const DisplayCase displays[] = {{"Shiavryzesk", 0, 0.5f, "  0.0000"},
                                    {"Shiavryzesk", 0, 1.0f, " 12.0000"},
                                    {"Shiavryzesk", 1, 0.5f, " 50.0000"},
                                    {"Shiavryzesk", 2, 0.5f, "1250.0000"},
                                    {"Shiavryzesk", 2, 1.0f, "5000.0000"}};
    expectDisplays(displays);
    // Numbers outside the range land on its nearest end, 90000 on 1 and -4 on 0, while text that
    // is no number is refused.
    const TypedCase typed[] = {
        {"Shiavryzesk", 0, "-12", true, 0.0f},  {"Shiavryzesk", 1, "25", true, 0.25f},
        {"Shiavryzesk", 2, "5000", true, 1.0f}, {"Shiavryzesk", 2, "90000", true, 1.0f},
        {"Shiavryzesk", 2, "-4", true, 0.0f},   {"Shiavryzesk", 3, "no", false, 0.0f}};
    expectTypedTexts(typed, 0.3f);
}

TEST(Shiavryzesk, AQuietSignalIsTheSineOfItself)
{
    auto fx = std::make_unique<ShiavryzeskState>(44100.0f);
    const Stereo<double> out = runDouble(*fx, constant(100, 0.3, -0.3));
    EXPECT_DOUBLE_EQ(out.left[0], std::sin(0.3));
    EXPECT_DOUBLE_EQ(out.right[0], -std::sin(0.3));
    // Later samples may fall below the plain sine as the gain reduction sets in, but may not rise
    // above it.
    for (double v : out.left) EXPECT_LE(v, std::sin(0.3));
}

TEST(Shiavryzesk, BeyondTheKneeTheWindowShrinksToEight)
{
    auto fx = std::make_unique<ShiavryzeskState>(44100.0f);
    fx->setParameter(0, 1.0f); // +12 dB
    fx->setParameter(1, 0.0f); // no gain reduction, so the signal stays beyond the knee
    const Stereo<double> out = runDouble(*fx, constant(2000, 0.9));
    EXPECT_LE(fx->windowL(), 9);
    EXPECT_GE(fx->windowL(), 8);
    for (double v : out.left) ASSERT_LE(std::fabs(v), 1.0);
}

TEST(Shiavryzesk, SilenceLetsTheErrorSumLeakAway)
{
    auto fx = std::make_unique<ShiavryzeskState>(44100.0f);
    fx->setParameter(0, 1.0f);
    runDouble(*fx, constant(2000, 0.9));
    const double loaded = fx->sumL();
    // A negative sum would pass the last check without decaying at all (-2 is less than -1), so
    // the starting sum has to be positive.
    ASSERT_GT(loaded, 0.0);
    runDouble(*fx, constant(20000, 0.0));
    EXPECT_LT(fx->sumL(), loaded * 0.5);
}

TEST(Shiavryzesk, WindowsStayWithinTheirHistoriesForAnyExpand)
{
    // 3 lies past the control's top of 1. Typed text cannot reach it, but setParameter can, and
    // the window must still end up between 2 and 5000.
    for (const float expand : {0.0f, 1.0f, 3.0f})
    {
        SCOPED_TRACE(expand);
        auto fx = std::make_unique<ShiavryzeskState>(44100.0f);
        fx->setParameter(2, expand);
        const Stereo<double> out = runDouble(*fx, noise(30000, 131));
        EXPECT_GE(fx->windowL(), 2);
        EXPECT_LE(fx->windowL(), 5000);
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(Shiavryzesk, TheFloatOperationAddsItsOwnSmallDither)
{
    // Two fresh instances, one per sample format, so neither run disturbs the other's state. 0.25
    // is exact in single precision, so both get identical input and the 1e-7 only has to cover the
    // dither and the rounding of the result.
    auto fx = std::make_unique<ShiavryzeskState>(44100.0f);
    auto twin = std::make_unique<ShiavryzeskState>(44100.0f);
    const Stereo<float> f = runFloat(*fx, std::vector<float>(50, 0.25f), std::vector<float>(50, -0.25f));
    const Stereo<double> d = runDouble(*twin, constant(50, 0.25, -0.25));
    for (std::size_t i = 0; i < f.size(); ++i)
    {
        EXPECT_NEAR(f.left[i], d.left[i], 1e-7) << i;
        EXPECT_NEAR(f.right[i], d.right[i], 1e-7) << i;
    }
}
} // namespace
} // namespace taviromnivar::testing
