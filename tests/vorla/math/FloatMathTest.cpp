// The engine's inline expm1, tanh and tan against the math library, on every float there is
// (not-a-numbers, infinities, subnormals and both zeros included), bit for bit, under the
// library's baseline routines that the output digests are made with.
#include "engine/FloatMath.h"

#include "DigestFixture.h"
#include "tests/EveryWord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using taviromnivar::testing::firstWordFailing;
using taviromnivar::testing::kEveryWord;
using taviromnivar::testing::kWordStride;

using Function = float (*)(float);

// The first input (in the order walked) where the two disagree, with both results, or an
// empty string when they agree on all of them.
std::string firstDifference(Function ours, Function library)
{
    const std::uint64_t firstBad = firstWordFailing(kWordStride,
                                                    [&](std::uint32_t u)
                                                    {
                                                        const float x = std::bit_cast<float>(u);
                                                        return std::bit_cast<std::uint32_t>(ours(x)) ==
                                                               std::bit_cast<std::uint32_t>(library(x));
                                                    });
    if (firstBad == kEveryWord) return {};
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(firstBad));
    char text[160];
    std::snprintf(text, sizeof text, "x = %a (0x%08x): ours %a (0x%08x), library %a (0x%08x)",
                  static_cast<double>(x), std::bit_cast<std::uint32_t>(x), static_cast<double>(ours(x)),
                  std::bit_cast<std::uint32_t>(ours(x)), static_cast<double>(library(x)),
                  std::bit_cast<std::uint32_t>(library(x)));
    return text;
}

// Through pointers the compiler cannot see through, so the library itself answers.
float libraryExpm1(float x)
{
    static Function volatile f = ::expm1f;
    return f(x);
}

float libraryTanh(float x)
{
    static Function volatile f = ::tanhf;
    return f(x);
}

float libraryTan(float x)
{
    static Function volatile f = ::tanf;
    return f(x);
}

float ourExpm1(float x)
{
    return vorla::exactExpm1(x);
}

float ourTanh(float x)
{
    return vorla::exactTanh(x);
}

float ourTan(float x)
{
    return vorla::exactTan(x);
}

// Through the lanes: the input in its own place of the aligned group of eight around it
// (two groups of four side by side), so that the lanes see every float beside its
// neighbours.
float ourTanInLanes(float x)
{
    const std::uint32_t u = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t position = u % 8;
    float in[8], out[8];
    for (std::uint32_t k = 0; k < 8; ++k) in[k] = std::bit_cast<float>(u - position + k);
    vorla::exactTanEach(in, out, 8);
    return out[position];
}

TEST(FloatMath, Expm1IsTheLibrarysForEveryFloat)
{
    EXPECT_EQ(firstDifference(ourExpm1, libraryExpm1), "");
}

TEST(FloatMath, TanhIsTheLibrarysForEveryFloat)
{
    EXPECT_EQ(firstDifference(ourTanh, libraryTanh), "");
}

// Values where a slip in a branch or a constant shows at once, named in the message.
TEST(FloatMath, TanhAtChosenPoints)
{
    const float points[] = {0.0f,   -0.0f, 1e-20f, 0.25f,  0.5f,    0.9999999f, 1.0f,      1.5f, 3.0f, -3.0f,
                            21.99f, 22.0f, -22.0f, 1e-40f, -1e-40f, INFINITY,   -INFINITY, NAN,  -NAN};
    for (float x : points)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ourTanh(x)), std::bit_cast<std::uint32_t>(libraryTanh(x)))
            << "x = " << x;
}

TEST(FloatMath, TanIsTheLibrarysForEveryFloat)
{
    EXPECT_EQ(firstDifference(ourTan, libraryTan), "");
}

// Each branch of tan once: zeros, the tiny and subnormal arguments, both sides of the
// kernel's switch to pi/4 - |x|, the poles where the reduced argument nearly vanishes,
// the last reduced argument and the first the library reduces itself.
TEST(FloatMath, TanAtChosenPoints)
{
    const float points[] = {0.0f,      -0.0f,      1e-40f,      -1e-40f,    1e-5f,       0.6744f,
                            -0.6745f,  0.7853981f, 0.7853982f,  1.5707963f, -1.5707964f, 3.1415927f,
                            4.712389f, 119.99999f, -119.99999f, 120.0f,     -120.0f,     1e30f,
                            INFINITY,  -INFINITY,  NAN,         -NAN};
    for (float x : points)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ourTan(x)), std::bit_cast<std::uint32_t>(libraryTan(x)))
            << "x = " << x;
}

TEST(FloatMath, TanInLanesIsTheLibrarysForEveryFloat)
{
    EXPECT_EQ(firstDifference(ourTanInLanes, libraryTan), "");
}

// A value that takes a rare branch in one lane sends its group of four to the single
// routine without upsetting the others (the other group beside it included), in place as
// the engine calls it, and counts that are not a multiple of four end on single values.
TEST(FloatMath, TanInLanesAroundRareValues)
{
    const float rare[] = {0.0f,   -0.0f, 1e-40f,   1e-5f,     1.5707964f, 0.7853982f,
                          120.0f, 1e30f, INFINITY, -INFINITY, NAN};
    for (float odd : rare)
        for (std::size_t lane = 0; lane < 13; ++lane)
            for (std::size_t count = 1; count <= 13; ++count)
            {
                float in[13], out[13];
                for (std::size_t i = 0; i < count; ++i) in[i] = 0.1f + 0.13f * static_cast<float>(i);
                if (lane < count) in[lane] = odd;
                std::copy(in, in + count, out);
                vorla::exactTanEach(out, out, count);
                for (std::size_t i = 0; i < count; ++i)
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(out[i]),
                              std::bit_cast<std::uint32_t>(libraryTan(in[i])))
                        << "rare " << odd << " in lane " << lane << " of " << count << ", x = " << in[i];
            }
}

// The library's other routines are off, as for the digests (expm1 and tanh have one
// routine each in this library, but a later one might not).
TEST(FloatMath, TheMathLibraryRunsItsBaselineRoutines)
{
    volatile double expArgument = 0x1.f3e64d34p+0;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    EXPECT_EQ(std::exp(expArgument), 0x1.c31128f5c56fp+2)
        << "GLIBC_TUNABLES=" << (tunables != nullptr ? tunables : "(not set)");
}
} // namespace

int main(int argc, char** argv)
{
    taviromnivar::digest::runWithBaselineMathRoutines(argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
