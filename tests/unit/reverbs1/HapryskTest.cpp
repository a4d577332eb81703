#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs1/Haprysk.h"
#include "host/effects/reverbs1/Haprysk2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// What both members of the series let a test read.
template <class Effect> class NetworkProbe : public Probe<Effect>
{
public:
    std::vector<int32> lengths() const
    {
        return {this->tank1.length,     this->tank2.length,     this->tank3.length,
                this->tank4.length,     this->tank5.length,     this->tank6.length,
                this->tank7.length,     this->tank8.length,     this->diffuser1.length,
                this->diffuser2.length, this->diffuser3.length, this->diffuser4.length};
    }
    double frequency() const { return this->biquadA.v[haprysk::BiquadStage::kFrequency]; }
    double qOfB() const { return this->biquadB.v[haprysk::BiquadStage::kQ]; }
};
using HapryskProbe = NetworkProbe<Haprysk::Haprysk>;
using Haprysk2Probe = NetworkProbe<Haprysk2::Haprysk2>;

double rms(const std::vector<double>& v, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += v[i] * v[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

struct LengthsCase
{
    float size;
    std::vector<int32> lengths;
};

TEST(Haprysk, SizeScalesTheLinesInSamplesAtEveryRate)
{
    const LengthsCase cases[] = {
        {0.0f, {790, 730, 710, 670, 610, 590, 530, 470, 430, 410, 370, 310}},
        {0.5f, {2567, 2372, 2307, 2177, 1982, 1917, 1722, 1527, 1397, 1332, 1202, 1007}},
        {1.0f, {7900, 7300, 7100, 6700, 6100, 5900, 5300, 4700, 4300, 4100, 3700, 3100}},
    };
    for (const LengthsCase& c : cases)
        for (float rate : {44100.0f, 192000.0f})
        {
            auto fx = makeAt<HapryskProbe>(rate, {{2, c.size}});
            runEmpty(*fx);
            EXPECT_EQ(fx->lengths(), c.lengths) << c.size << " at " << rate;
        }
}

TEST(Haprysk2, SizeSpansFromThePrimesToAHundredTimesThem)
{
    const LengthsCase cases[] = {
        {0.0f, {79, 73, 71, 67, 61, 59, 53, 47, 43, 41, 37, 31}},
        {0.5f, {2034, 1879, 1828, 1725, 1570, 1519, 1364, 1210, 1107, 1055, 952, 798}},
        {1.0f, {7900, 7300, 7100, 6700, 6100, 5900, 5300, 4700, 4300, 4100, 3700, 3100}},
    };
    for (const LengthsCase& c : cases)
    {
        auto fx = makeAt<Haprysk2Probe>(48000.0f, {{1, c.size}});
        runEmpty(*fx);
        EXPECT_EQ(fx->lengths(), c.lengths) << c.size;
    }
}

struct FilterCase
{
    float rate;
    float filter;
    double frequency;
    double q;
};

// The cutoff is set in hertz, 100 Hz to 10 kHz; below 20 kHz it would pass half the
// sample rate, where the low-pass stages turn unstable, and is held just below it.
TEST(Haprysk, TheCutoffFollowsTheRateAndStaysBelowHalfOfIt)
{
    const FilterCase cases[] = {
        {44100.0f, 1.0f, 10000.0 / 44100.0, 0.6180339887498949},
        {44100.0f, 0.0f, 100.0 / 44100.0, 0.11803398874989485},
        {96000.0f, 0.5f, 2575.0 / 96000.0, 0.36803398874989485},
        {16000.0f, 1.0f, 0.49, 0.6180339887498949},
        {8000.0f, 1.0f, 0.49, 0.6180339887498949},
        {0.0f, 0.5f, 0.49, 0.36803398874989485},
    };
    for (const FilterCase& c : cases)
    {
        auto fx = makeAt<HapryskProbe>(c.rate, {{0, c.filter}});
        runEmpty(*fx);
        EXPECT_DOUBLE_EQ(fx->frequency(), c.frequency) << c.rate << " " << c.filter;
        EXPECT_DOUBLE_EQ(fx->qOfB(), c.q) << c.rate << " " << c.filter;

        // Full-scale input at that rate stays bounded.
        if (c.rate <= 0.0f) continue;
        Stereo<double> buffers = filled<double>(30000);
        for (std::size_t i = 0; i < buffers.size(); ++i)
            buffers.left[i] = buffers.right[i] = std::sin(0.37 * static_cast<double>(i));
        processInPlace(*fx, buffers);
        for (std::size_t i = 0; i < buffers.size(); ++i)
            ASSERT_LT(std::fabs(buffers.left[i]), 10.0) << c.rate << " frame " << i;
    }
}

// Without damping and at low levels the tank is lossless and the tail rings on; with
// damping on its interpolated lines it fades.
TEST(Haprysk, TheTailSustainsUntilDampingTakesEnergyOut)
{
    double late[2] = {};
    double early[2] = {};
    for (int damped = 0; damped < 2; ++damped)
    {
        auto fx = makeAt<HapryskProbe>(44100.0f, {{1, damped != 0 ? 1.0f : 0.0f}, {2, 0.0f}});
        Stereo<double> buffers = filled<double>(200000, kQuiet);
        const std::vector<double> burst = noise(2000, 3u);
        for (std::size_t i = 0; i < burst.size(); ++i) buffers.left[i] = buffers.right[i] = 0.3 * burst[i];
        processInPlace(*fx, buffers);
        early[damped] = rms(buffers.left, 20000, 40000);
        late[damped] = rms(buffers.left, 180000, 200000);
    }
    EXPECT_GT(early[0], 1e-3);
    EXPECT_NEAR(late[0] / early[0], 1.0, 0.1);
    // Only two of the eight lines are damped: the tail fades slowly.
    EXPECT_LT(late[1], early[1] * 0.85);
}

template <class Probe> void expectChannelsApart(std::initializer_list<std::pair<int32, float>> params)
{
    const std::vector<double> right = noise(12000, 8u);
    std::vector<double> outputs[2];
    for (int run = 0; run < 2; ++run)
    {
        auto fx = makeAt<Probe>(44100.0f, params);
        fx->setSeeds(kSeedL, kSeedR);
        Stereo<double> buffers = filled<double>(right.size(), kQuiet);
        buffers.right = right;
        if (run == 1) buffers.left = noise(right.size(), 9u);
        processInPlace(*fx, buffers);
        outputs[run] = buffers.right;
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST(Haprysk, TheChannelsNeverMix)
{
    expectChannelsApart<HapryskProbe>({{2, 0.0f}});
    expectChannelsApart<Haprysk2Probe>({{1, 0.0f}});
}

// Dry/Wet 0 passes the dry sample while the tank goes on circulating what it holds: it
// is heard again once the mix is raised.
TEST(Haprysk, WithoutWetTheTankKeepsCirculating)
{
    auto fx = makeAt<HapryskProbe>(44100.0f, {{2, 0.0f}});
    Stereo<double> buffers = filled<double>(6000, kQuiet);
    const std::vector<double> burst = noise(1000, 4u);
    for (std::size_t i = 0; i < burst.size(); ++i) buffers.left[i] = buffers.right[i] = 0.3 * burst[i];
    processInPlace(*fx, buffers);

    fx->setParameter(3, 0.0f);
    Stereo<double> dry = filled<double>(6000, 0.125);
    processInPlace(*fx, dry);
    for (double v : dry.left) ASSERT_EQ(v, 0.125);

    fx->setParameter(3, 1.0f);
    Stereo<double> wet = filled<double>(6000, kQuiet);
    processInPlace(*fx, wet);
    EXPECT_GT(rms(wet.left, 0, wet.size()), 1e-3);
}

// Feedback 0 stops the recirculation: once the input stops only the diffusers' own
// echoes remain and die away; at Feedback 1 the tail rings on.
TEST(Haprysk2, FeedbackZeroLetsTheTailDie)
{
    double late[2] = {};
    for (int recirculating = 0; recirculating < 2; ++recirculating)
    {
        auto fx = makeAt<Haprysk2Probe>(44100.0f, {{1, 0.0f}, {4, recirculating != 0 ? 1.0f : 0.0f}});
        Stereo<double> buffers = filled<double>(40000, kQuiet);
        const std::vector<double> burst = noise(500, 5u);
        for (std::size_t i = 0; i < burst.size(); ++i) buffers.left[i] = buffers.right[i] = 0.3 * burst[i];
        processInPlace(*fx, buffers);
        late[recirculating] = rms(buffers.left, 30000, 40000);
    }
    EXPECT_LT(late[0], 1e-9);
    EXPECT_GT(late[1], 1e-3);
}

// Allpass 0 puts the dry sample itself into the tank: with no recirculation and no
// damping, the output only depends on the dry input delayed by the tank lines, so the
// state of the diffusers cannot be heard.
TEST(Haprysk2, AllpassZeroFeedsTheDrySampleToTheTank)
{
    std::vector<double> outputs[2];
    for (int run = 0; run < 2; ++run)
    {
        auto fx = makeAt<Haprysk2Probe>(44100.0f, {{1, 0.0f}, {3, run == 0 ? 1.0f : 0.0f}, {4, 0.0f}});
        fx->setSeeds(kSeedL, kSeedR);
        // Fill the diffusers with a loud sound first, then switch to the dry blend.
        Stereo<double> warmup = filled<double>(3000, kQuiet);
        if (run == 1)
        {
            const std::vector<double> burst = noise(3000, 6u);
            warmup.left = warmup.right = burst;
        }
        processInPlace(*fx, warmup);
        fx->setParameter(3, 0.0f);
        Stereo<double> buffers = filled<double>(3000, kQuiet);
        for (std::size_t i = 0; i < buffers.size(); ++i)
            buffers.left[i] = buffers.right[i] = 0.2 * std::sin(0.01 * static_cast<double>(i));
        processInPlace(*fx, buffers);
        // From here the tank lines (at most 79 long) and the output stages have forgotten
        // the warm-up.
        outputs[run].assign(buffers.left.begin() + 300, buffers.left.end());
    }
    ASSERT_EQ(outputs[0].size(), outputs[1].size());
    EXPECT_GT(rms(outputs[0], 0, outputs[0].size()), 0.01);
    for (std::size_t i = 0; i < outputs[0].size(); ++i) ASSERT_NEAR(outputs[0][i], outputs[1][i], 1e-6) << i;
}
// Allpass 0 feeds full-scale noise unfiltered into the lossless tank, whose lines pile it
// up far beyond full scale; once a line of the group that follows its own level passed
// 5.4 its gain fell below -0.5 and the loop grew until the output was no longer finite
// (0.4 s after Allpass came back to 0 here). The gain no longer falls below -0.5, so the
// loop never gains energy and the output stays finite and bounded.
TEST(Haprysk2, LoudFeedbackInTheTankNeverGrowsWithoutBound)
{
    auto fx = makeAt<Haprysk2Probe>(
        48000.0f, {{0, 0.0f}, {1, 0.665233f}, {2, 0.217253f}, {3, 0.0f}, {4, 1.0f}, {5, 0.089079f}});
    Stereo<double> buffers = filled<double>(4 * 48000);
    buffers.left = signNoise(buffers.size(), kSeedL);
    buffers.right = signNoise(buffers.size(), kSeedR);
    const std::size_t half = 24000;
    double peak = 0.0;
    for (std::size_t start = 0; start < buffers.size(); start += 512)
    {
        fx->setParameter(3, start >= half && start < 2 * half ? 1.0f : 0.0f);
        double* in[2] = {buffers.left.data() + start, buffers.right.data() + start};
        processBlock(*fx, in, in, 512);
        for (std::size_t i = start; i < start + 512; ++i)
        {
            ASSERT_TRUE(std::isfinite(buffers.left[i]) && std::isfinite(buffers.right[i])) << i;
            peak = std::max({peak, std::fabs(buffers.left[i]), std::fabs(buffers.right[i])});
        }
    }
    EXPECT_LT(peak, 2.0);
}
} // namespace
} // namespace taviromnivar::testing
