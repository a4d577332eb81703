/*
 * Checks the stages of a console chain: input stages that remove DC and reshape the treble, output
 * stages that apply a fader trim and sine curves, and lite effects that join both halves. A block
 * first derives the values that depend on the rate and shifts the trim, even with no frames, and
 * then runs its samples through state kept for the next block. Many tests therefore run a short
 * block first, so that the trim has settled, and skip samples that still depend on it. Shared
 * helpers apply one check to stages that differ in constants or in ending with an arcsine.
 */
#include "unit/ChannelsApart.h"
#include "unit/EffectTestSupport.h"

#include "host/effects/consoles/Griasox8KrizzDwo.h"
#include "host/effects/consoles/Griasox8KrizzSkork.h"
#include "host/effects/consoles/Griasox8KrizzSyr.h"
#include "host/effects/consoles/Griasox8KvoashaengDwo.h"
#include "host/effects/consoles/Griasox8KvoashaengSkork.h"
#include "host/effects/consoles/Griasox8KvoashaengSyr.h"
#include "host/effects/consoles/Griasox8TrekDwo.h"
#include "host/effects/consoles/Griasox8TrekSkork.h"
#include "host/effects/consoles/Griasox8TrekSyr.h"
#include "host/effects/consoles/Griasox8TroukKrizz.h"
#include "host/effects/consoles/Griasox8TroukKvoashaeng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;
using ChannelIn = Griasox8KvoashaengDwo::Griasox8KvoashaengDwo;
using SubIn = Griasox8TrekDwo::Griasox8TrekDwo;
using BussIn = Griasox8KrizzDwo::Griasox8KrizzDwo;
using ChannelBright = Griasox8KvoashaengSkork::Griasox8KvoashaengSkork;
using SubBright = Griasox8TrekSkork::Griasox8TrekSkork;
using BussBright = Griasox8KrizzSkork::Griasox8KrizzSkork;
using ChannelOut = Griasox8KvoashaengSyr::Griasox8KvoashaengSyr;
using SubOut = Griasox8TrekSyr::Griasox8TrekSyr;
using BussOut = Griasox8KrizzSyr::Griasox8KrizzSyr;
using LiteChannel = Griasox8TroukKvoashaeng::Griasox8TroukKvoashaeng;
using LiteBuss = Griasox8TroukKrizz::Griasox8TroukKrizz;

// What the arcsine-ending stages give, read back before their arcsine.
double beforeDecode(double y, bool decode)
{
    // The sine undoes the arcsine, so one table of expected values serves stages with and without
    // that last step.
    return decode ? std::sin(y) : y;
}

std::vector<double> step(int silent, int held, double level)
{
    std::vector<double> x(static_cast<std::size_t>(silent), 0.0);
    // Only the added elements get the level: step(2, 3, 1.0) is 0, 0, 1, 1, 1.
    x.resize(static_cast<std::size_t>(silent + held), level);
    return x;
}

TEST(Griasox8, StrideFollowsTheRate)
{
    const struct
    {
        float rate;
        int32 stride;
    } cases[] = {{22050.0f, 1},  {32000.0f, 1},  {44100.0f, 1},   {48000.0f, 1},
                 {88200.0f, 2},  {96000.0f, 2},  {132300.0f, 4},  {176400.0f, 4},
                 {192000.0f, 4}, {352800.0f, 4}, {1411200.0f, 4}, {0.0f, 1}};
    // The stride is the whole number of times 44.1 kHz fits in the rate, held between 1 and 4,
    // with 3 raised to 4. So 96000 gives 2, 132300 gives 4 and a rate of zero still gives 1.
    for (const auto& c : cases)
    {
        EXPECT_EQ(griasox8Stride(c.rate), c.stride) << c.rate;
        Seeded<ChannelIn> fx(c.rate);
        runEmpty(fx);
        EXPECT_EQ(fx.input.cycleEnd, c.stride) << c.rate;
    }
}

