/*
 * Three filters are held to fixed tables and to results worked out by hand. The tables of records,
 * parameters and typed texts go to shared helpers that take effects by name, while the later tests
 * build an effect directly, set its parameters, run samples through it and then compare output or
 * internal state. State carries over between runs of one effect object, so tests that need a clean
 * start build a new one. Exact comparison is used where the arithmetic must match bit for bit, and
 * a tolerance where rounding may differ.
 */
#include "unit/passfilters/PassFilterTestSupport.h"

#include "host/effects/equalisers/Dwoblaerv.h"
#include "host/effects/equalisers/MoavyndSSQ.h"
#include "host/effects/equalisers/Rikeng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"Rikeng", "Filter", 274, true, 2, "2024-03-10", {}, "Rikeng is not a real filter!"},
    {"MoavyndSSQ",
     "Filter",
     275,
     true,
     3,
     "2025-04-12",
     {"Latest"},
     "MoavyndSSQ is a mostly linear-phase brickwall with a taste for the bizarre!"},
    {"Dwoblaerv",
     "Filter",
     244,
     true,
     3,
     "2026-04-24",
     {"Recommended", "Latest"},
     "Dwoblaerv is a new type of ladder filter."},
};

TEST(IsolatingFilterRecords, EveryRecordIsRegisteredAsGivenWithItsDocumentation)
{
    expectRecords(kRecords);
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

const ParamCase kParameters[] = {
    {"Rikeng", 0, "Rikeng", "", 0.5f, "  0.5000", true},
    {"Rikeng", 1, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"MoavyndSSQ", 0, "Freq", "", 1.0f, "  1.0000", true},
    {"MoavyndSSQ", 1, "Window", "", 0.5f, "  0.5000", true},
    {"MoavyndSSQ", 2, "Prime", "", 0.0f, "  0.0000", true},
    {"Dwoblaerv", 0, "Freq", "", 0.5f, "  0.5000", true},
    {"Dwoblaerv", 1, "Reso", "", 0.5f, "  0.5000", true},
    {"Dwoblaerv", 2, "Output", "", 1.0f, "  1.0000", true},
};

TEST(IsolatingFilterParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParameters);
}

TEST(IsolatingFilterParameters, TypedTexts)
{
    // A typed number is taken as it stands, even above 1: "4" gives 4.0. Text that is no number is
    // refused, and so is index 3 of Dwoblaerv, whose parameters in the table above end at index 2.
    const TypedCase typed[] = {
        {"MoavyndSSQ", 2, "0.5", true, 0.5f}, {"MoavyndSSQ", 2, "half", false, 0.0f},
        {"Rikeng", 1, "0", true, 0.0f},       {"Dwoblaerv", 2, "4", true, 4.0f},
        {"Dwoblaerv", 3, "1", false, 0.0f},
    };
    expectTypedTexts(typed, 0.4f);
}

TEST(IsolatingFilterFrames, SeedsDitherAndInPlace)
{
    expectStandardFrame<Rikeng::Rikeng>();
    expectStandardFrame<MoavyndSSQ::MoavyndSSQ>();
    expectStandardFrame<Dwoblaerv::Dwoblaerv>();
}

TEST(IsolatingFilterFrames, ANonNumberInTheInputDoesNotStay)
{
    // Each effect runs with one parameter moved off its default, so that the check covers a partly
    // inverted blend, the prime taps and a high resonance.
    expectRecoversFromNotANumber<Rikeng::Rikeng>({{Rikeng::kInvWet, 0.2f}});
    expectRecoversFromNotANumber<MoavyndSSQ::MoavyndSSQ>({{MoavyndSSQ::kPrime, 1.0f}});
    expectRecoversFromNotANumber<Dwoblaerv::Dwoblaerv>({{Dwoblaerv::kReso, 0.9f}});
}

// ---- Rikeng ---------------------------------------------------------------------------

std::vector<double> rikengRun(float strength, float invWet, const std::vector<double>& x,
                              float rate = 44100.0f)
{
    // A new effect for every call keeps the history of one run out of the next, which the
    // comparisons between runs depend on.
    Seeded<Rikeng::Rikeng> fx(rate);
    fx.setParameter(Rikeng::kRikeng, strength);
    fx.setParameter(Rikeng::kInvWet, invWet);
    return runMono(fx, x);
}

