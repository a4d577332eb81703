/*
 * Checks two bank reverbs, SnaerkFa and SnaerkBrex, and the helpers bankPeriod and bankSaturate.
 * The helpers are called directly with fixed numbers; the effects are rendered from fresh
 * instances, whose state carries from one run to the next, so the order of the runs is part of a
 * test. Silence or loudness is judged by peak or energy, since exact output values are not pinned
 * here.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs2/SnaerkBrex.h"
#include "host/effects/reverbs2/SnaerkFa.h"

#include <gtest/gtest.h>

#include <vector>

namespace taviromnivar::testing
{
namespace
{
// The expected values fit one over the square of the control, cut to a whole number: 0.5 gives 4,
// and 0.1 gives 99 because 0.1 squared in double lands just above 0.01. Control 0 ends at 10000
// instead of dividing by zero.
TEST(BankNetwork, PeriodFollowsControlAndRate)
{
    const double at96 = 96000.0 * kRateReference;
    const double at48 = 48000.0 * kRateReference;
    EXPECT_EQ(reverbs2::bankPeriod(1.0, 1.0), 1);
    EXPECT_EQ(reverbs2::bankPeriod(1.0, at48), 1);
    EXPECT_EQ(reverbs2::bankPeriod(1.0, at96), 2);
    EXPECT_EQ(reverbs2::bankPeriod(0.5, 1.0), 4);
    EXPECT_EQ(reverbs2::bankPeriod(0.1, 1.0), 99);
    EXPECT_EQ(reverbs2::bankPeriod(0.0, 1.0), 10000);
}

TEST(BankNetwork, SaturationRisesMonotonicallyToItsLimit)
{
    const double top = reverbs2::bankSaturate(2.032610446872596);
    EXPECT_NEAR(top, 1.2211, 1e-4);
    EXPECT_EQ(reverbs2::bankSaturate(50.0), top);
    EXPECT_EQ(reverbs2::bankSaturate(-50.0), -top);
    // Starts below the lower limit and runs past the upper one, so both flat ends are covered;
    // there neighbours are equal, hence GE and not GT.
    double last = reverbs2::bankSaturate(-2.04);
    for (double y = -2.0; y <= 2.04; y += 0.01)
    {
        const double v = reverbs2::bankSaturate(y);
        ASSERT_GE(v, last) << y;
        last = v;
    }
}

template <class Effect> void expectDryWetZeroPasses()
{
    auto fx = makeAt<Probe<Effect>>(44100.0f, {{4, 0.0f}});
    const auto in = testSignal(5000);
    const auto out = runDouble(*fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]) << i;
}

TEST(BankNetwork, DryWetZeroPassesTheInput)
{
    expectDryWetZeroPasses<SnaerkFa::SnaerkFa>();
    expectDryWetZeroPasses<SnaerkBrex::SnaerkBrex>();
}

TEST(SnaerkBrex, FloatAndDoubleCarryTheWetPartAtOneLevel)
{
    const auto in = testSignal(12000);
    std::vector<double> rounded(in.begin(), in.end());
    // Rounding first gives both renders the same input, so a difference can only come from the
    // processing.
    for (double& v : rounded) v = static_cast<float>(v);
    auto a = probeAt<SnaerkBrex::SnaerkBrex>(44100.0f);
    auto b = probeAt<SnaerkBrex::SnaerkBrex>(44100.0f);
    const auto d = runDouble(*a, Stereo<double>{rounded, rounded});
    const auto f = runFloat(*b, Stereo<double>{rounded, rounded});
    double peak = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_NEAR(f.left[i], d.left[i], 1e-6 + 1e-6 * std::fabs(d.left[i])) << i;
        peak = std::max(peak, std::fabs(d.left[i]));
    }
    // Two silent renders would agree as well; this rules them out.
    EXPECT_GT(peak, 1e-3);
}

TEST(SnaerkFa, ReplaceOneKeepsWhatTheNetworkHolds)
{
    auto fx = makeAt<Probe<SnaerkFa::SnaerkFa>>(44100.0f, {{1, 1.0f}});
    runDouble(*fx, testSignal(6000));
    // Set only after the first run, so the network is already filled when Replace reaches 1.
    fx->setParameter(0, 1.0f);
    const auto first = runDouble(*fx, constant(20000, kQuiet));
    const auto later = runDouble(*fx, constant(20000, kQuiet));
    double e1 = 0.0;
    double e2 = 0.0;
    for (double v : first.left) e1 += v * v;
    for (double v : later.left) e2 += v * v;
    EXPECT_GT(e1, 1e-4);
    EXPECT_GT(e2, 0.5 * e1); // a loop gain of exactly 1: the tail does not die away
}

TEST(SnaerkFa, WidthChoosesWhichLoopsEachSideHears)
{
    // "Wider" 0.5 feeds the left output from the right bank's column loop, which only the
    // left input reaches: a right-only input leaves the left output silent.
    auto fx = makeAt<Probe<SnaerkFa::SnaerkFa>>(44100.0f, {{3, 0.5f}});
    Stereo<double> in = constant(8000, kQuiet, kQuiet);
    const auto signal = testSignal(8000);
    in.right = signal;
    const auto out = runDouble(*fx, in);
    double left = 0.0;
    double right = 0.0;
    for (std::size_t i = 0; i < out.left.size(); ++i)
    {
        left = std::max(left, std::fabs(out.left[i]));
        right = std::max(right, std::fabs(out.right[i]));
    }
    // The left input carries kQuiet, so the limit is a tiny level and not exact zero.
    EXPECT_LT(left, 1e-9);
    EXPECT_GT(right, 1e-3);
}
} // namespace
} // namespace taviromnivar::testing
