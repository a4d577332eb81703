// The final output stage: its ceiling, the word-length step that always rounds up and
// feeds its error into the next sample, the seeds that wait while a word length is
// chosen, and the level state that follows the sign of a steady input.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/Snufokrialm4.h"
#include "host/effects/shared/WordLengthReducers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Effect = Snufokrialm4::Snufokrialm4;

const double kCeiling = std::pow(10.0, -0.0058888);

class LevelProbe : public Probe<Effect>
{
public:
    double levelL() const { return stateL.level; }
    double levelR() const { return stateR.level; }
};

std::vector<double> music(std::size_t frames, double amplitude)
{
    std::vector<double> v(frames);
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i);
        v[i] = amplitude * (0.7 * std::sin(0.031 * t) + 0.3 * std::sin(0.47 * t + 1.0));
    }
    return v;
}

struct ModeCase
{
    const char* name;
    float depth;
    double step; // the word's resolution, 0 for full precision
};

const ModeCase kModes[] = {{"16", 0.0f, 1.0 / 32768.0}, {"24", 0.5f, 1.0 / 8388608.0}, {"32", 1.0f, 0.0}};

TEST(Snufokrialm4, OutputsStayUnderTheCeilingOnTheirWordGrid)
{
    for (const ModeCase& m : kModes)
        for (const float target : {0.0f, 1.0f})
        {
            SCOPED_TRACE(std::string(m.name) + " target " + std::to_string(target));
            auto fx = fresh<Effect>(44100.0f, {{0, target}, {1, m.depth}});
            const auto in = music(4000, 4.0);
            const auto d = runInPlace<double>(fx, in, in);
            const auto f = runInPlace<float>(fx, std::vector<float>(in.begin(), in.end()),
                                             std::vector<float>(in.begin(), in.end()));
            int atCeiling = 0;
            for (std::size_t i = 0; i < in.size(); ++i)
            {
                ASSERT_LE(std::fabs(d.left[i]), kCeiling);
                ASSERT_LE(std::fabs(f.left[i]), static_cast<float>(kCeiling));
                if (std::fabs(d.left[i]) == kCeiling)
                {
                    ++atCeiling;
                }
                else if (m.step > 0.0)
                {
                    ASSERT_EQ(std::fmod(d.left[i], m.step), 0.0) << d.left[i];
                }
            }
            // The loudest target drives this signal into the limit; the quietest does not.
            if (target == 1.0f)
            {
                EXPECT_GT(atCeiling, 0);
            }
        }
}

// The word-length step rounds (sample − carried error) up to the next step and carries
// the new error: for a signal that never reaches the clip, that is worked out here
// from the full-precision result of the same steps.
TEST(Snufokrialm4, TheWordLengthStepRoundsUpAndCarriesItsError)
{
    for (const ModeCase& m : {kModes[0], kModes[1]})
    {
        SCOPED_TRACE(m.name);
        const auto in = music(500, 0.2);
        auto full = fresh<Effect>(48000.0f, {{1, 1.0f}});
        auto reduced = fresh<Effect>(48000.0f, {{1, m.depth}});
        full.setSeeds(0, 0);
        reduced.setSeeds(0, 0);
        const auto y = runMono(full, in);
        const auto q = runMono(reduced, in);
        const double scale = 1.0 / m.step;
        double carried = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_LT(std::fabs(y[i]), kCeiling);
            const double expected = std::ceil((y[i] - carried) * scale) / scale;
            ASSERT_EQ(q[i], expected) << "frame " << i;
            carried = expected - y[i] + carried;
        }
    }
}

TEST(Snufokrialm4, SeedsWaitWhileAWordLengthIsChosen)
{
    for (const ModeCase& m : kModes)
    {
        auto fx = fresh<Effect>(44100.0f, {{1, m.depth}});
        fx.setSeeds(2463534242u, 88675123u);
        runConstant<float>(fx, 10, 0.25f, -0.25f);
        uint32 expectL = 2463534242u, expectR = 88675123u;
        if (m.step == 0.0)
            for (int i = 0; i < 10; ++i) advanceSeeds(expectL, expectR);
        EXPECT_EQ(fx.seedL(), expectL) << m.name;
        EXPECT_EQ(fx.seedR(), expectR) << m.name;
    }
}

TEST(Snufokrialm4, SilenceAtFullPrecisionStaysTiny)
{
    auto fx = fresh<Effect>(44100.0f, {{1, 1.0f}});
    const auto f = runConstant<float>(fx, 2000, 0.0f, 0.0f);
    const auto d = runConstant<double>(fx, 2000, 0.0, 0.0);
    for (std::size_t i = 0; i < 2000; ++i)
    {
        ASSERT_LT(std::fabs(f.left[i]), 1e-7f);
        ASSERT_LT(std::fabs(d.right[i]), 1e-7);
    }
}

TEST(Snufokrialm4, TheLevelFollowsTheSignOfASteadyInput)
{
    LevelProbe fx;
    fx.sampleRate = 44100.0f;
    fx.setParameter(1, 1.0f);
    runConstant<double>(fx, 2000, 0.9, -0.9);
    EXPECT_GT(fx.levelL(), 0.0);
    EXPECT_LT(fx.levelR(), 0.0);
    // Silence lets the decay pull both back toward zero.
    const double heldL = fx.levelL();
    runConstant<double>(fx, 20000, 0.0, 0.0);
    EXPECT_LT(std::fabs(fx.levelL()), std::fabs(heldL) * 0.05);
}

// The word-length step takes a whole candidate's digit from integer division: for every
// whole number it takes there, that is the digit of the stage's own tenths, and every
// candidate of zero or less gets 10 as the tenths give it.
TEST(Snufokrialm4, WholeCandidatesTakeTheDigitOfTheirTenths)
{
    int64_t differing = 0;
    for (uint32 n = 1; n <= static_cast<uint32>(kWholeDigitLimit); ++n)
    {
        const double v = static_cast<double>(n);
        differing +=
            !takesWholeLeadingDigit(v) || wholeLeadingDigit(v) != Snufokrialm4::leadingDigitIndexByTenths(v);
    }
    EXPECT_EQ(differing, 0);
    for (const double v : {0.0, -0.0, -1.0, -7.0, -32768.0, -8388608.0, -1e-300, -1e300})
        EXPECT_EQ(Snufokrialm4::leadingDigitIndexByTenths(v), 10) << v;
}

} // namespace
} // namespace taviromnivar::testing