TEST(Rikeng, TheBlendRunsFromInvertedThroughDryToThePrediction)
{
    const std::vector<double> x = testSignal(500);
    EXPECT_EQ(rikengRun(0.5f, 0.5f, x), x);
    const std::vector<double> wet = rikengRun(0.5f, 1.0f, x);
    const std::vector<double> inverted = rikengRun(0.5f, 0.0f, x);
    // The two ends of the blend add up to the input, so the inverted end is the input minus the
    // prediction. The middle setting above must give the input back bit for bit, while this sum
    // may round.
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(wet[i] + inverted[i], x[i], 1e-14) << i;
    EXPECT_NE(wet, x);
}

TEST(Rikeng, NoStrengthIsSilenceAndFullStrengthFollowsTheInput)
{
    for (double v : rikengRun(0.0f, 1.0f, testSignal(300))) EXPECT_EQ(v, 0.0);
    // r = 0: no correction gain, the estimate is the scaled input, and the first
    // prediction is 0.32 u less a sixteenth of u.
    const double x = 0.4;
    const double u = x * 0.777;
    // For x = 0.4, u is 0.3108 and the result is (0.099456 - 0.019425) * 0.777, about 0.0622. A
    // single sample into a new effect keeps earlier history out of the sum.
    EXPECT_NEAR(rikengRun(1.0f, 1.0f, {x}).front(), (0.32 * u - u / 16.0) * 0.777, 1e-16);
}

TEST(Rikeng, TheResultIsTheSameAtEveryRate)
{
    const std::vector<double> x = testSignal(400);
    // Exact equality leaves no room for a coefficient that depends on the rate, not even for a
    // rounding difference.
    EXPECT_EQ(rikengRun(0.7f, 0.8f, x, 44100.0f), rikengRun(0.7f, 0.8f, x, 96000.0f));
}

// ---- MoavyndSSQ -----------------------------------------------------------------------

TEST(MoavyndSSQ, KernelLengthCentreAndMode)
{
    struct Case
    {
        double freq, window, prime, rate;
        int32 length, centre;
        // The expected primeTaps flag. The underscore keeps it apart from the prime setting above,
        // which is a number: 0.5 already switches the mode on.
        bool prime_;
    };
    // Length grows with the rate and drops its fraction: 128 * 48000 / 44100 is 139.3, so 139 taps
    // with the centre at 69. At 176.4 kHz the largest window is expected at 998, not at four times
    // 256. The shortest window still leaves two taps.
    const Case cases[] = {
        {1.0, 0.5, 0.0, 44100.0, 128, 64, false},  {1.0, 0.5, 0.0, 48000.0, 139, 69, false},
        {1.0, 1.0, 0.0, 44100.0, 256, 128, false}, {1.0, 1.0, 0.0, 176400.0, 998, 499, false},
        {0.5, 0.5, 0.0, 44100.0, 128, 24, false},  {0.01, 0.5, 0.0, 44100.0, 128, 0, false},
        {1.0, 0.0, 0.0, 44100.0, 2, 1, false},     {1.0, 0.5, 0.5, 44100.0, 128, 64, true},
        {1.5, 0.5, 1.0, 44100.0, 128, 0, true}, // typed beyond the range: the centre stays on the kernel
    };
    for (const Case& c : cases)
    {
        // make_unique zeroes a plain aggregate or runs its constructor, and a new kernel per case
        // means no coefficients of a longer case are left behind.
        auto kernel = std::make_unique<MoavyndSSQ::Kernel>();
        MoavyndSSQ::buildKernel(*kernel, c.freq, c.window, c.prime, c.rate / 44100.0);
        SCOPED_TRACE(std::to_string(c.freq) + " " + std::to_string(c.window) + " " + std::to_string(c.rate));
        EXPECT_EQ(kernel->length, c.length);
        EXPECT_EQ(kernel->centre, c.centre);
        EXPECT_EQ(kernel->primeTaps, c.prime_);
        EXPECT_EQ(kernel->coefficient[c.centre], 1.0);
    }
}

