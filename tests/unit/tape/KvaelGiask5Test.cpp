/*
 * Tests a tape effect with six controls by feeding it sines and comparing what comes out with the
 * input, with a reference run or with fixed limits. Two local helpers make the sine and measure
 * the largest gap between two signals. Most tests build their effect with makeAt, while the offset
 * test names it by text and lets noiseThenSilence do the rendering.
 */
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/KvaelGiask5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Tape5 = KvaelGiask5::KvaelGiask5;

// These stand for parameter indices, so their order has to follow the parameter table below, from
// Louder at 0 to Dry/Wet at 5.
enum
{
    kLouder,
    kSofter,
    kFatter,
    kFlutter,
    kOutput,
    kDryWet
};

// Frequency is given in cycles per sample, not hertz: 0.01 means one cycle in 100 samples, and 80
// Hz at 96 kHz is 80.0 / 96000.0. The first sample is 0.
std::vector<double> tone(std::size_t frames, double amplitude, double cycles)
{
    std::vector<double> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = amplitude * std::sin(6.283185307179586 * cycles * static_cast<double>(i));
    return out;
}

// Compares from index from to the end of a, so b must be at least as long. Nothing to compare
// gives 0. A NaN difference does not raise the result, because std::max keeps its first argument
// then.
double largestDifference(const std::vector<double>& a, const std::vector<double>& b, std::size_t from = 0)
{
    double m = 0.0;
    for (std::size_t i = from; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
    return m;
}

TEST(KvaelGiask5, RecordAndParameters)
{
    const RecordCase record[] = {{"KvaelGiask5",
                                  "Tape",
                                  427,
                                  true,
                                  6,
                                  "2022-11-21",
                                  {},
                                  "KvaelGiask5 is Tavirro analog tape emulation."}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {
        {"KvaelGiask5", 0, "Louder", "", 0.25f, "  0.2500", true},
        {"KvaelGiask5", 1, "Softer", "", 0.0f, "  0.0000", true},
        {"KvaelGiask5", 2, "Fatter", "", 0.0f, "  0.0000", true},
        {"KvaelGiask5", 3, "Flutter", "", 0.0f, "  0.0000", true},
        {"KvaelGiask5", 4, "Output", "", 1.0f, "  1.0000", true},
        {"KvaelGiask5", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    };
    expectParameters(params);
    // Index 6 is one past Dry/Wet, so the text is refused although it is a valid number.
    const TypedCase typed[] = {{"KvaelGiask5", 0, "0.75", true, 0.75f},
                               {"KvaelGiask5", 6, "0.5", false, 0.0f}};
    expectTypedTexts(typed, 0.3f);
}

TEST(KvaelGiask5, DryReturnsTheInput)
{
    // Flutter and Fatter at full and a lowered Output would each show in the result if they
    // reached the dry path.
    auto fx = makeAt<Tape5>(44100.0f, {{kDryWet, 0.0f}, {kFlutter, 1.0f}, {kFatter, 1.0f}, {kOutput, 0.2f}});
    std::vector<double> in = tone(500, 0.6, 0.01);
    in[0] = 0.25; // a zero would be replaced by the guard
    EXPECT_EQ(runDouble(*fx, in).left, in);
}

TEST(KvaelGiask5, SaturatesAndStaysBounded)
{
    // The sine saturator holds the wet path near unity even for a very hot input.
    auto fx = makeAt<Tape5>(44100.0f, {{kLouder, 1.0f}});
    const Stereo<double> out = runDouble(*fx, tone(4000, 2.0, 0.005));
    double peak = 0.0;
    for (double v : out.left) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 1.2);
    // The lower limit rules out passing by muting the signal.
    EXPECT_GT(peak, 0.3);
}

TEST(KvaelGiask5, EachControlChangesTheSound)
{
    // One cycle lasts 1200 samples, so the input holds five. The comparison starts at 3000 and
    // covers the last two and a half, away from the start.
    const std::vector<double> in = tone(6000, 0.4, 80.0 / 96000.0);
    auto base = makeAt<Tape5>(96000.0f);
    const std::vector<double> ref = runDouble(*base, in).left;
    // These three default to 0, so the reference run has them off and each run here turns just one
    // of them fully on.
    for (const int32 index : {kSofter, kFatter, kFlutter})
    {
        auto fx = makeAt<Tape5>(96000.0f, {{index, 1.0f}});
        EXPECT_GT(largestDifference(runDouble(*fx, in).left, ref, 3000), 1e-3) << index;
    }
}

TEST(KvaelGiask5, SettingsBeyondTheRangeStayInsideTheBuffers)
{
    // Typed values far above 1 would move the flutter reads and the comb past their lines.
    auto fx = makeAt<Tape5>(192000.0f, {{kFlutter, 30.0f}, {kFatter, 30.0f}});
    const Stereo<double> out = runDouble(*fx, tone(3000, 0.5, 0.003));
    for (double v : out.left) ASSERT_FALSE(std::isnan(v));
}

TEST(KvaelGiask5, ANonNumberInputDoesNotStickInTheState)
{
    auto fx = makeAt<Tape5>(44100.0f, {{kFatter, 0.5f}});
    std::vector<double> in = tone(3000, 0.5, 0.01);
    // The bad sample comes while the state is still nearly empty; the whole output, this frame
    // included, has to be finite.
    in[2] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(*fx, in);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

// The head bump's integrators lose what they hold after a loud passage: with Fatter up,
// the bump gave out what they kept as an offset (0.08 two seconds after full-scale noise
// with every control at 1, still 0.02 a minute later).
TEST(KvaelGiask5, NoOffsetStaysAfterTheInput)
{
    for (const float rate : {22050.0f, 44100.0f, 192000.0f})
        for (const float all : {1.0f, 0.75f})
        {
            const NoiseThenSilence out = noiseThenSilence("KvaelGiask5", rate, {all}, 1.0, 2.0);
            // The limit lies below both the 0.08 and the 0.02 named above, so a slowly fading
            // offset fails as well.
            EXPECT_LT(out.endOffset, 0.005) << rate << " Hz, all at " << all;
        }
}

TEST(KvaelGiask5, FrameConventions)
{
    expectSeedsStepOncePerFrame<Tape5>(tone(64, 0.5, 0.02));
    expectNoFramesChangeNothing<Tape5>();
    expectInPlaceMatchesSeparate<Tape5>(tone(64, 0.5, 0.02));
}
} // namespace
} // namespace taviromnivar::testing
