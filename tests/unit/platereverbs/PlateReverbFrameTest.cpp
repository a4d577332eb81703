// What every plate and cathedral reverb shares: the per-frame loop with its guard and
// seeds, in-place processing, the float operation as the dithered double one, the dry
// path, and the bounds that hold the wet signal whatever the input level.
#include "unit/EffectTestSupport.h"

#include "host/effects/platereverbs/dGavroalm140.h"
#include "host/effects/platereverbs/dGavroalm240.h"
#include "host/effects/platereverbs/dGavroalmC.h"
#include "host/effects/platereverbs/dGavroalmJ.h"
#include "host/effects/platereverbs/dGavroalmM.h"
#include "host/effects/platereverbs/dGavroalmR.h"
#include "host/effects/platereverbs/dReibykres.h"
#include "host/effects/platereverbs/dReibykres2.h"
#include "host/effects/platereverbs/dReibykres3.h"
#include "host/effects/platereverbs/dReibykres4.h"
#include "host/effects/platereverbs/dReibykres5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// These reverbs hold up to a few megabytes of rings: always on the heap.
template <class Effect> std::unique_ptr<Probe<Effect>> seeded(float rate = 44100.0f)
{
    // The same two seeds every time make renders repeatable, which the exact comparisons between
    // instances below depend on.
    return probeAt<Effect>(rate, kSeedL, kSeedR);
}

// Empty on purpose: typed tests need a fixture template, and each body builds its own instances
// from TypeParam, so nothing is shared between tests.
template <class Effect> class PlateReverbFrame : public ::testing::Test
{
};

using PlateReverbs =
    ::testing::Types<dReibykres::dReibykres, dReibykres2::dReibykres2, dReibykres3::dReibykres3,
                     dReibykres4::dReibykres4, dReibykres5::dReibykres5, dGavroalm140::dGavroalm140,
                     dGavroalm240::dGavroalm240, dGavroalmJ::dGavroalmJ, dGavroalmC::dGavroalmC,
                     dGavroalmR::dGavroalmR, dGavroalmM::dGavroalmM>;
// Runs every TYPED_TEST below once for each listed reverb; a type added to the list gets all of
// them.
TYPED_TEST_SUITE(PlateReverbFrame, PlateReverbs);

// Both operations must step each seed exactly once per frame, whatever the input, or the dither
// check further down, which works out the seed from the frame number, would no longer line up.
TYPED_TEST(PlateReverbFrame, SeedsAdvanceOncePerFrameInBothOperations)
{
    const std::size_t frames = 3001;
    auto fx64 = seeded<TypeParam>();
    runDouble(*fx64, noise(frames, 7));
    EXPECT_EQ(fx64->seedL(), advancedBy(kSeedL, frames));
    EXPECT_EQ(fx64->seedR(), advancedBy(kSeedR, frames));
    auto fx32 = seeded<TypeParam>();
    const std::vector<float> block(frames, 0.25f);
    runFloat(*fx32, block, block);
    EXPECT_EQ(fx32->seedL(), advancedBy(kSeedL, frames));
    EXPECT_EQ(fx32->seedR(), advancedBy(kSeedR, frames));
}

// A count of zero or less must return before anything is touched: the samples, the seeds, and the
// state that only shows in later output.
TYPED_TEST(PlateReverbFrame, ABlockOfNoFramesWritesNothingAndKeepsTheSeeds)
{
    auto fx = seeded<TypeParam>();
    double left = 0.25;
    double right = -0.25;
    double* channels[2] = {&left, &right};
    fx->processDoubleReplacing(channels, channels, 0);
    fx->processDoubleReplacing(channels, channels, -3);
    float leftF = 0.5f;
    float* channelsF[2] = {&leftF, &leftF};
    fx->processReplacing(channelsF, channelsF, 0);
    EXPECT_EQ(left, 0.25);
    EXPECT_EQ(right, -0.25);
    EXPECT_EQ(leftF, 0.5f);
    EXPECT_EQ(fx->seedL(), kSeedL);
    EXPECT_EQ(fx->seedR(), kSeedR);

    // ...and leaves the reverb exactly where an instance without those calls is.
    auto untouched = seeded<TypeParam>();
    // Rendering on from here exposes a moved ring position or tick phase, which the seed checks
    // above cannot see.
    const std::vector<double> signal = noise(4000, 3);
    EXPECT_EQ(runDouble(*fx, signal, signal).left, runDouble(*untouched, signal, signal).left);
}

