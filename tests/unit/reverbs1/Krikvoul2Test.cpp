#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs1/Krikvoul2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
class Krikvoul2Probe : public Probe<Krikvoul2::Krikvoul2>
{
public:
    // M, then I J K L, E F G H, A B C D.
    std::vector<int32> lengths() const
    {
        return {lineM.length, lineI.length, lineJ.length, lineK.length, lineL.length,
                lineE.length, lineF.length, lineG.length, lineH.length, lineA.length,
                lineB.length, lineC.length, lineD.length};
    }
};

enum
{
    kDelay,
    kRegen,
    kThick,
    kWet
};

struct LengthsCase
{
    float delay;
    float thick;
    std::vector<int32> lengths;
};

TEST(Krikvoul2, DelaySetsEveryLengthAndThickTheirRatio)
{
    const LengthsCase cases[] = {
        {0.0f, 0.0f, {31, 990, 990, 990, 990, 990, 990, 990, 990, 990, 990, 990, 990}},
        {0.34f, 0.28f, {63, 1624, 1450, 1294, 1155, 2555, 2281, 2037, 1819, 4019, 3589, 3205, 2862}},
        {1.0f, 1.0f, {99, 209, 129, 79, 48, 1443, 891, 550, 339, 9900, 6118, 3781, 2336}},
        {1.0f, 0.0f, {99, 9900, 9900, 9900, 9900, 9900, 9900, 9900, 9900, 9900, 9900, 9900, 9900}},
    };
    for (const LengthsCase& c : cases)
    {
        auto fx = makeAt<Krikvoul2Probe>(44100.0f, {{kDelay, c.delay}, {kThick, c.thick}});
        runEmpty(*fx);
        EXPECT_EQ(fx->lengths(), c.lengths) << c.delay << " " << c.thick;
    }
}

TEST(Krikvoul2, ThickBelowItsRangeStaysInsideTheLines)
{
    auto fx = makeAt<Krikvoul2Probe>(44100.0f, {{kDelay, 1.0f}, {kThick, -3.0f}});
    Stereo<double> buffers = filled<double>(2000, 0.25);
    processInPlace(*fx, buffers);
    for (int32 length : fx->lengths()) EXPECT_LT(length, 10000);
}

// At 44.1 kHz with Delay 0, Thick 0 and Regen 0 every network line is 990 long and the
// pre-delay 31: an impulse reaches stage 1 on frame 31, and each stage passes a line's
// own signal with +1 and the others with -1, so all four lines of stage 3 carry 4 on
// frame 31 + 3 x 990; the run gives 0.125 of their sum.
TEST(Krikvoul2, AnImpulseCrossesThePreDelayAndTheThreeStages)
{
    auto fx =
        makeAt<Krikvoul2Probe>(44100.0f, {{kDelay, 0.0f}, {kRegen, 0.0f}, {kThick, 0.0f}, {kWet, 1.0f}});
    Stereo<double> buffers = filled<double>(3100, kQuiet);
    buffers.left[0] = 1.0;
    buffers.right[0] = -0.5;
    processInPlace(*fx, buffers);
    for (std::size_t i = 0; i < buffers.size(); ++i)
    {
        const double expected = i == 3001 ? 2.0 : 0.0;
        ASSERT_NEAR(buffers.left[i], expected, 1e-12) << i;
        ASSERT_NEAR(buffers.right[i], -0.5 * expected, 1e-12) << i;
    }
}

double peakOf(const std::vector<double>& v, std::size_t from)
{
    double peak = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// Feedback A and C cross to the other channel: without regeneration the channels stay
// apart, with it a sound on the left alone grows a tail on the right.
TEST(Krikvoul2, OnlyTheFeedbackCrossesBetweenTheChannels)
{
    for (float regen : {0.0f, 0.31f})
    {
        auto fx = makeAt<Krikvoul2Probe>(44100.0f, {{kDelay, 0.0f}, {kRegen, regen}, {kWet, 1.0f}});
        Stereo<double> buffers = filled<double>(20000, kQuiet);
        for (std::size_t i = 0; i < 200; ++i) buffers.left[i] = std::sin(0.05 * static_cast<double>(i));
        processInPlace(*fx, buffers);
        EXPECT_GT(peakOf(buffers.left, 0), 0.1);
        if (regen == 0.0f)
            EXPECT_LT(peakOf(buffers.right, 0), 1e-6);
        else
            EXPECT_GT(peakOf(buffers.right, 0), 1e-3);
    }
}

// At 96 kHz the network runs every second frame, only on the frame of the run does the
// input enter the pre-delay, and one averaging step smooths the ramp.
TEST(Krikvoul2, AtNinetySixKilohertzOnlyTheFramesOfARunEnterTheNetwork)
{
    for (std::size_t impulseAt : {0u, 1u})
    {
        auto fx =
            makeAt<Krikvoul2Probe>(96000.0f, {{kDelay, 0.0f}, {kRegen, 0.0f}, {kThick, 0.0f}, {kWet, 1.0f}});
        Stereo<double> buffers = filled<double>(6020, kQuiet);
        buffers.left[impulseAt] = 1.0;
        processInPlace(*fx, buffers);
        if (impulseAt == 0)
        {
            // Frame 0 carries no run: the impulse never reaches the network.
            EXPECT_LT(peakOf(buffers.left, 0), 1e-9);
            continue;
        }
        // Run 0 on frame 1 comes back from run 3001 on frame 6003. One cycle behind, the
        // frames from 6003 carry 0, 1, 2, 1, 0, and each averaging step takes the mean of
        // a frame and the one before it.
        const double carried[] = {0.0, 1.0, 2.0, 1.0, 0.0};
        for (std::size_t k = 1; k < std::size(carried); ++k)
            EXPECT_NEAR(buffers.left[6003 + k], (carried[k] + carried[k - 1]) * 0.5, 1e-9) << 6003 + k;
        EXPECT_LT(peakOf(std::vector<double>(buffers.left.begin(), buffers.left.begin() + 6004), 0), 1e-9);
    }
}
} // namespace
} // namespace taviromnivar::testing
