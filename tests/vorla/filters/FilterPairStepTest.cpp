// Two channels stepped together through stepPair give, bit for bit, what each gives through
// its own updateCoefficients, processSample and tickRamps, for the classic models, however the
// two channels' glides differ: one resting while the other moves, no glide at all, a reset
// in the middle of a glide, a non-number in one channel; and a sample stepped alone after
// the pair steps gives what it gives after single steps.

#include "engine/Filter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

using namespace vorla;

namespace
{
struct Case
{
    const char* what;
    int rampLength;
    // Whether the left channel's cutoff and resonance hold still throughout.
    bool leftRests;
    // The sample at which both channels of both sides are reset (-1: never).
    int resetAt;
    // The sample at which the right channel's input is not a number (-1: never).
    int nanAt;
};

constexpr Case kCases[] = {
    {"both glide", 9, false, -1, -1},
    {"left rests, right glides", 9, true, -1, -1},
    {"no glide", 0, false, -1, -1},
    {"one-sample glide", 1, false, -1, -1},
    {"reset mid-glide", 40, false, 123, -1},
    {"non-number in one channel", 9, false, -1, 211},
    {"left rests, reset and non-number", 40, true, 60, 61},
};

double cutoffAt(int n, bool rests, double base)
{
    if (rests) return base;
    // A moving cutoff with stretches that hold still and a jump back.
    if (n % 100 >= 70) return base + 500.0;
    return base + 37.0 * (n % 100);
}

TEST(FilterPairStep, StepsEachChannelAsAloneForTheClassicModels)
{
    for (int type = 0; type <= 9; ++type)
        for (int mode = 0; mode <= 4; ++mode)
            for (const Case& c : kCases)
            {
                auto alone0 = createFilter(type), alone1 = createFilter(type);
                auto pair0 = createFilter(type), pair1 = createFilter(type);
                for (Filter* f : {alone0.get(), alone1.get(), pair0.get(), pair1.get()})
                {
                    f->setMode(mode);
                    f->setDrive(0.4);
                    f->setMorph(0.3);
                    f->setRampLength(c.rampLength);
                    f->reset(0.0);
                }
                for (int n = 0; n < 300; ++n)
                {
                    if (n == c.resetAt)
                        for (Filter* f : {alone0.get(), alone1.get(), pair0.get(), pair1.get()})
                            f->reset(0.1);
                    const double fc0 = cutoffAt(n, c.leftRests, 800.0);
                    const double fc1 = cutoffAt(n + 13, false, 3000.0);
                    const double r0 = c.leftRests ? 0.7 : (n < 150 ? 0.3 : 0.8);
                    const double r1 = n < 200 ? 0.9 : 0.1;
                    const double x0 = 1.2 * std::sin(0.05 * n);
                    const double x1 = n == c.nanAt ? std::nan("") : 0.9 * std::sin(0.23 * n + 1.0);
                    alone0->updateCoefficients(96000.0, fc0, r0);
                    alone1->updateCoefficients(96000.0, fc1, r1);
                    const double y0 = alone0->processSample(x0), y1 = alone1->processSample(x1);
                    alone0->tickRamps();
                    alone1->tickRamps();
                    double p0 = x0, p1 = x1;
                    pair0->stepPair(*pair1, 96000.0, fc0, r0, fc1, r1, p0, p1);
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(p0), std::bit_cast<std::uint64_t>(y0))
                        << "type " << type << " mode " << mode << " " << c.what << " sample " << n << " left";
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(p1), std::bit_cast<std::uint64_t>(y1))
                        << "type " << type << " mode " << mode << " " << c.what << " sample " << n
                        << " right";
                }
                // A sample stepped alone after the pair steps, on the coefficients they left.
                for (double x : {0.3, 0.5})
                {
                    const double y0 = alone0->processSample(x), y1 = alone1->processSample(x);
                    const double p0 = pair0->processSample(x), p1 = pair1->processSample(x);
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(p0), std::bit_cast<std::uint64_t>(y0))
                        << "type " << type << " mode " << mode << " " << c.what << " alone after pairs, left";
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(p1), std::bit_cast<std::uint64_t>(y1))
                        << "type " << type << " mode " << mode << " " << c.what
                        << " alone after pairs, right";
                }
            }
}
} // namespace
