// Troam: the six cabinet models, the kernel, the values fixed at each block start, the
// step grid at high sample rates and the bounds of its state.
#include "unit/EffectTestSupport.h"

#include "host/effects/cabinets/Troam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Troam::CabinetModel;
using Troam::cabinetModel;

// Pins the cabinet effect from the inside out: its six weight lists, the kernel that applies them,
// the values a block derives from the parameters, and then whole runs over test signals. The probe
// gives the tests the block values, the step counter and both channels, so they can plant state
// before a run and read it afterwards. The model tests loop over one table of reference cases.
// Tests that process audio set the sample rate first, because it decides how many frames lie
// between two steps.
class TroamProbe : public Probe<Troam::Troam>
{
public:
    BlockValues values() const { return blockValues(); }
    // Derives the block values anew on each call, so a parameter set just before already counts.
    int32 window() const { return blockValues().levelWindow; }
    // Frames counted towards the next step. It carries over between blocks: at a span of 4, two
    // frames leave it at 2.
    int32 stepCount() const { return steps.cycleStep; }
    // A reference rather than a copy, so a test can write into the live state.
    taviromnivar::Troam::CabinetChannel& left() { return channelL; }
    taviromnivar::Troam::CabinetChannel& right() { return channelR; }
};

// ---- Models ---------------------------------------------------------------------------

struct ModelCase
{
    int number;
    // Number of weights, which is also the age in steps of the oldest value the kernel weighs.
    int length;
    double firstBase;
    double firstSlope;
    double lastBase;
    double lastSlope;
    // Sums are rounded to four decimals, which is why they are compared within 5e-5.
    double sumBases;
    double sumSlopes;
    // Decibels at loudness 0, with db1 at loudness 1, both in the order of kFrequencies and
    // rounded to one decimal.
    double db0[7];
    double db1[7];
};

// The end weights carry full precision because they are compared exactly. Model 6 is one slot
// shorter than the others, which the kernel tests use to show where a list stops.
const ModelCase kModels[] = {
    {1,
     82,
     1.2955048161047513,
     0.19713872057074355,
     0.08557960776024547,
     -0.03482514309492527,
     -1.8137,
     -5.1908,
     {9.2, 11.6, 17.1, 19.2, 13.6, 2.1, -3.8},
     {16.7, 6.6, 20.2, 23.0, 18.2, 3.5, -3.9}},
    {2,
     82,
     1.316982503133084,
     -0.08140616497621633,
     -0.16441643451155163,
     -0.02314691954338197,
     -5.3335,
     3.4423,
     {14.5, 9.7, 15.5, 20.9, 11.4, 2.9, -4.1},
     {8.1, 6.6, 12.8, 18.0, 8.1, 2.9, -3.5}},
    {3,
     82,
     1.3040658477616744,
     -0.01410622186823351,
     -0.00523671715033842,
     0.07068798057534148,
     -3.1555,
     -3.0634,
     {10.3, 13.3, 9.2, 10.8, 12.4, 6.6, -2.9},
     {16.4, 19.5, 18.0, 13.8, 11.9, 0.9, -3.3}},
    {4,
     82,
     1.3181968080140456,
     0.00362521700518292,
     -0.05108041495077725,
     0.01796071525570735,
     -5.6752,
     -1.2562,
     {15.3, 11.9, 14.4, 14.1, 12.5, -2.3, -3.7},
     {17.5, 16.8, 16.5, 14.9, 14.1, 0.5, -4.0}},
    {5,
     82,
     1.4213307061985523,
     -0.182709038131045,
     0.06080831637644498,
     -0.02909500789113911,
     -4.5511,
     -0.0365,
     {13.7, 17.2, 14.8, 13.4, 13.5, 4.4, -2.8},
     {13.5, 15.1, 12.3, 9.2, 11.9, 4.5, -3.8}},
    {6,
     81,
     1.3547203140549424,
     0.00220914099195157,
     -0.1318345884510844,
     0.06657454442471208,
     -6.5878,
     0.9732,
     {17.5, 23.3, 21.4, 23.7, 16.4, 0.9, -4.1},
     {15.7, 19.1, 19.8, 17.4, 15.6, -1.1, -4.1}},
};

// Column order of db0 and db1; reordering these means reordering both arrays in each case.
const double kFrequencies[7] = {100.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0};

