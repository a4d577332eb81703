/*
 * Tests a tape effect with six controls: its catalogue texts, its output ceiling, its dry path and
 * its flutter delay. Sines from a local helper serve as steady material and a single non-zero
 * sample serves to time the delay. Each sound test starts from a new effect, since the delay and
 * filters carry state from one run to the next.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/KvaelGiask6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Tape6 = KvaelGiask6::KvaelGiask6;

// The values go to makeAt as parameter indices and must stay in the order of the parameter table,
// Input at 0 to Dry/Wet at 5.
enum
{
    kInput,
    kSoften,
    kHeadB,
    kFlutter,
    kOutput,
    kDryWet
};

// Takes cycles per sample, so 0.004 gives one cycle in 250 samples whatever rate the effect runs
// at. It starts at exactly 0, which matters to the dry test.
std::vector<double> tone(std::size_t frames, double amplitude, double cycles)
{
    std::vector<double> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = amplitude * std::sin(6.283185307179586 * cycles * static_cast<double>(i));
    return out;
}

TEST(KvaelGiask6, RecordAndParameters)
{
    const RecordCase record[] = {{"KvaelGiask6",
                                  "Tape",
                                  421,
                                  true,
                                  6,
                                  "2022-11-21",
                                  {},
                                  "KvaelGiask6 is Tavirro tape emulation for 2020!"}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {
        {"KvaelGiask6", 0, "Input", "dB", 0.5f, "  0.0000", true},
        {"KvaelGiask6", 1, "Soften", "", 0.5f, "  0.5000", true},
        {"KvaelGiask6", 2, "Head B", "", 0.5f, "  0.5000", true},
        {"KvaelGiask6", 3, "Flutter", "", 0.5f, "  0.5000", true},
        {"KvaelGiask6", 4, "Output", "dB", 0.5f, "  0.0000", true},
        {"KvaelGiask6", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    };
    expectParameters(params);
    // The Output range starts at -12 dB. Index 6 does not exist, and the text buffer has to keep
    // what it held before the call.
    const DisplayCase displays[] = {{"KvaelGiask6", 4, 0.0f, "-12.0000"},
                                    {"KvaelGiask6", 6, 0.0f, "untouched"}};
    expectDisplays(displays);
    // Typing -6 dB gives (-6 + 12) / 24 = 0.25. Text that is not a number is refused.
    const TypedCase typed[] = {{"KvaelGiask6", 0, "-6", true, 0.25f}, {"KvaelGiask6", 4, "x", false, 0.0f}};
    expectTypedTexts(typed, 0.3f);
}

TEST(KvaelGiask6, FullScaleWithFullInputNeverPassesTheCeiling)
{
    // Input and Output at 1.0 are +12 dB each, a gain of about 3.98. The ceiling must hold even
    // with the Output gain turned fully up.
    auto fx = makeAt<Tape6>(48000.0f, {{kInput, 1.0f}, {kOutput, 1.0f}});
    const Stereo<double> out = runDouble(*fx, tone(6000, 1.0, 0.004));
    for (double v : out.left) ASSERT_LE(std::fabs(v), 0.99);
}

TEST(KvaelGiask6, DryReturnsTheInput)
{
    auto fx = makeAt<Tape6>(44100.0f, {{kDryWet, 0.0f}});
    std::vector<double> in = tone(400, 0.5, 0.01);
    in[0] = 0.25; // a zero would be replaced by the guard
    EXPECT_EQ(runDouble(*fx, in).left, in);
}

TEST(KvaelGiask6, FlutterDelaysTheSignal)
{
    // At full flutter the delay starts at its depth (70 samples at 44.1 kHz).
    auto fx = makeAt<Tape6>(44100.0f, {{kFlutter, 1.0f}, {kHeadB, 0.0f}});
    std::vector<double> in(200, 0.0);
    in[0] = 0.5;
    const Stereo<double> out = runDouble(*fx, in);
    double early = 0.0, late = 0.0;
    // The impulse enters at frame 0, so a delay near 70 puts it in the window from 60 to 79. The
    // first 60 outputs must stay almost silent, which shows that no undelayed copy gets through.
    for (std::size_t i = 0; i < 60; ++i) early = std::max(early, std::fabs(out.left[i]));
    for (std::size_t i = 60; i < 80; ++i) late = std::max(late, std::fabs(out.left[i]));
    EXPECT_LT(early, 0.01);
    EXPECT_GT(late, 0.1);
}

TEST(KvaelGiask6, VeryHighRatesKeepTheFlutterInsideItsRing)
{
    // A depth of 70 samples at 44.1 kHz, kept equal in time, would be about 1219 samples at this
    // rate. A read outside the ring could bring in values that are not finite.
    auto fx = makeAt<Tape6>(768000.0f, {{kFlutter, 1.0f}});
    const Stereo<double> out = runDouble(*fx, tone(20000, 0.5, 0.0005));
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(KvaelGiask6, ANonNumberInputDoesNotStickInTheFilters)
{
    auto fx = makeAt<Tape6>(44100.0f, {{kFlutter, 0.0f}});
    std::vector<double> in = tone(2000, 0.5, 0.01);
    // With flutter at 0 the test is aimed at the filters, whose feedback would repeat a NaN for
    // the rest of the run.
    in[7] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(*fx, in);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(KvaelGiask6, FrameConventions)
{
    expectSeedsStepOncePerFrame<Tape6>(tone(64, 0.5, 0.02));
    expectNoFramesChangeNothing<Tape6>();
    expectInPlaceMatchesSeparate<Tape6>(tone(64, 0.5, 0.02));
}
} // namespace
} // namespace taviromnivar::testing
