/*
 * Checks what the stereo and bass effects do around their own processing: whether the seeds step,
 * whether dither is added, and what silence, an empty block or a NaN sample turns into. Seeded
 * wrappers expose the two seeds, while runDouble and runFloat push whole signals through either
 * precision so that the outputs can be compared exactly. The band-pass section and the octave
 * divider are driven directly, with no effect around them.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/stereobass/GeinTrek.h"
#include "host/effects/stereobass/Gaesvour.h"
#include "host/effects/stereobass/KvaelLudrerk4.h"
#include "host/effects/stereobass/LylKroam.h"
#include "host/effects/stereobass/MapriVrourv.h"
#include "host/effects/stereobass/NTTulFeiskial.h"
#include "host/effects/stereobass/StereoBassFrame.h"
#include "host/effects/stereobass/TrervSveing.h"
#include "host/effects/stereobass/Zhazheigloarv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
TEST(StereoBassFrame, SeedsStepOncePerFrameInTheUsualFrame)
{
    const std::vector<double> signal = testSignal(37);
    expectSeedsStepOncePerFrame<LylKroam::LylKroam>(signal);
    expectSeedsStepOncePerFrame<KvaelLudrerk4::KvaelLudrerk4>(signal);
    expectSeedsStepOncePerFrame<TrervSveing::TrervSveing>(signal);
    // No guard of its own, but the usual seeds and dither.
    expectSeedsStepOncePerFrame<GeinTrek::GeinTrek>(signal);
}

TEST(StereoBassFrame, FloatIsTheDoubleDithered)
{
    const std::vector<double> signal = testSignal(64);
    expectFloatIsTheDoubleDithered<Gaesvour::Gaesvour>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Zhazheigloarv::Zhazheigloarv>(signal, Side::right);
}

TEST(StereoBassFrame, BlocksOfNoFramesChangeNothing)
{
    expectNoFramesChangeNothing<LylKroam::LylKroam>();
    expectNoFramesChangeNothing<KvaelLudrerk4::KvaelLudrerk4>();
}

TEST(StereoBassFrame, InPlaceMatchesSeparateBuffers)
{
    expectInPlaceMatchesSeparate<KvaelLudrerk4::KvaelLudrerk4>(testSignal(300));
    expectInPlaceMatchesSeparate<TrervSveing::TrervSveing>(testSignal(300));
}

TEST(StereoBassFrame, GuardOnlyFrameKeepsTheSeedsAndDithersNothing)
{
    Seeded<MapriVrourv::MapriVrourv> fx64;
    const std::vector<double> signal = testSignal(200);
    std::vector<double> exact;
    std::vector<float> asFloat;
    for (double v : signal)
    {
        asFloat.push_back(static_cast<float>(v));
        // Rounding to float and back gives both runs identical sample values. A double such as 0.1
        // has no exact float, so feeding it unrounded could break the exact comparison below
        // through the input alone.
        exact.push_back(static_cast<double>(static_cast<float>(v)));
    }
    const Stereo<double> d = runDouble(fx64, exact, exact);
    EXPECT_EQ(fx64.seedL(), kSeedL);
    EXPECT_EQ(fx64.seedR(), kSeedR);
    // A second instance starts from the initial state; reusing fx64 would carry 200 frames of
    // filter memory into the float run.
    Seeded<MapriVrourv::MapriVrourv> fx32;
    const Stereo<float> f = runFloat(fx32, asFloat, asFloat);
    EXPECT_EQ(fx32.seedL(), kSeedL);
    for (std::size_t i = 0; i < signal.size(); ++i) EXPECT_EQ(f.left[i], static_cast<float>(d.left[i])) << i;
    // Silence still meets the guard: its substitute comes from the unmoving seed.
    Seeded<MapriVrourv::MapriVrourv> quiet;
    // Parameter 3 is Dry/Wet. At zero the output is the guarded input alone, so each of the four
    // frames must equal the substitute exactly.
    quiet.setParameter(3, 0.0f);
    const Stereo<double> out = runDouble(quiet, constant(4, 0.0));
    for (double v : out.left) EXPECT_EQ(v, guardValue(kSeedL));
}

TEST(StereoBassFrame, BareFrameGivesSilenceAsSilence)
{
    Seeded<NTTulFeiskial::NTTulFeiskial> fx;
    const Stereo<double> d = runDouble(fx, constant(500, 0.0));
    for (double v : d.left) EXPECT_EQ(v, 0.0);
    // Continues on the instance that has just run 500 double frames, so the seed checks at the end
    // cover both precisions.
    const Stereo<float> f = runFloat(fx, std::vector<float>(100, 0.0f), std::vector<float>(100, 0.0f));
    for (float v : f.right) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(fx.seedL(), kSeedL);
    EXPECT_EQ(fx.seedR(), kSeedR);
}

// The band-pass of the shared section passes its centre at unit gain and blocks DC.
TEST(StereoBassFrame, BandPassHasUnitGainAtItsCentre)
{
    for (const double centre : {68.75, 3000.0, 10000.0})
    {
        SCOPED_TRACE(centre);
        stereobass::BiquadStage stage;
        stage.setBandPass(centre / 44100.0, 0.618);
        double peak = 0.0;
        double dc = 0.0;
        const int frames = 44100;
        for (int i = 0; i < frames; ++i)
        {
            // The channels share coefficients but keep separate state, so one stage can take the
            // sine on the left and a constant on the right in the same loop.
            const double y = stage.passLeft(std::sin(2.0 * taviromnivar::kPi * centre * i / 44100.0));
            dc = stage.passRight(1.0);
            // The first half second is skipped so that the start-up transient cannot set the peak.
            // At 10000 Hz a cycle lasts only 4.41 samples, but the phases repeat after 441, which
            // puts some sample within half a degree of a crest.
            if (i > frames / 2) peak = std::max(peak, std::fabs(y));
        }
        EXPECT_NEAR(peak, 1.0, 2e-3);
        EXPECT_NEAR(dc, 0.0, 1e-6);
    }
}

TEST(StereoBassFrame, BandPassSectionForgetsAnUndefinedState)
{
    stereobass::BiquadStage stage;
    stage.setBandPass(0.1, 1.0);
    stage.passLeft(std::numeric_limits<double>::quiet_NaN());
    stage.passRight(0.5);
    stage.clearIfNonFinite();
    // NaN compares unequal to everything, so these two checks fail if any of it stays in the left
    // state.
    EXPECT_EQ(stage.left1, 0.0);
    EXPECT_EQ(stage.left2, 0.0);
    // Clearing is per channel: a NaN on the left must not wipe the healthy memory on the right.
    EXPECT_NE(stage.right1, 0.0);
}

TEST(StereoBassFrame, OctaveDividerFlipsOnEveryUpwardCrossing)
{
    stereobass::OctaveDivider divider;
    struct Step
    {
        double x;
        bool positive;
    };
    // Positive from the start is no crossing; zero counts as not positive.
    const Step steps[] = {{0.5, false}, {0.2, false}, {0.0, false}, {0.3, true},   {-0.1, true},
                          {-0.2, true}, {0.1, false}, {0.4, false}, {-1.0, false}, {1.0, true}};
    // The first flip needs a non-positive sample before it: 0.5 and 0.2 do nothing, 0.0 arms the
    // divider, 0.3 flips it to true, and the next rise, from -0.2 to 0.1, flips it back. Two input
    // cycles thus make one output cycle, an octave down.
    for (const Step& s : steps)
    {
        divider.step(s.x);
        EXPECT_EQ(divider.positive, s.positive) << s.x;
    }
    // NaN is not greater than zero, so it counts with zero and the negatives.
    divider.step(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(divider.nonPositive);
}

// Every effect with filter or generator state forgets an undefined input sample: after
// one NaN frame a plain signal comes out finite again.
TEST(StereoBassFrame, NoEffectKeepsANaNForEver)
{
    // These are the same effects as in kRecords of the records test, but listed by hand: a new
    // effect goes unexercised here until its name is added.
    const char* names[] = {"KvaelLudrerk4", "Lykrialt",     "Lykrialt2",      "Lykrialt3",   "Grypiax",
                           "GeshongDweizz", "GeinTrek",     "GeinSkousnaelm", "GeinTrek2",   "ZhosZhak",
                           "Vagroung",      "HaskarkPind",  "Brousougluk",    "Piadroashyk", "Zhazheigloarv",
                           "MapriVrourv",   "TrervSveing",  "LoagrirvNW",     "LylKroam",    "Gaesvour",
                           "NTTulFeiskial", "BBTulFeiskial"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        ASSERT_NE(fx, nullptr);
        fx->sampleRate = 44100.0f;
        // Ten indices reach the last parameter of the largest effects; smaller ones are also
        // handed indices beyond their own.
        for (int32 i = 0; i < 10; ++i) fx->setParameter(i, 0.8f);
        std::vector<double> signal = testSignal(6000);
        signal[5] = std::numeric_limits<double>::quiet_NaN();
        const Stereo<double> out = runDouble(*fx, signal, signal);
        // The NaN enters at frame 5, so an effect has nearly 3000 frames to recover before its
        // output must be finite.
        for (std::size_t i = 3000; i < signal.size(); ++i)
        {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
