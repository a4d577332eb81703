#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs1/Krikvoul.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
class KrikvoulProbe : public Probe<Krikvoul::Krikvoul>
{
public:
    std::vector<int32> lengths() const
    {
        return {lineI.length, lineJ.length, lineK.length, lineL.length, lineE.length, lineF.length,
                lineG.length, lineH.length, lineA.length, lineB.length, lineC.length, lineD.length};
    }
    std::vector<int32> capacities() const
    {
        return {lineI.capacity, lineJ.capacity, lineK.capacity, lineL.capacity,
                lineE.capacity, lineF.capacity, lineG.capacity, lineH.capacity,
                lineA.capacity, lineB.capacity, lineC.capacity, lineD.capacity};
    }
};

enum
{
    kBigness,
    kLongness,
    kLiteness,
    kDarkness,
    kWetness
};

struct LengthsCase
{
    float bigness;
    std::vector<int32> lengths; // I J K L, E F G H, A B C D
};

TEST(Krikvoul, LineLengthsStepDownByTheGoldenRatio)
{
    const LengthsCase cases[] = {
        {0.0f, {41, 25, 15, 9, 289, 178, 110, 67, 1990, 1229, 759, 469}},
        {0.35f, {88, 54, 33, 20, 609, 376, 232, 143, 4183, 2585, 1597, 987}},
        {1.0f, {422, 260, 160, 98, 2902, 1793, 1108, 684, 19900, 12298, 7600, 4697}},
    };
    for (const LengthsCase& c : cases)
        for (int32 frames : {0, -3, 1})
        {
            auto fx = makeAt<KrikvoulProbe>(44100.0f);
            fx->setParameter(kBigness, c.bigness);
            double l = 0.1, r = 0.1;
            double* channels[2] = {&l, &r};
            // The lengths come from the per-call mapping, which runs even without frames.
            fx->processDoubleReplacing(channels, channels, frames);
            EXPECT_EQ(fx->lengths(), c.lengths) << c.bigness << " frames " << frames;
        }
}

TEST(Krikvoul, ASizeBeyondTheRangeStaysInsideTheLines)
{
    const std::vector<double> input = noise(3000, 5u);
    for (float bigness : {1.2f, 30.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::infinity()})
    {
        auto fx = makeAt<KrikvoulProbe>(44100.0f);
        fx->setParameter(kBigness, bigness);
        Stereo<double> buffers = filled<double>(input.size());
        buffers.left = buffers.right = input;
        processInPlace(*fx, buffers);
        const std::vector<int32> lengths = fx->lengths(), capacities = fx->capacities();
        for (std::size_t i = 0; i < lengths.size(); ++i)
        {
            EXPECT_GE(lengths[i], 0) << bigness << " line " << i;
            EXPECT_LT(lengths[i], capacities[i]) << bigness << " line " << i;
        }
    }
}

// Frame of arrival and sign of each way shorter than 600 runs.
const std::pair<std::size_t, double> kArrivals[] = {{545, +1.0}, {551, -1.0}, {561, -1.0},
                                                    {577, -1.0}, {588, +1.0}, {594, -1.0}};

struct WetnessCase
{
    float wetness;
    double dry;
    double wet;
};

