// The word-length reducers: their grids, their noises worked out by hand from known
// seeds, the rounding rules that add no noise, and the float operation running the
// double one's arithmetic with no final dither.
#include "AllDitherEffects.h"
#include "EveryWord.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
constexpr double k24 = 8388608.0;
constexpr double k16 = 32768.0;

double unit(uint32 seed)
{
    return static_cast<double>(seed) / 4294967295.0;
}

bool onGrid(double v, double steps)
{
    const double scaled = v * steps;
    return scaled == std::floor(scaled);
}

TEST(WordLengthGrid, ScaleAndDivisorFollowQuantAndPoarkViark)
{
    struct Case
    {
        float quant, poarkViark;
        double scale, divisor;
    };
    const Case cases[] = {
        {1.0f, 0.0f, k24, k24},
        {0.5f, 0.0f, k16, k16},
        {0.5003f, 0.0f, k24, k24},
        {1.0f, 0.5f, 131072.0, 131072.0},
        {0.0f, 0.9f,
         static_cast<double>(static_cast<float>(std::pow(1.0 - static_cast<double>(0.9f), 6.0) * k16)), 8.0},
        {1.0f, 1.0f, static_cast<double>(0.0001f), 8.0},
        {1.0f, 2.0f, k24, k24}, // (1 - 2)^6 = 1
        {-1.0f, 0.0f, k16, k16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.quant << " " << c.poarkViark);
        const dithers::WordLength grid = dithers::wordLengthFor(c.quant, c.poarkViark);
        EXPECT_EQ(grid.scale, c.scale);
        EXPECT_EQ(grid.divisor, c.divisor);
    }
    EXPECT_EQ(dithers::wordLengthFor(1.0f, std::nanf("")).scale, k24); // NaN coarsens nothing
}