// Run at 96 kHz, where a reverb may tick on only some of the frames, so a block can end between
// two ticks and the waiting state has to survive until the next call.
TYPED_TEST(PlateReverbFrame, InPlaceMatchesSeparateBuffersAndBlockSplits)
{
    const std::vector<double> signal = noise(6000, 11);
    auto inPlace = seeded<TypeParam>(96000.0f);
    const Stereo<double> a = runDouble(*inPlace, signal, signal);

    auto separate = seeded<TypeParam>(96000.0f);
    std::vector<double> inL = signal;
    std::vector<double> inR = signal;
    // Filled with 9.0 so that a frame the reverb fails to write stands out in the comparison.
    std::vector<double> outL(signal.size(), 9.0);
    std::vector<double> outR(signal.size(), 9.0);
    double* ins[2] = {inL.data(), inR.data()};
    double* outs[2] = {outL.data(), outR.data()};
    separate->processDoubleReplacing(ins, outs, static_cast<int32>(signal.size()));
    EXPECT_EQ(a.left, outL);
    EXPECT_EQ(a.right, outR);
    // With separate buffers the input must come back unchanged; only the left one is compared.
    EXPECT_EQ(inL, signal);

    // Ticks keep their spacing across block boundaries.
    auto split = seeded<TypeParam>(96000.0f);
    Stereo<double> b{signal, signal};
    // The uneven lengths, down to a single frame, put block ends at different points between
    // ticks.
    processInBlocks(*split, b, {1, 2, 3, 511, 7, 1000});
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TYPED_TEST(PlateReverbFrame, FloatIsTheDoubleResultDithered)
{
    std::vector<float> signalF;
    std::vector<double> signalD;
    for (double v : noise(5000, 5))
    {
        signalF.push_back(static_cast<float>(v));
        // Rounded to float before widening, so both operations start from identical samples and
        // any difference comes from the output stage alone.
        signalD.push_back(static_cast<double>(static_cast<float>(v)));
    }
    auto fx64 = seeded<TypeParam>();
    const Stereo<double> d = runDouble(*fx64, signalD, signalD);
    auto fx32 = seeded<TypeParam>();
    const Stereo<float> f = runFloat(*fx32, signalF, signalF);
    for (std::size_t i = 0; i < signalD.size(); ++i)
    {
        // The seed steps before it is used for dither, hence i + 1: frame 0 is dithered with the
        // seed advanced once. The sum is rounded to float last, as the float operation does, so
        // the match is exact.
        ASSERT_EQ(f.left[i], static_cast<float>(ditheredByHand(d.left[i], advancedBy(kSeedL, i + 1)))) << i;
        ASSERT_EQ(f.right[i], static_cast<float>(ditheredByHand(d.right[i], advancedBy(kSeedR, i + 1)))) << i;
    }
}

TYPED_TEST(PlateReverbFrame, TwoInstancesWithTheSameSeedsAgree)
{
    const std::vector<double> signal = noise(3000, 9);
    auto a = seeded<TypeParam>();
    auto b = seeded<TypeParam>();
    // State that is left unset, or shared between instances, would show up here as a difference.
    EXPECT_EQ(runDouble(*a, signal, signal).right, runDouble(*b, signal, signal).right);
}

// One bad sample in a feedback loop could circulate for good, so it has to be caught at the input.
// The bad frame itself is not checked, only those from 101 on.
TYPED_TEST(PlateReverbFrame, AnIsolatedNonFiniteInputDoesNotStayInTheReverb)
{
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        std::vector<double> signal = noise(20000, 13);
        signal[100] = bad;
        auto fx = seeded<TypeParam>();
        const Stereo<double> out = runDouble(*fx, signal, signal);
        for (std::size_t i = 101; i < signal.size(); ++i)
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;

        // The reverb carries on as if it had heard (near) silence there.
        std::vector<double> quiet = signal;
        quiet[100] = 0.0;
        auto reference = seeded<TypeParam>();
        const Stereo<double> expected = runDouble(*reference, quiet, quiet);
        for (std::size_t i = 101; i < signal.size(); ++i)
            ASSERT_NEAR(out.left[i], expected.left[i], 1e-6) << i;
    }
}

// ---- The dry path --------------------------------------------------------------------

struct DryCase
{
    // Effects are named by string here and made through makeEffect, so one plain table can cover
    // all the types.
    const char* effect;
    // The position of the mix control differs between the reverbs: 0, 4 or 5 in these tables.
    int32 mixIndex;
    float value;
};

