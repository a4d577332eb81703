/*
 * Runs processFrames directly, with small lambdas in place of an effect's own steps, and checks
 * what reaches those steps, what is written and where the seeds end. Most tests go through `run`,
 * which works in place on copies and hands the results back as doubles, while the caller's seeds
 * are advanced by reference. expectFrames recomputes each style independently in the order the
 * frame must keep: guard with the old seeds, step the seeds, then dither with the new ones. The
 * last tests cover gains shown and typed in decibels, the typed ones through a minimal effect with
 * one control.
 */
#include "host/effects/saturation/SaturationFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace taviromnivar::saturation
{
namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Holds doubles for float runs too. Widening a float is exact, so results can still be compared
// with EXPECT_EQ.
struct Block
{
    std::vector<double> left;
    std::vector<double> right;
};

// Runs the frame over copies of the two channels, in place, with the given steps.
template <typename T, class Steps>
Block run(const Block& in, uint32& seedL, uint32& seedR, Steps&& steps, const FrameStyle& style)
{
    // For T = float the input is rounded here, so expected values have to start from the rounded
    // sample.
    std::vector<T> l(in.left.begin(), in.left.end());
    std::vector<T> r(in.right.begin(), in.right.end());
    T* channels[2] = {l.data(), r.data()};
    // The count comes from the left channel alone; both channels of a Block must have the same
    // length.
    processFrames<T>(channels, channels, static_cast<int32>(l.size()), seedL, seedR, steps, style);
    return {std::vector<double>(l.begin(), l.end()), std::vector<double>(r.begin(), r.end())};
}

// Takes only the two samples. The frame also accepts steps with four arguments, as a later test
// shows.
const auto kPassThrough = [](double&, double&) {};

struct GuardCase
{
    double input;
    bool replaced;
};

TEST(SaturationFrame, TheGuardReplacesOnlyMagnitudesBelowItsThreshold)
{
    // The cases close in on the threshold from both sides: 1.17e-23 is replaced and 1.18e-23 is
    // kept, whatever the sign. 1e-310 is a subnormal double, and -0.0 counts as zero.
    const GuardCase cases[] = {
        {0.0, true},       {-0.0, true},      {1e-310, true},     {-3e-42, true}, {1.17e-23, true},
        {-1.17e-23, true}, {1.18e-23, false}, {-1.18e-23, false}, {0.25, false},
    };
    for (const GuardCase& c : cases)
    {
        uint32 seedL = 123456789u, seedR = 4000000000u;
        double seen = 0.0;
        run<double>(
            {{c.input}, {c.input}}, seedL, seedR, [&](double& l, double&) { seen = l; }, kStandardFrame);
        // The replacement uses the seed from before the step and is positive even for negative
        // input: 123456789 * 1.18e-17 is about 1.46e-9.
        const double expected = c.replaced ? 123456789.0 * 1.18e-17 : c.input;
        EXPECT_EQ(seen, expected) << c.input;
    }
    // A NaN fails the comparison and is passed on.
    uint32 seedL = 5u, seedR = 5u;
    double seen = 0.0;
    run<double>(
        {{kNaN}, {0.5}}, seedL, seedR, [&](double& l, double&) { seen = l; }, kStandardFrame);
    // A NaN compares unequal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(seen));
}

struct StyleCase
{
    const char* name;
    FrameStyle style;
};

// What one frame should give for an input x under a style, worked out step by step.
void expectFrames(const StyleCase& c, bool floatPath)
{
    // Frame 0 needs no guard. In the others just one channel falls below the threshold: left in
    // frames 1 and 3, right in frame 2. That shows whether the guard treats the channels
    // separately.
    const Block in{{0.5, 0.0, -0.75, 1e-30}, {-0.25, 0.125, 0.0, 0.9}};
    uint32 seedL = 2863311530u, seedR = 2863311531u; // close together: the spread moves R
    uint32 expectL = seedL, expectR = seedR;
    const Block out = floatPath ? run<float>(in, seedL, seedR, kPassThrough, c.style)
                                : run<double>(in, seedL, seedR, kPassThrough, c.style);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        // 0.9 has no exact float form, so the float path must begin with the same rounding that
        // `run` applies.
        double xL = static_cast<double>(floatPath ? static_cast<float>(in.left[i]) : in.left[i]);
        double xR = static_cast<double>(floatPath ? static_cast<float>(in.right[i]) : in.right[i]);
        if (c.style.guard)
        {
            xL = guardDenormal(xL, expectL);
            xR = guardDenormal(xR, expectR);
        }
        // Hold stops the seeds on both paths, FloatOnly just on the double path.
        const bool steps =
            c.style.seeds != SeedStep::Hold && (floatPath || c.style.seeds != SeedStep::FloatOnly);
        if (steps)
        {
            expectL = xorshift32(expectL);
            expectR = xorshift32(expectR);
            if (c.style.seeds == SeedStep::Spread &&
                (expectL - expectR < 0x40000000u || expectR - expectL < 0x40000000u))
                expectR = xorshift32(expectR);
        }
        double wantL = xL, wantR = xR;
        if (floatPath)
        {
            if (c.style.dither == FinalDither::None)
            {
                wantL = static_cast<float>(xL);
                wantR = static_cast<float>(xR);
            }
            else
            {
                // Subtracting 2147483647 centres the seed around zero, and the exponent scales the
                // noise to the sample. For 0.5, e is 0 and the noise reaches 2^31 * 5.5e-36 *
                // 2^62, about 5.4e-8, just under the float spacing of 6.0e-8 there. The exponent
                // comes from the rounded float, but the noise is added to the double. frexp gives
                // 0 for a zero sample, which therefore gets the same noise as 0.5.
                const double amp = c.style.dither == FinalDither::FloatFine ? 3.553e-44 : 5.5e-36;
                int e = 0;
                std::frexp(static_cast<float>(xL), &e);
                wantL = static_cast<float>(xL + (expectL - 2147483647.0) * amp * std::ldexp(1.0, e + 62));
                std::frexp(static_cast<float>(xR), &e);
                wantR = static_cast<float>(xR + (expectR - 2147483647.0) * amp * std::ldexp(1.0, e + 62));
            }
        }
        else if (c.style.dither == FinalDither::FloatAndDouble)
        {
            // Here the exponent comes from the double itself. At 0.5 the noise reaches about
            // 1.09e-16, just under the double spacing of 1.11e-16.
            int e = 0;
            std::frexp(xL, &e);
            wantL = xL + (expectL - 2147483647.0) * 1.1e-44 * std::ldexp(1.0, e + 62);
            std::frexp(xR, &e);
            wantR = xR + (expectR - 2147483647.0) * 1.1e-44 * std::ldexp(1.0, e + 62);
        }
        // Equality is exact on purpose: a tolerance could hide the dither, which is smaller than
        // one rounding step.
        EXPECT_EQ(out.left[i], wantL) << c.name << (floatPath ? " float" : " double") << " frame " << i;
        EXPECT_EQ(out.right[i], wantR) << c.name << (floatPath ? " float" : " double") << " frame " << i;
    }
    EXPECT_EQ(seedL, expectL) << c.name;
    EXPECT_EQ(seedR, expectR) << c.name;
}