// At 44.1 kHz with Liteness 0, Darkness 0 and Longness 0 both filters pass everything and
// nothing is fed back, so an impulse takes the network's paths alone. The shortest ways
// all end in D (469): L (9) and H (67) make 545 runs; K, J and I through H make 551, 561
// and 577; L and K through G (110) make 588 and 594. A mix passes a line's own signal
// with +1 and the others with -1, and a run gives 0.125 of D.
TEST(Krikvoul, AnImpulseTakesTheShortestWaysThroughTheNetwork)
{
    const WetnessCase cases[] = {
        {0.0f, 1.0, 0.0}, {0.35f, 1.0, 0.7}, {0.5f, 1.0, 1.0}, {0.75f, 0.5, 1.0}, {1.0f, 0.0, 1.0},
    };
    for (const WetnessCase& c : cases)
    {
        auto fx = makeAt<KrikvoulProbe>(44100.0f, {{kBigness, 0.0f},
                                                   {kLongness, 0.0f},
                                                   {kLiteness, 0.0f},
                                                   {kDarkness, 0.0f},
                                                   {kWetness, c.wetness}});
        Stereo<double> buffers = filled<double>(600, kQuiet);
        buffers.left[0] = 1.0;
        buffers.right[0] = -0.5;
        processInPlace(*fx, buffers);

        // 0.35 as a float doubles to a wet gain a little below 0.7.
        const double tolerance = c.wetness == 0.35f ? 1e-8 : 1e-15;
        EXPECT_EQ(buffers.left[0], c.dry) << c.wetness;
        EXPECT_EQ(buffers.right[0], -0.5 * c.dry) << c.wetness;
        for (std::size_t i = 1; i < buffers.size(); ++i)
        {
            double network = 0.0;
            for (const auto& [frame, sign] : kArrivals)
                if (frame == i) network = 0.125 * sign;
            ASSERT_NEAR(buffers.left[i], c.wet * network, tolerance) << c.wetness << " frame " << i;
            ASSERT_NEAR(buffers.right[i], -0.5 * c.wet * network, tolerance) << c.wetness << " frame " << i;
        }
    }
}

// The same impulse at 96 kHz: the network runs on every second frame (run j on frame
// 2j + 1), each frame carries the ramp from the previous run's output to the new one,
// and one averaging step and the output low-pass (lp = 1 / sqrt(96000 / 44100)) follow.
TEST(Krikvoul, AtNinetySixKilohertzTheNetworkRunsEverySecondFrameAndIsSmoothed)
{
    auto fx = makeAt<KrikvoulProbe>(
        96000.0f,
        {{kBigness, 0.0f}, {kLongness, 0.0f}, {kLiteness, 0.0f}, {kDarkness, 0.0f}, {kWetness, 1.0f}});
    Stereo<double> buffers = filled<double>(1100, kQuiet);
    buffers.left[0] = 1.0;
    buffers.right[0] = 1.0;
    processInPlace(*fx, buffers);

    const double lp = 1.0 / std::sqrt(96000.0 / 44100.0);
    const auto inputFilter = [lp](int frame) { return lp * std::pow(1.0 - lp, frame); };
    // Runs 545 and 546 give back what runs 0 and 1 (frames 1 and 3) took in.
    const double run545 = 0.125 * inputFilter(1);
    const double run546 = 0.125 * inputFilter(3);
    const double carried[] = {run545 / 2.0, run545, (run545 + run546) / 2.0}; // frames 1092..1094
    const double averaged[] = {(carried[0] + 0.0) / 2.0, (carried[1] + carried[0]) / 2.0,
                               (carried[2] + carried[1]) / 2.0};
    double out = 0.0;
    for (std::size_t i = 0; i < 1092; ++i) ASSERT_NEAR(buffers.left[i], 0.0, 1e-15) << i;
    for (int k = 0; k < 3; ++k)
    {
        out = out * (1.0 - lp) + averaged[k] * lp;
        EXPECT_NEAR(buffers.left[1092 + k], out, 1e-15) << 1092 + k;
        EXPECT_NEAR(buffers.right[1092 + k], out, 1e-15) << 1092 + k;
    }
}

struct FilterRateCase
{
    float sampleRate;
    double atFrame545;
};

