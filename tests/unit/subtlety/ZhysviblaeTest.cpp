// The four-band tone chain of both Zhysviblae effects, the word-length stage's six
// positions, and the side low-cut of Zhysviblae2.
#include "AllSubtletyEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using ::taviromnivar::ToneChainBlock;
using ::taviromnivar::WordLengthStage;

// Checks the tone chain of Zhysviblae and Zhysviblae2 at three levels: the gains and sizes that a
// ToneChainBlock works out from the controls, the rounding inside WordLengthStage, and the
// finished effects. At neutral settings the chain is a delay of one sample, so outputs are
// compared with the input one frame earlier and frame 0 is treated separately. The last control
// picks one of six word-length positions, which differ in whether they round to whole steps of
// kLsb and whether they draw from the seeds. Effect state and seeds carry on from frame to frame,
// so each comparison starts from a new effect.
constexpr double kLsb = 1.1920928955078125e-07; // 2^-23
// The control value that selects the position of the same index. The control is multiplied by
// 5.999 and truncated, so 0.7 gives 4.1993 and position 4, and 1.0 gives position 5.
constexpr float kPositionOf[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.7f, 1.0f};

// Builds the block with neutral controls except for those passed in, so a test can move one at a
// time. The first argument is the sample rate divided by 44100.
ToneChainBlock blockAt(double os, float glue = 0.0f, float scope = 0.5f, float skronk = 0.5f,
                       float girth = 0.5f, float drive = 0.5f, float dither = 1.0f)
{
    return ToneChainBlock(os, glue, scope, skronk, girth, drive, dither);
}

TEST(ZhysviblaeChain, BlockGainsFollowTheControls)
{
    const ToneChainBlock defaults = blockAt(1.0);
    EXPECT_EQ(defaults.inputGain, 1.0);
    EXPECT_EQ(defaults.outputGain, 1.0);
    EXPECT_EQ(defaults.scopeGain, 1.0);
    EXPECT_EQ(defaults.upperGain, 1.0);
    EXPECT_EQ(defaults.lowerGain, 1.0);
    EXPECT_EQ(defaults.bottomGain, 1.0);
    // With no glue the direct signal is kept whole and nothing is mixed in.
    EXPECT_EQ(defaults.glueKeep, 1.0);
    EXPECT_EQ(defaults.glueMix, 0.0);
    EXPECT_DOUBLE_EQ(defaults.blendLimit, 0.3);
    EXPECT_DOUBLE_EQ(defaults.splitCoef, 0.44);
    EXPECT_EQ(defaults.position, 5);

    // The output gain makes up only part of the drive: input gains of 0.5, 1.0 and 1.5 go with
    // output gains of 1.25, 1.0 and 0.75.
    EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 0.5f, 1.0f).inputGain, 1.5);
    EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 0.5f, 1.0f).outputGain, 0.75);
    EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 0.5f, 0.0f).inputGain, 0.5);
    EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 0.5f, 0.0f).outputGain, 1.25);

    // 2.44140625 is 1.25 to the fourth power. The boost also depends on the sample rate, as the
    // larger gain at 96 kHz shows, while the other end of the control cuts to 0.75.
    EXPECT_DOUBLE_EQ(blockAt(1.0, 0, 1.0f).scopeGain, 2.44140625);
    EXPECT_NEAR(blockAt(96000.0 / 44100.0, 0, 1.0f).scopeGain, 2.7146, 1e-4);
    EXPECT_EQ(blockAt(1.0, 0, 0.0f).scopeGain, 0.75);

    // The lower gain falls steadily across the control, but the bottom gain is 1.0 at both 0 and
    // the centre and rises only toward the top.
    EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 0.0f).lowerGain, 1.0625);
    EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 0.0f).bottomGain, 1.0);
    EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 1.0f).lowerGain, 0.9375);
    EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 1.0f).bottomGain, 1.125);

    const ToneChainBlock dull = blockAt(1.0, 0, 0.5f, 0.0f);
    EXPECT_EQ(dull.upperGain, 0.75);
    // The two widths move in opposite directions as the control rises: 0.35 down to 0.1 and 0.45
    // up to 0.7.
    EXPECT_DOUBLE_EQ(dull.widthA, 0.35);
    EXPECT_DOUBLE_EQ(dull.widthB, 0.45);
    const ToneChainBlock bright = blockAt(1.0, 0, 0.5f, 1.0f);
    EXPECT_EQ(bright.upperGain, 1.25);
    EXPECT_DOUBLE_EQ(bright.widthA, 0.1);
    EXPECT_DOUBLE_EQ(bright.widthB, 0.7);
}

