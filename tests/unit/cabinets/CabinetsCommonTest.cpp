// The building blocks the conditioners share: the split stage and the band-split
// cascade, the tone-stack gains, the speaker stage, the cubic soft clip, the envelope
// curve and the held pass counts.
#include "host/effects/cabinets/CabinetsCommon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::cabinets
{
namespace
{
TEST(SplitStage, SettlesOnAConstantAndPassesOrHoldsAtTheEnds)
{
    double out = 0.0, mem = 0.0, y = 0.0;
    for (int i = 0; i < 5000; ++i) y = splitStage(0.7, 0.05, out, mem);
    EXPECT_NEAR(y, 0.7, 1e-12);
    // Coefficient 1 returns the input exactly; coefficient 0 returns the stored out
    // value and leaves the state alone.
    double out1 = 0.3, mem1 = -0.2;
    EXPECT_EQ(splitStage(0.123, 1.0, out1, mem1), 0.123);
    double out0 = 0.3, mem0 = -0.2;
    EXPECT_EQ(splitStage(0.9, 0.0, out0, mem0), 0.3);
    EXPECT_EQ(out0, 0.3);
    EXPECT_EQ(mem0, -0.2);
}

TEST(SplitStage, ItsStepsInOrder)
{
    // By hand: mem = (x - out) d + e mem; t = (mem d + out) e; y = x d + t; out = y d + t.
    double out = 0.25, mem = -0.5;
    const double x = 0.8, d = 0.3, e = 0.7;
    const double m = (x - 0.25) * d + e * -0.5;
    const double t = (m * d + 0.25) * e;
    const double y = x * d + t;
    EXPECT_EQ(splitStage(x, d, out, mem), y);
    EXPECT_EQ(mem, m);
    EXPECT_EQ(out, y * d + t);
}

TEST(BandSplit, BandsAndResidualAddUpToTheInput)
{
    double out[12] = {}, mem[12] = {};
    double unity[12];
    for (double& g : unity) g = 1.0;
    double worst = 0.0;
    for (int i = 0; i < 3000; ++i)
    {
        const double x = 0.6 * std::sin(0.37 * i) + 0.2 * std::cos(2.1 * i);
        const double y = splitAndWeigh(x, 0.93, 0.6235, out, mem, unity, 1.0);
        worst = std::fmax(worst, std::fabs(y - x));
    }
    EXPECT_LT(worst, 1e-12);
}

TEST(BandSplit, GainsWeighTheirOwnBands)
{
    // All band gains 0: only the residual, the last stage's output, is left.
    double outA[3] = {}, memA[3] = {}, outB[3] = {}, memB[3] = {};
    const double zero[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 50; ++i)
    {
        const double x = std::sin(0.5 * i);
        const double residual = splitAndWeigh(x, 0.5, 0.5, outA, memA, zero, 2.0);
        double cur = x;
        double d = 0.5;
        for (int s = 0; s < 3; ++s)
        {
            cur = splitStage(cur, d, outB[s], memB[s]);
            d *= 0.5;
        }
        EXPECT_EQ(residual, cur * 2.0) << i;
    }
}

// At low rates the cascades' first coefficients come out above 1 (0.9 over the rate
// factor gives 1.8 at 22.05 kHz, and 1.8 × 0.618 is still above 1): those stages pass
// their input whole and leave empty bands, so the cascade stays bounded and their band
// gains change nothing, one frame at a time and in staggered passes, in pairs and in
// wide registers.
TEST(BandSplit, StagesWhoseCoefficientLiesAboveOnePassTheirInputWhole)
{
    constexpr int kStages = 9;
    struct Channel
    {
        double splitOut[2][kStages] = {};
        double splitMem[2][kStages] = {};
    };
    const auto render = [](int path, const double(&gain)[kStages])
    {
        Channel left, right;
        std::vector<double> out;
        uint32 seed = 0x1234567u;
        for (int block = 0; block < 400; ++block)
        {
            double l[kFrameChunk], r[kFrameChunk];
            for (int32 n = 0; n < kFrameChunk; ++n)
            {
                seed = xorshift32(seed);
                l[n] = seedToUnit(seed) * 2.0 - 1.0;
                r[n] = -0.5 * l[n];
            }
            if (path == 0)
                for (int32 n = 0; n < kFrameChunk; ++n)
                {
                    l[n] = splitAndWeigh(l[n], 1.8, 0.618, left.splitOut[0], left.splitMem[0], gain, 1.0);
                    r[n] = splitAndWeigh(r[n], 1.8, 0.618, right.splitOut[0], right.splitMem[0], gain, 1.0);
                }
            else
                staggeredCascades<kStages, 2>(2, l, r, kFrameChunk, left, right, 1.8, 0.618, gain, 1.0,
                                              [](int32, double sumL, double sumR, double& xL, double& xR)
                                              {
                                                  xL = sumL;
                                                  xR = sumR;
                                              });
            out.insert(out.end(), l, l + kFrameChunk);
            out.insert(out.end(), r, r + kFrameChunk);
        }
        return out;
    };
    const double gain[kStages] = {1.4, 0.2, 1.3, 0.6, 1.1, 0.9, 1.2, 0.8, 1.0};
    const double otherTop[kStages] = {0.0, 1.4, 1.3, 0.6, 1.1, 0.9, 1.2, 0.8, 1.0};
    const bool wideBefore = wideLanesSwitchedOn;
    for (const int path : {0, 1, 2})
    {
        SCOPED_TRACE(path == 0 ? "frame by frame" : path == 1 ? "staggered in pairs" : "staggered wide");
        wideLanesSwitchedOn = path == 2;
        const std::vector<double> out = render(path, gain);
        double worst = 0.0;
        for (const double v : out) worst = std::isfinite(v) ? std::fmax(worst, std::fabs(v)) : HUGE_VAL;
        EXPECT_LT(worst, 5.0);
        EXPECT_TRUE(render(path, otherTop) == out);
    }
    wideLanesSwitchedOn = wideBefore;
}

TEST(ToneStack, ControlsAtAHalfGiveUnityAndTheBandsBetweenAreMeans)
{
    double g[10];
    toneStackGains(g, 0.5, 0.5, 0.5, 0.5, 0.5);
    for (double v : g) EXPECT_DOUBLE_EQ(v, 1.0);
    toneStackGains(g, 1.0, 0.0, 0.5, 0.125, 0.0);
    EXPECT_DOUBLE_EQ(g[0], std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(g[1], std::sqrt(2.0) * 0.5);
    EXPECT_EQ(g[2], 0.0);
    EXPECT_DOUBLE_EQ(g[3], 0.5);
    EXPECT_DOUBLE_EQ(g[4], 1.0);
    EXPECT_DOUBLE_EQ(g[6], 0.5);
    EXPECT_DOUBLE_EQ(g[5], 0.75);
    EXPECT_DOUBLE_EQ(g[7], 0.25);
    EXPECT_EQ(g[8], 0.0);
    EXPECT_EQ(g[9], g[8]);
}

TEST(SpeakerStage, LengthsFollowTheControls)
{
    SpeakerStage s;
    s.begin(1.0, 0.0, 1.0);
    EXPECT_EQ(s.hc, 1.0);
    EXPECT_EQ(s.lc, 0.0);
    EXPECT_EQ(s.nH, 35.0);
    EXPECT_EQ(s.nL, 3.0);
    s.begin(0.9, 0.5, 2.0);
    EXPECT_DOUBLE_EQ(s.hc, 0.81);
    EXPECT_DOUBLE_EQ(s.lc, std::pow(0.5, 5.0));
    EXPECT_DOUBLE_EQ(s.nH, 0.81 * 32.0 + 3.0);
    // From 48 kHz up the high cut's corner stays at least where 48 kHz puts it: its
    // coefficient no lower than 48 kHz's spread over the samples of one 48 kHz sample.
    const double at48k = 48000.0 / 44100.0;
    s.begin(0.125, 0.0, 8.0);
    EXPECT_DOUBLE_EQ(s.hc, std::pow(0.125, at48k) * at48k / 8.0);
    s.begin(0.125, 0.0, at48k);
    EXPECT_DOUBLE_EQ(s.hc, std::pow(0.125, at48k));
    // A typed control beyond the range is held to the cascades' room.
    s.begin(5.0, 5.0, 1.0);
    EXPECT_EQ(s.nH, 37.0);
    EXPECT_EQ(s.nL, 37.0);
}

TEST(SpeakerStage, NoLowCutAndFullHighPassesEverySignalOnAFreshState)
{
    SpeakerStage s;
    s.begin(1.0, 0.0, 1.0);
    SpeakerState state;
    for (int i = 0; i < 200; ++i)
    {
        const double x = std::sin(0.9 * i) * 0.7;
        EXPECT_EQ(s.run(x, state), x) << i;
    }
}

TEST(SpeakerStage, AStoppedLowCutLetsGoOfWhatItsStagesHeld)
{
    SpeakerStage s;
    SpeakerState state;
    s.begin(1.0, 0.5, 1.0);
    for (int i = 0; i < 20000; ++i) s.run(0.4, state);
    // Low cut at 0: its stages no longer follow the input. What they held is no longer
    // taken off, neither as a constant for good nor fading over milliseconds: from the first
    // frame on the input passes whole, as with the low cut at 0 from the start.
    s.begin(1.0, 0.0, 1.0);
    const double held = (state.lSpeakrOut[0] + state.lSpeakrOut[1] + state.lSpeakrOut[2]) / 3.0;
    ASSERT_GT(held, 0.1);
    EXPECT_EQ(s.run(0.1, state), 0.1);
    EXPECT_EQ(s.run(-0.3, state), -0.3);
}

TEST(SpeakerStage, ASettledConstantLeavesOneLessTheStagesOverTheLength)
{
    // lc chosen so that nL = 3.5: four stages, each passing the constant; x (1 - 4 / 3.5).
    const double lc = 0.5 / 32.0;
    SpeakerStage s;
    s.begin(1.0, std::pow(lc, 1.0 / 4.0), 1.0);
    ASSERT_NEAR(s.nL, 3.5, 1e-12);
    SpeakerState state;
    double y = 0.0;
    for (int i = 0; i < 400000; ++i) y = s.run(0.7, state);
    EXPECT_NEAR(y, -0.1, 1e-6);
}

TEST(CubicSoftClip, BendsSmallValuesAndShiftsLargeOnes)
{
    EXPECT_NEAR(cubicSoftClip(0.5), 0.4465355, 1e-7);
    EXPECT_NEAR(cubicSoftClip(-0.5), -0.4465355, 1e-7);
    EXPECT_EQ(cubicSoftClip(2.0), 1.0);
    EXPECT_EQ(cubicSoftClip(-3.0), -2.0);
    EXPECT_EQ(cubicSoftClip(0.0), 0.0);
}

TEST(EnvelopeCurve, RunsFromOldPlusMidToMidPlusNew)
{
    EXPECT_DOUBLE_EQ(envelopeCurve(1.0, 2.0, 5.0, 0.0), 3.0);
    EXPECT_DOUBLE_EQ(envelopeCurve(1.0, 2.0, 5.0, 1.0), 7.0);
    // Halfway: the Bezier's midpoint (old + 2 mid + new) / 4, plus mid.
    EXPECT_DOUBLE_EQ(envelopeCurve(1.0, 2.0, 5.0, 0.5), 2.5 + 2.0);
}

TEST(PassCount, IsTruncatedAndHeldToTheRoom)
{
    EXPECT_EQ(heldPassCount(4.32, 20), 4);
    EXPECT_EQ(heldPassCount(15.55, 15), 15);
    EXPECT_EQ(heldPassCount(20.0, 20), 20);
    EXPECT_EQ(heldPassCount(180.0, 20), 20);
    EXPECT_EQ(heldPassCount(-3.0, 20), 0);
    EXPECT_EQ(heldPassCount(std::numeric_limits<double>::quiet_NaN(), 20), 0);
    EXPECT_EQ(heldPassCount(1e300, 16), 16);
}
} // namespace
} // namespace taviromnivar::cabinets
