#include "unit/ControlJumps.h"
#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/ShiaTweiskaek.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Crusher = ShiaTweiskaek::ShiaTweiskaek;

double peakFrom(const std::vector<double>& v, std::size_t from)
{
    double m = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

TEST(ShiaTweiskaek, AtItsDefaultsEveryBandIsSilent)
{
    // A band at level 0 has no input and no output gain.
    auto fx = makeAt<Crusher>(44100.0f);
    for (double v : runMono(*fx, noise(3000, 2u))) ASSERT_EQ(v, 0.0);
}

TEST(ShiaTweiskaek, DryOnlyPassesTheInputWhileTheBandsRunOn)
{
    auto fx = makeAt<Crusher>(44100.0f, {{1, 1.0f}, {4, 1.0f}, {7, 1.0f}, {9, 0.0f}});
    const std::vector<double> in = noise(3000, 2u);
    EXPECT_EQ(runMono(*fx, in), in);
}

TEST(ShiaTweiskaek, ABandOfTheFirstOrderIsItsTwoBandPassesInARow)
{
    // One band alone, crush at its centre: the output is the two band-passes of the band's
    // design, run by hand in transposed direct form with a2 = -a0.
    auto fx = makeAt<Crusher>(44100.0f, {{4, 0.5f}});
    const std::vector<double> in = noise(400, 7u);
    const std::vector<double> out = runMono(*fx, in);
    const double freq = (0.125 * 7000.0 + 300.0) / 44100.0;
    const double level = (1.0 - 0.25) * 1.618033988749895;
    const double reso = (0.5 + 0.6180339887498949) * (0.5 + 0.6180339887498949);
    auto design = [&](double q, double& a0, double& b1, double& b2)
    {
        const double k = std::tan(3.141592653589793 * freq);
        const double r = k / q;
        const double norm = 1.0 / (r + 1.0 + k * k);
        a0 = r * norm;
        b1 = 2.0 * (k * k - 1.0) * norm;
        b2 = (1.0 - r + k * k) * norm;
    };
    double a0p, b1p, b2p, a0q, b1q, b2q;
    design(reso * 0.6180339887498949, a0p, b1p, b2p);
    design(reso * 1.618033988749895, a0q, b1q, b2q);
    double s1 = 0.0, s2 = 0.0, t1 = 0.0, t2 = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const double u = in[i] * level;
        const double y = a0p * u + s1;
        s1 = s2 - b1p * y;
        s2 = -a0p * u - b2p * y;
        const double z = a0q * y + t1;
        t1 = t2 - b1q * z;
        t2 = -a0q * y - b2q * z;
        ASSERT_NEAR(out[i], z * level, 1e-15) << i;
    }
}

TEST(ShiaTweiskaek, CrushQuantisesBetweenTheBandPasses)
{
    // Crush at 1 (half a bit) against the centre: the band's output changes, and at the
    // centre the band is left unquantised.
    auto clean = makeAt<Crusher>(44100.0f, {{1, 0.8f}});
    auto crushed = makeAt<Crusher>(44100.0f, {{1, 0.8f}, {2, 1.0f}});
    const std::vector<double> in = noise(3000, 3u);
    const std::vector<double> a = runMono(*clean, in);
    const std::vector<double> b = runMono(*crushed, in);
    double difference = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) difference = std::max(difference, std::fabs(a[i] - b[i]));
    EXPECT_GT(difference, 0.05);
}

TEST(ShiaTweiskaek, TheHighBandStaysBelowHalfTheRateAtLowRates)
{
    // At 32 kHz the top of the high band's range (17 kHz) lies past half the rate, where
    // the band-pass design turns unstable; the centre is held just below it.
    auto fx = makeAt<Crusher>(32000.0f, {{0, 1.0f}, {1, 1.0f}});
    const std::vector<double> out = runMono(*fx, noise(64000, 5u));
    EXPECT_LT(peakFrom(out, 0), 10.0);
    EXPECT_GT(peakFrom(out, 32000), 1e-3);
}

TEST(ShiaTweiskaek, TheCentreFrequenciesAreInHertzAtAnyRate)
{
    // The same settings at 44.1 and 88.2 kHz pass a tone at the mid band's centre (about
    // 5 kHz) at the same level.
    const double f = static_cast<double>(0.8754f);
    const double centre = f * f * f * 7000.0 + 300.0;
    auto level = [centre](float rate)
    {
        auto fx = makeAt<Crusher>(rate, {{3, 0.8754f}, {4, 1.0f}});
        std::vector<double> tone(static_cast<std::size_t>(rate / 2));
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.3 * std::sin(6.283185307179586 * centre * static_cast<double>(i) / rate);
        return peakFrom(runMono(*fx, tone), tone.size() / 2);
    };
    EXPECT_NEAR(level(88200.0f), level(44100.0f), level(44100.0f) * 0.01);
}

TEST(ShiaTweiskaek, FrameConventions)
{
    expectSeedsStepOncePerFrame<Crusher>(noise(64, 2u));
    expectNoFramesChangeNothing<Crusher>();
    expectInPlaceMatchesSeparate<Crusher>(noise(64, 2u));
}
// A band's centre jumping across its range carries the resonant filters' states to the
// new tuning, so that the move does not ring far above either setting.
TEST(ShiaTweiskaek, CentreJumpsAreHeardAsMoves)
{
    const ControlJump jumps[] = {
        {"ShiaTweiskaek", 3, 1.0f, 0.0f}, // MidFreq
        {"ShiaTweiskaek", 6, 1.0f, 0.0f}, // Lo Freq
        {"ShiaTweiskaek", 6, 0.0f, 1.0f},
        {"ShiaTweiskaek", 0, 1.0f, 0.0f}, // Hi Freq
    };
    for (const ControlJump& jump : jumps) expectJumpHeardAsMove(jump);
}
} // namespace
} // namespace taviromnivar::testing