// The grid's way back gives the quotient by the divisor to the bit, for divisors that are
// powers of two and others, and for quotients that fall below the normal range.
TEST(WordLengthGrid, UnscaleIsTheQuotientByTheDivisor)
{
    const std::pair<float, float> controls[] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.5f}, {1.0f, 0.3f},
                                                {0.0f, 0.9f}, {1.0f, 1.0f}, {1.0f, 0.77f}};
    const double qs[] = {0.0,
                         -0.0,
                         1.0,
                         -3.0,
                         8388607.0,
                         -8388608.0,
                         1e300,
                         std::numeric_limits<double>::denorm_min(),
                         -std::numeric_limits<double>::min(),
                         3.0 * std::numeric_limits<double>::min(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};
    for (const auto& [quant, poarkViark] : controls)
    {
        const dithers::WordLength grid = dithers::wordLengthFor(quant, poarkViark);
        for (const double q : qs)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(grid.unscale(q)),
                      std::bit_cast<std::uint64_t>(q / grid.divisor))
                << quant << " " << poarkViark << " " << std::hexfloat << q;
    }
    EXPECT_EQ(dithers::powerOfTwoReciprocal(8388608.0), 0x1p-23);
    EXPECT_EQ(dithers::powerOfTwoReciprocal(8.0), 0.125);
    EXPECT_EQ(dithers::powerOfTwoReciprocal(12.0), 0.0);
    EXPECT_EQ(dithers::powerOfTwoReciprocal(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(dithers::powerOfTwoReciprocal(std::numeric_limits<double>::denorm_min()), 0.0);
}

// A seed's unit value, taken without the divider, is its quotient by the seed range for
// every seed there is.
TEST(SeedFraction, IsTheQuotientByTheSeedRangeForEverySeed)
{
    const std::uint64_t firstBad =
        firstWordFailing(kWordStride,
                         [](uint32 seed)
                         {
                             return std::bit_cast<std::uint64_t>(seedToUnit(seed)) ==
                                    std::bit_cast<std::uint64_t>(static_cast<double>(seed) / kSeedRange);
                         });
    EXPECT_EQ(firstBad, kEveryWord) << "first seed that differs: " << firstBad;
}

// The fractions of the seeds made ahead are seedToUnit's, lane by lane, for every seed.
TEST(SeedFraction, SeedsMadeAheadHaveEverySeedsUnitValue)
{
    const std::uint64_t firstBad = firstWordFailing(
        kWordStride,
        [](uint32 seed)
        {
            const StereoPair u = dithers::SeedsAhead::unitsOf(
                _mm_set_epi32(0, 0, static_cast<int>(~seed), static_cast<int>(seed)));
            return std::bit_cast<std::uint64_t>(u[0]) == std::bit_cast<std::uint64_t>(seedToUnit(seed)) &&
                   std::bit_cast<std::uint64_t>(u[1]) == std::bit_cast<std::uint64_t>(seedToUnit(~seed));
        });
    EXPECT_EQ(firstBad, kEveryWord) << "first seed that differs: " << firstBad;
}

// The seeds' unit values side by side, from the seeds read as doubles, are seedToUnit's,
// lane by lane, for every seed.
TEST(SeedFraction, PairedSeedsHaveEverySeedsUnitValue)
{
    const std::uint64_t firstBad = firstWordFailing(
        kWordStride,
        [](uint32 seed)
        {
            const StereoPair u =
                pairSeedsToUnit(pairOf(static_cast<double>(seed), static_cast<double>(~seed)));
            return std::bit_cast<std::uint64_t>(u[0]) == std::bit_cast<std::uint64_t>(seedToUnit(seed)) &&
                   std::bit_cast<std::uint64_t>(u[1]) == std::bit_cast<std::uint64_t>(seedToUnit(~seed));
        });
    EXPECT_EQ(firstBad, kEveryWord) << "first seed that differs: " << firstBad;
}

const std::vector<double> kSignal = {0.3, -0.25, 0.7071, 0.0, 1e-9, -0.999, 0.123456789, 0.5, -0.5, 0.01};

// Output j of JMRRZiadriang from the seed before that sample: three steps per sample.
TEST(TpdfDithers, JmrrAddsTwoUniformValuesAndStepsThreeTimes)
{
    Seeded<JMRRZiadriang::JMRRZiadriang> fx(44100.0f, 123456789u, 987654321u);
    const Stereo<double> out = runDouble(fx, kSignal, kSignal);
    uint32 seed = 123456789u;
    for (std::size_t j = 0; j < kSignal.size(); ++j)
    {
        const double x = guardDenormal(kSignal[j], seed);
        const uint32 s1 = xorshift32(seed);
        const uint32 s2 = xorshift32(s1);
        EXPECT_EQ(out.left[j], std::floor(((x * k24 - 1.0) + unit(s1)) + unit(s2)) / k24) << j;
        seed = xorshift32(s2);
    }
    EXPECT_EQ(fx.seedL(), seed);
}

TEST(TpdfDithers, JeingSubtractsThePreviousValueAtSixteenBits)
{
    Seeded<JeingZiadriang::JeingZiadriang> fx(44100.0f, 123456789u, 987654321u);
    fx.setParameter(0, 0.0f);
    const Stereo<double> out = runDouble(fx, kSignal, kSignal);
    uint32 seed = 987654321u;
    double previous = 0.0;
    for (std::size_t j = 0; j < kSignal.size(); ++j)
    {
        const double x = guardDenormal(kSignal[j], seed);
        seed = xorshift32(seed);
        EXPECT_EQ(out.right[j], std::floor((x * k16 + unit(seed)) - previous) / k16) << j;
        previous = unit(seed);
    }
}

TEST(TpdfDithers, GiaskSubtractsTheValueOfFourSamplesEarlier)
{
    Seeded<GiaskZiadriang::GiaskZiadriang> fx(44100.0f, 123456789u, 987654321u);
    const Stereo<double> out = runDouble(fx, kSignal, kSignal);
    uint32 seed = 123456789u;
    std::vector<double> drawn;
    for (std::size_t j = 0; j < kSignal.size(); ++j)
    {
        const double x = guardDenormal(kSignal[j], seed);
        const uint32 s1 = xorshift32(seed);
        const double older = j >= 4 ? drawn[j - 4] : 0.0;
        EXPECT_EQ(out.left[j], std::floor((x * k24 + unit(s1)) - older) / k24) << j;
        drawn.push_back(unit(s1));
        seed = xorshift32(s1);
    }
}

TEST(TpdfDithers, BranatJeingFiltersNineValuesInItsOwnOrder)
{
    Seeded<BranatJeing::BranatJeing> fx(44100.0f, 123456789u, 987654321u);
    const Stereo<double> out = runDouble(fx, kSignal, kSignal);
    uint32 seed = 123456789u;
    std::vector<double> h(10, 0.0);
    for (std::size_t j = 0; j < kSignal.size(); ++j)
    {
        const double x = guardDenormal(kSignal[j], seed);
        h.insert(h.begin(), unit(seed));
        seed = xorshift32(seed);
        double d = h[0] * 0.061;
        d -= h[1] * 0.11;
        d += h[8] * 0.126;
        d -= h[7] * 0.23;
        d += h[2] * 0.25;
        d -= h[3] * 0.43;
        d += h[6] * 0.5;
        d -= h[5];
        d += h[4];
        EXPECT_EQ(out.left[j], std::floor(x * k24 + d) * 1.1920928955078125e-07) << j;
    }
}

// The wide dithers redraw until the two channels' noise lie 0.5 apart, three times at most.
TEST(TpdfDithers, WideDithersKeepTheChannelsApart)
{
    Seeded<JMRRDweizz::JMRRDweizz> fx(44100.0f, 123456789u, 987654321u);
    const std::vector<double> same(2000, 0.25);
    const Stereo<double> out = runDouble(fx, same, same);
    int apart = 0;
    for (std::size_t j = 0; j < same.size(); ++j) apart += out.left[j] != out.right[j];
    EXPECT_GT(apart, 1000);

    // Reference for the first sample from the definition.
    Seeded<JMRRDweizz::JMRRDweizz> one(44100.0f, 123456789u, 987654321u);
    const Stereo<double> first = runDouble(one, {0.25}, {0.25});
    uint32 wl = 123456789u;
    uint32 wr = 987654321u;
    auto draw = [](uint32& w)
    {
        const double d = (unit(w) - 1.0) + unit(xorshift32(w));
        w = xorshift32(w);
        return d;
    };
    double dl = draw(wl);
    double dr = draw(wr);
    if (std::fabs(dl - dr) < 0.5) dl = draw(wl);
    if (std::fabs(dl - dr) < 0.5) dr = draw(wr);
    if (std::fabs(dl - dr) < 0.5) dl = draw(wl);
    EXPECT_EQ(first.left[0], std::floor(dl + guardDenormal(0.25, 123456789u) * k24) / k24);
    EXPECT_EQ(first.right[0], std::floor(dr + guardDenormal(0.25, 987654321u) * k24) / k24);
    EXPECT_EQ(one.seedL(), xorshift32(wl));
    EXPECT_EQ(one.seedR(), xorshift32(wr));
}

TEST(TpdfDithers, PoarkViarkAtOneLeavesOnlyEighths)
{
    for (const char* name : {"JMRRZiadriang", "JeingZiadriang", "GiaskZiadriang", "LudrerkZiadriang",
                             "NoaseikexZiadriang", "Snoum", "PryrkGiasnyn"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        fx->setParameter(name == std::string("Snialm") ? 2 : 1, 1.0f);
        const Stereo<double> out = runDouble(*fx, noise(500, 42u), noise(500, 43u));
        for (double v : out.left) EXPECT_TRUE(onGrid(v, 8.0)) << v;
        for (double v : out.left) EXPECT_LE(std::fabs(v), 0.25);
    }
}

// ---- Noiseless reducers -----------------------------------------------------------

TEST(NoiselessReducers, SilenceStaysSilent)
{
    for (const char* name :
         {"Snoum", "Snialm", "ZiadriangBondZheifliat", "ZiadriangBondGiasnyn", "ProuplianDrilt"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        const Stereo<double> out = runDouble(*fx, constant(300, 0.0, 0.0));
        for (std::size_t j = 0; j < out.size(); ++j)
        {
            EXPECT_EQ(out.left[j], 0.0);
            EXPECT_EQ(out.right[j], 0.0);
        }
    }
}

TEST(NoiselessReducers, SnoumPicksOneOfTheTwoNeighbours)
{
    Seeded<Snoum::Snoum> fx;
    fx.setParameter(0, 0.0f);
    const Stereo<double> out = runDouble(fx, constant(200, 0.5, 0.3));
    for (std::size_t j = 0; j < out.size(); ++j)
    {
        EXPECT_TRUE(out.left[j] == 16384.0 / k16 || out.left[j] == 16385.0 / k16) << j;
        const double low = std::floor(guardDenormal(0.3, 0) * k16);
        EXPECT_TRUE(out.right[j] == low / k16 || out.right[j] == (low + 1.0) / k16) << j;
    }
}

// For a silent input the error feedback kept stepping between neighbouring levels, at
// 88.2 kHz still at -88 dBFS two seconds after the noise; it lets go once the input has
// been digital silence for 25 ms.
TEST(LeadingDigits, GreinTwervFallsSilentOnceTheInputStops)
{
    Seeded<GreinTwervTrysveskZiadriang::GreinTwervTrysveskZiadriang> fx(88200.0f);
    fx.setParameter(0, 0.5f);
    fx.setParameter(1, 0.5f);
    std::vector<double> left = noise(88200, 5u);
    std::vector<double> right = noise(88200, 6u);
    left.resize(3 * 88200, 0.0);
    right.resize(3 * 88200, 0.0);
    const Stereo<double> out = runDouble(fx, left, right);
    for (std::size_t j = 2 * 88200; j < out.size(); ++j)
    {
        ASSERT_EQ(out.left[j], 0.0) << j;
        ASSERT_EQ(out.right[j], 0.0) << j;
    }
}

TEST(NoiselessReducers, SnialmAtZeroFocusFollowsAConstantInput)
{
    // A target of 0 prefers the level whose gap to the one depth + 1 samples ago is
    // smallest: a constant input settles on one level.
    Seeded<Snialm::Snialm> fx;
    fx.setParameter(1, 0.0f);
    const Stereo<double> out = runDouble(fx, constant(200, 0.3, 0.3));
    EXPECT_EQ(out.left[199], out.left[198]);
    EXPECT_NEAR(out.left[199], 0.3, 1.0 / k24);
}

TEST(CurvatureRounding, BondRunsOneSampleBehindAndClipsAtFullScale)
{
    Seeded<ZiadriangBondZheifliat::ZiadriangBondZheifliat> fx;
    std::vector<double> in(400, 0.25);
    in[0] = 0.0;
    const Stereo<double> out = runDouble(fx, in, std::vector<double>(400, 1.0));
    EXPECT_EQ(out.left[0], 0.0);
    // Still the rounding of the silent first sample, sent up by the curvature; the error
    // against the current sample then decays by an eighth per sample.
    EXPECT_EQ(out.left[1], 1.0 / k16);
    EXPECT_EQ(out.left[399], 0.25);
    EXPECT_EQ(out.right[399], 32760.0 / k16);
}

TEST(CurvatureRounding, PryrkSettlesOnTheFloorOfAConstant)
{
    for (const char* name : {"PryrkGiasnyn", "PryrkBraeneirk"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        const double c = 0.3 * k24 + 0.381966011250105;
        const Stereo<double> out = runDouble(*fx, constant(20, 0.3, 0.3));
        EXPECT_EQ(out.left[19], std::floor(c) / k24);
        EXPECT_TRUE(out.left[0] == 0.0 || out.left[0] == 1.0 / k24); // the rounding of the empty memory
    }
}

TEST(CurvatureRounding, ANotANumberDoesNotStayInTheState)
{
    for (const char* name : {"ZiadriangBondGiasnyn", "PryrkGiasnyn", "ProuplianDrilt", "LudrerkZiadriang",
                             "GreinTwervTrysveskQJ", "Nebretoalt"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        std::vector<double> in(400, 0.25);
        in[3] = std::nan("");
        in[4] = INFINITY;
        const Stereo<double> out = runDouble(*fx, in, in);
        for (std::size_t j = 300; j < in.size(); ++j) EXPECT_NEAR(out.left[j], 0.25, 0.001) << j;
    }
}

// ---- Leading digits ---------------------------------------------------------------

TEST(LeadingDigits, LiftingRules)
{
    using dithers::DigitLift;
    EXPECT_EQ(dithers::liftedDigit(345.0, DigitLift::TwoSteps), 3);
    EXPECT_EQ(dithers::liftedDigit(0.0, DigitLift::FiveSteps), 10);
    EXPECT_EQ(dithers::liftedDigit(-7.0, DigitLift::Threshold), 10);
    EXPECT_EQ(dithers::liftedDigit(0.004, DigitLift::TwoSteps), 10); // lifted to 0.4 only
    EXPECT_EQ(dithers::liftedDigit(0.004, DigitLift::FiveSteps), 4);
    EXPECT_EQ(dithers::liftedDigit(INFINITY, DigitLift::FiveSteps), 10);
}

// Every whole number that takes the digit from integer division gets the digit its
// tenths give, in the reducers' loop and in each of the dithers' lifts; the numbers it
// leaves to the tenths are the ones beyond the limit and those that are not whole.
TEST(LeadingDigits, WholeNumbersGetTheDigitOfTheirTenths)
{
    using dithers::DigitLift;
    int64_t differing = 0;
    for (uint32 n = 1; n <= static_cast<uint32>(kWholeDigitLimit); ++n)
    {
        const double v = static_cast<double>(n);
        const int digit = wholeLeadingDigit(v);
        differing += !takesWholeLeadingDigit(v) || digit != leadingDigitByTenths(v) ||
                     digit != dithers::liftedDigitByTenths(v, DigitLift::TwoSteps) ||
                     digit != dithers::liftedDigitByTenths(v, DigitLift::FiveSteps) ||
                     digit != dithers::liftedDigitByTenths(v, DigitLift::Threshold);
    }
    EXPECT_EQ(differing, 0);
    for (const double v : {kWholeDigitLimit + 1.0, 1e300, 0.0, -1.0, 0.999999, 2.5, kWholeDigitLimit - 0.5,
                           std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(takesWholeLeadingDigit(v)) << v;
}

TEST(LeadingDigits, BryrodreirNeverLeavesSilenceAtZero)
{
    Seeded<BryrodreirZiadriang::BryrodreirZiadriang> fx;
    const Stereo<double> out = runDouble(fx, constant(500, 0.0, 0.0));
    for (double v : out.left) EXPECT_TRUE(v == 1.0 / k24 || v == 2.0 / k24) << v;
}

TEST(LeadingDigits, GttqjRoundsUpWithErrorFeedback)
{
    Seeded<GreinTwervTrysveskQJ::GreinTwervTrysveskQJ> fx;
    const Stereo<double> out = runDouble(fx, constant(4000, 0.3, -0.2));
    double sum = 0.0;
    for (std::size_t j = 0; j < out.size(); ++j)
    {
        EXPECT_TRUE(onGrid(out.left[j], k16));
        sum += out.left[j];
    }
    EXPECT_NEAR(sum / 4000.0, 0.3, 1e-6);
}

TEST(LeadingDigits, GttzLimitsItsOutputAndLeavesSilenceAtZeroOrOneStep)
{
    Seeded<GreinTwervTrysveskZiadriang::GreinTwervTrysveskZiadriang> fx;
    const Stereo<double> out = runDouble(fx, constant(300, 0.0, 3.0));
    for (std::size_t j = 0; j < out.size(); ++j)
    {
        EXPECT_TRUE(out.left[j] == 0.0 || out.left[j] == 1.0 / k24) << out.left[j];
        EXPECT_EQ(out.right[j], 1.0);
    }
}

TEST(LeadingDigits, ProuplianDriltDigitModesGiveOneStepForSilence)
{
    auto fx = makeEffect("ProuplianDrilt");
    fx->setParameter(0, 0.4f); // "GTTZ 24"
    const Stereo<double> out = runDouble(*fx, constant(100, 0.0, 2.0));
    for (std::size_t j = 0; j < out.size(); ++j)
    {
        EXPECT_EQ(out.left[j], 1.0 / k24);
        EXPECT_EQ(out.right[j], 1.0);
    }
}

// ---- Pattern, delay and float truncation ------------------------------------------

TEST(PatternDither, StepsAlternateInSignAndMatchOnBothChannels)
{
    Seeded<KourkTraetoskZiadriang::KourkTraetoskZiadriang> fx;
    const Stereo<double> out = runDouble(fx, constant(20000, 0.25, 0.25));
    int raised = 0;
    int lowered = 0;
    for (std::size_t j = 0; j < out.size(); ++j)
    {
        EXPECT_EQ(out.left[j], out.right[j]);
        const double step = (out.left[j] - 0.25) * k24;
        ASSERT_TRUE(step == 0.0 || step == 1.0 || step == -1.0) << step;
        if (step == 1.0)
        {
            EXPECT_EQ(j % 2, 0u) << j;
        }
        if (step == -1.0)
        {
            EXPECT_EQ(j % 2, 1u) << j;
        }
        raised += step == 1.0;
        lowered += step == -1.0;
    }
    EXPECT_GT(raised + lowered, 0);
    EXPECT_LT(raised + lowered, 10000);
    EXPECT_EQ(fx.seedL(), kSeedL); // the seeds only feed the guard
}

// The value a fresh ring hands back at sample j: the first sample writes at position 0,
// then the position restarts at 2450 and counts down, so the value of sample j - delay
// comes back, except that of the first sample, whose copy sits where no read reaches.
double delayedValue(const std::vector<double>& drawn, std::size_t j, std::size_t delay)
{
    return j >= delay + 1 ? drawn[j - delay] : 0.0;
}

TEST(DelayedNoise, KvexAtOneSampleOutIsTheHighpassedNoise)
{
    Seeded<KvexZiadriang::KvexZiadriang> fx(44100.0f, 123456789u, 987654321u);
    fx.setParameter(0, 0.0f); // delay 0, raised to 1
    const Stereo<double> out = runDouble(fx, kSignal, kSignal);
    uint32 seed = 123456789u;
    std::vector<double> drawn;
    for (std::size_t j = 0; j < kSignal.size(); ++j)
    {
        const double x = guardDenormal(kSignal[j], seed);
        EXPECT_EQ(out.left[j],
                  std::floor((x * k24 + unit(seed)) - delayedValue(drawn, j, 1)) * 1.1920928955078125e-07)
            << j;
        drawn.push_back(unit(seed));
        seed = xorshift32(seed);
    }
}

TEST(DelayedNoise, KvexInAddsTheDelayedValue)
{
    Seeded<KvexZiadriang::KvexZiadriang> fx(96000.0f, 123456789u, 987654321u);
    fx.setParameter(1, 1.0f); // "In", delay 4 x 96000 / 44100 = 8
    const std::vector<double> in(30, 0.125);
    const Stereo<double> out = runDouble(fx, in, in);
    uint32 seed = 123456789u;
    std::vector<double> drawn;
    for (std::size_t j = 0; j < in.size(); ++j)
    {
        const double delayed = delayedValue(drawn, j, 8);
        EXPECT_EQ(out.left[j],
                  std::floor((0.125 * k24 + unit(seed) - 1.0) + delayed) * 1.1920928955078125e-07)
            << j;
        drawn.push_back(unit(seed));
        seed = xorshift32(seed);
    }
}

TEST(FloatTruncation, BriblikRoundsToFloatAtTheOffsetsExponent)
{
    Seeded<ZiadriangBriblik::ZiadriangBriblik> fx;
    fx.setParameter(1, 0.0f);
    const Stereo<double> plain = runDouble(fx, kSignal, kSignal);
    for (std::size_t j = 0; j < kSignal.size(); ++j)
        EXPECT_EQ(plain.left[j], static_cast<double>(static_cast<float>(kSignal[j])));

    fx.setParameter(0, 0.5f); // offset 65535: a grid of 2^-8 between 32768 and 65536
    const Stereo<double> coarse = runDouble(fx, kSignal, kSignal);
    for (double v : coarse.left) EXPECT_TRUE(onGrid(v, 256.0)) << v;

    // From 2^25 up the grid's step exceeds full scale: silence and a signal within it
    // leave as silence. The offset taken away is the float the sum rounds to, not 2^n - 1,
    // which left 1.0 for good (and at 2^25 a square wave of the signal's sign).
    for (const float offset : {25.5f / 32.0f, 26.5f / 32.0f, 31.5f / 32.0f, 1.0f})
    {
        SCOPED_TRACE(offset);
        fx.setParameter(0, offset);
        const Stereo<double> top = runDouble(fx, kSignal, kSignal);
        for (std::size_t j = 0; j < top.size(); ++j) ASSERT_EQ(top.left[j], 0.0) << j;
    }
}

// ---- Float operation --------------------------------------------------------------

// The dithers quantise their own output: the float operation is the double one rounded
// to float, with no dither of its own.
template <class Effect>
void expectFloatIsDoubleRounded(std::initializer_list<std::pair<int32, float>> params = {})
{
    SCOPED_TRACE(Effect::effectName);
    std::vector<double> in;
    for (double v : noise(400, 77u)) in.push_back(static_cast<double>(static_cast<float>(v * 0.8)));
    Seeded<Effect> a(48000.0f, 2000000000u, 3000000000u);
    Seeded<Effect> b(48000.0f, 2000000000u, 3000000000u);
    for (const auto& [i, v] : params)
    {
        a.setParameter(i, v);
        b.setParameter(i, v);
    }
    const Stereo<double> d = runDouble(a, in, in);
    std::vector<float> f(in.begin(), in.end());
    const Stereo<float> s = runFloat(b, f, f);
    for (std::size_t j = 0; j < in.size(); ++j)
    {
        ASSERT_EQ(s.left[j], static_cast<float>(d.left[j])) << j;
        ASSERT_EQ(s.right[j], static_cast<float>(d.right[j])) << j;
    }
    EXPECT_EQ(a.seedL(), b.seedL());
}

// The two-lane floor is the library's floor in each lane: on every float there is, and
// on doubles at and next to every power of two and halfway between whole numbers, of
// both signs, beside another value in the other lane.
TEST(NoaseikexRounding, PairFloorIsTheLibrarysFloorInEachLane)
{
    const auto same = [](double got, double expected)
    {
        return std::isnan(expected)
                   ? std::isnan(got)
                   : std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(expected);
    };
    const std::uint64_t firstBad =
        firstWordFailing(kWordStride,
                         [&](std::uint32_t u)
                         {
                             const auto x = static_cast<double>(std::bit_cast<float>(u));
                             const StereoPair f = pairFloor(pairOf(x, -x));
                             return same(f[0], std::floor(x)) && same(f[1], std::floor(-x));
                         });
    EXPECT_EQ(firstBad, kEveryWord) << "first float bits that differ: " << firstBad;

    for (int e = -1074; e <= 1023; ++e)
    {
        const double p = std::ldexp(1.0, e);
        for (const double v :
             {p, std::nextafter(p, 0.0), std::nextafter(p, 2.0 * p), p + 0.5, p - 0.5, p + 0.25})
            for (const double x : {v, -v})
            {
                const StereoPair f = pairFloor(pairOf(x, 0.75));
                EXPECT_TRUE(same(f[0], std::floor(x))) << std::hexfloat << x;
                EXPECT_TRUE(same(f[1], 0.0));
            }
    }
}

// The two-lane bias and rounding give, lane by lane, what the one-channel ones give,
// each lane with its own seed and last fraction: signed zeros, values on either side of
// a step's middle, huge and non-finite values in one lane beside ordinary ones.
TEST(NoaseikexRounding, BothLanesFollowTheOneChannelSteps)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {
        0.0,  -0.0,   0.25, -0.25, 0.5,   -0.5, 0.75, 1.5,
        -2.5, 3e-300, 1e17, -7e15, 4.4e6, inf,  -inf, std::numeric_limits<double>::quiet_NaN()};
    uint32 seedsL[2] = {kSeedL, kSeedL};
    uint32 seedsR[2] = {kSeedR, kSeedR};
    double lastL = 0.0, lastR = 0.0;
    StereoPair last = pairOf(0.0, 0.0);
    bool flip = false;
    for (const double l : values)
        for (const double r : values)
        {
            const StereoPair biased = dithers::noaseikexBias(pairOf(l, r));
            const double biasedL = dithers::noaseikexBias(l);
            const double biasedR = dithers::noaseikexBias(r);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(biased[0]), std::bit_cast<std::uint64_t>(biasedL)) << l;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(biased[1]), std::bit_cast<std::uint64_t>(biasedR)) << r;
            const StereoPair q = dithers::noaseikexRound(biased, seedsL[0], seedsR[0], last, flip);
            const double qL = dithers::noaseikexRound(biasedL, seedsL[1], lastL, flip);
            const double qR = dithers::noaseikexRound(biasedR, seedsR[1], lastR, flip);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(q[0]), std::bit_cast<std::uint64_t>(qL)) << l << " " << r;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(q[1]), std::bit_cast<std::uint64_t>(qR)) << l << " " << r;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(last[0]), std::bit_cast<std::uint64_t>(lastL));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(last[1]), std::bit_cast<std::uint64_t>(lastR));
            EXPECT_EQ(seedsL[0], seedsL[1]);
            EXPECT_EQ(seedsR[0], seedsR[1]);
            flip = !flip;
        }
    // Both lanes of a seed pair read as each seed alone.
    for (const uint32 a : {0u, 1u, 0x80000000u, 0xffffffffu, kSeedL})
        for (const uint32 b : {0u, 7u, 0xfffffffeu, kSeedR})
        {
            const StereoPair f = dithers::fraction(a, b);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(f[0]), std::bit_cast<std::uint64_t>(dithers::fraction(a)));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(f[1]), std::bit_cast<std::uint64_t>(dithers::fraction(b)));
        }
}

