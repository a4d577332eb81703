// Tupiaveilm over many frames: each frame's two nested sines are taken while the frame
// before it runs its terms, so every count of terms places them differently among the
// terms. Each count must give, to the bit, the series worked frame by frame, with each
// channel's last output carried from frame to frame and from block to block.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/Tupiaveilm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// One channel through the effect at input and output gains of 1 and 0.68, frame by frame.
std::vector<double> channelByHand(const std::vector<double>& in, int terms, double bright)
{
    const double s = (1.0 - bright) * 0.15;
    std::vector<double> out;
    double last = 0.0;
    for (const double x : in)
    {
        const double h = std::sin(x);
        double y = std::sin(h + h) * 0.5 + h;
        for (int i = 2; i < terms + 2; ++i)
        {
            const double v = std::fmax(0.0, 1.0 - std::fabs((y - last) * s * static_cast<double>(i * i)));
            y = y + v * (std::sin(static_cast<double>(i) * y) / std::pow(i, 3));
        }
        last = y;
        out.push_back(y * 0.68);
    }
    return out;
}

struct FramesCase
{
    int terms;
    float bright;
};

TEST(Tupiaveilm, EveryTermCountOverManyFrames)
{
    const FramesCase cases[] = {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 0.2f},  {4, 0.5f},  {5, 0.9f}, {6, 0.5f},
                                {7, 0.0f}, {8, 0.5f}, {9, 1.0f}, {10, 0.5f}, {11, 0.3f}, {12, 0.5f}};
    std::vector<double> left, right;
    for (int n = 0; n < 300; ++n)
    {
        const double t = static_cast<double>(n);
        // Fast and slow stretches, so the weights of the terms run from 0 to near 1.
        left.push_back(0.9 * std::sin(0.05 * t) * std::cos(0.003 * t) + (n % 37 < 3 ? 0.6 : 0.0));
        right.push_back(-0.7 * std::sin(0.31 * t + 1.0));
    }
    for (const FramesCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.terms << " terms, bright " << c.bright);
        // Half a step past the count, so the depth's product with 12 truncates to it.
        const float depth = (static_cast<float>(c.terms) + 0.5f) / 12.0f;
        auto fx = fresh<Tupiaveilm::Tupiaveilm>(44100.0f, {{1, depth}, {2, c.bright}});
        Stereo<double> buffers{left, right};
        // Blocks that end inside chunks and chunks that end inside blocks.
        processInBlocks(fx, buffers, {1, 70, 64, 3, 129});
        const std::vector<double> wantL = channelByHand(left, c.terms, static_cast<double>(c.bright));
        const std::vector<double> wantR = channelByHand(right, c.terms, static_cast<double>(c.bright));
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_EQ(buffers.left[i], wantL[i]) << "frame " << i;
            ASSERT_EQ(buffers.right[i], wantR[i]) << "frame " << i;
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