TEST(SaturationFrame, EachStyleGuardsStepsAndDithersAsItSays)
{
    const StyleCase cases[] = {
        {"standard", kStandardFrame},
        {"silencing", kSilencingFrame},
        {"unguarded", kUnguardedFrame},
        {"undithered", kUnditheredFrame},
        {"seed step only", kSeedStepOnlyFrame},
        {"guard only", kGuardOnlyFrame},
        {"spread and fine", kSpreadFineFrame},
        {"spread, no dither", kSpreadUnditheredFrame},
        {"double holds the seeds", kDoubleHoldsSeedsFrame},
        {"dither to 64-bit", kDoubleDitheredFrame},
        {"bare", kBareFrame},
    };
    for (const StyleCase& c : cases)
    {
        expectFrames(c, false);
        expectFrames(c, true);
    }
}

TEST(SaturationFrame, TheSpreadMovesTheRightSeedOnlyWhenTheTwoAreClose)
{
    // After their plain steps these two are far apart; the spread leaves them alone.
    uint32 farL = 1u, farR = 0x80000000u;
    // The run advances these copies; farL and farR keep the starting values for the expectation.
    uint32 l = farL, r = farR;
    run<double>({{0.5}, {0.5}}, l, r, kPassThrough, {true, SeedStep::Spread, FinalDither::None});
    const uint32 stepL = xorshift32(farL), stepR = xorshift32(farR);
    // Guards the choice of seeds: if they landed less than 2^30 apart after one step, the checks
    // below would no longer test the far case, so the test stops here.
    ASSERT_FALSE(stepL - stepR < 0x40000000u || stepR - stepL < 0x40000000u);
    EXPECT_EQ(l, stepL);
    EXPECT_EQ(r, stepR);
    // Equal seeds stay equal after the plain steps, so the right one takes another.
    l = 77777u;
    r = 77777u;
    run<double>({{0.5}, {0.5}}, l, r, kPassThrough, {true, SeedStep::Spread, FinalDither::None});
    EXPECT_EQ(l, xorshift32(77777u));
    EXPECT_EQ(r, xorshift32(xorshift32(77777u)));
}

