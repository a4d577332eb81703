#include "host/EffectConventions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <xmmintrin.h>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace taviromnivar
{
TEST(Conventions, SeedsAreDrawnFromTheTopOfTheRange)
{
    for (int i = 0; i < 1000; ++i)
    {
        const uint32 seed = initDitherSeed();
        EXPECT_GE(seed, 4294967295u - 32767u + 1u);
        EXPECT_NE(seed, 0u);
    }
    for (int i = 0; i < 1000; ++i)
    {
        const int r = legacyRand();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
    }
}

// A restart puts the generator where the module starts it: the classic rand() sequence
// from its first value.
TEST(Conventions, TheGeneratorRestartsFromItsFirstValue)
{
    restartLegacyRand();
    const int first[] = {legacyRand(), legacyRand(), legacyRand()};
    EXPECT_EQ(first[0], 16838);
    EXPECT_EQ(first[1], 5758);
    EXPECT_EQ(first[2], 10113);
    for (int i = 0; i < 50; ++i) legacyRand();
    restartLegacyRand();
    EXPECT_EQ(legacyRand(), first[0]);
    EXPECT_EQ(legacyRand(), first[1]);
}

TEST(Conventions, Xorshift32)
{
    EXPECT_EQ(xorshift32(1u), 270369u);
    uint32 l = 1u, r = 1u;
    advanceSeeds(l, r);
    EXPECT_EQ(l, 270369u);
    EXPECT_EQ(r, 270369u);
}

TEST(Conventions, SpreadSeedsMovesTheRightSeedOnlyWhenTheyAreClose)
{
    uint32 right = 1000u;
    spreadSeeds(5u, right);
    EXPECT_EQ(right, xorshift32(1000u));
    right = 0x80000000u;
    spreadSeeds(1u, right);
    EXPECT_EQ(right, 0x80000000u);
}

TEST(Conventions, GuardDenormal)
{
    const uint32 seed = 4294967295u;
    struct Case
    {
        double in;
        bool replaced;
    };
    const Case cases[] = {{0.0, true},
                          {1.17e-23, true},
                          {-1.17e-23, true},
                          {1.2e-23, false},
                          {-1.2e-23, false},
                          {0.5, false},
                          {std::numeric_limits<double>::infinity(), false}};
    for (const Case& c : cases)
    {
        const double out = guardDenormal(c.in, seed);
        if (c.replaced)
            EXPECT_DOUBLE_EQ(out, 4294967295.0 * 1.18e-17) << c.in;
        else
            EXPECT_EQ(out, c.in);
    }
    EXPECT_LT(guardDenormal(0.0, seed), 5.07e-8);
    EXPECT_TRUE(std::isnan(guardDenormal(std::nan(""), seed)));
}

TEST(Conventions, DitherToFloat)
{
    // A zero sample still gets dither with exponent 0: up to about 5.4e-8.
    const float centre = ditherToFloatKeepingSeed(0.0, 2147483647u);
    EXPECT_EQ(centre, 0.0f);
    const float top = ditherToFloatKeepingSeed(0.0, 4294967295u);
    EXPECT_EQ(top, static_cast<float>(std::ldexp(1.0, 62) * (2147483648.0 * 5.5e-36)));
    EXPECT_LT(std::fabs(top), 5.5e-8f);
    // At the sample's own magnitude the noise stays within about one float step.
    const double x = 0.3;
    const float dithered = ditherToFloatKeepingSeed(x, 0u);
    EXPECT_LE(std::fabs(static_cast<double>(dithered) - x), std::ldexp(1.0, -24));
    EXPECT_EQ(finishSample<double>(x, 0u), x);
    const double fine = ditherToDoubleKeepingSeed(0.0, 4294967295u);
    EXPECT_NEAR(fine, std::ldexp(1.0, 62) * (2147483648.0 * 1.1e-44), 1e-30);
}

// The dithers as first written, with the library's frexp and ldexp, for the ones that
// read the exponent from the bits to be checked against.
float ditherToFloatByLibrary(double x, uint32 seed, double amplitude)
{
    int exponent = 0;
    std::frexp(static_cast<double>(static_cast<float>(x)), &exponent);
    return static_cast<float>(x + std::ldexp(1.0, exponent + 62) *
                                      ((static_cast<double>(seed) - 2147483647.0) * amplitude));
}

double ditherToDoubleByLibrary(double x, uint32 seed)
{
    int exponent = 0;
    std::frexp(x, &exponent);
    return x + std::ldexp(1.0, exponent + 62) * ((static_cast<double>(seed) - 2147483647.0) * 1.1e-44);
}

template <typename F> bool sameBits(F a, F b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Every value a sample may take: random magnitudes over every decade a double holds
// and both signs, the boundaries of float's range (subnormal, normal, overflow), the
// seeds' extremes and both dither amplitudes; the result is the library path's to the bit.
TEST(Conventions, DithersAgreeWithTheLibraryPathEverywhere)
{
    const double fl = std::numeric_limits<float>::max();
    const double tiny = std::numeric_limits<float>::denorm_min();
    const double fmin = std::numeric_limits<float>::min();
    std::vector<double> values = {0.0,
                                  -0.0,
                                  tiny,
                                  -tiny,
                                  tiny * 0.49,
                                  fmin,
                                  std::nextafter(fmin, 0.0),
                                  -fmin,
                                  fl,
                                  -fl,
                                  std::nextafter(fl, 1e300),
                                  1e39,
                                  -1e300,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  1.0,
                                  0.5,
                                  std::nextafter(1.0, 0.0),
                                  std::nextafter(0.5, 0.0)};
    uint32 state = 0x12345678u;
    for (int i = 0; i < 1000000; ++i)
    {
        state = xorshift32(state);
        const double mantissa = static_cast<double>(state) / 4294967296.0 + 0.5;
        state = xorshift32(state);
        // Exponents from -1100 to 1050, beyond both ends of double's normal range.
        const int exponent = static_cast<int>(state % 2151u) - 1100;
        values.push_back(std::ldexp((state & 0x80000000u) != 0 ? -mantissa : mantissa, exponent));
    }
    const uint32 seeds[] = {0u, 1u, 2147483647u, 2147483648u, 4294967295u, 16386u};
    auto compareAll = [&]
    {
        uint32 seedState = 0x9abcdef0u;
        std::size_t n = 0;
        for (const double x : values)
        {
            seedState = xorshift32(seedState);
            const uint32 seed = n < std::size(seeds) * 40 ? seeds[n % std::size(seeds)] : seedState;
            ++n;
            for (const double amplitude : {kStandardDither, kFineDither})
                ASSERT_TRUE(sameBits(ditherToFloatKeepingSeed(x, seed, amplitude),
                                     ditherToFloatByLibrary(x, seed, amplitude)))
                    << std::hexfloat << x << " seed " << seed;
            ASSERT_TRUE(sameBits(ditherToDoubleKeepingSeed(x, seed), ditherToDoubleByLibrary(x, seed)))
                << std::hexfloat << x << " seed " << seed;
        }
    };
    compareAll();
    // The processor runs the effects with flush-to-zero and denormals-are-zero set, where
    // a subnormal float widens to zero: both paths must see it alike there too.
    const unsigned int savedMode = _mm_getcsr();
    _mm_setcsr(savedMode | 0x8040u);
    compareAll();
    _mm_setcsr(savedMode);
}

TEST(Conventions, RateScaleSmoothingAndModes)
{
    EXPECT_DOUBLE_EQ(overallScale(44100.0f), 1.0);
    EXPECT_NEAR(overallScale(48000.0f), 1.088435, 1e-6);
    EXPECT_DOUBLE_EQ(overallScale(88200.0f), 2.0);
    EXPECT_EQ(seedToUnit(4294967295u), 1.0);

    SmoothingPair pair;
    pair.shift(1.0);
    pair.shift(2.0);
    EXPECT_DOUBLE_EQ(pair.at(3, 4), 0.75 * 1.0 + 0.25 * 2.0);
    EXPECT_DOUBLE_EQ(pair.at(0, 4), 2.0);

    EXPECT_EQ(modeIndex(1.0f, 3), 2);
    EXPECT_EQ(modeIndex(0.0f, 3), 0);
    EXPECT_EQ(modeIndex(0.5f, 6), 2);
    EXPECT_EQ(modeIndex(1.5f, 3), 4);
    EXPECT_EQ(modeIndex(-0.5f, 3), -1);
    EXPECT_EQ(modeIndex(std::nanf(""), 3), -1);
    EXPECT_EQ(modeIndex(1e30f, 3), 2147483647);
}
} // namespace taviromnivar
