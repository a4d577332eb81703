#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs1/Dravazz3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
class Dravazz3Probe : public Probe<Dravazz3::Dravazz3>
{
public:
    std::vector<int32> lengths() const
    {
        return {lineI.length, lineJ.length, lineK.length, lineL.length, lineA.length,
                lineB.length, lineC.length, lineD.length, lineE.length, lineF.length,
                lineG.length, lineH.length, lineM.length};
    }
    double phase() const { return bezierPhase; }
    void setCurve(double oldValue, double mid, double newValue, double phase)
    {
        bezierOldL = bezierOldR = oldValue;
        bezierMidL = bezierMidR = mid;
        bezierNewL = bezierNewR = newValue;
        bezierPhase = phase;
    }
};

enum
{
    kReplace,
    kBrightns,
    kDetune,
    kPoarkviark,
    kBigness,
    kDryWet
};

// The frames on which the network runs over the first frames of a fresh instance.
std::vector<int> runFrames(float rate, float poarkviark, int frames)
{
    auto fx = makeAt<Dravazz3Probe>(rate, {{kPoarkviark, poarkviark}});
    std::vector<int> runs;
    for (int frame = 0; frame < frames; ++frame)
    {
        double l = 0.1, r = 0.1;
        double* channels[2] = {&l, &r};
        fx->processDoubleReplacing(channels, channels, 1);
        if (fx->phase() == 0.0) runs.push_back(frame);
    }
    return runs;
}

struct PeriodCase
{
    float rate;
    float poarkviark;
    int period;
};

// The phase restarts at 0, not at its excess over 1, so step 1/k runs the network every
// k + 1 frames; a fresh instance runs it on its first frame.
TEST(Dravazz3, PoarkviarkSetsHowOftenTheNetworkRuns)
{
    const PeriodCase cases[] = {
        {44100.0f, 1.0f, 2},  {48000.0f, 1.0f, 2}, {88200.0f, 1.0f, 3},    {96000.0f, 1.0f, 3},
        {192000.0f, 1.0f, 5}, {44100.0f, 0.5f, 3}, {44100.0f, 0.0f, 2001},
    };
    for (const PeriodCase& c : cases)
    {
        const std::vector<int> runs = runFrames(c.rate, c.poarkviark, 3 * c.period + 1);
        const std::vector<int> expected = {0, c.period, 2 * c.period, 3 * c.period};
        EXPECT_EQ(runs, expected) << c.rate << " " << c.poarkviark;
    }
}

TEST(Dravazz3, TheLinesAreThoseOfDravazz)
{
    for (float bigness : {0.0f, 1.0f})
    {
        auto fx = makeAt<Dravazz3Probe>(44100.0f, {{kBigness, bigness}});
        runEmpty(*fx);
        const std::vector<int32> expected =
            bigness == 0.0f ? std::vector<int32>{340, 182, 85, 33, 480, 290, 115, 46, 760, 421, 226, 159, 256}
                            : std::vector<int32>{6371, 3409,  1606, 618,  8977, 5439, 2156,
                                                 862,  14225, 7885, 4243, 2986, 256};
        EXPECT_EQ(fx->lengths(), expected) << bigness;
    }
}

// Between runs every frame is rebuilt from the last three network outputs along a
// quadratic Bezier curve over the period's phase; the output filter then follows it.
TEST(Dravazz3, EachFrameFollowsTheCurveThroughTheLastThreeOutputs)
{
    struct CurveCase
    {
        double oldValue, mid, newValue, phase;
    };
    const CurveCase cases[] = {
        {0.0, 0.0, 8.0, 0.25},
        {1.0, 2.0, 3.0, 0.5},
        {4.0, 4.0, 4.0, 0.9},
        {-1.0, 3.0, 0.5, 0.0},
    };
    for (const CurveCase& c : cases)
    {
        // Replace 0 lets no input in, so the sums stay 0 and only the curve is heard.
        auto fx = makeAt<Dravazz3Probe>(
            44100.0f,
            {{kReplace, 0.0f}, {kBrightns, 1.0f}, {kDetune, 0.0f}, {kPoarkviark, 0.0f}, {kDryWet, 1.0f}});
        fx->setCurve(c.oldValue, c.mid, c.newValue, c.phase);
        double l = 0.0, r = 0.0;
        double* channels[2] = {&l, &r};
        fx->processDoubleReplacing(channels, channels, 1);

        const double g = c.phase + 0.0005;
        const double cb = c.oldValue * (1.0 - g) + c.mid * g;
        const double ba = c.mid * (1.0 - g) + c.newValue * g;
        const double v = (c.mid + cb * (1.0 - g) + ba * g) * 0.125;
        const double tone = std::pow(1.00001, 2);
        EXPECT_NEAR(l, v * tone, 1e-12) << c.phase;
        EXPECT_NEAR(r, v * tone, 1e-12) << c.phase;
    }
}

TEST(Dravazz3, DryWetZeroPassesTheGuardedInput)
{
    auto fx = makeAt<Dravazz3Probe>(44100.0f, {{kDryWet, 0.0f}});
    const std::vector<double> input = noise(5000, 3u);
    const Stereo<double> out = runDouble(*fx, input);
    EXPECT_EQ(out.left, input);
}
} // namespace
} // namespace taviromnivar::testing