// Computes the magnitude response straight from the weights, without running the effect. At
// frequency 0 each rotation is 1, so model 1 at loudness 0 would give |-1.8137|, about 5.17 dB. An
// empty model sums to 0 and yields minus infinity.
double responseDb(const CabinetModel& model, double loudness, double frequency)
{
    std::complex<double> h = 0.0;
    // Counts from 1 because pairs[0] weighs the value one step old, not the current one.
    for (int k = 1; k <= model.length; ++k)
    {
        // Each weight moves linearly with loudness, so loudness 0 leaves the bases alone and
        // loudness 1 adds each slope once.
        const double w = model.pairs[k - 1].base + model.pairs[k - 1].slope * loudness;
        h += w * std::polar(1.0, -2.0 * 3.141592653589793 * frequency / 44100.0 * k);
    }
    return 20.0 * std::log10(std::abs(h));
}

TEST(TroamModels, ListsHaveTheirSlotsEndsAndSums)
{
    for (const ModelCase& c : kModels)
    {
        SCOPED_TRACE(c.number);
        const CabinetModel m = cabinetModel(c.number);
        // Has to stop the test on a mismatch, since c.length is used below to index the last pair.
        ASSERT_EQ(m.length, c.length);
        EXPECT_EQ(m.pairs[0].base, c.firstBase);
        EXPECT_EQ(m.pairs[0].slope, c.firstSlope);
        EXPECT_EQ(m.pairs[c.length - 1].base, c.lastBase);
        EXPECT_EQ(m.pairs[c.length - 1].slope, c.lastSlope);
        double bases = 0.0, slopes = 0.0;
        for (int k = 0; k < m.length; ++k)
        {
            bases += m.pairs[k].base;
            slopes += m.pairs[k].slope;
        }
        EXPECT_NEAR(bases, c.sumBases, 5e-5);
        EXPECT_NEAR(slopes, c.sumSlopes, 5e-5);
        // A negative sum means that a constant input comes out with its sign turned at loudness 0.
        EXPECT_LT(bases, 0.0);
    }
    // Numbers just outside 1 to 6 give a model without weights instead of the nearest valid one.
    EXPECT_EQ(cabinetModel(0).length, 0);
    EXPECT_EQ(cabinetModel(7).length, 0);
}

TEST(TroamModels, ResponsesAtLoudnessZeroAndOne)
{
    for (const ModelCase& c : kModels)
        for (int f = 0; f < 7; ++f)
        {
            SCOPED_TRACE(std::to_string(c.number) + " at " + std::to_string(kFrequencies[f]));
            const CabinetModel m = cabinetModel(c.number);
            // 0.05 dB is half a unit of the last decimal in the table.
            EXPECT_NEAR(responseDb(m, 0.0, kFrequencies[f]), c.db0[f], 0.05);
            EXPECT_NEAR(responseDb(m, 1.0, kFrequencies[f]), c.db1[f], 0.05);
        }
}

TEST(TroamModels, EveryModelFallsAwayAboveTheMidBand)
{
    for (const ModelCase& c : kModels)
        for (double loudness : {0.0, 1.0})
        {
            SCOPED_TRACE(std::to_string(c.number) + " at loudness " + std::to_string(loudness));
            const CabinetModel m = cabinetModel(c.number);
            double top = 0.0;
            int count = 0;
            // Averages 21 points, 17000 to 22000 in steps of 250, so a single notch or peak does
            // not decide the result. The end stays below 22050, half the 44100 rate used in
            // responseDb.
            for (double f = 17000.0; f <= 22000.0; f += 250.0, ++count) top += responseDb(m, loudness, f);
            EXPECT_LT(top / count, responseDb(m, loudness, 4000.0) - 6.0);
        }
}

TEST(TroamModels, SecondRowsOfTheLists)
{
    // The ends and sums would not notice two inner entries changing places, so a few are pinned by
    // index.
    EXPECT_EQ(cabinetModel(1).pairs[3].base, 0.8855378429082269);
    EXPECT_EQ(cabinetModel(3).pairs[3].base, -0.00018126260714707);
    EXPECT_EQ(cabinetModel(6).pairs[2].slope, -0.42647194712964054);
}