// The first arrival of an impulse (frame 545, as above) with Liteness 0.5 and Darkness 0:
// the input's high band at frame 0 is 1 - hp, then both low-passes take lp of it. Both
// coefficients would grow as the rate falls below 44.1 kHz (at 22.05 kHz lp would be
// sqrt 2, a one-pole that overshoots); there they keep their 44.1 kHz values.
TEST(Krikvoul, TheFiltersKeepTheirSharesBelowTheReferenceRate)
{
    const FilterRateCase cases[] = {
        {44100.0f, 0.125 * 0.75},
        {22050.0f, 0.125 * 0.75},
        {32000.0f, 0.125 * 0.75},
    };
    for (const FilterRateCase& c : cases)
    {
        auto fx = makeAt<KrikvoulProbe>(
            c.sampleRate,
            {{kBigness, 0.0f}, {kLongness, 0.0f}, {kLiteness, 0.5f}, {kDarkness, 0.0f}, {kWetness, 1.0f}});
        Stereo<double> buffers = filled<double>(546, kQuiet);
        buffers.left[0] = buffers.right[0] = 1.0;
        processInPlace(*fx, buffers);
        for (std::size_t i = 0; i < 545; ++i) ASSERT_NEAR(buffers.left[i], 0.0, 1e-15) << i;
        EXPECT_NEAR(buffers.left[545], c.atFrame545, 1e-15) << c.sampleRate;
        EXPECT_NEAR(buffers.right[545], c.atFrame545, 1e-15) << c.sampleRate;
    }
}

struct LongnessCase
{
    float longness;
    double regen;
};

// The same impulse with feedback. The run of frame 545 leaves D at 1 and A, B, C at 0,
// so the feedback of D is +1; at the next run it has glided to 1 - lag (lag = 0.1 x
// 0.381966011250105 at Bigness 0) and enters line L weighted by regen, to come out of D
// 545 runs later. At each later run only the glide's remainder, times lag, goes in.
TEST(Krikvoul, TheFeedbackGlidesIntoTheFirstStage)
{
    const LongnessCase cases[] = {{1.0f, 0.123}, {0.5f, (1.0 - 0.015625) * 0.123}, {0.0f, 0.0}};
    for (const LongnessCase& c : cases)
    {
        auto fx = makeAt<KrikvoulProbe>(44100.0f, {{kBigness, 0.0f},
                                                   {kLongness, c.longness},
                                                   {kLiteness, 0.0f},
                                                   {kDarkness, 0.0f},
                                                   {kWetness, 1.0f}});
        Stereo<double> buffers = filled<double>(1100, kQuiet);
        buffers.left[0] = buffers.right[0] = 1.0;
        processInPlace(*fx, buffers);
        const double lag = 0.1 * 0.381966011250105;
        for (int k = 0; k < 3; ++k)
        {
            const double expected = 0.125 * c.regen * (1.0 - lag) * std::pow(lag, k);
            EXPECT_NEAR(buffers.left[1091 + k], expected, 1e-15) << c.longness << " frame " << 1091 + k;
            EXPECT_NEAR(buffers.right[1091 + k], expected, 1e-15) << c.longness << " frame " << 1091 + k;
        }
    }
}

// At 176.4 kHz (rate factor 4, lp = 0.5 with Darkness 0) the network runs on frames
// 4j + 3, taking the input filter's 0.5^(frame + 1); runs 545 and 546 give back 0.125 of
// what runs 0 and 1 took. Each frame carries a quarter step of the ramp, and three
// two-point averages in a row weigh the last four carried values 1, 3, 3, 1 (over 8).
TEST(Krikvoul, AtTheHighestRatesThreeAveragingStepsSmoothTheRamp)
{
    auto fx = makeAt<KrikvoulProbe>(
        176400.0f,
        {{kBigness, 0.0f}, {kLongness, 0.0f}, {kLiteness, 0.0f}, {kDarkness, 0.0f}, {kWetness, 1.0f}});
    Stereo<double> buffers = filled<double>(2200, kQuiet);
    buffers.left[0] = buffers.right[0] = 1.0;
    processInPlace(*fx, buffers);

    const double run545 = 0.125 * std::pow(0.5, 4);
    const double run546 = 0.125 * std::pow(0.5, 8);
    // Carried on frames 2180 to 2191: the run of frame 2183 ramps from 0 to run545, the
    // run of frame 2187 from run545 to run546.
    std::vector<double> carried = {0.0, 0.0, 0.0, 0.0};
    for (int k = 1; k <= 4; ++k) carried.push_back(run545 * k / 4.0);
    for (int k = 1; k <= 4; ++k) carried.push_back(run545 + (run546 - run545) * k / 4.0);
    double out = 0.0;
    for (std::size_t i = 0; i < 2184; ++i) ASSERT_NEAR(buffers.left[i], 0.0, 1e-15) << i;
    for (std::size_t k = 3; k < carried.size(); ++k)
    {
        const double averaged =
            (carried[k] + 3.0 * carried[k - 1] + 3.0 * carried[k - 2] + carried[k - 3]) / 8.0;
        out = out * 0.5 + averaged * 0.5;
        const std::size_t frame = 2180 + k;
        if (frame >= buffers.size()) break;
        EXPECT_NEAR(buffers.left[frame], out, 1e-15) << frame;
        EXPECT_NEAR(buffers.right[frame], out, 1e-15) << frame;
    }
}

