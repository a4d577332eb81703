/*
 * Checks four effects built from a gliding gain, sine or arcsine curves and low-pass stages with a
 * 20 kHz corner. Golden samples fix the numbers at 44.1 and 32 kHz, and the other tests cover the
 * edges: rates around the corner's limit, empty blocks, a zero gain and non-finite values. Gain,
 * inertia and filter memory carry over from one block to the next, so the golden tests start from
 * fresh instances and a result depends on the blocks run before it.
 */
#include "unit/ChannelsApart.h"
#include "unit/EffectTestSupport.h"

#include "host/effects/consoles/Griasox7Bryfask.h"
#include "host/effects/consoles/Griasox7Krizz.h"
#include "host/effects/consoles/Griasox7Kvoashaeng.h"
#include "host/effects/consoles/Griasox7Routeizz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;
using Channel = Griasox7Kvoashaeng::Griasox7Kvoashaeng;
using Buss = Griasox7Krizz::Griasox7Krizz;
using Routeizz = Griasox7Routeizz::Griasox7Routeizz;
using Bryfask = Griasox7Bryfask::Griasox7Bryfask;

const std::vector<double> kInputs = {0.5, 0.25, -0.3, 0.8};

// The size check returns from this helper on a mismatch, which keeps the loop from reading past
// the shorter vector. The tolerance of 1e-13 allows for rounding only, so a change to the
// arithmetic of a stage is likely to show.
template <class Effect>
void expectSamples(const std::vector<double>& got, const std::vector<double>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-13) << i;
}

