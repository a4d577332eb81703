// The dither selector: its positions run the single dithers' steps on their own copy
// of the state, on a 16- or 24-bit grid, and three monitors.
#include "AllDitherEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
float positionValue(int position)
{
    // The half step puts the value in the middle of its position, clear of rounding at the edges:
    // 22 gives 22.5 / 24.999, about 0.90004, which scaled by 24.999 is 22.5 again and truncates to
    // 22.
    return (static_cast<float>(position) + 0.5f) / 24.999f;
}

// Builds a fresh effect on each call, so no state passes from one run to the next. The rate and
// default seeds equal those of runSingle, which the exact comparison depends on.
Stereo<double> runPosition(int position, const Stereo<double>& in, uint32 seedL = kSeedL,
                           uint32 seedR = kSeedR)
{
    Seeded<Nebretoalt::Nebretoalt> fx(44100.0f, seedL, seedR);
    fx.setParameter(0, positionValue(position));
    return runDouble(fx, in);
}

template <class Effect> Stereo<double> runSingle(const Stereo<double>& in)
{
    Seeded<Effect> fx(44100.0f, kSeedL, kSeedR);
    return runDouble(fx, in);
}

Stereo<double> signal()
{
    return {noise(600, 5u), noise(600, 6u)};
}

// Equality is exact, without tolerance. A failing ASSERT leaves only this helper, so the caller
// goes on to its next pair; the size check comes first because the loop indexes both by a's
// length.
void expectSame(const Stereo<double>& a, const Stereo<double>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t j = 0; j < a.size(); ++j)
    {
        ASSERT_EQ(a.left[j], b.left[j]) << j;
        ASSERT_EQ(a.right[j], b.right[j]) << j;
    }
}

// At 24 bits the scaled value is exactly the single effects', so their outputs match.
TEST(Nebretoalt, TwentyFourBitPositionsMatchTheSingleDithers)
{
    const Stereo<double> in = signal();
    {
        SCOPED_TRACE("BrJeing");
        expectSame(runPosition(15, in), runSingle<BranatJeing::BranatJeing>(in));
    }
    {
        SCOPED_TRACE("KoTraet");
        expectSame(runPosition(17, in), runSingle<KourkTraetoskZiadriang::KourkTraetoskZiadriang>(in));
    }
    {
        SCOPED_TRACE("Noaseik");
        expectSame(runPosition(19, in), runSingle<NoaseikexZiadriang::NoaseikexZiadriang>(in));
    }
    {
        SCOPED_TRACE("Bryrodr");
        expectSame(runPosition(20, in), runSingle<BryrodreirZiadriang::BryrodreirZiadriang>(in));
    }
    {
        SCOPED_TRACE("Treidwa");
        Seeded<Treidwaevaerk::Treidwaevaerk> full(44100.0f, kSeedL, kSeedR);
        // At its default this effect returns its input unchanged, so it is built here rather than
        // through runSingle, which sets no controls.
        full.setParameter(0, 1.0f);
        expectSame(runPosition(24, in), runDouble(full, in));
    }
}

TEST(Nebretoalt, WordLengthPositionsLandOnTheirGrid)
{
    const Stereo<double> in = signal();
    for (int position = 0; position <= 21; ++position)
    {
        SCOPED_TRACE(position);
        // Multiplying by a power of two is exact in a double, so a sample on the grid becomes a
        // whole number with no tolerance needed: 3 / 32768 gives 3.
        const double steps = position <= 10 ? 32768.0 : 8388608.0;
        const Stereo<double> out = runPosition(position, in);
        for (double v : out.left) ASSERT_EQ(v * steps, std::floor(v * steps)) << v;
    }
}

TEST(Nebretoalt, SilenceThroughTruncAndGttz)
{
    const Stereo<double> silence = constant(200, 0.0, 0.0);
    for (int position : {0, 11})
    {
        const Stereo<double> out = runPosition(position, silence);
        for (double v : out.left) EXPECT_EQ(v, 0.0);
    }
    const Stereo<double> gttz16 = runPosition(10, silence);
    const Stereo<double> gttz24 = runPosition(21, silence);
    for (std::size_t j = 0; j < silence.size(); ++j)
    {
        // Silence comes out one grid step up, not at zero. One run is read on the left and the
        // other on the right.
        EXPECT_EQ(gttz16.left[j], 1.0 / 32768.0);
        EXPECT_EQ(gttz24.right[j], 1.0 / 8388608.0);
    }
}

TEST(Nebretoalt, SlewMonitorScalesTheDifferenceAndLimitsIt)
{
    // The steps from 0 are 0.1, 0.2, -0.1, 0.7 and -1.8; scaled, the last two are about 1.61 and
    // -4.14, so they reach both limits.
    const Stereo<double> in{{0.1, 0.3, 0.2, 0.9, -0.9}, {0.0, 0.0, 0.0, 0.0, 0.0}};
    const Stereo<double> out = runPosition(22, in);
    double previous = 0.0;
    for (std::size_t j = 0; j < in.size(); ++j)
    {
        EXPECT_DOUBLE_EQ(out.left[j],
                         std::fmax(std::fmin((in.left[j] - previous) * 2.302585092994046, 1.0), -1.0));
        // The next difference is taken from the input, not from the limited output.
        previous = in.left[j];
    }
}

TEST(Nebretoalt, LowFrequencyMonitorPassesBassAndStopsTreble)
{
    std::vector<double> low(20000);
    std::vector<double> high(20000);
    for (std::size_t j = 0; j < low.size(); ++j)
    {
        low[j] = 0.3 * std::sin(2.0 * 3.141592653589793 * 20.0 * static_cast<double>(j) / 44100.0);
        high[j] = 0.3 * std::sin(2.0 * 3.141592653589793 * 5000.0 * static_cast<double>(j) / 44100.0);
    }
    const Stereo<double> out = runPosition(23, {low, high});
    double peakLow = 0.0;
    double peakHigh = 0.0;
    // Skips the filter's onset. The 10000 samples left hold about four and a half periods of the
    // 20 Hz tone, enough to meet its peak.
    for (std::size_t j = 10000; j < low.size(); ++j)
    {
        peakLow = std::fmax(peakLow, std::fabs(out.left[j]));
        peakHigh = std::fmax(peakHigh, std::fabs(out.right[j]));
        ASSERT_LE(std::fabs(out.left[j]), 1.0);
    }
    EXPECT_GT(peakLow, 0.1);
    EXPECT_LT(peakHigh, 1e-6);
}

// Positions share their members: a change of position carries the state over.
TEST(Nebretoalt, PositionsShareTheirState)
{
    Seeded<Nebretoalt::Nebretoalt> fx(44100.0f, kSeedL, kSeedR);
    fx.setParameter(0, positionValue(14)); // "Jeing" leaves its last noise value in lastSample
    runDouble(fx, constant(10, 0.0, 0.0));
    fx.setParameter(0, positionValue(22)); // "KwelmTu" reads it as the previous input
    const Stereo<double> out = runDouble(fx, constant(1, 0.0, 0.0));
    // A fresh effect would give 0 here. The output is (0 - previous) * 2.302585, so passing needs
    // a carried-over value above about 0.00043; its sign follows from the seed.
    EXPECT_LT(out.left[0], -1e-3);
}
} // namespace
} // namespace taviromnivar::testing