TEST(ZhysviblaeChain, HistoryDepthFollowsTheRateWithinThreeTo98)
{
    const struct
    {
        double rate;
        int depth;
    } cases[] = {{44100, 17}, {48000, 18}, {96000, 37}, {192000, 74}, {260000, 98}, {8000, 3}, {1e9, 98}};
    // The depth is 17 times the rate ratio, truncated: 48000 gives 18.5 and so 18, and 8000 gives
    // 3.08 and so 3. At 260000 the product is 100.2 and the upper limit of 98 takes over.
    for (const auto& c : cases) EXPECT_EQ(blockAt(c.rate / 44100.0).depth, c.depth) << c.rate;
}

TEST(ZhysviblaeChain, PositionsStartAtKOver5999)
{
    const double starts[] = {0.16669444907484582, 0.33338889814969164, 0.5000833472245374, 0.6667777962993833,
                             0.833472245374229};
    for (int k = 0; k < 5; ++k)
    {
        // The 1e-6 on either side is well above the resolution of a float near these values, so it
        // survives the cast and falls on the intended side of the boundary.
        EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 0.5f, 0.5f, static_cast<float>(starts[k] + 1e-6)).position,
                  k + 1);
        EXPECT_EQ(blockAt(1.0, 0, 0.5f, 0.5f, 0.5f, 0.5f, static_cast<float>(starts[k] - 1e-6)).position, k);
    }
}

// The input of the test signals, at levels the soft clip leaves alone.
std::vector<double> quietSignal(int n)
{
    std::vector<double> s = testSignal(n);
    for (double& v : s) v *= 1.2; // peaks near 0.84
    return s;
}

TEST(Zhysviblae, DefaultsDelayTheInputByOneSampleBelowTheClip)
{
    Seeded<Zhysviblae::Zhysviblae> fx;
    const std::vector<double> in = quietSignal(400);
    const Stereo<double> out = runDouble(fx, in, in);
    // Only the dither can appear in the first frame.
    EXPECT_LT(std::fabs(out.left[0]), 1e-15); // the delay holds 0
    for (std::size_t i = 1; i < in.size(); ++i)
    {
        EXPECT_NEAR(out.left[i], in[i - 1], 1e-12) << i;
        EXPECT_NEAR(out.right[i], in[i - 1], 1e-12) << i;
    }
    // Bypass steps each seed once per frame for its dither.
    EXPECT_EQ(fx.seedL(), advancedBy(kSeedL, in.size()));
    EXPECT_EQ(fx.seedR(), advancedBy(kSeedR, in.size()));
}

TEST(Zhysviblae, TheFloatBypassIsTheDoubleWithinTheFloatsResolution)
{
    std::vector<float> inF;
    std::vector<double> inD;
    for (double v : quietSignal(300))
    {
        inF.push_back(static_cast<float>(v));
        // The double input is rounded to float first, so both runs start from the same numbers and
        // only the processing differs.
        inD.push_back(static_cast<double>(static_cast<float>(v)));
    }
    Seeded<Zhysviblae::Zhysviblae> wide;
    const Stereo<double> d = runDouble(wide, inD, inD);
    Seeded<Zhysviblae::Zhysviblae> narrow;
    const Stereo<float> f = runFloat(narrow, inF, inF);
    for (std::size_t i = 1; i < inD.size(); ++i)
    {
        // The tolerance is relative to the sample. Frame 0 is skipped because its value is close
        // to 0 and would leave almost no room.
        EXPECT_LE(std::fabs(static_cast<double>(f.left[i]) - d.left[i]),
                  std::fabs(d.left[i]) * std::numeric_limits<float>::epsilon())
            << i;
    }
    EXPECT_EQ(narrow.seedL(), advancedBy(kSeedL, inD.size()));
    EXPECT_EQ(narrow.seedR(), advancedBy(kSeedR, inD.size()));
}

