// The echo and the resonator on the sixteen-line network.
#include "UnlistedEffects.h"

namespace taviromnivar::testing
{
namespace
{
std::string shown(TavirOmnivarBase& fx, int32 index)
{
    return displayOf(fx, index);
}

// An impulse followed by quiet that still passes the denormal guard unchanged.
std::vector<double> impulseThenQuiet(std::size_t frames)
{
    std::vector<double> x(frames, kQuiet);
    // Writes x[0] unchecked, so frames must be at least 1.
    x[0] = 1.0;
    return x;
}

// Largest magnitude in the half-open range from..to, cut off at the end of x. An empty range gives
// 0, which would satisfy an upper-bound check without measuring a sample, so callers must run
// enough frames.
double peakFrom(const std::vector<double>& x, std::size_t from, std::size_t to)
{
    double peak = 0.0;
    for (std::size_t i = from; i < to && i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
    return peak;
}
} // namespace

// Each output is 2 * x[i] minus the sum S of the four. The output squares add up to 4 * inSquares
// - 4 * S * S + 4 * S * S, so the sum cancels. Here S is 1.8, y is -1.2, -4.2, -0.4 and 2.2, and
// 6.02 becomes 24.08.
TEST(SixteenLineNetwork, MixingDoublesTheLengthOfTheFourValues)
{
    const std::array<double, 4> x = {0.3, -1.2, 0.7, 2.0};
    const auto y = unlisted::mixFour(x);
    double inSquares = 0.0, outSquares = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        inSquares += x[i] * x[i];
        outSquares += y[i] * y[i];
    }
    EXPECT_NEAR(outSquares, 4.0 * inSquares, 1e-12);
    EXPECT_DOUBLE_EQ(y[0], 2.0 * 0.3 - (0.3 - 1.2 + 0.7 + 2.0));
}

// The expected counts are the whole part of 1 / v: 0.5 to the power 96000 / 44100 is about 0.221,
// and 1 / 0.221 is about 4.5, so n is 4. A speed of 0 has no finite quotient and gets 10000.
TEST(SixteenLineNetwork, StepCounts)
{
    struct Case
    {
        double v;
        int32 n;
    };
    // Echo: pow(speed, overallScale); resonator: 1 / overallScale.
    const Case cases[] = {
        {std::pow(1.0, 1.0), 1},
        {std::pow(0.0, 1.0), 10000},
        {std::pow(0.5, 1.0), 2},
        {std::pow(0.5, 96000.0 / 44100.0), 4},
        {1.0, 1},
        {44100.0 / 48000.0, 1},
        {0.5, 2},
        {44100.0 / 96000.0, 2},
        {1.0 / 3.0, 3},
        {0.25, 4},
        {44100.0 / 192000.0, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(unlisted::networkRate(c.v).n, c.n) << c.v;
}

// ---- Poamoark -------------------------------------------------------------------------

TEST(Poamoark, SelectShowsThePresetThatProcessingLoads)
{
    auto fx = makeAt<Poamoark::Poamoark>(44100.0f);
    EXPECT_EQ(shown(*fx, Poamoark::kSelect), "8");
    // The text already says 8, but the lines keep row 0 until a processing call loads the selected
    // preset.
    EXPECT_EQ(fx->network.lineLength, Poamoark::kPresets[0]);
    runEmpty(*fx);
    EXPECT_EQ(fx->network.loadedPreset, 8);
    EXPECT_EQ(fx->network.lineLength, Poamoark::kPresets[8]);
    EXPECT_EQ(displayOf(*fx, Poamoark::kSelect, 1.0f), "16");
    EXPECT_EQ(displayOf(*fx, Poamoark::kSelect, 0.0f), "0");

    for (int n = 0; n <= 16; ++n)
    {
        float value = -1.0f;
        ASSERT_TRUE(fx->parameterTextToValue(Poamoark::kSelect, std::to_string(n).c_str(), &value));
        // displayOf with a value leaves that value set in the effect, so the runEmpty that follows
        // loads preset n without a setParameter call.
        EXPECT_EQ(displayOf(*fx, Poamoark::kSelect, value), std::to_string(n));
        runEmpty(*fx);
        EXPECT_EQ(fx->network.loadedPreset, n);
    }
    float five = 0.0f;
    // Typed text n becomes (n + 0.1) / 16.999, here 5.1 / 16.999. The 0.1 keeps float rounding
    // from landing just under n when the value is scaled back by 16.999 and cut to a whole number.
    fx->parameterTextToValue(Poamoark::kSelect, "5", &five);
    EXPECT_NEAR(five, 0.300018f, 1e-6f);
}

TEST(Poamoark, AChangeWithinOnePresetClearsNothing)
{
    // 0.30 * 16.999 is 5.0997 and 0.35 * 16.999 is 5.95, both preset 5, while 0.5 gives 8.4995 and
    // so preset 8. Only a change of the whole number may clear the lines; otherwise a small move
    // of the control would cut off the echo.
    auto fx = makeAt<Poamoark::Poamoark>(44100.0f, {{Poamoark::kSelect, 0.30f}, {Poamoark::kSpeed, 1.0f}});
    runDouble(*fx, impulseThenQuiet(200));
    const auto held = fx->network.delayL;
    fx->setParameter(Poamoark::kSelect, 0.35f);
    runEmpty(*fx);
    EXPECT_EQ(fx->network.delayL, held);
    fx->setParameter(Poamoark::kSelect, 0.5f);
    runEmpty(*fx);
    EXPECT_EQ(fx->network.loadedPreset, 8);
    for (const double v : fx->network.delayL) ASSERT_EQ(v, 0.0);
}

TEST(Poamoark, DryPassesTheInputUnchanged)
{
    auto fx = makeAt<Poamoark::Poamoark>(48000.0f, {{Poamoark::kDryWet, 0.0f}});
    const std::vector<double> in = noise(3000, 99u);
    const auto out = runDouble(*fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]);
}

TEST(Poamoark, WithoutRegenTheEchoEndsAndAtFullRegenItRunsOn)
{
    const std::size_t frames = 160000;
    auto dead = makeAt<Poamoark::Poamoark>(
        44100.0f, {{Poamoark::kRegen, 0.0f}, {Poamoark::kSpeed, 1.0f}, {Poamoark::kDryWet, 1.0f}});
    auto alive = makeAt<Poamoark::Poamoark>(
        44100.0f, {{Poamoark::kRegen, 1.0f}, {Poamoark::kSpeed, 1.0f}, {Poamoark::kDryWet, 1.0f}});
    const auto a = runDouble(*dead, impulseThenQuiet(frames));
    const auto b = runDouble(*alive, impulseThenQuiet(frames));
    EXPECT_GT(peakFrom(a.left, 0, 60000), 1e-4);
    // The quiet input is not zero and still runs through the effect, so the ended echo is bounded
    // by 1e-15 instead of compared with 0.
    EXPECT_LT(peakFrom(a.left, 100000, frames), 1e-15);
    EXPECT_GT(peakFrom(b.left, 100000, frames), 1e-6);
}

TEST(Poamoark, EveryPresetRunsWithinItsLines)
{
    // Long enough for every line of every preset to wrap, the longest row-5 line included.
    auto fx = makeAt<Poamoark::Poamoark>(44100.0f, {{Poamoark::kSpeed, 1.0f}});
    for (int n = 0; n <= 16; ++n)
    {
        fx->setParameter(Poamoark::kSelect, static_cast<float>((n + 0.1) / 16.999));
        const auto out = runDouble(*fx, noise(16000, static_cast<uint32>(n + 1)));
        EXPECT_EQ(fx->network.loadedPreset, n);
        for (const double v : out.left) ASSERT_TRUE(std::isfinite(v));
    }
    // A value past the table's end loads its last row.
    fx->setParameter(Poamoark::kSelect, 2.0f);
    runEmpty(*fx);
    EXPECT_EQ(fx->network.lineLength, Poamoark::kPresets[16]);
    // A negative value leaves the last row in place and does not fall to row 0.
    fx->setParameter(Poamoark::kSelect, -0.5f);
    runEmpty(*fx);
    EXPECT_EQ(fx->network.lineLength, Poamoark::kPresets[16]);
}

TEST(Poamoark, TextsOfTheOtherParameters)
{
    auto fx = makeAt<Poamoark::Poamoark>(44100.0f);
    EXPECT_EQ(nameOf(*fx, Poamoark::kDryWet), "Dry/Wet");
    EXPECT_EQ(displayOf(*fx, Poamoark::kRegen), "  0.5000");
    float value = 0.0f;
    EXPECT_TRUE(fx->parameterTextToValue(Poamoark::kSpeed, "1.5", &value));
    // Typed numbers above 1 come back without a clamp.
    EXPECT_FLOAT_EQ(value, 1.5f);
    expectTemplateTexts(*fx, "tavirro Poamoark");
}

// ---- GlaeflaelmBoboas -----------------------------------------------------------------

TEST(GlaeflaelmBoboas, SelectStartsAtTheFirstPreset)
{
    auto fx = makeAt<GlaeflaelmBoboas::GlaeflaelmBoboas>(44100.0f);
    EXPECT_EQ(shown(*fx, GlaeflaelmBoboas::kSelect), "0");
    runEmpty(*fx);
    EXPECT_EQ(fx->network.loadedPreset, 0);
    EXPECT_EQ(displayOf(*fx, GlaeflaelmBoboas::kSelect, 1.0f), "16");
    EXPECT_EQ(nameOf(*fx, GlaeflaelmBoboas::kReso), "Reso");
    EXPECT_EQ(nameOf(*fx, GlaeflaelmBoboas::kDepth), "Depth");
    expectTemplateTexts(*fx, "tavirro GlaeflaelmBoboas");
}

TEST(GlaeflaelmBoboas, EvenFullResonanceDiesAway)
{
    for (int n : {0, 7, 16})
    {
        auto fx = makeAt<GlaeflaelmBoboas::GlaeflaelmBoboas>(
            44100.0f, {{GlaeflaelmBoboas::kSelect, static_cast<float>((n + 0.1) / 16.999)},
                       {GlaeflaelmBoboas::kReso, 1.0f},
                       {GlaeflaelmBoboas::kDepth, 1.0f}});
        const auto out = runDouble(*fx, impulseThenQuiet(120000));
        // Without this lower bound a silent effect would pass the decay check below.
        EXPECT_GT(peakFrom(out.left, 0, 2000), 1e-3) << n;
        EXPECT_LT(peakFrom(out.left, 100000, 120000), 1e-12) << n;
    }
}

TEST(GlaeflaelmBoboas, DryPassesTheInputUnchanged)
{
    auto fx = makeAt<GlaeflaelmBoboas::GlaeflaelmBoboas>(96000.0f, {{GlaeflaelmBoboas::kDepth, 0.0f}});
    const std::vector<double> in = noise(3000, 5u);
    const auto out = runDouble(*fx, in);
    // At 96 kHz the network steps only on every third sample, yet the dry path must still deliver
    // each sample exactly.
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]);
}

