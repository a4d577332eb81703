/*
 * Checks a saturator with delayed taps and a delay whose length moves gradually. The saturator's
 * output is compared with a direct formula for its curve, fed with constants so that one settled
 * frame is enough. The delay is checked for exact dry output, for the pace and limit of its
 * length, and for a division done in double that must match integer division.
 */
#include "host/effects/ambience/GiaskFleikvork.h"
#include "host/effects/ambience/XZR.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Swerve = GiaskFleikvork::GiaskFleikvork;

// Works out the curve for one sample without taps. The input over the gain is held to the square
// root of half pi, where the sine of its square reaches its top; beyond that the sine would fold
// back. The input must not be zero, as the division by the magnitude would then be 0 / 0.
double xzrDirect(double in, double gain)
{
    const double x = std::fmax(-1.2533141373155, std::fmin(1.2533141373155, in / gain));
    const double bent = std::sin(std::fabs(x) * x) / std::fabs(x);
    return std::asin(std::fmax(-1.0, std::fmin(1.0, bent))) * gain;
}

TEST(XZR, DefaultsSaturateMildly)
{
    auto fx = makeAt<Probe<XZR::XZR>>(44100.0f);
    const std::vector<double> y = runMono(*fx, constant(10, 0.5));
    // By hand: 0.5 / 0.636 = 0.786, its square 0.618 has the sine 0.579, divided by 0.786 that is
    // 0.737, and the arcsine 0.829 times 0.636 gives 0.527.
    EXPECT_NEAR(y[5], 0.527, 5e-4);
    EXPECT_NEAR(y[5], xzrDirect(0.5, 0.636), 1e-12);
}

TEST(XZR, HeadroomAndOutputScale)
{
    auto silent = makeAt<Probe<XZR::XZR>>(44100.0f, {{0, 0.0f}});
    for (double s : runMono(*silent, testSignal(100))) EXPECT_EQ(s, 0.0);
    auto halved = makeAt<Probe<XZR::XZR>>(44100.0f, {{5, 0.25f}});
    auto full = makeAt<Probe<XZR::XZR>>(44100.0f, {{5, 0.75f}});
    const std::vector<double> a = runMono(*halved, constant(10, 0.3));
    const std::vector<double> b = runMono(*full, constant(10, 0.3));
    // Control 5 at 0.25 halves the output, yet at 0.75 the level is unity and not one and a half.
    EXPECT_NEAR(a[5], 0.5 * xzrDirect(0.3, 0.636), 1e-12);
    EXPECT_NEAR(b[5], xzrDirect(0.3, 0.636), 1e-12);
}

TEST(XZR, TapAddsTheDelayedBentSignal)
{
    // A Delay 0 and A Level 1: the tap reads the sample just written and the one before,
    // about twice the value, at half strength.
    auto fx = makeAt<Probe<XZR::XZR>>(44100.0f, {{1, 0.0f}, {2, 1.0f}});
    const std::vector<double> y = runMono(*fx, constant(50, 0.1));
    const double x = 0.1 / 0.636;
    const double bent = std::sin(x * x) / x;
    // Two equal reads at half strength add the bent value once more, so 0.157 becomes 0.314 before
    // the arcsine and the output is about 0.203.
    EXPECT_NEAR(y[40], std::asin(std::fmin(1.0, bent + 2.0 * bent * 0.5)) * 0.636, 1e-9);
}

TEST(XZR, DelaysBeyondTheirRangeStayInsideTheRings)
{
    auto fx = makeAt<Probe<XZR::XZR>>(44100.0f, {{1, 5.0f}, {2, 1.0f}, {3, -5.0f}, {4, 0.0f}});
    for (double s : runMono(*fx, testSignal(12000))) ASSERT_TRUE(std::isfinite(s));
}

// Deriving from the effect gives the tests its current length and its division helper, which are
// reached here as members of a base class.
struct OpenedSwerve : Swerve
{
    int32 length() const { return currentDelay; }
    using Swerve::truncatedQuotients;
};