// At these settings the reverb keeps running but only the guarded input is heard.
const DryCase kDryOnly[] = {
    {"dReibykres", 0, 0.0f},  {"dReibykres2", 0, 0.0f},  {"dReibykres3", 4, 0.0f},  {"dReibykres4", 5, 0.0f},
    {"dReibykres5", 5, 0.0f}, {"dGavroalm140", 4, 0.0f}, {"dGavroalm240", 4, 0.0f}, {"dGavroalmJ", 4, 0.0f},
    {"dGavroalmC", 4, 0.0f},  {"dGavroalmR", 4, 0.0f},   {"dGavroalmM", 4, 0.0f},
};

TEST(PlateReverbMix, NoWetShareGivesTheGuardedInputExactly)
{
    std::vector<double> signal = noise(5000, 21);
    signal[10] = 0.0; // replaced by the guard value of the left seed at frame 10
    for (const DryCase& c : kDryOnly)
    {
        SCOPED_TRACE(c.effect);
        auto fx = makeEffect(c.effect);
        // A failed ASSERT leaves the whole test, so the effects after this one in the table are
        // then not run.
        ASSERT_NE(fx, nullptr);
        fx->sampleRate = 48000.0f;
        fx->setParameter(c.mixIndex, c.value);
        const Stereo<double> out = runDouble(*fx, signal, signal);
        for (std::size_t i = 0; i < signal.size(); ++i)
        {
            // No seeds are set in this test, so the guard value is known only by its range: above
            // 0, but far below anything audible.
            if (i == 10)
            {
                EXPECT_GT(out.left[i], 0.0);
                EXPECT_LT(out.left[i], 5.1e-8);
                continue;
            }
            // Exact equality, not a tolerance: with no wet share, neither the reverb nor the mix
            // arithmetic may alter a single bit.
            ASSERT_EQ(out.left[i], signal[i]) << i;
            ASSERT_EQ(out.right[i], signal[i]) << i;
        }
    }
}

// The wet-only setting of each, for the bounds below.
const DryCase kWetOnly[] = {
    {"dReibykres", 0, 1.0f},  {"dReibykres2", 0, 1.0f},  {"dReibykres3", 4, 1.0f},  {"dReibykres4", 5, 1.0f},
    {"dReibykres5", 5, 1.0f}, {"dGavroalm140", 4, 1.0f}, {"dGavroalm240", 4, 1.0f}, {"dGavroalmJ", 4, 1.0f},
    {"dGavroalmC", 4, 1.0f},  {"dGavroalmR", 4, 1.0f},   {"dGavroalmM", 4, 1.0f},
};

TEST(PlateReverbMix, WetOnlyCarriesNoDryInput)
{
    // An impulse late in the block cannot reach the wet output within the block for
    // any of them, so the frame of the impulse is as quiet as its neighbours.
    for (const DryCase& c : kWetOnly)
    {
        SCOPED_TRACE(c.effect);
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        fx->sampleRate = 44100.0f;
        fx->setParameter(c.mixIndex, c.value);
        std::vector<double> signal(2000, 0.0);
        signal[1999] = 1.0;
        const Stereo<double> out = runDouble(*fx, signal, signal);
        // The impulse is 1.0, so a dry share of just 0.001 would already reach the limit.
        EXPECT_LT(std::fabs(out.left[1999]), 1e-3);
    }
}

// Gains expected at one control value. In the common law the wet gain climbs first and the dry one
// falls only past the middle: 0.25 gives dry 1 and wet 2 x 0.25 = 0.5, while 0.75 gives wet 1 and
// dry 2 x (1 - 0.75) = 0.5.
struct MixLaw
{
    float value;
    double dry;
    double wet;
};