TEST(Zhysviblae, TheChannelsDoNotShareAnyState)
{
    const std::vector<double> music = quietSignal(500);
    // These values select positions 0, 1, 4 and 5. The wide noise of position 2, whose redraw
    // looks at both channels, is not among them.
    for (const float dither : {0.0f, 0.2f, 0.7f, 1.0f})
    {
        Seeded<Zhysviblae::Zhysviblae> both;
        Seeded<Zhysviblae::Zhysviblae> alone;
        const float settings[] = {0.4f, 0.9f, 0.1f, 0.7f, 0.8f, dither};
        for (int i = 0; i < 6; ++i)
        {
            both.setParameter(i, settings[i]);
            alone.setParameter(i, settings[i]);
        }
        std::vector<double> other = music;
        for (double& v : other) v = 0.3 - v;
        const Stereo<double> a = runDouble(both, music, other);
        const Stereo<double> b = runDouble(alone, music, constant(music.size(), 0.25));
        // Only the right inputs differ between the two runs, so any leak from right to left would
        // break this exact match.
        EXPECT_EQ(a.left, b.left) << dither;
    }
}

TEST(Zhysviblae, LoudPeaksAreSoftenedAndHeld)
{
    Seeded<Zhysviblae::Zhysviblae> fx;
    const Stereo<double> out = runDouble(fx, constant(400, 100.0, -100.0));
    // Past the threshold the clip settles at its own fixed point, just above 0.95.
    EXPECT_NEAR(out.left.back(), 0.955, 0.001);
    EXPECT_NEAR(out.right.back(), -0.955, 0.001);
    // The start counts as well: the jump from silence to 100 must not overshoot 1 on its way to
    // the settled level.
    for (double v : out.left) EXPECT_LT(std::fabs(v), 1.0);
}

TEST(Zhysviblae, FullGlueFollowsWithALimitedStep)
{
    Seeded<Zhysviblae::Zhysviblae> fx;
    fx.setParameter(0, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(40, 0.9, 0.9));
    double previous = 0.0;
    for (double v : out.left)
    {
        // The output may rise by at most 0.25 a frame, so it needs at least four frames to reach
        // 0.9. Only upward steps are limited by this check.
        EXPECT_LE(v - previous, 0.25 + 1e-12);
        previous = v;
    }
    EXPECT_NEAR(out.left.back(), 0.9, 1e-9);
}

TEST(Zhysviblae, GridPositionsLeaveOnlyWholeStepsNearTheChainsResult)
{
    const std::vector<double> in = quietSignal(3000);
    for (int position = 0; position < 4; ++position)
    {
        SCOPED_TRACE(position);
        for (const bool asFloat : {false, true})
        {
            Seeded<Zhysviblae::Zhysviblae> fx;
            fx.setParameter(5, kPositionOf[position]);
            const Stereo<double> out = asFloat ? runFloat(fx, {in, in}) : runDouble(fx, {in, in});
            for (std::size_t i = 1; i < in.size(); ++i)
            {
                const double steps = out.left[i] / kLsb;
                // Dividing by a power of two is exact here, so a value on the grid gives a whole
                // number with no rounding error to allow for.
                EXPECT_EQ(steps, std::floor(steps)) << i;
                // The alternating error feedback wanders by its own carried errors, so
                // only the other positions keep within a few steps.
                if (position != 1)
                {
                    // The input is rounded to float before the comparison so that the same limit
                    // serves the double and the float run.
                    EXPECT_LE(std::fabs(out.left[i] - static_cast<double>(static_cast<float>(in[i - 1]))),
                              3 * kLsb)
                        << i;
                }
                EXPECT_EQ(out.right[i] / kLsb, std::floor(out.right[i] / kLsb)) << i;
            }
        }
    }
}

TEST(Zhysviblae, NoiseShapedPositionStaysWithinAStepOfTheChainsResult)
{
    Seeded<Zhysviblae::Zhysviblae> fx;
    fx.setParameter(5, kPositionOf[4]);
    const std::vector<double> in = quietSignal(2000);
    const Stereo<double> out = runDouble(fx, in, in);
    bool offGrid = false;
    for (std::size_t i = 1; i < in.size(); ++i)
    {
        EXPECT_LE(std::fabs(out.left[i] - in[i - 1]), 1.01 * kLsb) << i;
        // One sample off the grid is enough; the flag then stays set.
        offGrid = offGrid || out.left[i] / kLsb != std::floor(out.left[i] / kLsb);
    }
    EXPECT_TRUE(offGrid); // the output is the shaped value, not the rounded one
}

