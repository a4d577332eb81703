/*
 * A tilt filter is checked at settings whose result is known in closed form, and then against a
 * simple model of itself. MovingHistoryTilt shifts its whole history by one cell per frame, and
 * the effect must match it bit for bit over a chain of blocks. Both keep their history from block
 * to block, so they have to see the same blocks in the same order with the same settings. Values
 * beyond the normal range are included, because the tap count must not run past the stored
 * history.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/JialtZuvrask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"JialtZuvrask",
     "Filter",
     278,
     true,
     2,
     "2022-11-21",
     {"Basic", "Recommended", "Latest"},
     "JialtZuvrask is a super-transparent \u2018tilt EQ\u2019 with very low Q."},
};

TEST(JialtZuvrask, RecordAndParameters)
{
    expectRecords(kRecords);
    // The display shows the converted value, not the stored one: a stored 0 is 0 * 99 + 1 = 1 tap
    // for Voicing and 0 + 0 - 1 = -1 for Highs.
    const ParamCase params[] = {
        {"JialtZuvrask", 0, "Voicing", "taps", 0.0f, "  1.0000", true},
        {"JialtZuvrask", 1, "Highs", " ", 0.0f, " -1.0000", true},
    };
    expectParameters(params);
}

TEST(JialtZuvrask, DefaultsDoubleTheInputAndCentreTiltIsDry)
{
    const std::vector<double> signal = testSignal(200);
    Seeded<JialtZuvrask::JialtZuvrask> fx;
    const Stereo<double> out = runDouble(fx, signal, signal);
    // One tap of weight 1 makes the sum equal to x, and the tilt is -1, so (x - 2x) * -1 + x = 2x.
    // A tilt of 0 leaves x whatever the taps are, and a tilt of 1 gives -x + x = 0.
    for (std::size_t i = 0; i < signal.size(); ++i) EXPECT_EQ(out.left[i], 2.0 * signal[i]) << i;
    Seeded<JialtZuvrask::JialtZuvrask> flat;
    flat.setParameter(JialtZuvrask::kVoicing, 0.7f);
    flat.setParameter(JialtZuvrask::kHighs, 0.5f);
    EXPECT_EQ(runDouble(flat, signal, signal).left, signal);
    Seeded<JialtZuvrask::JialtZuvrask> nothing;
    nothing.setParameter(JialtZuvrask::kHighs, 1.0f);
    for (double v : runDouble(nothing, signal, signal).left) EXPECT_EQ(v, 0.0);
}

TEST(JialtZuvrask, FullVoicingIsATriangularWindow)
{
    Probe<JialtZuvrask::JialtZuvrask> fx;
    fx.setParameter(JialtZuvrask::kVoicing, 1.0f);
    runEmpty(fx);
    // Full voicing is 100 taps, falling from 0.01 at i = 0 through 0.005 at i = 50. They add up to
    // 0.505, and the filter doubles that sum.
    for (int i = 0; i < 100; ++i) EXPECT_NEAR(fx.self().tapRazoda[i], (1.0 - i / 100.0) / 100.0, 1e-15) << i;
}

TEST(JialtZuvrask, VoicingTypedBeyondTheRangeStaysInsideTheHistory)
{
    EXPECT_EQ(JialtZuvrask::shiftTop(100.0), 100);
    EXPECT_EQ(JialtZuvrask::shiftTop(5000.0), 100);
    EXPECT_EQ(JialtZuvrask::shiftTop(-3.0), 0);
    Seeded<JialtZuvrask::JialtZuvrask> fx;
    // A voicing of 20 asks for 20 * 99 + 1 = 1981 taps, far more than the history holds.
    fx.setParameter(JialtZuvrask::kVoicing, 20.0f);
    const std::vector<double> signal = testSignal(300);
    for (double v : runDouble(fx, signal, signal).left) ASSERT_TRUE(std::isfinite(v));
    // No taps at all (typed 0) is one tap: at the default tilt the output is twice the input.
    Seeded<JialtZuvrask::JialtZuvrask> none;
    float typed = 0.0f;
    // The text is converted because a stored 0 already means one tap; only a typed count can
    // plainly ask for none.
    ASSERT_TRUE(none.parameterTextToValue(JialtZuvrask::kVoicing, "0", &typed));
    none.setParameter(JialtZuvrask::kVoicing, typed);
    const Stereo<double> out = runDouble(none, signal, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_EQ(out.left[i], 2.0 * signal[i]) << i;
}

// The tilt with its history moved one place every frame, as a frame-by-frame model, to
// hold the effect's sliding window against: over blocks longer than the window, a voicing
// typed beyond the range (every cell a tap) and tap counts that shrink and grow between
// blocks.
struct MovingHistoryTilt
{
    // One row per channel. The highest shift, from cell 100, writes cell 101, so 102 cells are
    // just enough.
    double history[2][102] = {};
    double taps[102] = {};
    uint32 seedL = kSeedL;
    uint32 seedR = kSeedR;

    void block(double voicing, double highs, double* left, double* right, int32 frames)
    {
        const double count = std::max(1.0, voicing * 99.0 + 1.0);
        const double tilt = highs + highs - 1.0;
        taps[0] = 1.0 / count;
        for (int32 i = 1; i <= 101; ++i)
        {
            if (i <= count)
                taps[i] = (1.0 - i / count) / count;
            else
                history[0][i] = history[1][i] = 0.0;
        }
        const int32 top = JialtZuvrask::shiftTop(count);
        const auto channel = [&](double x, double(&h)[102])
        {
            // Runs from the top down so that each cell is copied before it is overwritten;
            // upwards, h[0] would spread through the whole history.
            for (int32 j = top; j >= 0; --j) h[j + 1] = h[j];
            h[0] = x;
            double sum = taps[0] * x;
            // The first bound handles fractional counts: voicing 0.05 gives 5.95 taps, so i stops
            // at 5. The second keeps counts such as 1981 inside the arrays.
            for (int32 i = 1; i < count && i <= 101; ++i) sum += taps[i] * h[i];
            return (x - (sum + sum)) * tilt + x;
        };
        double* io[2] = {left, right};
        processFrames<double>(io, io, frames, seedL, seedR,
                              [&](double& l, double& r)
                              {
                                  l = channel(l, history[0]);
                                  r = channel(r, history[1]);
                              });
    }
};

TEST(JialtZuvrask, SlidingWindowIsTheMovingHistory)
{
    struct Block
    {
        float voicing;
        float highs;
        int32 frames;
    };
    const Block blocks[] = {{0.35f, 0.9f, 700}, {20.0f, 0.2f, 1500}, {0.05f, 0.7f, 1},
                            {1.0f, 0.0f, 613},  {0.5f, 1.0f, 2},     {3.0f, 0.6f, 1100}};
    Seeded<JialtZuvrask::JialtZuvrask> fx;
    MovingHistoryTilt model;
    int n = 0;
    for (const Block& b : blocks)
    {
        // The right channel is copied before the erase, so after the resize it holds this block's
        // left samples in reverse, and swapped channels would show up.
        std::vector<double> left = testSignal(b.frames + n), right(left.rbegin(), left.rend());
        left.erase(left.begin(), left.begin() + n);
        right.resize(left.size());
        n += b.frames;
        fx.setParameter(JialtZuvrask::kVoicing, b.voicing);
        fx.setParameter(JialtZuvrask::kHighs, b.highs);
        // The effect must run before the model, which writes its result over left and right.
        const Stereo<double> out = runDouble(fx, left, right);
        model.block(b.voicing, b.highs, left.data(), right.data(), b.frames);
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_EQ(out.left[i], left[i]) << b.frames << " " << i;
            ASSERT_EQ(out.right[i], right[i]) << b.frames << " " << i;
        }
    }
}

TEST(JialtZuvrask, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDithered<JialtZuvrask::JialtZuvrask>(testSignal(64), Side::right);
}
} // namespace
} // namespace taviromnivar::testing