// The hand-made dither as written out one channel at a time: ten weighed uniform values
// of the channel's seed, the newest first, added before the truncation to 24 bits; the
// effect gives it bit for bit for weights of both signs, across blocks.
TEST(HandMadeDither, TiaskaeSkoflyrkWeighsTheTenNewestValuesOfEachChannel)
{
    const float taps[TiaskaeSkoflyrk::kTaps] = {1.0f, 0.0f,  0.75f, 0.2f,  0.5f,
                                                0.9f, 0.33f, 0.61f, 0.05f, 0.48f};
    Seeded<TiaskaeSkoflyrk::TiaskaeSkoflyrk> fx;
    for (int k = 0; k < TiaskaeSkoflyrk::kTaps; ++k) fx.setParameter(k, taps[k]);
    std::vector<double> left(700), right(700);
    for (std::size_t j = 0; j < left.size(); ++j)
    {
        left[j] = 0.6 * std::sin(0.031 * static_cast<double>(j)) + 0.01;
        right[j] = -0.4 * std::cos(0.017 * static_cast<double>(j)) - 0.02;
    }
    Stereo<double> out{left, right};
    processInBlocks(fx, out, {64, 1, 200});

    uint32 seeds[2] = {kSeedL, kSeedR};
    double history[2][TiaskaeSkoflyrk::kTaps] = {};
    for (std::size_t j = 0; j < left.size(); ++j)
    {
        const double in[2] = {left[j], right[j]};
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int k = TiaskaeSkoflyrk::kTaps - 1; k >= 1; --k) history[ch][k] = history[ch][k - 1];
            history[ch][0] = unit(seeds[ch]);
            double noise = static_cast<double>(taps[0] + taps[0] - 1.0f) * history[ch][0];
            for (int k = 1; k < TiaskaeSkoflyrk::kTaps; ++k)
                noise += static_cast<double>(taps[k] + taps[k] - 1.0f) * history[ch][k];
            const double expected = std::floor(in[ch] * k24 + noise) / k24;
            const double got = ch == 0 ? out.left[j] : out.right[j];
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                << ch << " " << j;
        }
        seeds[0] = xorshift32(seeds[0]);
        seeds[1] = xorshift32(seeds[1]);
    }
}