// The history moves by 4 / stride places per sample, so h[4] and h[8] hold the samples one and two
// strides back at any stride. With stride 2 the even places move and the odd ones stay. With
// stride 1 only places 0, 4 and 8 are in use, and the rest keep their old content.
TEST(Griasox8, HistoryMovesByTheStride)
{
    double h[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    advanceHistory(h, 4, -1.0);
    EXPECT_EQ(std::vector<double>(h, h + 9), (std::vector<double>{-1, 0, 1, 2, 3, 4, 5, 6, 7}));
    double g[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    advanceHistory(g, 2, -1.0);
    EXPECT_EQ(std::vector<double>(g, g + 9), (std::vector<double>{-1, 1, 0, 3, 2, 5, 4, 7, 6}));
    double k[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    advanceHistory(k, 1, -1.0);
    EXPECT_EQ(std::vector<double>(k, k + 9), (std::vector<double>{-1, 1, 2, 3, 0, 5, 6, 7, 4}));
}

template <class Effect> void checkStepThroughSoftener(double secondSample, bool decode)
{
    Seeded<Effect> fx;
    // Four silent samples fill the history first. The softener works on the sample in the middle
    // of the stride pair, so the step comes out one stride late.
    const Stereo<double> y = runDouble(fx, step(4, 4, 1.0));
    // First sample of the step: the middle of the stride is still the silent sample.
    EXPECT_NEAR(beforeDecode(y.left[4], decode), 0.0, 1e-7);
    EXPECT_NEAR(beforeDecode(y.left[5], decode), secondSample, 5e-6);
    // Then the input less the DC remover's slow pull.
    EXPECT_NEAR(beforeDecode(y.left[6], decode), 1.0, 1e-3);
    EXPECT_LT(beforeDecode(y.left[6], decode), 1.0);
}

TEST(Griasox8, StepThroughTheTrebleSoftener)
{
    // The second value is what the softener leaves of a full-scale jump: the channel takes off
    // under 1 percent, the sub about 7 and the buss about 18.
    checkStepThroughSoftener<ChannelIn>(0.99264, false);
    checkStepThroughSoftener<SubIn>(0.93226, true);
    checkStepThroughSoftener<BussIn>(0.81955, true);
}

template <class Effect> void checkBrightImpulse(bool decode, double q)
{
    // The curvature is new - 2 x middle + old, passed through a sine and scaled by 0.61803398,
    // then added to the sample two strides back. The impulse of 0.1 gives curvatures 0.1, -0.2 and
    // 0.1, hence 0.0617, -0.1228 and 0.1 + 0.0617.
    const std::vector<double> expected44 = {0.06170, -0.12278, 0.16170, 0.0, 0.0};
    Seeded<Effect> at44;
    std::vector<double> x = {0.0, 0.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0};
    const Stereo<double> y = runDouble(at44, x);
    for (std::size_t i = 0; i < expected44.size(); ++i)
        EXPECT_NEAR(beforeDecode(y.left[3 + i], decode), expected44[i], 5e-6) << i;

    // At 96 kHz the stride is 2: the same values on every second sample, which then
    // pass the 24 kHz section of the level.
    const double k = 0.61803398;
    const double bright96[] = {
        k * std::sin(0.1), 0.0, k * std::sin(-0.2), 0.0, 0.1 + k * std::sin(0.1), 0.0, 0.0};
    // A separate section with the same settings predicts the low-pass: 0.25 is 24000 / 96000. It
    // must be run once per sample and in order, zeros included, because its own memory shapes each
    // later result.
    biquadStage section;
    section.set(0.25, q);
    Seeded<Effect> at96(96000.0f);
    std::vector<double> z(16, 0.0);
    z[5] = 0.1;
    const Stereo<double> w = runDouble(at96, z);
    for (std::size_t i = 0; i < std::size(bright96); ++i)
        EXPECT_NEAR(beforeDecode(w.left[5 + i], decode), section.run(0, bright96[i]), 1e-6) << i;
}

TEST(Griasox8, BrightSectionAddsTheCurvature)
{
    checkBrightImpulse<ChannelBright>(false, 0.76352112);
    checkBrightImpulse<SubBright>(true, 0.59435114);
    checkBrightImpulse<BussBright>(true, 0.5);
}

TEST(Griasox8, BrightStepReappearsTwoStridesLater)
{
    Seeded<ChannelBright> fx;
    const Stereo<double> y = runDouble(fx, step(3, 4, 0.5));
    // The curvature of the step is 0.5, then 0.5 - 1 = -0.5, then 0, and 0.61803398 x sin(0.5) =
    // 0.2963.
    EXPECT_NEAR(y.left[3], 0.29630, 5e-6);
    EXPECT_NEAR(y.left[4], -0.29630, 5e-6);
    EXPECT_NEAR(y.left[5], 0.5, 1e-3);
    // A curvature beyond the clamp contributes exactly 0.61803398.
    Seeded<ChannelBright> hard;
    // The curvature of 3 is held at pi / 2, where the sine is 1, so only the scale factor remains.
    EXPECT_NEAR(runDouble(hard, {0.0, 0.0, 3.0}).left[2], 0.61803398, 1e-7);
}

template <class Effect> double biquadStateAfterAStep(float rate)
{
    Seeded<Effect> fx(rate);
    runDouble(fx, step(2, 6, 0.5));
    double sum = 0.0;
    // These slots are the section's memory. They stay at zero until the section processes a
    // sample, so their sum tells whether it ran.
    for (int i = 7; i < 11; ++i) sum += std::fabs(fx.input.biquad.v[i]);
    return sum;
}

TEST(Griasox8, InputSectionLowPassRunsOnlyAbove49k)
{
    // The limit itself does not count: 49000 leaves the section out and 49001 runs it.
    EXPECT_EQ(biquadStateAfterAStep<ChannelIn>(49000.0f), 0.0);
    EXPECT_GT(biquadStateAfterAStep<ChannelIn>(49001.0f), 0.0);
    EXPECT_EQ(biquadStateAfterAStep<BussBright>(49000.0f), 0.0);
    EXPECT_GT(biquadStateAfterAStep<BussBright>(49001.0f), 0.0);
    EXPECT_EQ(biquadStateAfterAStep<LiteBuss>(49000.0f), 0.0);
    EXPECT_GT(biquadStateAfterAStep<LiteBuss>(49001.0f), 0.0);
}

TEST(Griasox8, ConstantInputDecaysTowardsZero)
{
    Seeded<SubIn> fx;
    std::vector<double> x(4410, 0.5);
    double last = 1.0;
    // Each block is a tenth of a second and the DC remover's state carries over, so this is two
    // seconds of steady input. The stage ends in an arcsine, which hardly changes values this
    // small, so the output is compared directly.
    for (int block = 0; block < 20; ++block) last = runDouble(fx, x).left.back();
    EXPECT_LT(std::fabs(last), 1e-4);
}

TEST(Griasox8, DecodingStagesStayWithinHalfPi)
{
    for (double level : {10.0, -10.0, 1.2})
    {
        Seeded<SubIn> sub;
        Seeded<BussBright> buss;
        for (const Stereo<double>& y :
             {runDouble(sub, step(2, 10, level)), runDouble(buss, step(2, 10, level))})
            for (double v : y.left) EXPECT_LE(std::fabs(v), 1.5707963267948966);
    }
    Seeded<ChannelIn> channel;
    // The channel stage has no arcsine to bound it. It is held at its own constant of 1.57079633,
    // a little above pi / 2, so the limit here differs from the one above.
    for (double v : runDouble(channel, {0.0, -10.0, 10.0, 10.0, -10.0}).left)
        EXPECT_LE(std::fabs(v), 1.57079633);
}

TEST(Griasox8, ABlockOfNoFramesOnlySetsTheBlockValues)
{
    Seeded<BussIn> fx(44100.0f);
    runDouble(fx, {0.3, -0.2, 0.7});
    const double historyBefore = fx.input.historyL[4];
    const double iirBefore = fx.input.iirAL;
    fx.input.iirBR = 1e-38; // below the flush limit
    // Changing the rate between blocks shows that the stride, the low-pass switch and the corner
    // are worked out anew at each block start. The sample state is left alone except for the flush
    // of tiny values.
    fx.sampleRate = 96000.0f;
    runEmpty(fx);
    EXPECT_EQ(fx.input.cycleEnd, 2);
    EXPECT_TRUE(fx.input.highRate);
    EXPECT_EQ(fx.input.biquad.v[0], 24000.0 / 96000.0);
    EXPECT_EQ(fx.input.biquad.v[1], 0.5);
    EXPECT_EQ(fx.input.iirBR, 0.0);
    EXPECT_EQ(fx.input.iirAL, iirBefore);
    EXPECT_EQ(fx.input.historyL[4], historyBefore);
}

template <class Effect> void checkNonFiniteSampleLeaves(float rate)
{
    Seeded<Effect> fx(rate);
    std::vector<double> x(40, 0.2);
    x[5] = std::numeric_limits<double>::quiet_NaN();
    x[20] = std::numeric_limits<double>::infinity();
    const Stereo<double> y = runDouble(fx, x);
    // At 192 kHz the stride is 4 and the history reaches back two strides, so the NaN at 5 can
    // affect samples up to 13. The first sample checked is the one after that, and 30 likewise
    // lies past 20 + 8.
    for (std::size_t i : {14u, 15u, 30u, 39u}) EXPECT_TRUE(std::isfinite(y.left[i])) << i;
}

TEST(Griasox8, ANonFiniteSampleDoesNotStayInTheState)
{
    // The three rates give strides of 1, 2 and 4, and only the first leaves the low-pass out.
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        SCOPED_TRACE(rate);
        checkNonFiniteSampleLeaves<ChannelIn>(rate);
        checkNonFiniteSampleLeaves<SubBright>(rate);
        checkNonFiniteSampleLeaves<BussIn>(rate);
        checkNonFiniteSampleLeaves<ChannelOut>(rate);
        checkNonFiniteSampleLeaves<BussOut>(rate);
        checkNonFiniteSampleLeaves<LiteChannel>(rate);
        checkNonFiniteSampleLeaves<LiteBuss>(rate);
    }
}

// The input stages run both channels side by side.
TEST(Griasox8, InputStagesKeepTheChannelsApart)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        checkChannelsApart<ChannelIn>(rate);
        checkChannelsApart<SubIn>(rate);
        checkChannelsApart<BussBright>(rate);
        checkChannelsApart<LiteChannel>(rate);
        checkChannelsApart<LiteBuss>(rate);
    }
}