TEST(Griasox7, ParameterTables)
{
    const struct
    {
        std::unique_ptr<TavirOmnivarBase> fx;
        const char* name;
        float defaultValue;
        const char* defaultText;
    } rows[] = {
        {std::make_unique<Channel>(), "Fader", 0.772f, "  0.7720"},
        {std::make_unique<Buss>(), "Master", 1.0f, "  1.0000"},
        {std::make_unique<Routeizz>(), "Routeizz", 0.39f, "  0.3900"},
        {std::make_unique<Bryfask>(), "Bryfask", 0.39f, "  0.3900"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        char text[32];
        row.fx->getParameterName(0, text);
        EXPECT_STREQ(text, row.name);
        row.fx->getParameterLabel(0, text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(row.fx->getParameter(0), row.defaultValue);
        row.fx->getParameterDisplay(0, text);
        EXPECT_STREQ(text, row.defaultText);
        EXPECT_TRUE(row.fx->canConvertParameterTextToValue(0));
        EXPECT_FALSE(row.fx->canConvertParameterTextToValue(1));
        // Typed numbers are stored as they are, unclamped.
        const struct
        {
            // A leading space, an exponent and trailing unit text are all accepted, so " -2e-1 dB"
            // reads as -0.2. A text without a leading number is refused.
            const char* text;
            bool accepted;
            float value;
        } typed[] = {
            {"0.25", true, 0.25f}, {"1.5", true, 1.5f}, {" -2e-1 dB", true, -0.2f}, {"fader", false, 0.5f}};
        for (const auto& t : typed)
        {
            // Starts at 0.5 so that a refused text shows up as a value left unchanged.
            float value = 0.5f;
            EXPECT_EQ(row.fx->parameterTextToValue(0, t.text, &value), t.accepted) << t.text;
            EXPECT_EQ(value, t.value) << t.text;
        }
        row.fx->setParameter(0, 0.123456f);
        row.fx->getParameterDisplay(0, text);
        EXPECT_STREQ(text, "  0.1235");
    }
}

TEST(Griasox7, ChannelGoldenSamplesAt44k)
{
    Seeded<Channel> fx;
    const Stereo<double> y = runDouble(fx, kInputs);
    // The first call starts the glide at the target, fader 0.772 (as float) x sqrt(phi).
    EXPECT_NEAR(fx.glide.glideGain, 0.9819991882277945, 1e-15);
    expectSamples<Channel>(
        y.left, {0.4289031694112213, 0.3197432027282265, -0.31931953713450223, 0.6568290691366597});
    EXPECT_EQ(y.right, y.left);
}

TEST(Griasox7, BussGoldenSamplesAt44k)
{
    Seeded<Buss> fx;
    const Stereo<double> y = runDouble(fx, kInputs);
    EXPECT_NEAR(fx.glide.glideGain, 1.03, 1e-15);
    expectSamples<Buss>(y.left,
                        {0.3150481125245905, 0.4592763356853114, -0.16318049892554415, 0.2991065405019385});
}

TEST(Griasox7, FiveStageGoldenSamplesAt44k)
{
    Seeded<Routeizz> route;
    const Stereo<double> r = runDouble(route, kInputs);
    expectSamples<Routeizz>(
        r.left, {0.20247192990088544, 0.4671184480267023, 0.04291574748747626, -0.04858683386371416});
    // The glide gain itself is about 0.6279 here. The test checks it multiplied by 1.62.
    EXPECT_NEAR(route.glide.glideGain * 1.62, 1.017197971727371, 1e-14);

    // The same body with the stages in the opposite order.
    Seeded<Bryfask> bry;
    // Stage order alone moves the first sample from about 0.2025 to 0.2057, so the two effects
    // cannot share one set of golden values.
    expectSamples<Bryfask>(runDouble(bry, kInputs).left, {0.2056913867675345, 0.4680234332286736,
                                                          0.04223496507200274, -0.024289530166297518});
}

// Below 40 kHz the 20 kHz corner lies above the Nyquist frequency, where the stage's
// formulas no longer make a stable low-pass: the stages are left out there.
TEST(Griasox7, BelowFortyKilohertzTheStagesAreLeftOut)
{
    // The corner would sit at 20000 / 32000 = 0.625 of the rate, above the limit of 0.5.
    Seeded<Channel> channel(32000.0f);
    expectSamples<Channel>(runDouble(channel, kInputs).left, {0.47537531711952213, 0.24053051818063378,
                                                              -0.288270418877874, 0.7237908636735181});

    // The two five-stage effects differ only in their stage order, so without stages
    // they agree sample for sample.
    Seeded<Routeizz> route(32000.0f);
    Seeded<Bryfask> bry(32000.0f);
    const std::vector<double> routed = runDouble(route, kInputs).left;
    expectSamples<Routeizz>(
        routed, {0.49043180557286065, 0.26378460158355443, -0.31396173351749934, 0.637786921273079});
    // Exact equality extends the golden check above to the second effect without a table of its
    // own.
    EXPECT_EQ(runDouble(bry, kInputs).left, routed);
}

TEST(Griasox7, StableAtEveryRateNearAndBelowThePole)
{
    // A full-scale sweep through the rates where the tangent nears and passes its pole.
    for (float rate : {22050.0f, 32000.0f, 39999.0f, 40000.0f, 40001.0f, 40002.0f, 44100.0f})
    {
        SCOPED_TRACE(rate);
        Seeded<Routeizz> fx(rate);
        fx.setParameter(0, 1.0f);
        Seeded<Buss> buss(rate);
        double peak = 0.0;
        for (int block = 0; block < 40; ++block)
        {
            std::vector<double> x(512);
            // At 2.9 radians a sample the sine lies at about 0.46 of the rate, close to the limit
            // of 0.5. Counting samples across blocks keeps its phase continuous, so block borders
            // add no jumps.
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] = 0.99 * std::sin(2.9 * static_cast<double>(block * 512 + static_cast<int>(i)));
            const Stereo<double> y = runDouble(buss, runDouble(fx, x).left);
            for (double v : y.left) peak = std::max(peak, std::fabs(v));
        }
        EXPECT_TRUE(std::isfinite(peak));
        EXPECT_LT(peak, 4.0);
    }
}

TEST(Griasox7, GlideInertiaDoublesCappedAtTheBlockLength)
{
    // After a first block of 1000 samples at the default, the target moves and a block
    // of N samples follows: the inertia doubles, is capped at N and never falls below 64.
    const struct
    {
        int32 frames;
        double inertiaAfter;
        double gainAfter;
    } cases[] = {
        {10, 64.0, 0.9281896620523545},
        {100, 98.00986773827373, 0.6829976981743981},
        {200, 194.05930791296848, 0.6816163494622093},
        {1000, 182.85420040523184, 0.5031699293911107},
    };
    for (const auto& c : cases)
    {
        // Target 1 before, 0.5 after.
        GainGlide glide;
        // The first start puts the gain directly on the target, so these 1000 steps change only
        // the inertia and leave the gain at 1.
        glide.startGainGlide(1.0, 1000);
        for (int i = 0; i < 1000; ++i) glide.stepGainGlide(1.0);
        glide.startGainGlide(0.5, c.frames);
        for (int i = 0; i < c.frames; ++i) glide.stepGainGlide(0.5);
        EXPECT_NEAR(glide.glideInertia, c.inertiaAfter, 1e-9) << c.frames;
        EXPECT_NEAR(glide.glideGain, c.gainAfter, 1e-12) << c.frames;
    }
}

TEST(Griasox7, ABlockOfNoFramesLeavesTheInertiaAtZero)
{
    Seeded<Channel> fx;
    runDouble(fx, kInputs);
    fx.setParameter(0, 0.5f);
    runEmpty(fx);
    // The cap at the block length gives 0 here, and the floor of 64 is applied only when a sample
    // is stepped. The one-sample block below therefore brings the inertia back to 64.
    EXPECT_EQ(fx.glide.glideInertia, 0.0);
    EXPECT_EQ(fx.filterA[0], 20000.0 / 44100.0);
    runDouble(fx, {0.1});
    EXPECT_EQ(fx.glide.glideInertia, 64.0);
}

// The parameter is set before the first block, and the glide starts at its target, so the gain is
// zero from the first sample and no block is needed to fade out. A parameter zeroed later would
// glide down instead.
TEST(Griasox7, ASilentParameterSilencesTheEffect)
{
    Seeded<Channel> channel;
    channel.setParameter(0, 0.0f);
    Seeded<Buss> buss;
    buss.setParameter(0, 0.0f);
    Seeded<Routeizz> route;
    route.setParameter(0, 0.0f);
    for (const Stereo<double>& y :
         {runDouble(channel, kInputs), runDouble(buss, kInputs), runDouble(route, kInputs)})
        for (double v : y.left) EXPECT_EQ(v, 0.0);
}

TEST(Griasox7, TransferFunctionsHoldTheirEnds)
{
    // Inputs beyond +-1.097 are held there, so 5.0 gives the same result as 1.097. The arcsine
    // curve is held at +-1 and so never passes pi / 2.
    EXPECT_DOUBLE_EQ(sineTransfer(1.097), 0.8585657381280729);
    EXPECT_DOUBLE_EQ(sineTransfer(5.0), 0.8585657381280729);
    EXPECT_DOUBLE_EQ(sineTransfer(-5.0), -0.8585657381280729);
    EXPECT_DOUBLE_EQ(sineTransfer(1.0), 0.8414709848078966);
    EXPECT_EQ(sineTransfer(0.0), 0.0);
    EXPECT_DOUBLE_EQ(arcsineTransfer(0.5), 0.512326907738321);
    EXPECT_DOUBLE_EQ(arcsineTransfer(1.0), 1.5707963267948963);
    EXPECT_DOUBLE_EQ(arcsineTransfer(-3.0), -1.5707963267948963);
    EXPECT_EQ(arcsineTransfer(0.0), 0.0);
}

TEST(Griasox7, ANonFiniteSampleDoesNotStayInTheFilters)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> x = {0.2, nan, 0.2, 0.2, std::numeric_limits<double>::infinity(), 0.2, 0.2};
    // At 96 kHz the low-pass stages run, so there is filter memory for the NaN and the infinity to
    // get into.
    Seeded<Routeizz> route(96000.0f);
    Seeded<Buss> buss(96000.0f);
    // The bad samples at 1 and 4 are not checked themselves. Each sample after them must be finite
    // again, so recovery may not take longer than one sample.
    for (const Stereo<double>& y : {runDouble(route, x), runDouble(buss, x)})
        for (std::size_t i : {2u, 3u, 5u, 6u}) EXPECT_TRUE(std::isfinite(y.left[i])) << i;
}

// The buss runs both channels side by side, each low-pass restarting on its own.
TEST(Griasox7, TheBussKeepsTheChannelsApart)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        checkChannelsApart<Buss>(rate);
    }
}

TEST(Griasox7, ANonFiniteParameterDoesNotSilenceTheInstanceForGood)
{
    Seeded<Channel> fx;
    fx.setParameter(0, std::numeric_limits<float>::quiet_NaN());
    // The glide computes each gain from the previous one, so a NaN let into it would outlast the
    // return to a valid parameter. The second block shows that it does not.
    runDouble(fx, kInputs);
    fx.setParameter(0, 0.772f);
    const Stereo<double> y = runDouble(fx, kInputs);
    EXPECT_TRUE(std::isfinite(y.left[3]));
}
} // namespace
} // namespace taviromnivar