TEST(Zhysviblae, SeedsMoveOnlyWhereAPositionDrawsFromThem)
{
    const std::vector<double> in = quietSignal(64);
    for (const int position : {0, 1, 4})
    {
        Seeded<Zhysviblae::Zhysviblae> fx;
        fx.setParameter(5, kPositionOf[position]);
        runDouble(fx, in, in);
        EXPECT_EQ(fx.seedL(), kSeedL) << position;
        EXPECT_EQ(fx.seedR(), kSeedR) << position;
    }
    // One frame: the wide noise draws the left seed one to three times and the right one
    // or two times; the high-passed noise draws only to redraw.
    const auto stepsTaken = [](uint32 start, uint32 now)
    {
        // Finds how many steps lead from one seed to the other, trying 0 to 3. Anything further
        // gives -1 and fails the lower bounds below, which is why the left seed needs no upper
        // bound of its own.
        for (int k = 0; k < 4; ++k)
            if (advancedBy(start, static_cast<std::size_t>(k)) == now) return k;
        return -1;
    };
    // Forty different seeds are tried because whether a redraw happens depends on how the first
    // noises fall.
    for (uint32 seed = 20000; seed < 20000 + 40 * 7919; seed += 7919)
    {
        Seeded<Zhysviblae::Zhysviblae> wide(44100.0f, seed, kSeedR);
        wide.setParameter(5, kPositionOf[2]);
        runDouble(wide, {0.1}, {0.1});
        EXPECT_GE(stepsTaken(seed, wide.seedL()), 1);
        EXPECT_GE(stepsTaken(kSeedR, wide.seedR()), 1);
        EXPECT_LE(stepsTaken(kSeedR, wide.seedR()), 2);

        Seeded<Zhysviblae::Zhysviblae> high(44100.0f, seed, kSeedR);
        high.setParameter(5, kPositionOf[3]);
        runDouble(high, {0.1}, {0.1});
        EXPECT_GE(stepsTaken(seed, high.seedL()), 0);
        EXPECT_GE(stepsTaken(kSeedR, high.seedR()), 0);
        // At this position a frame may leave a seed where it was, since a draw is made only when a
        // redraw is needed.
        EXPECT_LE(stepsTaken(kSeedR, high.seedR()), 1);
    }
}

// The wide triangular noise of one frame, from the rule: draw both, then redraw the left,
// the right and the left again while the two lie within 0.5 of each other.
struct Draws
{
    // The noise values left after the redraws, and the seeds as the frame leaves them.
    double noiseL, noiseR;
    uint32 seedL, seedR;
};
Draws wideNoise(uint32 seedL, uint32 seedR)
{
    const auto draw = [](uint32& s)
    {
        const uint32 before = s;
        s = xorshift32(s);
        // Adds two uniform values and takes off 1, which gives -1 to 1 with values near 0 the most
        // frequent. Seeds at half and then three quarters of the range give 0.5 - 1 + 0.75 = 0.25.
        // The second value becomes the first of the next draw.
        return (static_cast<double>(before) / 4294967295.0 - 1.0) + static_cast<double>(s) / 4294967295.0;
    };
    Draws d{draw(seedL), draw(seedR), 0, 0};
    // Each test sees the result of the one before it. With 0.1 and 0.3 the left is redrawn; if it
    // becomes -0.6 the distance is 0.9 and the other two lines do nothing. The left is thus drawn
    // one to three times and the right once or twice.
    if (std::fabs(d.noiseL - d.noiseR) < 0.5) d.noiseL = draw(seedL);
    if (std::fabs(d.noiseL - d.noiseR) < 0.5) d.noiseR = draw(seedR);
    if (std::fabs(d.noiseL - d.noiseR) < 0.5) d.noiseL = draw(seedL);
    // The seeds are copied only now, because the redraws above may have moved them on.
    d.seedL = seedL;
    d.seedR = seedR;
    return d;
}

TEST(Zhysviblae, WideNoiseRedrawsWhileTheChannelsLieClose)
{
    // The first frame leaves the chain as exactly 0, so the output is floor(noise) steps.
    for (uint32 seed = 50000; seed < 50000 + 60 * 104729u; seed += 104729u)
    {
        const uint32 seedR = xorshift32(seed ^ 0x5bd1e995u);
        Seeded<Zhysviblae::Zhysviblae> fx(44100.0f, seed, seedR);
        fx.setParameter(5, kPositionOf[2]);
        const Stereo<double> out = runDouble(fx, {0.3}, {-0.3});
        const Draws d = wideNoise(seed, seedR);
        EXPECT_EQ(fx.seedL(), d.seedL);
        EXPECT_EQ(fx.seedR(), d.seedR);
        // Rounding goes down, so a noise of -0.3 gives one step below 0 and a noise of 0.3 gives
        // exactly 0.
        EXPECT_EQ(out.left[0], std::floor(d.noiseL) * kLsb);
        EXPECT_EQ(out.right[0], std::floor(d.noiseR) * kLsb);
    }
}