// So do the output stages.
TEST(Griasox8, OutputStagesKeepTheChannelsApart)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        checkChannelsApart<ChannelOut>(rate);
        checkChannelsApart<SubOut>(rate);
        checkChannelsApart<BussOut>(rate);
    }
}

TEST(Griasox8, FaderParameter)
{
    ChannelOut a;
    SubOut b;
    BussOut c;
    LiteChannel d;
    LiteBuss e;
    for (TavirOmnivarBase* fx : {static_cast<TavirOmnivarBase*>(&a), static_cast<TavirOmnivarBase*>(&b),
                                 static_cast<TavirOmnivarBase*>(&c), static_cast<TavirOmnivarBase*>(&d),
                                 static_cast<TavirOmnivarBase*>(&e)})
    {
        char text[32];
        fx->getParameterName(0, text);
        EXPECT_STREQ(text, "Fader");
        fx->getParameterLabel(0, text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(fx->getParameter(0), 0.5f);
        fx->getParameterDisplay(0, text);
        EXPECT_STREQ(text, "  0.5000");
        float value = 0.0f;
        EXPECT_TRUE(fx->parameterTextToValue(0, "0.75", &value));
        EXPECT_EQ(value, 0.75f);
        EXPECT_FALSE(fx->parameterTextToValue(0, "loud", &value));
        EXPECT_EQ(value, 0.75f);
        EXPECT_TRUE(fx->canConvertParameterTextToValue(0));
        EXPECT_FALSE(fx->canConvertParameterTextToValue(1));
        // An index out of range must not write to the text, which the marker makes visible.
        std::strcpy(text, "untouched");
        fx->getParameterName(1, text);
        EXPECT_STREQ(text, "untouched");
    }
    // The input stages have no parameters at all.
    ChannelIn in;
    EXPECT_EQ(in.getParameter(0), 0.0f);
    EXPECT_FALSE(in.canConvertParameterTextToValue(0));
}

TEST(Griasox8, OutputTrimGlidesUpOverTheFirstBlock)
{
    Seeded<ChannelOut> fx;
    const Stereo<double> y = runDouble(fx, {0.5, 0.5, 0.5, 0.5});
    // The trim starts at 0.5 and takes the values 0.625, 0.75, 0.875 and 1. It multiplies before
    // each of the two sines, so the first sample is sin(0.625 x sin(0.625 x 0.5)) = 0.19097.
    const double expected[4] = {0.19096885465423247, 0.2712624291420117, 0.3622835613943801,
                                0.4612695550331807};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(y.left[static_cast<std::size_t>(i)], expected[i], 1e-15) << i;
    // From then on the trim is 1: sin(sin(0.5)).
    EXPECT_NEAR(runDouble(fx, {0.5}).left[0], 0.46127, 5e-6);
}

// The output stages leave out the trim's products while it is held at 1: that holds only
// if the glide between two trims of 1 gives exactly 1 at every frame of every block.
TEST(Griasox8, ATrimHeldAtOneGlidesAtExactlyOne)
{
    SmoothingPair trim;
    // The first shift sets only the new end of the pair. The second moves that 1 to the old end as
    // well, so both ends are 1.
    trim.shift(1.0);
    trim.shift(1.0);
    // The second argument of the check counts down to 0 at the last frame of a block. FAIL returns
    // at the first miss, which avoids a report for each of some 33 million pairs.
    for (int32 frames = 1; frames <= 8192; ++frames)
        for (int32 left = 0; left < frames; ++left)
            if (trim.at(left, frames) != 1.0) FAIL() << left << " of " << frames;
}

TEST(Griasox8, ABlockOfNoFramesMovesTheTrims)
{
    Seeded<SubOut> fx;
    fx.setParameter(0, 0.25f);
    runEmpty(fx);
    // The trim is twice the fader, so 0.25 gives 0.5, which is also the value the pair starts
    // from. The next empty block moves that 0.5 to the old end and puts 2 x 0.75 at the new one.
    EXPECT_EQ(fx.output.trim.paramFrom, 0.5);
    EXPECT_EQ(fx.output.trim.paramTo, 0.5);
    fx.setParameter(0, 0.75f);
    runEmpty(fx);
    EXPECT_EQ(fx.output.trim.paramFrom, 0.5);
    EXPECT_EQ(fx.output.trim.paramTo, 1.5);
}

template <class Effect> void checkSilentFader()
{
    Seeded<Effect> fx;
    fx.setParameter(0, 0.0f);
    // The trim glides to zero within this block and reaches it at the last sample. The sample that
    // a buss clipper holds over into the next block is therefore zero too.
    runDouble(fx, {0.4, -0.3, 0.9});
    for (double v : runDouble(fx, {0.4, -0.3, 0.9, 0.0}).left) EXPECT_EQ(v, 0.0);
}

TEST(Griasox8, ASilentFaderSilencesFromTheSecondBlock)
{
    checkSilentFader<ChannelOut>();
    checkSilentFader<SubOut>();
    checkSilentFader<BussOut>();
    checkSilentFader<LiteChannel>();
    checkSilentFader<LiteBuss>();
}

TEST(Griasox8, BussClipperHoldsOneSampleAndEasesOvers)
{
    // Each output belongs to the input before it, and the first is the empty hold. The two overs
    // of 1.2 come out near 0.944 and 0.941, and the 0.9 that follows them passes unchanged.
    const double in[5] = {0.9, 1.2, 1.2, 0.9, 0.9};
    const double out[5] = {0.0, 0.9, 0.9443878, 0.9406441, 0.9};
    Griasox8Clipper up;
    Griasox8Clipper down;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(up.process(in[i]), out[i], 5e-8) << i;
        EXPECT_NEAR(down.process(-in[i]), -out[i], 5e-8) << i;
    }
}