struct PassCase
{
    int32 index;
    float value;
    const char* why;
};

TEST(Krikvoul, SettingsThatLeaveOnlyTheGuardedInput)
{
    const PassCase cases[] = {
        {kWetness, 0.0f, "Wetness 0: dry only"},
        {kDarkness, 1.0f, "Darkness 1: both low-passes frozen at zero"},
        {kLiteness, 1.0f, "Liteness 1: the high band is empty"},
    };
    const std::vector<double> left = noise(4000, 61u), right = noise(4000, 62u);
    for (const PassCase& c : cases)
    {
        auto fx = makeAt<KrikvoulProbe>(44100.0f);
        fx->setParameter(c.index, c.value);
        Stereo<double> buffers = filled<double>(left.size());
        buffers.left = left;
        buffers.right = right;
        processInPlace(*fx, buffers);
        EXPECT_EQ(buffers.left, left) << c.why;
        EXPECT_EQ(buffers.right, right) << c.why;
    }
}

struct TailCase
{
    float longness;
    bool rings;
};

TEST(Krikvoul, WithoutLongnessTheTailEndsAfterTheThreeStages)
{
    // The longest way through the shortest lines: I (41), E (289), A (1990).
    const TailCase cases[] = {{0.0f, false}, {1.0f, true}};
    for (const TailCase& c : cases)
    {
        auto fx = makeAt<KrikvoulProbe>(44100.0f, {{kBigness, 0.0f},
                                                   {kLongness, c.longness},
                                                   {kLiteness, 0.0f},
                                                   {kDarkness, 0.0f},
                                                   {kWetness, 1.0f}});
        Stereo<double> buffers = filled<double>(12000, kQuiet);
        buffers.left[0] = buffers.right[0] = 1.0;
        processInPlace(*fx, buffers);
        double lateL = 0.0, lateR = 0.0;
        for (std::size_t i = 2321; i < buffers.size(); ++i)
        {
            lateL = std::max(lateL, std::fabs(buffers.left[i]));
            lateR = std::max(lateR, std::fabs(buffers.right[i]));
        }
        if (c.rings)
        {
            EXPECT_GT(lateL, 1e-3);
            EXPECT_GT(lateR, 1e-3);
        }
        else
        {
            EXPECT_LT(lateL, 1e-15);
            EXPECT_LT(lateR, 1e-15);
        }
    }
}

TEST(Krikvoul, TheChannelsNeverMix)
{
    // Two instances alike but for the left input: the right outputs must not differ by a bit.
    const std::vector<double> right = noise(15000, 71u);
    Stereo<double> a = filled<double>(right.size()), b = filled<double>(right.size());
    a.left = noise(right.size(), 72u);
    b.left = noise(right.size(), 73u);
    a.right = b.right = right;
    auto first = makeAt<KrikvoulProbe>(96000.0f);
    auto second = makeAt<KrikvoulProbe>(96000.0f);
    for (auto* fx : {first.get(), second.get()})
    {
        fx->setSeeds(424242u, 171717u);
        fx->setParameter(kBigness, 0.0f);
        fx->setParameter(kLongness, 1.0f);
    }
    processInPlace(*first, a);
    processInPlace(*second, b);
    EXPECT_EQ(a.right, b.right);
    EXPECT_NE(a.left, b.left);
}
} // namespace
} // namespace taviromnivar::testing
