/*
 * Tests a nine-control tape effect: its texts, its ceiling, its delay, its noise seeds and its
 * recovery from bad input. Sound tests set up an effect, run it once and measure the result with
 * the local peak helper. The seed test uses Seeded instead of makeAt, because it has to read the
 * generator state after the run. The delay tests switch the head bump off so that the impulse is
 * easy to place.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/KvaelGiask9.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Tape9 = KvaelGiask9::KvaelGiask9;

// Serves both makeAt and setParameter as the parameter index, so the order has to match the full
// table in the record test.
enum
{
    kInput,
    kTilt,
    kShape,
    kFlutter,
    kFlutSpd,
    kBias,
    kHeadBmp,
    kHeadFrq,
    kOutput
};

// Covers from to to - 1, or less if v ends sooner, and gives 0 for an empty range. Since std::max
// keeps m against a NaN, a bad value goes unseen here and is looked for with isfinite.
double peak(const std::vector<double>& v, std::size_t from, std::size_t to)
{
    double m = 0.0;
    for (std::size_t i = from; i < to && i < v.size(); ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

TEST(KvaelGiask9, RecordAndParameters)
{
    const RecordCase record[] = {{"KvaelGiask9",
                                  "Tape",
                                  417,
                                  false,
                                  9,
                                  "2026-03-07",
                                  {"Basic", "Recommended", "Latest"},
                                  "KvaelGiask9 is Tavirro tape emulation and brightness compression."}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {
        {"KvaelGiask9", 0, "Input", "", 0.5f, "  0.5000", true},
        {"KvaelGiask9", 1, "Tilt", "", 0.5f, "  0.5000", true},
        {"KvaelGiask9", 2, "Shape", "", 0.5f, "  0.5000", true},
        {"KvaelGiask9", 3, "Flutter", "", 0.5f, "  0.5000", true},
        {"KvaelGiask9", 4, "FlutSpd", "", 0.5f, "  0.5000", true},
        {"KvaelGiask9", 5, "Bias", "", 0.5f, "  0.5000", true},
        {"KvaelGiask9", 6, "HeadBmp", "", 0.5f, "  0.5000", true},
        {"KvaelGiask9", 7, "HeadFrq", "hz", 0.5f, " 68.7500", true},
        {"KvaelGiask9", 8, "Output", "", 0.5f, "  0.5000", true},
    };
    expectParameters(params);
    // HeadFrq runs from 25 to 200 hz and its middle of 68.75 fits 25 + 175 * v^2. Index 9 does not
    // exist, so the text must be left as it was.
    const DisplayCase displays[] = {{"KvaelGiask9", 7, 0.0f, " 25.0000"},
                                    {"KvaelGiask9", 7, 1.0f, "200.0000"},
                                    {"KvaelGiask9", 9, 0.5f, "untouched"}};
    expectDisplays(displays);
    // The typed texts run the same curve backwards: 68.75 gives 0.5. A value below the range, such
    // as 10, stops at 0.0, and index 9 is refused.
    const TypedCase typed[] = {{"KvaelGiask9", 7, "200", true, 1.0f},
                               {"KvaelGiask9", 7, "68.75", true, 0.5f},
                               {"KvaelGiask9", 7, "10", true, 0.0f},
                               {"KvaelGiask9", 3, "0.25", true, 0.25f},
                               {"KvaelGiask9", 9, "0.25", false, 0.0f}};
    expectTypedTexts(typed, 0.3f);
}

TEST(KvaelGiask9, OutputNeverExceedsTheCeiling)
{
    const std::vector<double> loud = noise(6000, 12345u);
    std::vector<double> hot(loud.size());
    for (std::size_t i = 0; i < loud.size(); ++i) hot[i] = loud[i] * 3.0;
    for (const float rate : {44100.0f, 96000.0f})
        for (const float level : {0.5f, 1.0f})
        {
            // A new effect for each of the four combinations, so no state is carried over from a
            // louder run.
            auto fx = makeAt<Tape9>(rate, {{kInput, level}, {kOutput, 1.0f}, {kBias, 0.8f}, {kTilt, 1.0f}});
            // Left gets the noise at three times the level of the right, so the ceiling is tested
            // on two channels with different loads.
            const Stereo<double> out = runDouble(*fx, hot, loud);
            EXPECT_LE(peak(out.left, 0, out.size()), 0.94);
            EXPECT_LE(peak(out.right, 0, out.size()), 0.94);
        }
}

TEST(KvaelGiask9, AnImpulseArrivesOneSampleLate)
{
    auto fx = makeAt<Tape9>(44100.0f, {{kFlutter, 0.0f}, {kHeadBmp, 0.0f}});
    std::vector<double> impulse(8, 0.0);
    impulse[0] = 0.5;
    const Stereo<double> out = runDouble(*fx, impulse);
    // Exactly 0, because the impulse may not leak into its own frame; the next frame must already
    // carry it.
    EXPECT_EQ(out.left[0], 0.0);
    EXPECT_GT(std::fabs(out.left[1]), 0.01);
}

TEST(KvaelGiask9, FlutterDelaysBySomeFiftySamplesAtFullDepth)
{
    auto fx = makeAt<Tape9>(44100.0f, {{kFlutter, 1.0f}, {kFlutSpd, 0.0f}, {kHeadBmp, 0.0f}});
    std::vector<double> impulse(200, 0.0);
    impulse[0] = 0.5;
    const Stereo<double> out = runDouble(*fx, impulse);
    // The quiet stretch ends at sample 44 and the impulse must appear by 59, which brackets a
    // delay of about fifty samples. FlutSpd is at its lowest.
    EXPECT_LT(peak(out.left, 0, 45), 1e-4);
    EXPECT_GT(peak(out.left, 45, 60), 0.05);
}

TEST(KvaelGiask9, PhaseWrapsTakeExtraSeedSteps)
{
    const std::vector<double> tone(6000, 0.25);
    Seeded<Tape9> still;
    still.setParameter(kFlutter, 0.0f);
    runDouble(still, tone);
    // With Flutter at 0 the left seed moves once per frame, so 6000 frames leave it 6000 steps
    // from kSeedL.
    EXPECT_EQ(still.seedL(), advancedBy(kSeedL, tone.size()));
    Seeded<Tape9> fluttering;
    fluttering.setParameter(kFlutSpd, 1.0f);
    runDouble(fluttering, tone);
    // Flutter stays at its default of 0.5 and the speed goes to full, so the phase wraps during
    // the run and draws extra steps. That is why the frame test below does not ask for one seed
    // step per frame. Only a difference is checked, not the number of extra steps.
    EXPECT_NE(fluttering.seedL(), advancedBy(kSeedL, tone.size()));
}

TEST(KvaelGiask9, FullOverbiasFadesToSilence)
{
    auto fx = makeAt<Tape9>(44100.0f, {{kBias, 1.0f}, {kHeadBmp, 0.0f}, {kFlutter, 0.0f}});
    const Stereo<double> out = runDouble(*fx, noise(4000, 7u));
    // Judged on the last 1000 frames, after 3000 in which the fade can finish.
    EXPECT_LT(peak(out.left, 3000, 4000), 1e-3);
}

TEST(KvaelGiask9, ANonNumberInputDoesNotStickInTheState)
{
    auto fx = makeAt<Tape9>(48000.0f);
    std::vector<double> signal = noise(3000, 99u);
    // A NaN and an infinity in neighbouring frames, so the second arrives while the effect is
    // still dealing with the first. Both must be kept out of the output.
    signal[3] = std::numeric_limits<double>::quiet_NaN();
    signal[4] = std::numeric_limits<double>::infinity();
    const Stereo<double> out = runDouble(*fx, signal);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    // The noise must be audible again by frame 2000, so getting stuck at silence also fails.
    EXPECT_GT(peak(out.left, 2000, 3000), 0.01);
}

TEST(KvaelGiask9, LowAndHighRatesStayFinite)
{
    // The rates reach from half of 44.1 kHz to 768 kHz, so anything derived from the rate is tried
    // at both ends. The rate is printed on failure to tell the runs apart.
    for (const float rate : {22050.0f, 384000.0f, 768000.0f})
    {
        auto fx = makeAt<Tape9>(rate, {{kShape, 0.0f}});
        const Stereo<double> out = runDouble(*fx, noise(3000, 5u));
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v)) << rate;
    }
}

TEST(KvaelGiask9, FrameConventions)
{
    // The effect must also leave its state alone when given no frames, and give the same result
    // when input and output share a buffer.
    expectNoFramesChangeNothing<Tape9>();
    expectInPlaceMatchesSeparate<Tape9>(noise(64, 3u));
    expectFloatIsTheDoubleDithered<Tape9>(noise(64, 3u), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