TEST(ZhysviblaeWordLength, SlopeRoundingPicksAWholeNeighbourAndShiftsItsHistory)
{
    WordLengthStage stage;
    // An empty history: the nearer of the two candidates by plain distance.
    EXPECT_EQ(stage.slopeRound(0, 10.3, 17), 10);
    EXPECT_EQ(stage.roundingHistory[0][0], 10.0);
    // Now the history slopes down toward the last pick, which favours the upper one.
    EXPECT_EQ(stage.slopeRound(0, 10.3, 17), 11);
    // The second call has moved the first pick from cell 0 to cell 1, where cell 0 is the latest.
    // The other channel's history is still empty.
    EXPECT_EQ(stage.roundingHistory[0][1], 10.0);
    EXPECT_EQ(stage.roundingHistory[1][0], 0.0);
    for (int i = 0; i < 300; ++i)
    {
        const double v = 100.0 + 37.25 * std::sin(i * 0.05);
        const int32 pick = stage.slopeRound(1, v, 17);
        // Whatever the history suggests, the pick may only be one of the two whole numbers around
        // the value.
        EXPECT_TRUE(pick == std::floor(v) || pick == std::floor(v) + 1) << i;
    }

    // The shift reaches cell depth + 1 and no further.
    WordLengthStage shallow;
    // Ten calls are more than enough to fill cells 0 to 4, so a cell 5 that is still 0 shows where
    // the shift ends.
    for (int i = 0; i < 10; ++i) shallow.slopeRound(0, 5.0, 3);
    EXPECT_NE(shallow.roundingHistory[0][4], 0.0);
    EXPECT_EQ(shallow.roundingHistory[0][5], 0.0);
    WordLengthStage deep;
    // A hundred calls are the fewest that can carry the first pick to cell 99. That is the
    // furthest cell the largest depth of 98 uses, so the history needs at least 100 cells per
    // channel.
    for (int i = 0; i < 100; ++i) deep.slopeRound(0, 5.0, 98);
    EXPECT_NE(deep.roundingHistory[0][99], 0.0);
}

TEST(ZhysviblaeWordLength, LeadingDigits)
{
    const struct
    {
        double z;
        int digit;
    } cases[] = {{3.0, 3},
                 {45.0, 4},
                 {1.0, 1},
                 {9.99, 9},
                 {0.0071, 7},
                 {1e300, 1},
                 {0.0, 10},
                 {-5.0, 10},
                 {1e-8, 10},
                 {std::numeric_limits<double>::infinity(), 10},
                 {std::numeric_limits<double>::quiet_NaN(), 10}};
    // Digits 1 to 9 come from the scaled value, so 0.0071 gives 7. Zero, negative, very small and
    // non-finite values all give 10, which keeps the result usable as an index into the digit
    // counts.
    for (const auto& c : cases) EXPECT_EQ(leadingDigitOrOther(c.z), c.digit) << c.z;
}

// Runs one frame with the same value in both channels at control 0.7, position 4. The local values
// and seeds are thrown away; the tests look at what the stage keeps.
void gttzFrame(WordLengthStage& stage, double y)
{
    double left = y;
    double right = y;
    uint32 seedL = 1;
    uint32 seedR = 1;
    stage.finish<double>(left, right, seedL, seedR, blockAt(1.0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.7f));
}

TEST(ZhysviblaeWordLength, DigitScoresChooseTheUpperCandidateUnlessOneDigitIsOutside)
{
    // Both leading digits 1: equal scores, the upper candidate, counted once for digit 1.
    WordLengthStage stage;
    gttzFrame(stage, 1234.4 * kLsb);
    EXPECT_DOUBLE_EQ(stage.digitCounts[0][1], 302.0);
    // The candidates are 1234 and 1235. Taking the upper one leaves an error of 1235 - 1234.4 =
    // 0.6 of a step.
    EXPECT_NEAR(stage.shapedError[0], 0.6, 1e-9);
    // Negative values: digit 10 for both, the upper candidate, cell 10 grows.
    WordLengthStage negative;
    gttzFrame(negative, -20.25 * kLsb);
    EXPECT_DOUBLE_EQ(negative.digitCounts[0][10], 1001.0);
    // Rounding down gives -21, so the upper candidate is -20 and the error is -20 + 20.25 = 0.25.
    EXPECT_NEAR(negative.shapedError[0], 0.25, 1e-9);
    // The counts never run away: past 982 they all decay.
    WordLengthStage busy;
    for (int i = 0; i < 5000; ++i) gttzFrame(busy, 1500.0 * kLsb);
    EXPECT_LE(busy.digitCounts[0][1], 983.0);
    // Digit 2 is never picked here, so its count can only shrink through the shared decay.
    EXPECT_LT(busy.digitCounts[0][2], 176.0);
    EXPECT_LE(std::fabs(busy.shapedError[0]), 1.0 + 1e-9);
}