TEST(TroamKernel, AValueReachesTheKernelOneStepLaterAndLeavesAfterTheLastSlot)
{
    // Slot 0 for the current value plus 82 for the longest list.
    double history[83] = {};
    const CabinetModel m1 = cabinetModel(1);
    // In slot 0, this step's own value, it has no weight.
    history[0] = 0.5;
    EXPECT_EQ(Troam::cabinetKernel(m1, history, 0.0), 0.0);
    history[0] = 0.0;
    history[1] = 0.5;
    // Exact equality works because the other slots hold 0 and add nothing to the sum.
    EXPECT_EQ(Troam::cabinetKernel(m1, history, 0.0), 1.2955048161047513 * 0.5);
    // Loudness is not held to 1 here: the weight becomes 1.2955 + 0.1971 * 2 = 1.6898, and half of
    // that is about 0.8449.
    EXPECT_EQ(Troam::cabinetKernel(m1, history, 2.0), (1.2955048161047513 + 0.19713872057074355 * 2.0) * 0.5);
    history[1] = 0.0;
    history[82] = 1.0;
    EXPECT_EQ(Troam::cabinetKernel(m1, history, 0.0), 0.08557960776024547);
    // Model 6 ends at slot 81, so the 1.0 in slot 82 is out of its reach.
    EXPECT_EQ(Troam::cabinetKernel(cabinetModel(6), history, 0.0), 0.0);
    EXPECT_EQ(Troam::cabinetKernel(cabinetModel(0), history, 0.0), 0.0);
}

TEST(TroamKernel, AConstantHistoryGivesTheSumOfTheBases)
{
    double history[83];
    // Slot 0 is filled as well but has no weight, so the result is still the plain sum of the
    // bases.
    for (double& h : history) h = 1.0;
    EXPECT_NEAR(Troam::cabinetKernel(cabinetModel(1), history, 0.0), -1.8137, 5e-5);
    EXPECT_NEAR(Troam::cabinetKernel(cabinetModel(6), history, 0.0), -6.5878, 5e-5);
}

// ---- Block values ---------------------------------------------------------------------

TEST(TroamBlock, DefaultValues)
{
    TroamProbe fx;
    const auto v = fx.values();
    EXPECT_EQ(v.model.pairs, cabinetModel(1).pairs);
    // intensity4 and dryRazoda add up to 1, as do offAxisMix and onAxisMix below; a change to one
    // share has to move the other.
    EXPECT_NEAR(v.intensity4, 0.1897, 1e-4);
    EXPECT_NEAR(v.dryRazoda, 0.8103, 1e-4);
    EXPECT_NEAR(v.blendNorm, 1.7590, 1e-4);
    // The expected fall limits agree with the cube roots of the rise limits: 0.156 gives 0.538,
    // and 0.734 gives 0.902 for the output pair.
    EXPECT_NEAR(v.riseLimit, 0.156, 1e-3);
    EXPECT_NEAR(v.fallLimit, 0.538, 1e-3);
    EXPECT_NEAR(v.outRiseLimit, 0.734, 1e-3);
    EXPECT_NEAR(v.outFallLimit, 0.902, 1e-3);
    EXPECT_NEAR(v.outNorm, 0.950, 1e-3);
    EXPECT_NEAR(v.integRate, 0.07230, 1e-5);
    EXPECT_NEAR(v.integNorm, 0.98760, 1e-5);
    EXPECT_NEAR(v.deadBand, 0.000653, 1e-6);
    EXPECT_NEAR(v.offAxisMix, 0.0359, 1e-4);
    EXPECT_NEAR(v.onAxisMix, 0.9641, 1e-4);
    EXPECT_EQ(v.outGain, 0.25);
    EXPECT_NEAR(v.loudnessDepth, 0.2372, 1e-4);
    EXPECT_EQ(v.levelWindow, 7);
}

TEST(TroamBlock, ModelsFollowCabType)
{
    // The range is cut into sixths, and an upper edge belongs to the lower model: 0.5 * 6 is
    // exactly 3 and picks model 3, while 0.1668 * 6 = 1.0008 already picks model 2. Values outside
    // 0 to 1 select the empty model.
    const std::pair<float, int> cases[] = {{0.0f, 1},    {0.1666f, 1}, {0.1668f, 2}, {0.5f, 3},
                                           {0.8336f, 6}, {1.0f, 6},    {1.2f, 0},    {-0.1f, 0}};
    for (const auto& [value, number] : cases)
    {
        TroamProbe fx;
        fx.setParameter(Troam::kCabType, value);
        EXPECT_EQ(fx.values().model.pairs, cabinetModel(number).pairs) << value;
    }
}