// The same reverb heard at one mix setting is dry x input + wet x what the wet-only
// setting gives: the mix touches only the output.
template <class Effect> void expectMixLaws(int32 index, float wetOnly, std::initializer_list<MixLaw> laws)
{
    const std::vector<double> signal = noise(6000, 17);
    auto reference = seeded<Effect>();
    reference->setParameter(index, wetOnly);
    // Rendered once and used for all the laws. It can serve as the wet part only because the
    // wetOnly setting has no dry share of its own.
    const Stereo<double> wet = runDouble(*reference, signal, signal);
    for (const MixLaw& law : laws)
    {
        SCOPED_TRACE(law.value);
        // A new instance for each law starts with the same seeds and empty rings as the reference,
        // so the wet parts are the same signal.
        auto fx = seeded<Effect>();
        fx->setParameter(index, law.value);
        const Stereo<double> out = runDouble(*fx, signal, signal);
        for (std::size_t i = 0; i < signal.size(); ++i)
        {
            // The sum may be formed in another order inside the effect, so rounding differences
            // are allowed, but nothing larger.
            ASSERT_NEAR(out.left[i], (law.dry * signal[i]) + (law.wet * wet.left[i]), 1e-12) << i;
            ASSERT_NEAR(out.right[i], (law.dry * signal[i]) + (law.wet * wet.right[i]), 1e-12) << i;
        }
    }
}

TEST(PlateReverbMix, EachMixControlFollowsItsLaw)
{
    expectMixLaws<dReibykres::dReibykres>(0, 1.0f, {{0.25f, 1.0, 0.5}, {0.5f, 1.0, 1.0}, {0.75f, 0.5, 1.0}});
    expectMixLaws<dReibykres2::dReibykres2>(0, 1.0f, {{0.25f, 1.0, 0.5}, {0.75f, 0.5, 1.0}});
    // The wet share rises with the square of twice the setting.
    expectMixLaws<dReibykres3::dReibykres3>(4, 1.0f,
                                            {{0.25f, 1.0, 0.25}, {0.5f, 1.0, 1.0}, {0.75f, 0.5, 1.0}});
    // The control holds a float, and 0.3f widened to double is about 1.2e-8 above 0.3. Writing 0.3
    // here would miss the 1e-12 tolerance.
    const double share = static_cast<double>(0.3f);
    // A plain crossfade, unlike the laws above: the two shares add up to 1, so the dry signal
    // already falls to about 0.7 at 0.3.
    expectMixLaws<dReibykres4::dReibykres4>(5, 1.0f, {{0.3f, 1.0 - share, share}});
    expectMixLaws<dReibykres5::dReibykres5>(5, 1.0f, {{0.3f, 1.0 - share, share}});
    expectMixLaws<dGavroalm140::dGavroalm140>(4, 1.0f, {{0.25f, 1.0, 0.25}, {0.75f, 0.5, 1.0}});
    expectMixLaws<dGavroalm240::dGavroalm240>(4, 1.0f, {{0.25f, 1.0, 0.25}});
    expectMixLaws<dGavroalmJ::dGavroalmJ>(4, 1.0f, {{0.25f, 1.0, 0.5}, {0.75f, 0.5, 1.0}});
    expectMixLaws<dGavroalmM::dGavroalmM>(4, 1.0f, {{0.25f, 1.0, 0.5}});
}

struct BoundCase
{
    const char* effect;
    int32 mixIndex;
    // Largest absolute value allowed on either channel, the limit itself included. dReibykres2,
    // dReibykres4 and dReibykres5 have no entry in the table.
    double bound;
};

// The curves and clamps on the way out hold the wet signal, however loud the input.
const BoundCase kBounds[] = {
    {"dReibykres", 0, 204.14}, {"dReibykres3", 4, 1.0},
    {"dGavroalm140", 4, 1.0},  {"dGavroalm240", 4, 1.0},
    {"dGavroalmJ", 4, 204.14}, {"dGavroalmC", 4, 204.14},
    {"dGavroalmR", 4, 204.14}, {"dGavroalmM", 4, 1.5707963267948966},
};

TEST(PlateReverbMix, TheWetSignalStaysWithinItsBoundForLoudInput)
{
    std::vector<double> loud = noise(30000, 33);
    // Thirty times the usual noise, to push the signal well into the output curves and clamps.
    for (double& v : loud) v *= 30.0;
    for (const BoundCase& c : kBounds)
    {
        SCOPED_TRACE(c.effect);
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        fx->sampleRate = 44100.0f;
        fx->setParameter(c.mixIndex, 1.0f);
        const Stereo<double> out = runDouble(*fx, loud, loud);
        double peak = 0.0;
        for (std::size_t i = 0; i < loud.size(); ++i)
        {
            // Must come before the peak: a NaN compares false with everything, so std::max would
            // pass over it and the bound would still seem to hold.
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
            peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
        }
        EXPECT_LE(peak, c.bound);
        // A silent output would meet any bound, so some signal is required as well.
        EXPECT_GT(peak, 0.0);
    }
}
} // namespace
} // namespace taviromnivar::testing
