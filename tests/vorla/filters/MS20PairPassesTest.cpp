// The MS-20 model's pair step runs both channels' Newton passes side by side only while both
// loops go on, then finishes the longer loop alone: its output and states must be, bit for
// bit, what each channel's own processSample gives, however many passes each loop takes.

#include "engine/filters/MS20.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace vorla;

namespace
{
struct Channel
{
    double drive, cutoffHz, resonance;
    // The input at sample n is amplitude times (-1)^n: a full swing every sample.
    double amplitude;
};

// Silence at rest: the first pass leaves no residual and the loop stops at once.
constexpr Channel kAtRest{0.0, 1000.0, 0.5, 0.0};
// A loud swing with the cutoff at its limit and full feedback: the loop runs to its pass limit.
constexpr Channel kLoud{0.0, 47000.0, 1.0, 5.0};
// Driven far into the clipping: the loop takes five or six passes, by mode.
constexpr Channel kDriven{1.0, 47000.0, 1.0, 60.0};
// A middle level that settles after a few passes.
constexpr Channel kModerate{0.4, 3000.0, 0.7, 0.8};
// A feedback that is not a number: the Jacobian is not a number and the loop stops without
// moving its iterate.
constexpr Channel kNanFeedback{0.4, 3000.0, std::numeric_limits<double>::quiet_NaN(), 0.8};
// An input that is not a number, which the model takes as silence.
constexpr Channel kNanInput{0.4, 3000.0, 0.7, std::numeric_limits<double>::quiet_NaN()};

struct Case
{
    const char* what;
    Channel left, right;
};

constexpr Case kCases[] = {
    {"at rest | loud", kAtRest, kLoud},
    {"loud | at rest", kLoud, kAtRest},
    {"at rest | moderate", kAtRest, kModerate},
    {"moderate | loud", kModerate, kLoud},
    {"non-number feedback | loud", kNanFeedback, kLoud},
    {"at rest | non-number feedback", kAtRest, kNanFeedback},
    {"non-number input | moderate", kNanInput, kModerate},
    {"loud | loud", kLoud, kLoud},
    {"driven | loud", kDriven, kLoud},
    {"at rest | driven", kAtRest, kDriven},
    {"non-number input | driven", kNanInput, kDriven},
};

void setUp(MS20& f, int mode, const Channel& c)
{
    f.setMode(mode);
    f.setDrive(c.drive);
    f.setRampLength(0);
    f.reset(0.0);
    f.updateCoefficients(96000.0, c.cutoffHz, c.resonance);
}

double inputAt(const Channel& c, int n)
{
    return n % 2 == 0 ? c.amplitude : -c.amplitude;
}

std::uint64_t bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

TEST(MS20PairPasses, PairGivesEachChannelsOwnSamples)
{
    for (int mode = 0; mode <= 4; ++mode)
        for (const Case& c : kCases)
        {
            MS20 alone0, alone1, pair0, pair1;
            setUp(alone0, mode, c.left);
            setUp(pair0, mode, c.left);
            setUp(alone1, mode, c.right);
            setUp(pair1, mode, c.right);
            for (int n = 0; n < 24; ++n)
            {
                const double x0 = inputAt(c.left, n), x1 = inputAt(c.right, n);
                const double y0 = alone0.processSample(x0), y1 = alone1.processSample(x1);
                double p0 = x0, p1 = x1;
                pair0.processPair(pair1, p0, p1);
                ASSERT_EQ(bits(p0), bits(y0))
                    << "mode " << mode << " " << c.what << " sample " << n << " left";
                ASSERT_EQ(bits(p1), bits(y1))
                    << "mode " << mode << " " << c.what << " sample " << n << " right";
            }
            // The states the pair left: a sample taken alone afterwards gives the same.
            for (double x : {0.3, -2.0})
            {
                const double y0 = alone0.processSample(x), y1 = alone1.processSample(x);
                ASSERT_EQ(bits(pair0.processSample(x)), bits(y0))
                    << "mode " << mode << " " << c.what << " left";
                ASSERT_EQ(bits(pair1.processSample(x)), bits(y1))
                    << "mode " << mode << " " << c.what << " right";
            }
        }
}
} // namespace