TEST(TroamBlock, RoomLoudnessSetsTheLimits)
{
    TroamProbe loud;
    loud.setParameter(Troam::kRmLoud, 1.0f);
    // The two ends of the parameter lie exactly 1 apart in the rise limit, 0.021 against 1.021, so
    // full loudness still leaves a small rise.
    EXPECT_NEAR(loud.values().riseLimit, 0.021, 1e-12);
    EXPECT_NEAR(loud.values().fallLimit, 0.2759, 1e-4);
    TroamProbe quiet;
    quiet.setParameter(Troam::kRmLoud, 0.0f);
    EXPECT_NEAR(quiet.values().riseLimit, 1.021, 1e-12);
}

TEST(TroamBlock, LevelWindowFollowsCabSizeAndStaysInsideTheHistory)
{
    // The rows fit size * 5 cut towards zero, plus 4: 0.19 gives 0 + 4, 0.2 gives 1 + 4, and -0.3
    // gives -1 + 4 = 3. The last row is far beyond what an int32 can hold.
    const std::pair<float, int32> cases[] = {{0.0f, 4},
                                             {0.19f, 4},
                                             {0.2f, 5},
                                             {0.4f, 6},
                                             {0.6f, 7},
                                             {0.8f, 8},
                                             {0.99f, 8},
                                             {1.0f, 9},
                                             // Typed values beyond the range are held to 1..9.
                                             {-0.3f, 3},
                                             {-3.0f, 1},
                                             {5.0f, 9},
                                             {1e30f, 9}};
    for (const auto& [value, window] : cases)
    {
        TroamProbe fx;
        fx.setParameter(Troam::kCabSize, value);
        EXPECT_EQ(fx.window(), window) << value;
    }
}

TEST(TroamBlock, ExtremeCabSizesStillGiveFiniteOutput)
{
    for (float size : {-3.0f, -0.3f, 5.0f, 1e30f})
    {
        TroamProbe fx;
        fx.sampleRate = 44100.0f;
        fx.setParameter(Troam::kCabSize, size);
        // 3000 frames go far past the 82 slots of history, so old values are in use as well.
        const Stereo<double> out = runDouble(fx, testSignal(3000), testSignal(3000));
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v)) << size;
    }
}

// ---- The step grid --------------------------------------------------------------------

TEST(TroamSteps, AtTheCommonRatesEveryFrameIsAStep)
{
    const std::vector<double> x = testSignal(2000);
    auto a = probeAt<Troam::Troam>(44100.0f);
    auto b = probeAt<Troam::Troam>(48000.0f);
    auto c = probeAt<Troam::Troam>(30000.0f);
    const Stereo<double> outA = runDouble(*a, x, x);
    const Stereo<double> outB = runDouble(*b, x, x);
    const Stereo<double> outC = runDouble(*c, x, x);
    // Bit-equal output shows that the rate affects the sound through the span alone, which is 1 at
    // all three rates.
    EXPECT_EQ(outA.left, outB.left);
    EXPECT_EQ(outA.left, outC.left);
}

// At a span of n the step runs on every nth frame with that frame's input, its frame
// carries the previous step's result and the frames after it equal parts towards the
// new one; the steps themselves are those of a span of 1 on every nth input.
void expectSpan(float rate, int span)
{
    SCOPED_TRACE(rate);
    const std::vector<double> x = testSignal(3000);
    std::vector<double> every;
    // The first step falls on frame span - 1, so at a span of 4 the inputs taken are frames 3, 7,
    // 11 and so on.
    for (std::size_t i = static_cast<std::size_t>(span - 1); i < x.size();
         i += static_cast<std::size_t>(span))
        every.push_back(x[i]);
    auto slow = probeAt<Troam::Troam>(44100.0f);
    const std::vector<double> steps = runDouble(*slow, every, every).left;
    auto fast = probeAt<Troam::Troam>(rate);
    const std::vector<double> out = runDouble(*fast, x, x).left;
    // Starts at 1 because a previous step is needed, and ends one step early so that the frames
    // after stepFrame still lie inside the output.
    for (std::size_t j = 1; j + 1 < steps.size(); ++j)
    {
        // For a span of 4 and j = 1 this is frame 7. It carries steps[0], frames 8 to 10 go 1/4,
        // 2/4 and 3/4 of the way, and frame 11 carries steps[1].
        const std::size_t stepFrame = j * static_cast<std::size_t>(span) + static_cast<std::size_t>(span - 1);
        const double prev = steps[j - 1];
        const double next = steps[j];
        ASSERT_EQ(out[stepFrame], prev) << j;
        // The parts between steps get a tiny tolerance, since the order of the arithmetic may
        // round differently.
        for (int i = 1; i < span; ++i)
            ASSERT_NEAR(out[stepFrame + static_cast<std::size_t>(i)], prev + (next - prev) * i / span, 1e-15)
                << j;
    }
}

