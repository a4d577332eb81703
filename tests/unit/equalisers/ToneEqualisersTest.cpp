/*
 * Checks the tone equalisers in three layers: tables of records, parameters and typed texts, then
 * the frame behaviour they share, then the arithmetic of each effect. Helper functions such as
 * kernelShape, tapCount and bandGain are called directly with known values, and an impulse or
 * constant run through the whole effect shows that the same numbers reach the output. Some tests
 * read internal state through self(), so they depend on array layouts as well as on sound. State
 * lasts from one run to the next on the same instance, and several tests rely on that.
 */
#include "unit/passfilters/PassFilterTestSupport.h"

#include "host/effects/equalisers/Beizerv.h"
#include "host/effects/equalisers/DrekBT.h"
#include "host/effects/equalisers/RKiafolt2.h"
#include "host/effects/equalisers/SvendBT.h"
#include "host/effects/equalisers/SvendBT2.h"
#include "host/effects/equalisers/Toakoukeisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"DrekBT",
     "Filter",
     281,
     true,
     5,
     "2022-11-21",
     {"Latest"},
     "DrekBT is the Mackie distortion but with treble and bass controls added."},
    {"Toakoukeisk",
     "Filter",
     257,
     true,
     4,
     "2024-04-06",
     {"Recommended", "Latest"},
     "Toakoukeisk is the non-EQ EQ designed for GriasoxT."},
    {"Beizerv",
     "Filter",
     256,
     true,
     3,
     "2025-08-03",
     {"Recommended", "Latest"},
     "Beizerv is a high frequency boost that gives ambience and texture."},
    {"SvendBT",
     "Filter",
     288,
     true,
     9,
     "2022-11-21",
     {"Latest"},
     "SvendBT is a bank of mostly midrange resonances."},
    {"SvendBT2",
     "Filter",
     269,
     true,
     2,
     "2023-09-17",
     {"Latest"},
     "SvendBT2 is a single, sharp, sonorous mid peak."},
};