TEST(DitherFloatOperation, IsTheDoubleOperationRoundedToFloat)
{
    expectFloatIsDoubleRounded<Snialm::Snialm>();
    expectFloatIsDoubleRounded<Snoum::Snoum>({{0, 0.0f}});
    expectFloatIsDoubleRounded<TiaskaeSkoflyrk::TiaskaeSkoflyrk>({{0, 1.0f}, {1, 0.0f}});
    expectFloatIsDoubleRounded<ZiadriangBriblik::ZiadriangBriblik>();
    expectFloatIsDoubleRounded<ZiadriangBondZheifliat::ZiadriangBondZheifliat>();
    expectFloatIsDoubleRounded<ZiadriangBondGiasnyn::ZiadriangBondGiasnyn>();
    expectFloatIsDoubleRounded<PryrkGiasnyn::PryrkGiasnyn>();
    expectFloatIsDoubleRounded<PryrkBraeneirk::PryrkBraeneirk>({{0, 0.0f}});
    expectFloatIsDoubleRounded<KourkTraetoskZiadriang::KourkTraetoskZiadriang>();
    expectFloatIsDoubleRounded<BryrodreirZiadriang::BryrodreirZiadriang>();
    expectFloatIsDoubleRounded<BranatJeing::BranatJeing>();
    expectFloatIsDoubleRounded<KvexZiadriang::KvexZiadriang>({{1, 1.0f}});
    expectFloatIsDoubleRounded<GreinTwervTrysveskQJ::GreinTwervTrysveskQJ>();
    expectFloatIsDoubleRounded<GreinTwervTrysveskZiadriang::GreinTwervTrysveskZiadriang>({{1, 0.3f}});
    expectFloatIsDoubleRounded<JeingZiadriang::JeingZiadriang>();
    expectFloatIsDoubleRounded<JeingDweizz::JeingDweizz>();
    expectFloatIsDoubleRounded<JMRRZiadriang::JMRRZiadriang>();
    expectFloatIsDoubleRounded<JMRRDweizz::JMRRDweizz>({{0, 0.0f}});
    expectFloatIsDoubleRounded<GiaskZiadriang::GiaskZiadriang>();
    expectFloatIsDoubleRounded<LudrerkZiadriang::LudrerkZiadriang>();
    expectFloatIsDoubleRounded<NoaseikexZiadriang::NoaseikexZiadriang>();
    for (float mode : {0.0f, 0.2f, 0.4f, 0.6f, 0.7f, 0.9f})
        expectFloatIsDoubleRounded<ProuplianDrilt::ProuplianDrilt>({{0, mode}});
    for (int position = 0; position < 25; ++position)
        expectFloatIsDoubleRounded<Nebretoalt::Nebretoalt>(
            {{0, (static_cast<float>(position) + 0.5f) / 24.999f}});
}
// The scale of the float-step noise against the library's frexp and pow, called
// through pointers the compiler cannot fold: every exponent a float can have (the
// smallest and largest value of each), both zeros, the subnormals' edges, the
// infinities and a non-number.
double (*volatile libraryPow)(double, double) = static_cast<double (*)(double, double)>(std::pow);
double (*volatile libraryFrexp)(double, int*) = static_cast<double (*)(double, int*)>(std::frexp);

