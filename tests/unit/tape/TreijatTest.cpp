/*
 * Checks the Treijat effect, first its catalogue data and texts, then its sound on noise, a steady
 * level and a stream with a non-number in it. Each sound test builds its own instance with makeAt,
 * because the ring and the pre-emphasis carry state from one sample to the next and a reused
 * effect would start from the previous signal. Parameters left out of makeAt stay at their
 * defaults, which RecordAndParameters pins: no depth and fully wet.
 */
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/Treijat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Vib = Treijat::Treijat;

// The order must match the indices in the parameter rows below, 0 for Speed to 4 for Inv/Wet,
// because the enumerators are passed on as plain parameter indices.
enum
{
    kSpeed,
    kDepth,
    kFMSpeed,
    kFMDepth,
    kInvWet
};

TEST(Treijat, RecordAndParameters)
{
    const RecordCase record[] = {{"Treijat",
                                  "Lo-Fi",
                                  312,
                                  true,
                                  5,
                                  "2022-11-21",
                                  {"Basic", "Recommended", "Latest"},
                                  "Treijat lets you vibrato, chorus, flange, and make odd FM noises."}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {
        {"Treijat", 0, "Speed", "", 0.3f, "  0.3000", true},
        {"Treijat", 1, "Depth", "", 0.0f, "  0.0000", true},
        {"Treijat", 2, "FMSpeed", "", 0.4f, "  0.4000", true},
        {"Treijat", 3, "FMDepth", "", 0.0f, "  0.0000", true},
        {"Treijat", 4, "Inv/Wet", "", 1.0f, "  1.0000", true},
    };
    expectParameters(params);
    // Inv/Wet shows 2 x setting - 1, so its middle is 0 and its lower half is negative; the typed
    // texts below invert that, "-1" giving 0 and "0" giving 0.5.
    const DisplayCase displays[] = {{"Treijat", 4, 0.0f, " -1.0000"}, {"Treijat", 4, 0.5f, "  0.0000"}};
    expectDisplays(displays);
    const TypedCase typed[] = {{"Treijat", 4, "0", true, 0.5f}, {"Treijat", 4, "-1", true, 0.0f}};
    expectTypedTexts(typed, 0.3f);
}

TEST(Treijat, HalfInvWetGivesTheDrySignal)
{
    // A setting of 0.5 is a wet amount of 0. Depth is at full so that a wet share left in the
    // output would show, and the comparison allows no rounding difference.
    auto fx = makeAt<Vib>(44100.0f, {{kInvWet, 0.5f}, {kDepth, 1.0f}});
    const std::vector<double> in = noise(3000, 3u);
    EXPECT_EQ(runDouble(*fx, in).left, in);
}

TEST(Treijat, ZeroInvWetInvertsTheWetPath)
{
    // The first effect keeps Inv/Wet at its default of 1, the second has it at 0, which is -1, so
    // their outputs should differ in sign alone.
    auto wet = makeAt<Vib>(44100.0f, {{kDepth, 0.5f}});
    auto inverted = makeAt<Vib>(44100.0f, {{kDepth, 0.5f}, {kInvWet, 0.0f}});
    const std::vector<double> in = noise(2000, 5u);
    const std::vector<double> a = runDouble(*wet, in).left;
    const std::vector<double> b = runDouble(*inverted, in).left;
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_DOUBLE_EQ(b[i], -a[i]) << i;
}

TEST(Treijat, DefaultsSmoothByHalfASample)
{
    // Without depth the read sits at the write position. A steady 0.5: the first
    // emphasised sample is 0, the second 0.5 plus the even accumulator as it settled.
    auto fx = makeAt<Vib>(44100.0f);
    const Stereo<double> out = runDouble(*fx, constant(2, 0.5));
    EXPECT_EQ(out.left[0], 0.0);
    // Worked with numbers: odd is about -0.49604, even about 0.49606, so x1 is about 0.99606. Less
    // a fiftieth and halved, because the sample before it was 0, that gives about 0.48807.
    const double odd = (-0.5 - (-0.5 - 0.5) / 256.0) / 1.0001;
    const double even = (0.5 - (0.5 - odd) / 256.0) / 1.0001;
    const double x1 = 0.5 + even;
    EXPECT_DOUBLE_EQ(out.left[1], 0.5 * (x1 - x1 / 50.0));
}

TEST(Treijat, DeepestSettingsStayInsideTheRing)
{
    // A depth of 3 is past the usual top of 1, so the read position has to stay in the ring for
    // oversized settings too.
    for (const float depth : {1.0f, 3.0f})
    {
        auto fx = makeAt<Vib>(44100.0f, {{kSpeed, 0.0f}, {kDepth, depth}, {kFMDepth, 1.0f}});
        const Stereo<double> out = runDouble(*fx, noise(20000, 7u));
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v)) << depth;
    }
}

TEST(Treijat, ANonNumberInputDoesNotStickInThePreEmphasis)
{
    // The accumulators are computed from each other's last values, so a non-number that got into
    // them would spoil each later sample. Placing it at index 4 leaves 495 samples to show that,
    // and the sample itself must come out finite as well.
    auto fx = makeAt<Vib>(44100.0f);
    std::vector<double> in = noise(500, 3u);
    in[4] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(*fx, in);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

// What the pre-emphasis holds when the input stops fades at lower rates in the time it
// takes at 44.1 kHz; at 22.05 kHz it took twice as long and still sounded at -52 dBFS two
// seconds after full-scale noise.
TEST(Treijat, ItsTailFadesAtLowRatesAsAt44kHz)
{
    // The tail at 44.1 kHz is measured and not written down as a number, so the lower rates are
    // held to within 3 dB of whatever the effect does there.
    const double at44 = decibels(noiseThenSilence("Treijat", 44100.0f, {0.0f}, 1.0, 2.0).endRms);
    for (const float rate : {22050.0f, 32000.0f})
    {
        const double tail = decibels(noiseThenSilence("Treijat", rate, {0.0f}, 1.0, 2.0).endRms);
        EXPECT_LT(tail, at44 + 3.0) << rate << " Hz: " << tail << " dBFS two seconds after the input, "
                                    << at44 << " at 44.1 kHz";
    }
}

TEST(Treijat, FrameConventions)
{
    expectSeedsStepOncePerFrame<Vib>(noise(64, 2u));
    expectNoFramesChangeNothing<Vib>();
    expectInPlaceMatchesSeparate<Vib>(noise(64, 2u));
}
} // namespace
} // namespace taviromnivar::testing