// The rows serve twice: whole, against the registered record, and by name and description, against
// the documentation.
TEST(ToneEqualiserRecords, EveryRecordIsRegisteredAsGivenWithItsDocumentation)
{
    expectRecords(kRecords);
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// Lists every parameter of the five effects, so the rows for an effect match the parameter count
// in its record. The zero defaults of Beizerv, SvendBT's Dry/Wet and SvendBT2's MBoost are what
// the pass-through tests below rely on.
const ParamCase kParameters[] = {
    {"DrekBT", 0, "Trim", "", 0.1f, "  0.1000", true},
    {"DrekBT", 1, "Hi", "", 0.5f, "  0.5000", true},
    {"DrekBT", 2, "Lo", "", 0.5f, "  0.5000", true},
    {"DrekBT", 3, "Gain", "", 1.0f, "  1.0000", true},
    {"DrekBT", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Toakoukeisk", 0, "Air", "", 0.5f, "  0.5000", true},
    {"Toakoukeisk", 1, "Fire", "", 0.5f, "  0.5000", true},
    {"Toakoukeisk", 2, "Stone", "", 0.5f, "  0.5000", true},
    {"Toakoukeisk", 3, "Range", "", 0.5f, "  0.5000", true},
    {"Beizerv", 0, "Beizerv", "", 0.0f, "  0.0000", true},
    {"Beizerv", 1, "Freq", "", 0.5f, "  0.5000", true},
    {"Beizerv", 2, "Window", "", 0.5f, "  0.5000", true},
    {"SvendBT", 0, "Reso 1", "", 0.0f, "  0.0000", true},
    {"SvendBT", 1, "Reso 2", "", 0.0f, "  0.0000", true},
    {"SvendBT", 2, "Reso 3", "", 0.0f, "  0.0000", true},
    {"SvendBT", 3, "Reso 4", "", 0.0f, "  0.0000", true},
    {"SvendBT", 4, "Reso 5", "", 0.0f, "  0.0000", true},
    {"SvendBT", 5, "Reso 6", "", 0.0f, "  0.0000", true},
    {"SvendBT", 6, "Reso 7", "", 0.0f, "  0.0000", true},
    {"SvendBT", 7, "Reso 8", "", 0.0f, "  0.0000", true},
    {"SvendBT", 8, "Dry/Wet", "", 0.0f, "  0.0000", true},
    {"SvendBT2", 0, "MSweep", "", 0.5f, "  0.5000", true},
    {"SvendBT2", 1, "MBoost", "", 0.0f, "  0.0000", true},
};

TEST(ToneEqualiserParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParameters);
    const DisplayCase displays[] = {{"DrekBT", 0, 1.0f, "  1.0000"}, {"SvendBT2", 1, 0.75f, "  0.7500"}};
    expectDisplays(displays);
}

// A typed number is stored as it stands, even beyond 1, as with 3. Leading space and trailing
// letters are tolerated, a text without a number is refused, and so is index 9, one past SvendBT's
// last parameter.
TEST(ToneEqualiserParameters, TypedTextsStoreTheNumberUnscaled)
{
    const TypedCase typed[] = {
        {"DrekBT", 0, "0.25", true, 0.25f},  {"Toakoukeisk", 3, "3", true, 3.0f},
        {"Beizerv", 0, " 0.5x", true, 0.5f}, {"SvendBT", 8, "1", true, 1.0f},
        {"SvendBT2", 1, "two", false, 0.0f}, {"SvendBT", 9, "1", false, 0.0f},
    };
    expectTypedTexts(typed, 0.6f);
}

TEST(ToneEqualiserFrames, SeedsDitherAndInPlace)
{
    expectStandardFrame<DrekBT::DrekBT>();
    expectStandardFrame<Toakoukeisk::Toakoukeisk>();
    expectStandardFrame<Beizerv::Beizerv>();
    expectStandardFrame<SvendBT::SvendBT>();
    expectStandardFrame<SvendBT2::SvendBT2>();
}

// ---- DrekBT ---------------------------------------------------------------------------

TEST(DrekBT, SectionCornerIsHeldBelowHalfTheRate)
{
    // The corner is 19160 Hz as a fraction of the rate: 19160 / 44100 = 0.43447 and 19160 / 96000
    // = 0.19958.
    EXPECT_DOUBLE_EQ(DrekBT::sectionCorner(44100.0), 0.4344671201814059);
    EXPECT_DOUBLE_EQ(DrekBT::sectionCorner(96000.0), 0.19958333333333333);
    // At 38320 Hz and below 19160 Hz is half the rate or more, where the lowpass design
    // has poles on or outside the unit circle.
    EXPECT_EQ(DrekBT::sectionCorner(38320.0), kHighestStageFrequency);
    EXPECT_EQ(DrekBT::sectionCorner(32000.0), kHighestStageFrequency);
}

// At these rates 19160 Hz would be 0.87, 0.60 and exactly 0.5 of the rate, so all three need the
// held corner. The input never exceeds 1 in magnitude, and a pole outside the unit circle would
// pass the bound of 4 well within 40,000 frames.
TEST(DrekBT, StaysBoundedAtLowSampleRates)
{
    for (const float rate : {22050.0f, 32000.0f, 38320.0f})
    {
        Seeded<DrekBT::DrekBT> fx(rate);
        fx.setParameter(DrekBT::kTrim, 0.5f);
        std::vector<double> x(40000);
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.8 * std::sin(0.05 * i) + 0.2 * std::sin(2.7 * i);
        for (double v : runMono(fx, x)) ASSERT_LT(std::fabs(v), 4.0) << rate;
    }
}

TEST(DrekBT, DryWetAndGainEnds)
{
    const std::vector<double> x = testSignal(400);
    Seeded<DrekBT::DrekBT> dry;
    dry.setParameter(DrekBT::kDryWet, 0.0f);
    // Exact equality: fully dry must return the input's own bits, not a sum that rounds close to
    // it.
    EXPECT_EQ(runMono(dry, x), x);
    Seeded<DrekBT::DrekBT> silent;
    silent.setParameter(DrekBT::kGain, 0.0f);
    for (double v : runMono(silent, x)) EXPECT_EQ(v, 0.0);
}

TEST(DrekBT, UnityTrimAtTheDefaultIsNotQuiteOne)
{
    // 0.1 held as a float, times 10, squared: the trim multiplication runs at the default.
    const double trim = static_cast<double>(0.1f) * 10.0;
    // The float nearest 0.1 is about 0.10000000149, so the product is 1.0000000149 and its square
    // 1.0000000298. A shortcut taken when the trim equals exactly 1 would therefore not apply at
    // the default.
    EXPECT_EQ(trim * trim, 1.0000000298023226);
}

// The effect does not hold DC: after 441,000 frames, ten seconds at 44.1 kHz, less than 0.001 of
// the 0.5 is left.
TEST(DrekBT, AConstantInputDecaysAway)
{
    Seeded<DrekBT::DrekBT> fx;
    const std::vector<double> out = runMono(fx, constant(441000, 0.5));
    EXPECT_LT(std::fabs(out.back()), 1e-3);
}

// ---- Toakoukeisk ----------------------------------------------------------------------

TEST(Toakoukeisk, UnityGainsReturnTheInputWhateverTheRange)
{
    // Air, Fire and Stone stay at their default 0.5, which is unity gain. Range moves the split
    // between the bands, but their sum must remain the input.
    const std::vector<double> x = testSignal(2000);
    for (const float range : {0.0f, 0.5f, 1.0f})
    {
        Seeded<Toakoukeisk::Toakoukeisk> fx;
        fx.setParameter(Toakoukeisk::kRange, range);
        const std::vector<double> out = runMono(fx, x);
        for (std::size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(out[i], x[i], 1e-12) << range << " " << i;
    }
}

// The values fit g squared above unity and 1 - (1 - g) squared below it, so 0.5 gives 1 - 0.25 =
// 0.75. Both halves meet at 1, and 0 closes the band fully. For airGain the second argument acts
// as the exponent above unity: 2 to the fourth is 16.
TEST(Toakoukeisk, BandGainLaws)
{
    EXPECT_EQ(Toakoukeisk::airGain(2.0, 4.0), 16.0);
    EXPECT_EQ(Toakoukeisk::bandGain(2.0), 4.0);
    EXPECT_EQ(Toakoukeisk::airGain(0.0, 4.0), 0.0);
    EXPECT_EQ(Toakoukeisk::bandGain(0.0), 0.0);
    EXPECT_EQ(Toakoukeisk::bandGain(1.0), 1.0);
    EXPECT_EQ(Toakoukeisk::airGain(1.0, 4.0), 1.0);
    EXPECT_EQ(Toakoukeisk::bandGain(0.5), 0.75);
}

TEST(Toakoukeisk, WithNoRangeTheLowBandIsEmpty)
{
    // The estimator takes no input, so "Stone" has nothing to act on.
    const std::vector<double> x = testSignal(2000);
    Seeded<Toakoukeisk::Toakoukeisk> fx;
    fx.setParameter(Toakoukeisk::kRange, 0.0f);
    // Stone at 0 would take the low band out of the output, so an unchanged signal shows that the
    // band carries nothing.
    fx.setParameter(Toakoukeisk::kStone, 0.0f);
    const std::vector<double> out = runMono(fx, x);
    for (std::size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(out[i], x[i], 1e-12) << i;
    EXPECT_EQ(fx.self().estimatorL[10], 0.0);
}

// The tone alternates every sample, the highest frequency the rate can hold. The first run of 64
// frames starts with the gain still at 1; the second continues on the same instance, with the gain
// already moved, and must end below half the input's 0.5. Since 64 is even, the alternation
// carries on unbroken between the runs.
TEST(Toakoukeisk, NoAirRemovesTheTopAfterTheFirstBlock)
{
    Seeded<Toakoukeisk::Toakoukeisk> fx;
    fx.setParameter(Toakoukeisk::kAir, 0.0f);
    std::vector<double> nyquist(4000);
    for (std::size_t i = 0; i < nyquist.size(); ++i) nyquist[i] = i % 2 == 0 ? 0.5 : -0.5;
    const std::vector<double> first = runMono(fx, std::vector<double>(nyquist.begin(), nyquist.begin() + 64));
    EXPECT_GT(std::fabs(first.front()), 0.1); // the gain starts from 1
    const std::vector<double> later = runMono(fx, nyquist);
    EXPECT_LT(std::fabs(later.back()), 0.5 * 0.5);
}

// ---- Beizerv --------------------------------------------------------------------------

TEST(Beizerv, DistanceTables)
{
    using equalisers::kNonOddPrimeTable;
    using equalisers::kOddPrimeTable;
    // The first table skips 2, so index 998 holds 7919, the thousandth prime.
    EXPECT_EQ(kOddPrimeTable[0], 3);
    EXPECT_EQ(kOddPrimeTable[2], 7);
    EXPECT_EQ(kOddPrimeTable[998], 7919);
    // The second table holds every positive integer that is not an odd prime, which leaves 2 in.
    // Near its end it steps from 1192 over the prime 1193 to 1194 and 1195.
    const int32 nonOdd[] = {1, 2, 4, 6, 8, 9, 10, 12, 14, 15, 16, 18, 20};
    for (std::size_t i = 0; i < std::size(nonOdd); ++i) EXPECT_EQ(kNonOddPrimeTable[i], nonOdd[i]) << i;
    EXPECT_EQ(kNonOddPrimeTable[997], 1192);
    EXPECT_EQ(kNonOddPrimeTable[999], 1195);
}

TEST(Beizerv, KernelShapeFollowsWindowFreqAndRate)
{
    struct Case
    {
        double freq, window, rate;
        int32 length, centre, dryDelay;
    };
    // The lengths fit 2 plus the whole part of 256 * window squared * rate / 44100, up to 998:
    // window 0.5 gives 64 + 2 = 66 at 44.1 kHz and 69 + 2 = 71 at 48 kHz. A negative centre marks
    // a row where just the length and the bounds are checked.
    const Case cases[] = {
        {0.5, 0.5, 44100.0, 66, 12, 20},
        {0.5, 0.5, 48000.0, 71, 13, 21},
        {0.5, 0.5, 96000.0, 141, -1, -1},
        {1.0, 1.0, 44100.0, 258, 129, 168},
        {0.5, 0.0, 44100.0, 2, 0, 1},
        // Typed far beyond the range: the centre stays on the kernel.
        {1.5, 1.0, 44100.0, 258, 0, 1},
        {9.0, 40.0, 192000.0, 998, -2, -2},
    };
    for (const Case& c : cases)
    {
        const Beizerv::KernelShape s = Beizerv::kernelShape(c.freq, c.window, c.rate / 44100.0);
        EXPECT_EQ(s.length, c.length) << c.freq << " " << c.window << " " << c.rate;
        if (c.centre >= 0)
        {
            EXPECT_EQ(s.centre, c.centre) << c.freq << " " << c.window;
            // The centre is an index into the distance table, not a delay in frames: centre 12
            // reads 20, centre 13 reads 21.
            EXPECT_EQ(equalisers::kNonOddPrimeTable[static_cast<std::size_t>(s.centre)], c.dryDelay);
        }
        EXPECT_GE(s.centre, 0);
        EXPECT_LT(s.centre, s.length);
    }
}

// The delays are those the kernel centres give at the default controls, so a change to the kernel
// shape or the table moves them too. Frames before the delay must be exactly zero, and x[0] comes
// out at frame 20 or 21.
TEST(Beizerv, WithoutTheBoostTheOutputIsTheInputDelayed)
{
    for (const auto& [rate, delay] : {std::pair{44100.0f, 20}, std::pair{48000.0f, 21}})
    {
        auto fx = probeAt<Beizerv::Beizerv>(rate);
        const std::vector<double> x = testSignal(300);
        const std::vector<double> out = runMono(*fx, x);
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_EQ(out[i], i >= static_cast<std::size_t>(delay) ? x[i - delay] : 0.0) << rate << " " << i;
    }
}

TEST(Beizerv, ShortestKernelByHand)
{
    // Window 0: two taps, centre 0; the dry path is one frame back, the only lowpass tap
    // two frames back, and the lowpass enters the output a frame later still.
    auto fx =
        makeAt<Seeded<Beizerv::Beizerv>>(44100.0f, {{Beizerv::kBeizerv, 1.0f}, {Beizerv::kWindow, 0.0f}});
    const std::vector<double> out = runMono(*fx, {0.5, kQuiet, kQuiet, kQuiet, kQuiet});
    // Freq 0.5 enters squared, as 0.25 of half pi. That makes omega 0.3927, the tap 0.9003 and s
    // about 0.2218, so the lowpass part of out[3] is close to -0.21.
    const double omega = 0.25 * 1.5707963267948966;
    const double tap = std::sin(0.5 * 3.141592653589793) * (std::sin(2.0 * omega) / (2.0 * omega));
    const double s = std::sqrt(omega * 0.6180339887498949) * tap * 0.5;
    EXPECT_EQ(out[0], 0.0);
    // Full boost doubles the dry path: the 0.5 put in at frame 0 leaves as 1.0 one frame later.
    EXPECT_EQ(out[1], 1.0);
    EXPECT_NEAR(out[2], 0.0, 1e-19);
    EXPECT_NEAR(out[3], -0.9549925859 * std::sin(s), 1e-15);
}

// Up to a magnitude of 1 the second argument, the previous value, has no effect, as the 7.0 shows.
// Beyond it the sine is weighted by 1 / |x| and the previous value by the rest: an input of 4
// takes a quarter of the sine and three quarters of 0.2.
TEST(Beizerv, SineStageHoldsBackBeyondOne)
{
    EXPECT_EQ(Beizerv::sineStage(0.5, 7.0), std::sin(0.5) * 0.9549925859);
    EXPECT_NEAR(Beizerv::sineStage(4.0, 0.2), std::sin(4.0) * 0.9549925859 * 0.25 + 0.75 * 0.2, 1e-15);
    EXPECT_NEAR(Beizerv::sineStage(-2.0, 0.2), std::sin(-2.0) * 0.9549925859 * 0.5 + 0.5 * 0.2, 1e-15);
}

// ---- SvendBT --------------------------------------------------------------------------

TEST(SvendBT, DefaultsPassAndFullWetWithoutResonancesIsSilent)
{
    // Dry/Wet defaults to 0, which returns the input exactly. With every resonance at 0 the kernel
    // is empty, so the fully wet output is exactly zero.
    const std::vector<double> x = testSignal(200);
    Seeded<SvendBT::SvendBT> pass;
    EXPECT_EQ(runMono(pass, x), x);
    Seeded<SvendBT::SvendBT> wet;
    wet.setParameter(SvendBT::kDryWet, 1.0f);
    for (double v : runMono(wet, x)) EXPECT_EQ(v, 0.0);
}

// With w at 1 the phase of tap k is k: phase 1 takes the doubled sine and phase 2 the plain
// cosine, so the two taps cover both branches.
TEST(SvendBT, TapsOfOneResonanceByHand)
{
    SvendBT::Resonances r;
    r.w[0] = 1.0;
    r.amp[0] = 1.2;
    EXPECT_NEAR(SvendBT::kernelTap(1, r), std::sin(2.0) * std::sin(1.0 / 19.098992) * 1.2, 1e-15);
    EXPECT_NEAR(SvendBT::kernelTap(2, r), std::cos(2.0) * std::sin(2.0 / 19.098992) * 1.2, 1e-15);
    // The window is half a sine wave over the kernel: small at tap 1, 1 at tap 30 and close to
    // zero again at 60, just past the last tap.
    EXPECT_NEAR(std::sin(1.0 / 19.098992), 0.0523, 1e-4);
    EXPECT_NEAR(std::sin(30.0 / 19.098992), 1.0, 1e-9);
}

TEST(SvendBT, TwoTapsRefreshPerBlockAndTheKernelFilters)
{
    Probe<SvendBT::SvendBT> fx;
    fx.sampleRate = 44100.0f;
    fx.setParameter(SvendBT::kReso1, 1.0f);
    fx.setParameter(SvendBT::kDryWet, 1.0f);
    // A call without frames still refreshes the kernel, two taps at a time, so this one fills taps
    // 1 and 2 and leaves 3 at zero.
    runEmpty(fx);
    EXPECT_NE(fx.self().kernelL[1], 0.0);
    EXPECT_NE(fx.self().kernelL[2], 0.0);
    EXPECT_EQ(fx.self().kernelL[3], 0.0);
    // Counting starts at 1 because one call has been made already. After 29 calls taps 1 to 58 are
    // filled.
    for (int call = 1; call < 29; ++call) runEmpty(fx);
    EXPECT_EQ(fx.self().kernelL[58], fx.self().kernelR[58]);
    EXPECT_EQ(fx.self().kernelL[59], 0.0);
    runEmpty(fx); // the thirtieth refreshes 59 and 1
    EXPECT_EQ(fx.self().kernelPosition, 1);
    // Tap k takes the input of k frames ago: an impulse draws the kernel out.
    SvendBT::Resonances r;
    r.w[0] = 1.0;
    r.amp[0] = 1.2;
    fx.setSeeds(kSeedL, kSeedR);
    std::vector<double> x(61, kQuiet);
    x[0] = 0.6;
    fx.setParameter(SvendBT::kReso1, 1.0f);
    const std::vector<double> out = runMono(fx, x);
    EXPECT_EQ(out[0], 0.0);
    // The impulse of 0.6 meets one tap per frame, and the sum is scaled by 1/12. The kernel must
    // be full before this run, or the taps not yet refreshed would come out as zero.
    for (int32 k = 1; k <= 59; ++k) EXPECT_NEAR(out[k], SvendBT::kernelTap(k, r) * 0.6 / 12.0, 1e-16) << k;
    EXPECT_NEAR(out[60], 0.0, 1e-18);
}

// ---- SvendBT2 -------------------------------------------------------------------------

TEST(SvendBT2, TapCountAndSpacing)
{
    // The count is 64 times the argument, held to 1..64: 0.5625 gives 36. Zero and NaN both give
    // the single tap.
    EXPECT_EQ(SvendBT2::tapCount(0.0), 1);
    EXPECT_EQ(SvendBT2::tapCount(0.25), 16);
    EXPECT_EQ(SvendBT2::tapCount(0.5625), 36);
    EXPECT_EQ(SvendBT2::tapCount(1.0), 64);
    // A boost typed beyond the range keeps the kernel inside its array.
    EXPECT_EQ(SvendBT2::tapCount(4.0), 64);
    EXPECT_EQ(SvendBT2::tapCount(std::numeric_limits<double>::quiet_NaN()), 1);
    struct Case
    {
        double rate;
        int32 spacing;
    };
    // The spacing is the whole number of times 44100 goes into the rate, held to 1..4: 96000 gives
    // 2, 22050 is raised to 1 and 384000, more than eight times, is held at 4.
    for (const Case& c : {Case{22050.0, 1}, Case{44100.0, 1}, Case{48000.0, 1}, Case{88200.0, 2},
                          Case{96000.0, 2}, Case{132300.0, 3}, Case{176400.0, 4}, Case{384000.0, 4}})
        EXPECT_EQ(SvendBT2::tapSpacing(c.rate / 44100.0), c.spacing) << c.rate;
}

TEST(SvendBT2, DefaultsReturnTheGuardedInput)
{
    auto fx = probeAt<SvendBT2::SvendBT2>(44100.0f);
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(*fx, x), x);
    // The default MSweep gives 0.65 cubed, 0.274625, the sweep that the impulse test below works
    // with.
    EXPECT_EQ(fx->self().lastSweep, std::pow(0.65, 3));
}

TEST(SvendBT2, FullBoostImpulseByHand)
{
    auto fx = makeAt<Seeded<SvendBT2::SvendBT2>>(44100.0f, {{SvendBT2::kMBoost, 1.0f}});
    std::vector<double> x(70, kQuiet);
    x[0] = 0.5;
    const std::vector<double> out = runMono(*fx, x);
    const double sweep = std::pow(0.65, 3);
    // Rebuilds the tap formula independently of the effect. The phase o grows by 0.274625 per tap,
    // so taps 1 and 2 use the fourfold sine, and from tap 3, at 0.824, past a quarter of pi, the
    // cosine takes over. The last factor fades from 1 at tap 0 to 0 at 64.
    auto tap = [&](int i)
    {
        const double o = i * sweep;
        const double v = o < 0.7853981633974483 ? std::sin(4.0 * o) : std::cos(o);
        return (v * sweep) * std::sin((64.0 - i) / 64.0 * 1.5707963267948966);
    };
    EXPECT_EQ(out[0], 0.25); // tap 0 is 0; the dry gain is 0.5
    for (int i = 1; i < 64; ++i) EXPECT_NEAR(out[static_cast<std::size_t>(i)], tap(i) * 0.5, 1e-16) << i;
    EXPECT_NEAR(out[64], 0.0, 1e-18);
}

TEST(SvendBT2, RebuildsOnlyWhenAControlChanges)
{
    auto fx = probeAt<SvendBT2::SvendBT2>(44100.0f);
    fx->setParameter(SvendBT2::kMBoost, 0.5f);
    runEmpty(*fx);
    // A marker no rebuild would produce. Setting the same boost again must leave it in place; a
    // move to 0.6 must overwrite it.
    fx->self().kernel[3] = 123.0;
    fx->setParameter(SvendBT2::kMBoost, 0.5f);
    runEmpty(*fx);
    EXPECT_EQ(fx->self().kernel[3], 123.0);
    fx->setParameter(SvendBT2::kMBoost, 0.6f);
    runEmpty(*fx);
    EXPECT_NE(fx->self().kernel[3], 123.0);
}

TEST(SvendBT2, ABoostBeyondTheRangeStaysInsideTheRings)
{
    // 192 kHz gives the widest spacing, 4, so 64 taps reach back 63 * 4 = 252 frames, the longest
    // read into the rings.
    for (const float rate : {44100.0f, 192000.0f})
    {
        auto fx =
            makeAt<Seeded<SvendBT2::SvendBT2>>(rate, {{SvendBT2::kMBoost, 2.0f}, {SvendBT2::kMSweep, 3.0f}});
        for (double v : runMono(*fx, testSignal(5000))) ASSERT_TRUE(std::isfinite(v)) << rate;
    }
}

// ---- All of them ----------------------------------------------------------------------

TEST(ToneEqualiserFrames, ANonNumberInTheInputDoesNotStay)
{
    // SvendBT and SvendBT2 get settings of their own because at their defaults they return the
    // input, and a non-number held in their rings would not show in the output.
    expectRecoversFromNotANumber<DrekBT::DrekBT>({});
    expectRecoversFromNotANumber<Toakoukeisk::Toakoukeisk>({{Toakoukeisk::kAir, 0.8f}});
    expectRecoversFromNotANumber<SvendBT::SvendBT>({{SvendBT::kReso3, 0.5f}, {SvendBT::kDryWet, 0.5f}});
    expectRecoversFromNotANumber<SvendBT2::SvendBT2>({{SvendBT2::kMBoost, 0.7f}});
    // The sine stage would keep a non-number in its previous value for ever.
    auto beizerv = makeAt<Seeded<Beizerv::Beizerv>>(44100.0f, {{Beizerv::kBeizerv, 1.0f}});
    std::vector<double> x = testSignal(3000);
    x[10] = std::numeric_limits<double>::quiet_NaN();
    x[20] = std::numeric_limits<double>::infinity();
    // Covers every output frame, those at the non-numbers included, not just the frames after
    // recovery.
    for (double v : runMono(*beizerv, x)) ASSERT_TRUE(std::isfinite(v));
}
// Below unity output the stage leaves its sines out: its result is the full stage's to the
// bit for every kind of sample, non-numbers and signed zeros included, at every level the
// Output control gives below unity; at and above unity the full stage runs.
TEST(RKiafolt2, TheUnsaturatedOutputStageIsTheFullOneToTheBit)
{
    const std::vector<double> values = edgeAndRandomDoubles(0x13579bdu, 20000);
    // The level is three times the control, so unity lies at one third. The last value gives about
    // 0.99999994, just below it.
    for (const float output : {0.0f, 0.1f, 0.33f, 0.3333333f})
    {
        const double level = static_cast<double>(output) * 3.0;
        const double excess = std::max(0.0, level - 1.0);
        const double saturateBlend = std::min(1.0, excess);
        const double sineBlend = std::max(0.0, excess - 1.0);
        // Confirms that the settings really lie where no saturation and no sine is blended in, for
        // the two forms are expected to agree only there.
        ASSERT_FALSE(drivenAt(saturateBlend) || sineBlend > 0.0) << output;
        for (const double x : values)
        {
            const double full = RKiafolt2::outputStage(x, level, saturateBlend, sineBlend);
            const double unsaturated = RKiafolt2::outputStage(x, level, saturateBlend, sineBlend, false);
            // Bytes are compared because == would treat equal NaNs as different and +0 and -0 as
            // the same.
            ASSERT_EQ(std::memcmp(&full, &unsaturated, sizeof full), 0) << std::hexfloat << x << " " << level;
        }
    }
    // The other side of the switch: 0.34 gives a level of 1.02 and so an excess of 0.02, which
    // must already call for the full stage. At 1.0 the excess is 2, and both blends reach 1.
    for (const float output : {0.34f, 0.5f, 0.7f, 1.0f})
    {
        const double excess = std::max(0.0, static_cast<double>(output) * 3.0 - 1.0);
        EXPECT_TRUE(drivenAt(std::min(1.0, excess)) || std::max(0.0, excess - 1.0) > 0.0) << output;
    }
}
} // namespace
} // namespace taviromnivar::testing
