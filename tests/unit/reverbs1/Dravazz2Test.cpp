#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs1/Dravazz2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
class Dravazz2Probe : public Probe<Dravazz2::Dravazz2>
{
public:
    double coefficient(int j) const { return limitCoef[j]; }
    void setFeedback(int k, double left, double right)
    {
        feedbackL[k] = left;
        feedbackR[k] = right;
    }
};

enum
{
    kDrive,
    kSustain,
    kDarken,
    kWetness
};

double shape(double r)
{
    const double c = std::clamp(r * 0.5, -2.0, 2.0);
    return c > 0.0 ? (c + c) / (2.8274333882308 - c) : 2.0 * c / (c + 2.8274333882308);
}

double peakOf(const std::vector<double>& v, std::size_t from, std::size_t to)
{
    double peak = 0.0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// With Drive 1, Sustain 0, Darken 0 and Wetness 1 (after the first call's glide), an
// impulse takes the shortest way through the grid. A line of length n is a ring of n
// slots, read one slot after the one just written: it gives back what was written n - 1
// runs earlier. The left channel walks its rows: 684, 744, 522 and 84 (column 2 of row
// 4), 2030 runs, arriving as -0.125. The right channel walks the columns from the last:
// 888, 444, 84 and 522, 1934 runs, arriving as +0.125. Both pass the output curve.
TEST(Dravazz2, TheLeftChannelWalksTheGridByRowsAndTheRightByColumns)
{
    auto fx = makeAt<Dravazz2Probe>(44100.0f,
                                    {{kDrive, 1.0f}, {kSustain, 0.0f}, {kDarken, 0.0f}, {kWetness, 1.0f}});
    runEmpty(*fx);
    Stereo<double> buffers = filled<double>(2100, kQuiet);
    buffers.left[0] = 1.0;
    buffers.right[0] = 1.0;
    processInPlace(*fx, buffers);
    EXPECT_LT(peakOf(buffers.left, 0, 2030), 1e-12);
    EXPECT_NEAR(buffers.left[2030], shape(-0.125), 1e-12);
    EXPECT_LT(peakOf(buffers.right, 0, 1934), 1e-12);
    EXPECT_NEAR(buffers.right[1934], shape(0.125), 1e-12);
}

// Drive scales the input by its fourth power: 0.0625 at 0.5.
TEST(Dravazz2, DriveScalesTheInputByItsFourthPower)
{
    for (float drive : {1.0f, 0.5f})
    {
        auto fx = makeAt<Dravazz2Probe>(
            44100.0f, {{kDrive, drive}, {kSustain, 0.0f}, {kDarken, 0.0f}, {kWetness, 1.0f}});
        runEmpty(*fx);
        Stereo<double> buffers = filled<double>(2035, kQuiet);
        buffers.left[0] = 1.0;
        processInPlace(*fx, buffers);
        const double gain = drive == 1.0f ? 1.0 : 0.0625;
        EXPECT_NEAR(buffers.left[2030], shape(-0.125 * gain), 1e-12) << drive;
    }
}

// The mix and the input gain glide across each call from the previous call's values; a
// fresh instance starts from wet 0.25 and gain 1, and the last frame of a call reaches
// the new values.
TEST(Dravazz2, TheMixGlidesAcrossTheFirstBlockFromAQuarterWet)
{
    auto fx = makeAt<Dravazz2Probe>(44100.0f, {{kWetness, 0.0f}});
    Stereo<double> first = filled<double>(100, 0.5);
    processInPlace(*fx, first);
    // The network has not answered yet; the wet part is its curve of almost nothing.
    EXPECT_NEAR(first.left[0], 0.5 * (1.0 - 0.25 * 0.99), 1e-9);
    EXPECT_EQ(first.left[99], 0.5);
    Stereo<double> second = filled<double>(100, 0.5);
    processInPlace(*fx, second);
    for (double v : second.left) EXPECT_EQ(v, 0.5);
}

// Every output sample, the dry part included, is limited to -2..2.
TEST(Dravazz2, TheOutputIsLimitedToPlusOrMinusTwo)
{
    auto fx = makeAt<Dravazz2Probe>(44100.0f, {{kWetness, 0.0f}});
    runEmpty(*fx);
    const std::vector<double> input = {3.0, -5.0, 1.5, -2.0, 2.5};
    const Stereo<double> out = runDouble(*fx, input);
    const std::vector<double> expected = {2.0, -2.0, 1.5, -2.0, 2.0};
    EXPECT_EQ(out.left, expected);
}

struct DarkenCase
{
    float darken;
    int inputSteps; // input averaging steps that are on
};

// Darken switches the input averaging steps on in threshold order: each step on halves
// the impulse into two neighbouring frames, so the first arrival's height shows how many.
TEST(Dravazz2, DarkenSwitchesTheAveragingStepsOn)
{
    const DarkenCase cases[] = {{0.0f, 0}, {0.1f, 1}, {0.5f, 3}, {0.7f, 4}, {1.0f, 5}};
    for (const DarkenCase& c : cases)
    {
        auto fx = makeAt<Dravazz2Probe>(
            44100.0f, {{kDrive, 1.0f}, {kSustain, 0.0f}, {kDarken, c.darken}, {kWetness, 1.0f}});
        runEmpty(*fx);
        Stereo<double> buffers = filled<double>(2100, kQuiet);
        buffers.right[0] = 1.0;
        processInPlace(*fx, buffers);
        // The right channel's shortest way has no inner averaging on its lines (line 1, 4,
        // 4 and 3 of the stages); what arrives first is the impulse after the input steps,
        // then the output steps (on at Darken above 0.132, 0.33, ...).
        int outputSteps = 0;
        for (double threshold : {0.924, 0.726, 0.528, 0.33, 0.132})
            if (c.darken > threshold) ++outputSteps;
        const double height = 0.125 * std::pow(0.5, c.inputSteps + outputSteps);
        EXPECT_LT(peakOf(buffers.right, 0, 1934), 1e-12) << c.darken;
        // The shaped averaging halves once more per step on.
        EXPECT_NEAR(buffers.right[1934], shape(height) * std::pow(0.5, outputSteps), 1e-12) << c.darken;
    }
}

// A governor creeps towards 1 while its feedback value stays small and is pulled down
// once four times the scaled value passes 1.
TEST(Dravazz2, TheGovernorsHoldLargeFeedbackDown)
{
    auto fx = makeAt<Dravazz2Probe>(44100.0f, {{kSustain, 1.0f}});
    Stereo<double> quiet = filled<double>(10, kQuiet);
    processInPlace(*fx, quiet);
    EXPECT_EQ(fx->coefficient(0), 1.0);
    fx->setFeedback(2, 40.0, 0.0);
    processInPlace(*fx, quiet);
    EXPECT_LT(fx->coefficient(0), 1.0);
    EXPECT_GE(fx->coefficient(0), 0.0078125 - 1e-12);
    EXPECT_EQ(fx->coefficient(1), 1.0);
}
} // namespace
} // namespace taviromnivar::testing