// Two candidates with the same digit tie without their sums being taken; the counts, the
// limit flag and the choice stay those of the two trials in full, from ordinary counts,
// counts at the limit, fractions, counts past 2^53 (where a second raise gives another
// value) and counts that are not numbers.
TEST(LeadingDigitChoice, ASharedDigitLeavesWhatBothTrialsLeave)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double countsOfDigit[] = {301.0,
                                    981.0,
                                    981.5,
                                    0.1,
                                    1e-300,
                                    9007199254740994.0,
                                    9007199254740993.0,
                                    1e17,
                                    -1.0,
                                    -0.5,
                                    nan,
                                    std::numeric_limits<double>::infinity()};
    const double values[] = {1234.5, 5.5, 7.0, 0.25, 19.5, 8388607.5, 0.0, -3.5, 1e-9};
    const dithers::DigitLift lifts[] = {dithers::DigitLift::TwoSteps, dithers::DigitLift::FiveSteps,
                                        dithers::DigitLift::Threshold};
    for (const double count : countsOfDigit)
        for (const double v : values)
            for (const dithers::DigitLift lift : lifts)
                for (const bool floorPlusOne : {false, true})
                {
                    double counts[kDigitBinCount];
                    dithers::resetDigitCounts(counts);
                    for (int d = 1; d <= 9; ++d) counts[d] = count + d;
                    double expected[kDigitBinCount];
                    std::copy(std::begin(counts), std::end(counts), expected);
                    // The two trials in full.
                    bool expectedFull = false;
                    const double lower = std::floor(v);
                    const int lowerDigit = dithers::liftedDigit(lower, lift);
                    const int upperDigit = dithers::liftedDigit(std::ceil(v), lift);
                    const double lowerScore = dithers::benfordScore(lowerDigit, expected, expectedFull);
                    const double upperScore = dithers::benfordScore(upperDigit, expected, expectedFull);
                    const bool lowerWins = upperScore > lowerScore;
                    expected[lowerWins ? lowerDigit : upperDigit] += 1.0;
                    const double expectedChoice =
                        lowerWins ? lower : (floorPlusOne ? std::floor(v + 1.0) : std::ceil(v));

                    bool full = false;
                    const double choice = dithers::benfordChoose(v, counts, lift, floorPlusOne, full);
                    SCOPED_TRACE(::testing::Message() << count << " " << v << " " << floorPlusOne);
                    EXPECT_EQ(std::bit_cast<uint64_t>(choice), std::bit_cast<uint64_t>(expectedChoice));
                    EXPECT_EQ(full, expectedFull);
                    for (int d = 0; d < kDigitBinCount; ++d)
                        EXPECT_EQ(std::bit_cast<uint64_t>(counts[d]), std::bit_cast<uint64_t>(expected[d]))
                            << d;
                }
}

