#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs1/Sifozz.h"
#include "host/effects/reverbs1/Sifozz2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
class SifozzProbe : public Probe<Sifozz::Sifozz>
{
public:
    std::vector<int32> lengths() const
    {
        return {line11.length, line12.length, line13.length, line14.length, line21.length, line22.length,
                line23.length, line24.length, line31.length, line32.length, line33.length, line34.length};
    }
    double inputFilter() const { return Sifozz::Sifozz::inputFilter[0]; }
    double outputFilter() const { return Sifozz::Sifozz::outputFilter[1]; }
    void setFilters(double input, double output)
    {
        Sifozz::Sifozz::inputFilter[0] = input;
        Sifozz::Sifozz::outputFilter[1] = output;
    }
};

class Sifozz2Probe : public Probe<Sifozz2::Sifozz2>
{
public:
    std::vector<int32> lengths() const
    {
        std::vector<int32> all;
        const auto add = [&all](const auto& stage)
        { std::apply([&all](const auto&... line) { (all.push_back(line.length), ...); }, stage.lines); };
        add(stage1), add(stage2), add(stage3), add(stage4), add(stage5);
        return all;
    }
};

double peakOf(const std::vector<double>& v, std::size_t from = 0, std::size_t to = ~std::size_t{0})
{
    double peak = 0.0;
    for (std::size_t i = from; i < v.size() && i < to; ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

struct LengthsCase
{
    float size;
    std::vector<int32> lengths;
};

TEST(Sifozz, BignessScalesTheTwelveLines)
{
    const LengthsCase cases[] = {
        {0.0f, {340, 182, 85, 33, 480, 290, 115, 46, 760, 421, 226, 159}},
        {0.25f, {1848, 988, 466, 179, 2604, 1578, 625, 250, 4126, 2287, 1230, 866}},
        {1.0f, {6371, 3409, 1606, 618, 8977, 5439, 2156, 862, 14225, 7885, 4243, 2986}},
    };
    for (const LengthsCase& c : cases)
    {
        auto fx = makeAt<SifozzProbe>(44100.0f, {{0, c.size}});
        runEmpty(*fx);
        EXPECT_EQ(fx->lengths(), c.lengths) << c.size;
    }
}

// At 44.1 kHz with Darkness 0 neither low-pass filters, nothing smooths or leaks the
// feedback, and the network runs every frame. The shortest way through is stage 1 line 4
// (33), stage 2 line 4 (46) and stage 3 line 4 (159): a line's own signal passes with +1,
// so the impulse arrives on frame 238 with 0.125.
TEST(Sifozz, AnImpulseTakesTheShortestWayThroughTheThreeStages)
{
    auto fx = makeAt<SifozzProbe>(44100.0f, {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, 1.0f}});
    Stereo<double> buffers = filled<double>(239, kQuiet);
    buffers.left[0] = 1.0;
    buffers.right[0] = 0.5;
    processInPlace(*fx, buffers);
    EXPECT_LT(peakOf(buffers.left, 0, 238), 1e-12);
    EXPECT_NEAR(buffers.left[238], 0.125, 1e-12);
    EXPECT_NEAR(buffers.right[238], 0.0625, 1e-12);
}

// Filter states that fall below 1.18e-37 are flushed to exact zeros.
TEST(Sifozz, TinyFilterStatesBecomeZero)
{
    // Darkness 1: lp is 0 and the stopped low-passes let go of what they held, a tiny state
    // at once and a larger one within a fraction of a second, down to exactly 0 rather than
    // into the denormal range.
    for (double state : {1e-38, 1.2e-37, 0.5})
    {
        auto fx = makeAt<SifozzProbe>(44100.0f, {{2, 1.0f}});
        fx->setFilters(state, -state);
        Stereo<double> buffers = filled<double>(state < 1.18e-37 ? 1 : 22050, kQuiet);
        processInPlace(*fx, buffers);
        EXPECT_EQ(fx->inputFilter(), 0.0) << state;
        EXPECT_EQ(fx->outputFilter(), 0.0) << state;
    }
}

struct WetnessCase
{
    float wetness;
    double dry;
    double wet;
};

TEST(Sifozz, WetnessMixesTheGuardedInputWithTheOutputFilter)
{
    const WetnessCase cases[] = {{0.0f, 1.0, 0.0}, {0.25f, 1.0, 0.5}, {0.5f, 1.0, 1.0}, {1.0f, 0.0, 1.0}};
    for (const WetnessCase& c : cases)
    {
        auto fx = makeAt<SifozzProbe>(44100.0f, {{0, 0.0f}, {2, 0.0f}, {3, c.wetness}});
        Stereo<double> buffers = filled<double>(239, kQuiet);
        buffers.left[0] = 1.0;
        processInPlace(*fx, buffers);
        EXPECT_NEAR(buffers.left[0], c.dry, 1e-12) << c.wetness;
        EXPECT_NEAR(buffers.left[238], 0.125 * c.wet, 1e-12) << c.wetness;
    }
}

// The two networks never exchange signal: the right output is the same whatever the left
// input carries.
TEST(Sifozz, TheChannelsNeverMix)
{
    const std::vector<double> right = noise(20000, 8u);
    std::vector<double> outputs[2];
    for (int run = 0; run < 2; ++run)
    {
        auto fx = makeAt<SifozzProbe>(44100.0f, {{1, 1.0f}, {3, 1.0f}});
        fx->setSeeds(kSeedL, kSeedR);
        Stereo<double> buffers = filled<double>(right.size(), kQuiet);
        buffers.right = right;
        if (run == 1) buffers.left = noise(right.size(), 9u);
        processInPlace(*fx, buffers);
        outputs[run] = buffers.right;
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST(Sifozz2, RoomSizeScalesTheTwentyFiveLines)
{
    const LengthsCase cases[] = {
        {0.0f, {500, 434, 332, 214, 67,  495, 415, 279, 181, 64,  491, 392, 276,
                173, 43,  479, 352, 238, 117, 34,  475, 332, 234, 78,  28}},
        {0.5f, {1625, 1413, 1079, 695,  220, 1609, 1351, 907,  588,  208, 1598, 1276, 899,
                563,  142,  1559, 1146, 776, 380,  113,  1544, 1081, 762, 255,  91}},
        {1.0f, {5003, 4349, 3323, 2141, 677,  4951, 4157, 2791, 1811, 643,  4919, 3929, 2767,
                1733, 439,  4799, 3529, 2389, 1171, 349,  4751, 3329, 2347, 787,  281}},
    };
    for (const LengthsCase& c : cases)
    {
        auto fx = makeAt<Sifozz2Probe>(44100.0f, {{0, c.size}});
        runEmpty(*fx);
        EXPECT_EQ(fx->lengths(), c.lengths) << c.size;
    }
}

// RmSize 0, Sustain 0 and Mulch 0 at 44.1 kHz: the input high-pass takes 0.007 of an
// impulse into its state, the network gets 0.993. The shortest way runs through line 5
// of each stage (67 + 64 + 43 + 34 + 28 = 236 frames), each stage passing its own line
// three times, and the run gives 0.0016 of the sum.
TEST(Sifozz2, AnImpulseTakesTheShortestWayThroughTheFiveStages)
{
    auto fx = makeAt<Sifozz2Probe>(44100.0f, {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, 1.0f}});
    Stereo<double> buffers = filled<double>(237, kQuiet);
    buffers.left[0] = 1.0;
    buffers.right[0] = -1.0;
    processInPlace(*fx, buffers);
    const double expected = 81.0 * 0.993 * 0.0016;
    EXPECT_LT(peakOf(buffers.left, 0, 236), 1e-12);
    EXPECT_NEAR(buffers.left[236], expected, 1e-12);
    EXPECT_NEAR(buffers.right[236], -expected, 1e-12);
}

// Feedback rows 1, 3 and 5 change channel: a sound on the left alone grows a tail on the
// right once it has passed the left network, unless Sustain 0 feeds nothing back.
TEST(Sifozz2, TheFeedbackCarriesTheLeftIntoTheRightNetwork)
{
    for (float sustain : {0.0f, 1.0f})
    {
        auto fx = makeAt<Sifozz2Probe>(44100.0f, {{0, 0.0f}, {1, sustain}, {3, 1.0f}});
        Stereo<double> buffers = filled<double>(3000, kQuiet);
        for (std::size_t i = 0; i < 100; ++i) buffers.left[i] = std::sin(0.3 * static_cast<double>(i));
        processInPlace(*fx, buffers);
        EXPECT_GT(peakOf(buffers.left), 0.05);
        if (sustain == 0.0f)
            EXPECT_LT(peakOf(buffers.right), 1e-9);
        else
            EXPECT_GT(peakOf(buffers.right), 1e-7);
    }
}
} // namespace
} // namespace taviromnivar::testing