TEST(Griasox8, BussOutputLagsByOneSample)
{
    Seeded<BussOut> fx;
    // This block brings the trim to 1. Its sample comes out as the first one of the next block,
    // which is why that one is not checked.
    runDouble(fx, {0.1});
    const Stereo<double> y = runDouble(fx, {0.3, -0.2, 0.4});
    EXPECT_NEAR(y.left[1], std::sin(0.3), 1e-15);
    EXPECT_NEAR(y.left[2], std::sin(-0.2), 1e-15);
}

TEST(Griasox8, OutputLowPassRunsOnlyAbove49k)
{
    for (const auto& [rate, runs] : {std::pair{49000.0f, false}, std::pair{49001.0f, true}})
    {
        Seeded<ChannelOut> fx(rate);
        runDouble(fx, {0.5, 0.5, -0.5});
        EXPECT_EQ(fx.output.biquad.v[7] != 0.0, runs) << rate;
        // The second setting is filled in at both rates, so only the memory in v[7] tells whether
        // the section ran.
        EXPECT_EQ(fx.output.biquad.v[1], 3.51333709);
        Seeded<BussOut> buss(rate);
        runDouble(buss, {0.5, 0.5, -0.5});
        EXPECT_EQ(buss.output.biquad.v[7] != 0.0, runs) << rate;
    }
}