TEST(SaturationFrame, NoFramesMeansNoOutputAndNoSeedStep)
{
    for (const int32 count : {0, -1, -4096})
    {
        double l[1] = {0.5}, r[1] = {0.25};
        double* channels[2] = {l, r};
        uint32 seedL = 99u, seedR = 100u;
        int calls = 0;
        // Called directly because `run` takes its count from a vector and cannot pass a negative
        // one.
        processFrames<double>(channels, channels, count, seedL, seedR, [&](double&, double&) { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(l[0], 0.5);
        EXPECT_EQ(r[0], 0.25);
        EXPECT_EQ(seedL, 99u);
        EXPECT_EQ(seedR, 100u);
    }
}

TEST(SaturationFrame, BothInputsAreReadBeforeEitherOutputIsWrittenInPlace)
{
    uint32 seedL = 1u, seedR = 2u;
    // The swap makes each output carry the other channel's input, which a frame that finished one
    // channel before the other could not deliver.
    const Block out = run<double>(
        {{0.5, 0.25}, {-0.5, -0.25}}, seedL, seedR, [](double& l, double& r) { std::swap(l, r); },
        kStandardFrame);
    EXPECT_EQ(out.left, (std::vector<double>{-0.5, -0.25}));
    EXPECT_EQ(out.right, (std::vector<double>{0.5, 0.25}));
}

TEST(SaturationFrame, StepsMayAskForTheSamplesAsReadBeforeTheGuard)
{
    uint32 seedL = 1000u, seedR = 2000u;
    std::vector<double> raw, guarded;
    run<double>(
        {{0.0, 0.5}, {1e-300, -0.5}}, seedL, seedR,
        [&](double& l, double& r, double rawL, double rawR)
        {
            guarded.push_back(l);
            guarded.push_back(r);
            raw.push_back(rawL);
            raw.push_back(rawR);
        },
        kStandardFrame);
    EXPECT_EQ(raw, (std::vector<double>{0.0, 1e-300, 0.5, -0.5}));
    // The guard uses the starting seeds in the first frame: 1000 * 1.18e-17 is 1.18e-14. The raw
    // values above still show 0.0 and 1e-300.
    EXPECT_EQ(guarded[0], 1000.0 * 1.18e-17);
    EXPECT_EQ(guarded[1], 2000.0 * 1.18e-17);
    EXPECT_EQ(guarded[2], 0.5);
    EXPECT_EQ(guarded[3], -0.5);
}

TEST(SaturationFrame, TheStepsSeeTheSeedsFromBeforeTheFrameStep)
{
    uint32 seedL = 31337u, seedR = 4242u;
    std::vector<uint32> seen;
    // The lambda reads the same variable that the frame advances. A frame that kept its seeds in
    // locals and stored them only at the end would show 31337 three times.
    run<double>(
        {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}}, seedL, seedR, [&](double&, double&) { seen.push_back(seedL); },
        kStandardFrame);
    EXPECT_EQ(seen, (std::vector<uint32>{31337u, xorshift32(31337u), xorshift32(xorshift32(31337u))}));
}

struct DbCase
{
    float gain;
    const char* text;
};

TEST(SaturationFrame, GainsAreShownInDecibels)
{
    // Numbers are padded to eight characters. The cut to "-inf" lies at -100 dB: a gain of 0.00001
    // is already cut, while 0.0000101 still shows -99.9136. Zero and negative gains, which have no
    // logarithm, take the same way out.
    const DbCase cases[] = {
        {0.966f, " -0.3005"}, {1.0f, "  0.0000"}, {2.0f, "  6.0206"}, {0.5f, " -6.0206"},
        {0.00001f, "-inf"},   {0.0f, "-inf"},     {-1.0f, "-inf"},    {0.0000101f, "-99.9136"},
    };
    for (const DbCase& c : cases)
    {
        char text[32] = "untouched";
        gainToDbText(c.gain, text);
        EXPECT_STREQ(text, c.text) << c.gain;
    }
}

namespace DecibelProbe
{
inline constexpr EffectParam kParams[] = {decibelGainParam("Thr", "", 0.966f, gainToDbText)};
// The smallest effect that gives access to the text conversions of a decibel control; its
// processing is empty because no audio is run.
class DecibelProbe : public EffectFrame<DecibelProbe, kParams>
{
public:
    static constexpr const char* effectName = "DecibelProbe";
    template <typename T> void processSamples(T**, T**, int32) {}
};
} // namespace DecibelProbe

struct TypedDbCase
{
    const char* text;
    bool accepted;
    float value;
};

TEST(SaturationFrame, AGainTypedInDecibelsIsStoredLinear)
{
    // A typed number becomes 10^(dB / 20), so -6 gives 10^-0.3, about 0.501. "-inf" means a gain
    // of zero, but "inf" is refused like any other word.
    const TypedDbCase cases[] = {
        {"0", true, 1.0f},
        {"-6 dB", true, static_cast<float>(std::pow(10.0, -0.3))},
        {"6", true, static_cast<float>(std::pow(10.0, 0.3))},
        {"-inf", true, 0.0f},
        {" -inf dB", true, 0.0f},
        {"inf", false, 0.25f},
        {"loud", false, 0.25f},
        {"", false, 0.25f},
    };
    DecibelProbe::DecibelProbe fx;
    EXPECT_TRUE(fx.canConvertParameterTextToValue(0));
    for (const TypedDbCase& c : cases)
    {
        // Refused rows expect 0.25 again, which shows that a refusal leaves the caller's value
        // alone.
        float value = 0.25f;
        EXPECT_EQ(fx.parameterTextToValue(0, c.text, &value), c.accepted) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
    char text[32];
    // The conversions above only wrote to `value`, so the control still holds its default of
    // 0.966.
    fx.getParameterDisplay(0, text);
    EXPECT_STREQ(text, " -0.3005");
}
} // namespace
} // namespace taviromnivar::saturation