TEST(TroamSteps, HighRatesStepEverySecondThirdOrFourthFrame)
{
    // The span is the whole number of times 44100 fits into the rate, held to 4: 96000 gives 2.18
    // and so 2, 144000 gives 3.27 and so 3, and 352800 gives 8 and so 4.
    expectSpan(96000.0f, 2);
    expectSpan(132300.0f, 3);
    expectSpan(144000.0f, 3);
    expectSpan(192000.0f, 4);
    expectSpan(352800.0f, 4);
}

TEST(TroamSteps, ABlockOfNoFramesOnlyPullsTheCounterUnderASmallerSpan)
{
    auto fx = makeAt<TroamProbe>(192000.0f);
    runDouble(*fx, testSignal(2));
    EXPECT_EQ(fx->stepCount(), 2);
    runEmpty(*fx);
    EXPECT_EQ(fx->stepCount(), 2);
    // The rate changes between blocks without a reset. The counter of 2 is then too large for a
    // span of 2 and drops to 1, the highest that span allows; at a span of 1 it drops to 0.
    fx->sampleRate = 96000.0f;
    runEmpty(*fx);
    EXPECT_EQ(fx->stepCount(), 1);
    fx->sampleRate = 44100.0f;
    runEmpty(*fx);
    EXPECT_EQ(fx->stepCount(), 0);
}

// ---- Levels and bounds ----------------------------------------------------------------

TEST(TroamLevels, OutputZeroSilencesTheDoubleOperation)
{
    TroamProbe fx;
    fx.sampleRate = 44100.0f;
    fx.setParameter(Troam::kOutput, 0.0f);
    for (double v : runDouble(fx, testSignal(500)).left) ASSERT_EQ(v, 0.0);
}

TEST(TroamLevels, IntegratorsBeyondAHundredRestartTheirChannelOnly)
{
    TroamProbe fx;
    fx.sampleRate = 44100.0f;
    fx.left().integrator[1] = 99.0; // the cabinet path's integrator of the first step
    // Markers that did not go over the limit themselves: the left one must be cleared along with
    // its channel, the right one must survive.
    fx.left().integrator[0] = 0.5;
    fx.right().integrator[0] = 0.5;
    runDouble(fx, std::vector<double>{0.3});
    // All four restart; the blend path's then integrates from 0 in the same step.
    EXPECT_EQ(fx.left().integrator[0], 0.0);
    EXPECT_EQ(fx.left().integrator[1], 0.0);
    EXPECT_EQ(fx.left().integrator[2], 0.0);
    EXPECT_LT(std::fabs(fx.left().integrator[3]), 0.05);
    EXPECT_EQ(fx.right().integrator[0], 0.5);
}

TEST(TroamLevels, LevelSumsStayBetweenZeroAndThirteen)
{
    TroamProbe fx;
    fx.sampleRate = 44100.0f;
    fx.setParameter(Troam::kRmLoud, 0.0f);
    std::vector<double> loud(4000);
    // Full swings of 40 on alternate frames, with the room loudness at 0 for the largest rise
    // limit, push the sum as high as it will go in this test.
    for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = (i % 2 == 0 ? 1.0 : -1.0) * 40.0;
    runDouble(fx, loud);
    EXPECT_LE(fx.left().levelSum, 13.0);
    EXPECT_GT(fx.left().levelSum, 0.0);
    runDouble(fx, std::vector<double>(4000, 1e-20));
    // Exactly 0 is expected, so no rounding residue of the loud part may remain in the sum.
    EXPECT_EQ(fx.left().levelSum, 0.0);
}

TEST(TroamLevels, SilenceInGivesNearSilenceOut)
{
    auto fx = probeAt<Troam::Troam>(44100.0f);
    // 1e-4 is 80 dB below a full scale of 1.0; the test does not ask for exact zeros.
    for (double v : runDouble(*fx, std::vector<double>(3000, 0.0)).left) ASSERT_LT(std::fabs(v), 1e-4);
}
} // namespace
} // namespace taviromnivar::testing