TEST(GiaskFleikvork, DefaultsPassTheDryInput)
{
    auto fx = makeAt<Probe<Swerve>>(44100.0f);
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(GiaskFleikvork, LengthWalksTowardsTheTarget)
{
    auto fx = makeAt<OpenedSwerve>(44100.0f);
    runMono(*fx, constant(5000, 0.0));
    // The length starts at 0 and grows by one a frame, so 5000 frames give exactly 5000; a jump to
    // the target would fail here.
    EXPECT_EQ(fx->length(), 5000);
    runMono(*fx, constant(60000, 0.0));
    EXPECT_LE(fx->length(), 22000);
    EXPECT_GT(fx->length(), 20000);
    // Far above the control's range the length must still stop at 44099. At one step a frame,
    // 40000 frames are enough to get there from above 20000.
    fx->setParameter(2, 40.0f);
    runMono(*fx, constant(40000, 0.0));
    EXPECT_LE(fx->length(), 44099);
}

TEST(GiaskFleikvork, DelayZeroEchoesTheLoopSum)
{
    auto fx = makeAt<Probe<Swerve>>(44100.0f, {{0, 0.0f}, {1, 1.0f}, {2, 0.0f}, {4, 0.5f}});
    const std::vector<double> x = testSignal(500);
    EXPECT_EQ(runMono(*fx, x), x);
}

// The taps' totals divided in double give the integer division's truncated quotient for
// every tap count, at the ends of the 32-bit range, on and beside every multiple of the
// count near them and near zero, in both lanes.
TEST(GiaskFleikvork, QuotientsInDoubleAreTheIntegerDivisions)
{
    for (int32 taps = 3; taps <= 32; ++taps)
    {
        std::vector<int32> totals;
        for (const int64_t centre : {int64_t{INT32_MIN}, int64_t{0}, int64_t{INT32_MAX}})
            for (int64_t d = -3 * taps; d <= 3 * taps; ++d)
            {
                // The sum is made in 64 bits because stepping past either end of the 32-bit range
                // would overflow; values outside the range are then dropped.
                const int64_t v = centre + d;
                if (v >= INT32_MIN && v <= INT32_MAX) totals.push_back(static_cast<int32>(v));
            }
        for (int64_t m = 1; m < 8; ++m)
            for (const int64_t sign : {-1, 1})
            {
                // For 3 taps and m = 1 this is (715827882 - 1) * 3 = 2147483643, an exact multiple
                // near the top. Its neighbours lie where a rounding error would change the
                // truncated quotient. With m at least 1, the value one beyond still fits in 32
                // bits.
                const int64_t near = sign * (INT32_MAX / taps - m) * taps;
                for (const int64_t d : {-1, 0, 1}) totals.push_back(static_cast<int32>(near + d));
            }
        for (std::size_t i = 0; i < totals.size(); ++i)
        {
            const int32 a = totals[i];
            // Reading the list from the other end gives the lanes different totals and takes every
            // total through both lanes, so swapped lanes would show.
            const int32 b = totals[totals.size() - 1 - i];
            const StereoPair q = OpenedSwerve::truncatedQuotients(a, b, taps);
            ASSERT_EQ(q[0], static_cast<double>(a / taps)) << a << " / " << taps;
            ASSERT_EQ(q[1], static_cast<double>(b / taps)) << b << " / " << taps;
        }
    }
}

TEST(GiaskFleikvork, RegenerationAboveUnityStaysFinite)
{
    auto fx = makeAt<Probe<Swerve>>(44100.0f, {{1, 1.0f}, {2, 0.0f}, {3, 1.0f}, {4, 0.5f}});
    for (double s : runMono(*fx, testSignal(20000))) ASSERT_TRUE(std::isfinite(s));
}

TEST(XZRGiaskFleikvork, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<XZR::XZR>(testSignal(2000));
    expectFloatIsTheDoubleDitheredOnHeap<Swerve>(testSignal(2000));
    expectSeedsStepOncePerFrameOnHeap<Swerve>(300);
}
} // namespace
} // namespace taviromnivar::testing