TEST(Zhysviblae, ANonNumberDoesNotSilenceTheChainForGood)
{
    for (int position = 0; position < 6; ++position)
    {
        SCOPED_TRACE(position);
        Seeded<Zhysviblae::Zhysviblae> fx;
        fx.setParameter(5, kPositionOf[position]);
        std::vector<double> in = quietSignal(200);
        in[20] = std::numeric_limits<double>::quiet_NaN();
        in[21] = std::numeric_limits<double>::infinity();
        const Stereo<double> out = runDouble(fx, in, in);
        // Eighteen frames after the infinity are allowed for recovery.
        for (std::size_t i = 40; i < in.size(); ++i) EXPECT_TRUE(std::isfinite(out.left[i])) << i;
        // Being finite is not enough, as a muted chain would be finite too. The last output has to
        // follow the input of one frame earlier again.
        EXPECT_NEAR(out.left.back(), in[in.size() - 2], 0.05);
    }
}

TEST(Zhysviblae2, WithoutTheSideCutItIsZhysviblae)
{
    const std::vector<double> left = quietSignal(500);
    std::vector<double> right = left;
    // The channels are made different so that a side stage still at work would show in the
    // comparison.
    for (double& v : right) v = -0.5 * v + 0.1;
    for (const float dither : {0.0f, 0.7f, 1.0f})
    {
        Seeded<Zhysviblae::Zhysviblae> one;
        Seeded<Zhysviblae2::Zhysviblae2> two;
        const float settings[] = {0.3f, 0.8f, 0.2f, 0.6f, 0.7f, dither};
        for (int i = 0; i < 6; ++i)
        {
            one.setParameter(i, settings[i]);
            // Zhysviblae2 has the side cut at index 0, so the shared controls sit one index
            // higher. The cut itself stays at its default.
            two.setParameter(i + 1, settings[i]);
        }
        const Stereo<double> a = runDouble(one, left, right);
        const Stereo<double> b = runDouble(two, left, right);
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            EXPECT_NEAR(a.left[i], b.left[i], 4 * kLsb) << i;
            EXPECT_NEAR(a.right[i], b.right[i], 4 * kLsb) << i;
        }
    }
}

TEST(Zhysviblae2, IdenticalChannelsPassTheSideStageUnchanged)
{
    Seeded<Zhysviblae2::Zhysviblae2> fx;
    fx.setParameter(0, 1.0f);
    const std::vector<double> in = quietSignal(300);
    const Stereo<double> out = runDouble(fx, in, in);
    // Equal channels have no difference to cut, so even at full setting only the one-sample delay
    // remains.
    for (std::size_t i = 1; i < in.size(); ++i) EXPECT_NEAR(out.left[i], in[i - 1], 1e-12) << i;
    // Reading the control back shows that the setting was really in force during the run.
    EXPECT_EQ(fx.self().getParameter(0), 1.0f);
}

TEST(Zhysviblae2, ALowStereoDifferenceIsNarrowedTowardMono)
{
    Seeded<Zhysviblae2::Zhysviblae2> fx;
    fx.setParameter(0, 1.0f);
    // The run is long so that the low-passes following the difference can settle.
    const Stereo<double> out = runDouble(fx, constant(6000, 0.3, 0.1));
    // A constant difference s is left as s - sin(s).
    EXPECT_NEAR(out.left.back() - out.right.back(), 0.2 - std::sin(0.2), 1e-6);
    // The sum of the channels keeps its value of 0.4: what one side loses the other gains.
    EXPECT_NEAR(out.left.back() + out.right.back(), 0.4, 1e-9);
}
} // namespace
} // namespace taviromnivar::testing