TEST(MoavyndSSQ, TheDefaultKernelIsSymmetricAboutItsCentre)
{
    auto kernel = std::make_unique<MoavyndSSQ::Kernel>();
    MoavyndSSQ::buildKernel(*kernel, 1.0, 0.5, 0.0, 1.0);
    EXPECT_EQ(kernel->coefficient[0], 0.0);
    // With the centre at 64 and 128 taps, indexes 1 to 63 mirror 127 down to 65. Tap 0 would pair
    // with index 128, which is past the end, so it is checked by itself and must be zero.
    for (int j = 1; j < 64; ++j)
        EXPECT_NEAR(kernel->coefficient[64 - j], kernel->coefficient[64 + j], 1e-15) << j;
    EXPECT_NEAR(kernel->gain, std::sqrt(1.5707963267948966), 1e-15);
}

TEST(MoavyndSSQ, ShortestKernelIsThePreviousInputScaled)
{
    auto fx = makeAt<Seeded<MoavyndSSQ::MoavyndSSQ>>(44100.0f, {{MoavyndSSQ::kWindow, 0.0f}});
    const std::vector<double> x = testSignal(50);
    const std::vector<double> out = runMono(*fx, x);
    const double gain = std::sqrt(1.5707963267948966);
    EXPECT_NEAR(gain * 0.25, 0.3133, 1e-4);
    EXPECT_EQ(out[0], 0.0);
    // Window 0 gives two taps with the centre at index 1, so only the input of one frame earlier
    // is heard, times about 1.2533 * 0.25 = 0.3133. Frame 0 has no earlier input and must be
    // exactly zero.
    for (std::size_t i = 1; i < x.size(); ++i) EXPECT_NEAR(out[i], gain * (x[i - 1] * 0.25), 1e-16) << i;
}

TEST(MoavyndSSQ, AnImpulseArrivesAtTheCentreInEitherMode)
{
    const double gain = std::sqrt(1.5707963267948966);
    struct Case
    {
        float prime;
        std::size_t delay;
        double share;
    };
    // The centre is tap 64 in both cases. With the prime taps off it reads 64 frames back, and
    // with them on it reads as far back as entry 64 of the table says, with a share of 0.5 instead
    // of 0.25.
    for (const Case& c :
         {Case{0.0f, 64, 0.25}, Case{1.0f, static_cast<std::size_t>(equalisers::kOddPrimeTable[64]), 0.5}})
    {
        auto fx = makeAt<Seeded<MoavyndSSQ::MoavyndSSQ>>(44100.0f, {{MoavyndSSQ::kPrime, c.prime}});
        std::vector<double> x(c.delay + 2, kQuiet);
        x[0] = 0.5;
        const std::vector<double> out = runMono(*fx, x);
        EXPECT_NEAR(out[c.delay], gain * 0.5 * c.share, 1e-15) << c.prime;
    }
}

TEST(MoavyndSSQ, TheWritePositionCountsDownAndWraps)
{
    auto fx = probeAt<MoavyndSSQ::MoavyndSSQ>(44100.0f);
    runMono(*fx, {0.25});
    // The wrap is left to the next write, so -1 is a valid resting position between calls. The
    // second sample then lands in cell 32767 and the position moves on to 32766.
    EXPECT_EQ(fx->self().rings.position, -1);
    EXPECT_EQ(fx->self().rings.left[0], 0.25);
    runMono(*fx, {0.5});
    EXPECT_EQ(fx->self().rings.position, 32766);
    EXPECT_EQ(fx->self().rings.left[32767], 0.5);
}

// ---- Dwoblaerv ------------------------------------------------------------------------