// By the resonator rows of StepCounts, n is 1 at 44.1 kHz and 2 at 96 kHz; the steps lie n + 1
// samples apart.
TEST(GlaeflaelmBoboas, TheNetworkStepsEverySecondSampleAtCdRateAndEveryThirdAt96k)
{
    // A network step starts the phase again at 0.
    for (const auto& [rate, period] : {std::pair{44100.0f, 2}, std::pair{96000.0f, 3}})
    {
        auto fx = makeAt<GlaeflaelmBoboas::GlaeflaelmBoboas>(rate);
        std::vector<int> steps;
        double sample[2] = {0.5, 0.5};
        double* io[2] = {&sample[0], &sample[1]};
        for (int i = 0; i < 40; ++i)
        {
            // The call works in place and overwrites the input, so it is refilled for each frame.
            // One frame per call lets stepPhase be read after every sample.
            sample[0] = sample[1] = 0.5;
            fx->processDoubleReplacing(io, io, 1);
            if (fx->network.stepPhase == 0.0) steps.push_back(i);
        }
        // Fewer than two steps would leave the loop below nothing to compare.
        ASSERT_GE(steps.size(), 5u) << rate;
        for (std::size_t k = 1; k < steps.size(); ++k) EXPECT_EQ(steps[k] - steps[k - 1], period) << rate;
    }
}
} // namespace taviromnivar::testing