// Digits taken from the run of the last candidates give the choices and counts of digits
// worked out every time: on walks across the ends of runs (9 to 10, a digit's last whole
// number to the next digit's first, 2^24 and past it), through zero and below, and
// through values that are not numbers or not finite, in every lift.
TEST(LeadingDigitChoice, ARunsDigitIsTheDigitWorkedOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double walks[][12] = {
        {7.5, 8.5, 9.5, 10.5, 11.0, 19.5, 20.5, 19.0, 9.0, 1.5, 0.5, -0.5},
        {199999.5, 200000.0, 199999.0, 299999.7, 300000.2, 999999.5, 1000000.5, 999999.9, 1e6, 1e6 - 1.0, 5e5,
         4e5},
        {16777214.5, 16777215.5, 16777216.0, 16777216.5, 16777217.0, 16777215.0, 2e7, 1.6e7, 1e7, 9999999.5,
         1.0, 0.0},
        {-0.0, 0.25, -3.5, -1e9, nan, 3.5, inf, 3.5, -inf, -2.0, 1.0, 1.0},
        {12345.5, 12346.5, 12399.5, 12999.5, 13000.5, 19999.5, 20000.5, 99999.5, 100000.5, 100001.5, 32767.5,
         32768.5},
    };
    const dithers::DigitLift lifts[] = {dithers::DigitLift::TwoSteps, dithers::DigitLift::FiveSteps,
                                        dithers::DigitLift::Threshold};
    for (const dithers::DigitLift lift : lifts)
        for (const auto& walk : walks)
        {
            double counts[kDigitBinCount];
            double expected[kDigitBinCount];
            dithers::resetDigitCounts(counts);
            dithers::resetDigitCounts(expected);
            dithers::DigitRun run;
            for (int pass = 0; pass < 2; ++pass)
                for (const double v : walk)
                {
                    SCOPED_TRACE(v);
                    bool full = false;
                    bool expectedFull = false;
                    const double choice = dithers::benfordChoose(v, counts, lift, pass == 1, full, run);
                    const double expectedChoice =
                        dithers::benfordChoose(v, expected, lift, pass == 1, expectedFull);
                    ASSERT_EQ(std::bit_cast<uint64_t>(choice), std::bit_cast<uint64_t>(expectedChoice));
                    ASSERT_EQ(full, expectedFull);
                    for (int d = 0; d < kDigitBinCount; ++d)
                        ASSERT_EQ(std::bit_cast<uint64_t>(counts[d]), std::bit_cast<uint64_t>(expected[d]))
                            << d;
                }
        }
}

TEST(FloatStepScale, GivesTheLibrarysPowerOfTwoForEveryFloatExponent)
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-45,
                                  -1.1754942e-38,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  1e300};
    for (uint32 field = 1; field < 0xff; ++field)
        for (const uint32 fraction : {0u, 0x7fffffu})
            for (const uint32 sign : {0u, 0x80000000u})
                values.push_back(static_cast<double>(std::bit_cast<float>(sign | field << 23 | fraction)));
    for (const double y : values)
    {
        int e = 0;
        libraryFrexp(static_cast<double>(static_cast<float>(y)), &e);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(dithers::floatStepScale(y)),
                  std::bit_cast<std::uint64_t>(libraryPow(2.0, e + 62)))
            << std::hexfloat << y;
    }
}
} // namespace
} // namespace taviromnivar::testing