TEST(Griasox8, LiteChannelStepIsSoftenedThenEncodedTwice)
{
    Seeded<LiteChannel> fx;
    // With the trim settled at 1, only the softener and the two sines shape the step. The softened
    // value is the one the full channel input stage gives, about 0.99264.
    runDouble(fx, {0.0, 0.0});
    const Stereo<double> y = runDouble(fx, step(2, 3, 1.0));
    EXPECT_NEAR(y.left[2], 0.0, 1e-7);
    EXPECT_NEAR(y.left[3], std::sin(std::sin(0.9926411259051049)), 5e-6);
    EXPECT_NEAR(y.left[4], std::sin(std::sin(1.0)), 1e-3);
}

TEST(Griasox8, LiteBussPassesAQuietSineOneSampleLate)
{
    Seeded<LiteBuss> fx;
    runDouble(fx, {0.0});
    std::vector<double> x(400);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = 0.3 * std::sin(2.0 * 3.141592653589793 * 1000.0 * i / 44100.0);
    const Stereo<double> y = runDouble(fx, x);
    // At trim 1 the sine undoes the arcsine, which leaves the clipper's delay of one sample. The
    // tolerance covers what the softener and the DC remover change on a quiet 1 kHz tone. Sample 0
    // comes from the block before.
    for (std::size_t i = 1; i < x.size(); ++i) EXPECT_NEAR(y.left[i], x[i - 1], 1e-3) << i;
}

TEST(Griasox8, LiteBussCatchesOversWithTheClipper)
{
    Seeded<LiteBuss> fx;
    fx.setParameter(0, 1.0f); // trim 2
    // A single frame takes the trim all the way to its target, so the next block runs at 2
    // throughout. There asin(0.9) = 1.12 doubles to 2.24, well past pi / 2.
    runDouble(fx, {0.0});
    // A steady 0.9 decodes to asin(0.9); the sine stage with trim 2 holds it at
    // sin(1.57079633) and the second trim doubles that to about 2, an over on every
    // sample, which the clipper settles just below full scale.
    const Stereo<double> y = runDouble(fx, std::vector<double>(64, 0.9));
    for (double v : y.left) EXPECT_LT(std::fabs(v), 1.0);
    EXPECT_NEAR(y.left.back(), 0.9549925859, 0.01);
    // The flag is still set because the last sample taken in was itself an over.
    EXPECT_TRUE(fx.output.clipL.wasPosClip);
}

} // namespace
} // namespace taviromnivar