TEST(Dwoblaerv, TargetsOfStepDampingAndLevel)
{
    struct Case
    {
        float rate, freq, reso, output;
        // The damping values fit (1 - reso) squared with a floor of 0.001: 0.5 gives 0.25, while
        // 0.99 would give 0.0001 and is held at the floor. The level is the output over the square
        // root of the damping, so 1 / sqrt(0.25) = 2.
        double step, damping, level;
    };
    const Case cases[] = {
        {44100.0f, 0.5f, 0.5f, 1.0f, 0.305, 0.25, 2.0},
        {48000.0f, 0.5f, 0.5f, 1.0f, 0.2869, 0.25, 2.0},
        // From 48 kHz up the step keeps the corner 48 kHz gives it: half of 48 kHz's 0.2869 at
        // 96 kHz, where the power of the rate would give 0.1349.
        {96000.0f, 0.5f, 0.0f, 0.5f, 0.14343, 1.0, 0.5},
        {44100.0f, 1.0f, 1.0f, 1.0f, 1.22, 0.001, 31.6228},
        {44100.0f, 0.0f, 0.99f, 0.3f, 0.0, 0.001, 0.3 * 31.6228},
    };
    for (const Case& c : cases)
    {
        Seeded<Dwoblaerv::Dwoblaerv> fx(c.rate);
        fx.setParameter(Dwoblaerv::kFreq, c.freq);
        fx.setParameter(Dwoblaerv::kReso, c.reso);
        fx.setParameter(Dwoblaerv::kOutput, c.output);
        runEmpty(fx);
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.freq) + " " + std::to_string(c.reso));
        // Step and level are compared loosely because the table holds them rounded to a few
        // digits; the damping values are written in full.
        EXPECT_NEAR(fx.self().freq.paramTo, c.step, 1e-4);
        EXPECT_NEAR(fx.self().reso.paramTo, c.damping, 1e-12);
        EXPECT_NEAR(fx.self().output.paramTo, c.level, 1e-4);
        EXPECT_EQ(fx.self().freq.paramFrom, 0.5); // the first call starts from the initial values
        EXPECT_EQ(fx.self().output.paramFrom, 1.0);
    }
}

TEST(Dwoblaerv, FirstTwoFramesByHand)
{
    Seeded<Dwoblaerv::Dwoblaerv> fx;
    Stereo<double> x = constant(2, 0.5, 0.5);
    // Blocks of one frame put each frame on its targets at once, so the ramp from the initial
    // values stays out of the hand calculation.
    processInBlocks(fx, x, {1});
    const double g = 0.305, k = 0.25, gain = 2.0;
    double z[6] = {};
    z[3] = k * 0.5 * g;
    z[5] = -k * std::sin(z[3] * 0.5) * g;
    EXPECT_EQ(x.left[0], 0.0);
    // Order matters here: z[0] takes z[3] as the first frame left it, 0.038125, before the next
    // line updates it, and z[4] uses the z[5] of the first frame. The output comes to about
    // 0.00246.
    z[0] = g * z[3];
    z[3] = ((k * 0.5 - z[0]) - k * z[3]) * g + z[3];
    z[4] = ((z[0] - std::sin(z[5] * 0.5)) * k) * g;
    z[2] = z[4] * g;
    EXPECT_NEAR(x.left[1], (std::sin(z[4]) + z[2]) * gain, 1e-15);
}

// At Freq 0 the ladder stops following its input, and what it held fades out instead of
// sounding on as a steady value.
TEST(Dwoblaerv, NoFreqStopsTheLadderAndLetsWhatItHeldGo)
{
    Seeded<Dwoblaerv::Dwoblaerv> playing;
    Seeded<Dwoblaerv::Dwoblaerv> silent;
    for (Dwoblaerv::Dwoblaerv* fx :
         {static_cast<Dwoblaerv::Dwoblaerv*>(&playing), static_cast<Dwoblaerv::Dwoblaerv*>(&silent)})
    {
        runMono(*fx, testSignal(100));
        fx->setParameter(Dwoblaerv::kFreq, 0.0f);
        // This second run lets the step ramp down to zero. Without it the measured run would begin
        // with input still entering the ladder, and the two effects would differ.
        runMono(*fx, testSignal(100));
    }
    const std::vector<double> held = runMono(playing, testSignal(4800));
    EXPECT_EQ(held, runMono(silent, std::vector<double>(4800, 0.0)));
    // Guards the fade check below, which would mean nothing if the ladder had held no signal to
    // begin with.
    EXPECT_NE(held.front(), 0.0);
    EXPECT_LT(std::fabs(held.back()), 1e-6 * std::fabs(held.front()));
}

TEST(Dwoblaerv, StrongResonanceStaysBounded)
{
    for (const float rate : {44100.0f, 192000.0f})
    {
        Seeded<Dwoblaerv::Dwoblaerv> fx(rate);
        fx.setParameter(Dwoblaerv::kFreq, 1.0f);
        fx.setParameter(Dwoblaerv::kReso, 1.0f);
        // Only finiteness is asked for, not a ceiling: at these settings the level alone
        // multiplies by about 31.6.
        for (double v : runMono(fx, noise(20000, 99u))) ASSERT_TRUE(std::isfinite(v)) << rate;
    }
}
} // namespace
} // namespace taviromnivar::testing
