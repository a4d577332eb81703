/*
 * Runs the creative effects on short test signals and compares what comes out with closed
 * formulas, bounds or the input itself. A test builds an effect with one of the support helpers,
 * sets parameters by index, feeds blocks through runDouble and looks at the left and right
 * vectors. Where an effect should hand back its input, the check replays the near-zero guard: it
 * starts from kSeedL and kSeedR and steps them once per frame, so it fits only the first frames
 * after seeding. Recovery from NaN and infinity goes through one shared template.
 */
#include "unit/ChannelsApart.h"
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"

#include "host/effects/creative/Daeket.h"
#include "host/effects/creative/Daeket2.h"
#include "host/effects/creative/Draeprouzz.h"
#include "host/effects/creative/DravazzTwoarv.h"
#include "host/effects/creative/DwoagluzzGrozz.h"
#include "host/effects/creative/DwoagluzzGrozz2.h"
#include "host/effects/creative/Dwouzz.h"
#include "host/effects/creative/Flodi.h"
#include "host/effects/creative/Flosnoazhisk.h"
#include "host/effects/creative/GloupraekGriabraend.h"
#include "host/effects/creative/KvaeviandKrizz.h"
#include "host/effects/creative/MiazoukTysulm.h"
#include "host/effects/creative/Taeflang.h"
#include "host/effects/creative/TaeflangTable.h"
#include "host/effects/creative/Twebor.h"
#include "host/effects/creative/ZheshisKvoavoubrex.h"
#include "host/effects/creative/ZhezzSverk.h"
#include "host/effects/creative/ZhudwomJoal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// NaN compares unequal even to itself, so tests that feed it ask isfinite or isnan about the
// output rather than comparing values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each output equals the guarded input of its frame.
void expectGuardedInput(const Stereo<double>& out, const Stereo<double>& in, uint32 seedL = kSeedL,
                        uint32 seedR = kSeedR, double tolerance = 0.0)
{
    // The loop runs over the input's length, so out must hold at least as many frames. With the
    // default tolerance of 0.0 the output must equal the expected value exactly.
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // Samples smaller in magnitude than 1.18e-23, zero included, are expected back as a value
        // made from the current seed. NaN fails the comparison and would stay as it is.
        const double gl = std::fabs(in.left[i]) < 1.18e-23 ? guardValue(seedL) : in.left[i];
        const double gr = std::fabs(in.right[i]) < 1.18e-23 ? guardValue(seedR) : in.right[i];
        EXPECT_NEAR(out.left[i], gl, tolerance) << i;
        EXPECT_NEAR(out.right[i], gr, tolerance) << i;
        // The seeds step after use and on every frame, whether or not a sample was replaced. Frame
        // 0 thus uses the seed passed in, and a zero in frame 3 expects the seed stepped three
        // times. Stepping only on replacement would put every later expectation out of line.
        seedL = xorshift32(seedL);
        seedR = xorshift32(seedR);
    }
}

// The right channel is the left times -0.7, so a swap of the channels or a leak from one to the
// other changes the result.
Stereo<double> signalPair(int n)
{
    Stereo<double> s{testSignal(n), testSignal(n)};
    for (double& v : s.right) v *= -0.7;
    return s;
}

// After an undefined input sample, the effect comes back to finite output.
template <class Effect>
void expectRecoversFromNaN(std::initializer_list<std::pair<int32, float>> params, float rate)
{
    // Feeds the same running instance twice: first 64 ordinary frames so its state is no longer
    // fresh, then 4000 frames with the bad samples near the start.
    auto fx = makeAt<Probe<Effect>>(rate, params);
    runDouble(*fx, signalPair(64));
    std::vector<double> hole = testSignal(4000);
    // NaN and infinity are placed in neighbouring frames and in both channels, so a reset caused
    // by the first is put to the test again by the second.
    hole[10] = kNaN;
    hole[11] = std::numeric_limits<double>::infinity();
    const Stereo<double> out = runDouble(*fx, Stereo<double>{hole, hole});
    // Only frames 3800 to 3999 are checked, which leaves 3788 frames after the infinity to
    // recover. The count is in frames, not seconds: about 86 ms at 44.1 kHz but only about 20 ms
    // at 192 kHz.
    for (std::size_t i = out.size() - 200; i < out.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(out.left[i])) << i;
        ASSERT_TRUE(std::isfinite(out.right[i])) << i;
    }
}

// ---- The frame --------------------------------------------------------------------------

TEST(CreativeFrame, SeedsStepOncePerFrameAndFloatIsTheDoubleDithered)
{
    const std::vector<double> signal = testSignal(300);
    expectSeedsStepOncePerFrame<Taeflang::Taeflang>(signal);
    expectSeedsStepOncePerFrame<KvaeviandKrizz::KvaeviandKrizz>(signal);
    expectSeedsStepOncePerFrame<Twebor::Twebor>(signal);
    expectSeedsStepOncePerFrame<Draeprouzz::Draeprouzz>(signal);
    expectFloatIsTheDoubleDithered<KvaeviandKrizz::KvaeviandKrizz>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Twebor::Twebor>(signal, Side::right);
    expectFloatIsTheDoubleDithered<Dwouzz::Dwouzz>(signal, Side::left);
    expectFloatIsTheDoubleDithered<ZheshisKvoavoubrex::ZheshisKvoavoubrex>(signal, Side::right);
    expectNoFramesChangeNothing<Flodi::Flodi>();
    expectInPlaceMatchesSeparate<Dwouzz::Dwouzz>(signal);
    expectInPlaceMatchesSeparate<Taeflang::Taeflang>(signal);
}

// ---- Taeflang -----------------------------------------------------------------------------

TEST(Taeflang, TheDischargeKeepsItsRecordedLandmarks)
{
    using Taeflang::kDischargeTable;
    // The landmarks are compared exactly, so a table entry that is off in its last bit fails.
    // Positions count from 1.
    EXPECT_EQ(kDischargeTable[1], 0.04339791653981139);
    EXPECT_EQ(kDischargeTable[16], 0.982344684629658);
    EXPECT_EQ(kDischargeTable[24], -0.9829246555220192);
    EXPECT_EQ(kDischargeTable[468], -0.001281896610614424);
    int changes = 0;
    // The loop includes kDischargeLength itself, so the table needs one entry more than its
    // length.
    for (int p = 1; p <= Taeflang::kDischargeLength; ++p)
    {
        // The sign count below treats a zero as not positive, so it is only meaningful because
        // this line rules zeros out.
        EXPECT_NE(kDischargeTable[p], 0.0) << p;
        if (p > 1 && (kDischargeTable[p] > 0.0) != (kDischargeTable[p - 1] > 0.0)) ++changes;
    }
    EXPECT_EQ(changes, 41);
    EXPECT_NEAR(kDischargeTable[97], -0.901, 5e-4);
}

TEST(Taeflang, AFreshCoilPlaysTheDischargeFromItsStartScaledByTheInput)
{
    // A negative input never restarts; at voltage 0 the envelope is |x|.
    Seeded<Taeflang::Taeflang> fx;
    // Left and right get different constants, so the two channels must each follow an envelope of
    // their own.
    const Stereo<double> out = runDouble(fx, constant(20, -0.5, -0.25));
    for (int i = 0; i < 20; ++i)
    {
        // Frame i plays table position i + 1. Frame 0 on the left gives 0.0434 x 0.5, about
        // 0.0217: positive although the input is negative, because the input enters only through
        // its magnitude.
        EXPECT_DOUBLE_EQ(out.left[static_cast<std::size_t>(i)], Taeflang::kDischargeTable[i + 1] * 0.5) << i;
        EXPECT_DOUBLE_EQ(out.right[static_cast<std::size_t>(i)], Taeflang::kDischargeTable[i + 1] * 0.25)
            << i;
    }
}

TEST(Taeflang, RestartPositionFollowsTheVoltage)
{
    // A rising crossing after a negative sample restarts; the restart sample plays the
    // restart position (0 passes the input times its envelope).
    struct Case
    {
        float voltage;
        int position;
    };
    // 0.2499 and 0.25 sit on either side of one step of the position, from 16 down to 15, so a
    // change in how the voltage is rounded shows up here. Voltage 1 reaches the special position
    // 0.
    for (const Case c : {Case{0.0f, 16}, Case{0.2499f, 16}, Case{0.25f, 15}, Case{1.0f, 0}})
    {
        SCOPED_TRACE(c.voltage);
        auto fx = fresh<Taeflang::Taeflang>(44100.0f, {{0, c.voltage}});
        // The first sample supplies the negative value and the second the rising crossing. Both
        // have magnitude 0.5, so the envelope is 0.5 when the restart sample is played.
        const Stereo<double> out = runDouble(fx, std::vector<double>{-0.5, 0.5});
        // Voltage 0 gives 0.98234 x 0.5, about 0.4912, from position 16; voltage 1 gives the input
        // times its envelope, 0.25.
        const double expected = c.position == 0 ? 0.5 * 0.5 : Taeflang::kDischargeTable[c.position] * 0.5;
        EXPECT_DOUBLE_EQ(out.left[1], expected);
    }
}

TEST(Taeflang, PassesTheInputTimesItsEnvelopeOnceTheDischargeIsOver)
{
    Seeded<Taeflang::Taeflang> fx;
    const Stereo<double> out = runDouble(fx, constant(600, -0.5, -0.5));
    // Input -0.5 times envelope 0.5 is -0.25. The sample now keeps its own sign, unlike in the
    // table stretch, where the table decides it.
    EXPECT_DOUBLE_EQ(out.left[470], -0.25);
    EXPECT_DOUBLE_EQ(out.left[599], -0.25);
}

TEST(Taeflang, DryOnlyGivesTheGuardedInput)
{
    Seeded<Taeflang::Taeflang> fx;
    // Parameter 1 at 0 takes the effect out of the mix; the check uses tolerance 0, so not even a
    // rounding error from the wet path may get in.
    fx.setParameter(1, 0.0f);
    const Stereo<double> in = signalPair(500);
    expectGuardedInput(runDouble(fx, in), in);
}

TEST(Taeflang, AnUndefinedSampleDoesNotHoldTheEnvelope)
{
    expectRecoversFromNaN<Taeflang::Taeflang>({{0, 1.0f}}, 44100.0f);
}

// ---- DravazzTwoarv ------------------------------------------------------------------------

TEST(DravazzTwoarv, WithoutDriftTheDelaysStandStill)
{
    auto fx = fresh<DravazzTwoarv::DravazzTwoarv>(44100.0f);
    // 400 frames are enough for both delays to show, as neither can exceed 256.
    const Stereo<double> out = runDouble(fx, impulse(400, 1.0, 1.0));
    // Left: offset (sin 3 + 1) x 127, a delay of 256 minus it; right: offset 127 (1 + sin(3 + pi/2)).
    const double offsetL = (std::sin(3.0) + 1.0) * 127.0;
    // In numbers: sin 3 is 0.141, so the left offset is 144.9 and its delay 111.1 frames. On the
    // right the sine is -0.990, the offset 1.3 and the delay 254.7 frames.
    const double offsetR = (std::sin(3.0 + 1.5707963267948966) + 1.0) * 127.0;
    auto peak = [](const std::vector<double>& v)
    {
        std::size_t best = 0;
        // The strict comparison keeps the first of equal peaks.
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] > v[best]) best = i;
        return best;
    };
    EXPECT_NEAR(static_cast<double>(peak(out.left)), 256.0 - offsetL, 1.0);
    EXPECT_NEAR(static_cast<double>(peak(out.right)), 256.0 - offsetR, 1.0);
    double energyL = 0.0;
    // This sums the samples, not their squares. An impulse of 1 shared between neighbouring frames
    // by a fractional delay still sums to 1, while its squares would sum to less.
    for (double v : out.left) energyL += v;
    EXPECT_NEAR(energyL, 1.0, 1e-4); // the rest is the guard's tiny substitutes
}

TEST(DravazzTwoarv, DryOnlyGivesTheGuardedInput)
{
    Seeded<DravazzTwoarv::DravazzTwoarv> fx;
    // The drift is set to full, so that a moving delay leaking into the dry path would be seen.
    fx.setParameter(0, 1.0f);
    fx.setParameter(1, 0.0f);
    const Stereo<double> in = signalPair(800);
    expectGuardedInput(runDouble(fx, in), in);
}

TEST(DravazzTwoarv, FullDriftSweepsTheWholeDelayRange)
{
    auto fx = makeAt<DravazzTwoarv::DravazzTwoarv>(44100.0f, {{0, 1.0f}});
    const std::vector<double> tone = testSignal(44100);
    const Stereo<double> out = runDouble(*fx, tone);
    for (double v : out.left) ASSERT_LE(std::fabs(v), 0.71);
}

// ---- KvaeviandKrizz -----------------------------------------------------------------------

TEST(KvaeviandKrizz, AtTheCentreItIsTransparent)
{
    // No parameter is set, so this also fixes the default as the setting that changes nothing.
    Seeded<KvaeviandKrizz::KvaeviandKrizz> fx;
    const Stereo<double> in = signalPair(500);
    expectGuardedInput(runDouble(fx, in), in);
}

TEST(KvaeviandKrizz, AConstantInputIsChasedUpOrDown)
{
    auto up = makeAt<KvaeviandKrizz::KvaeviandKrizz>(44100.0f, {{0, 1.0f}});
    const Stereo<double> grown = runDouble(*up, constant(5 * 44100, 0.5));
    // Five seconds bring 0.5 up to between 1.8 and 2.2, a gain of about 4. The opposite setting
    // below ends near 0.28, a gain of about 0.56, so the two directions are not mirror images.
    EXPECT_NEAR(grown.left.back(), 2.0, 0.2);
    auto down = makeAt<KvaeviandKrizz::KvaeviandKrizz>(44100.0f, {{0, 0.0f}});
    const Stereo<double> shrunk = runDouble(*down, constant(5 * 44100, 0.5));
    EXPECT_NEAR(shrunk.left.back(), 0.28, 0.05);
}

TEST(KvaeviandKrizz, AnUndefinedSampleDoesNotStayInTheState)
{
    expectRecoversFromNaN<KvaeviandKrizz::KvaeviandKrizz>({{0, 1.0f}}, 44100.0f);
}

// ---- ZhudwomJoal --------------------------------------------------------------------------

TEST(ZhudwomJoal, DryOnlyPassesTheInputWhileTheNetworkRuns)
{
    auto fx = probeAt<ZhudwomJoal::ZhudwomJoal>(44100.0f, kSeedL, kSeedR);
    fx->setParameter(2, 0.0f);
    const Stereo<double> in = signalPair(1000);
    expectGuardedInput(runDouble(*fx, in), in);
}

TEST(ZhudwomJoal, TheWetPartStaysWithinTheOutputGain)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        for (float sustain : {0.0f, 1.0f})
        {
            auto fx = makeAt<ZhudwomJoal::ZhudwomJoal>(rate, {{0, 1.0f}, {1, sustain}});
            const Stereo<double> out = runDouble(*fx, noise(20000, 77u));
            // The ceiling falls as sustain rises. At 0 it is the square root of 1.1, about 1.049;
            // at 1 it is the square root of 0.1, about 0.316.
            const double limit = std::sqrt(1.1 - (1.0 - std::pow(1.0 - sustain, 2.0)));
            for (double v : out.left) ASSERT_LE(std::fabs(v), limit + 1e-12);
        }
    }
}

TEST(ZhudwomJoal, HalfDryWetGivesTheFullDryAndTheFullWet)
{
    // The two instances differ only in parameter 2, so their networks must produce the same wet
    // signal for the sums below to match.
    auto wetOnly = makeAt<ZhudwomJoal::ZhudwomJoal>(44100.0f, {{2, 1.0f}});
    auto half = makeAt<ZhudwomJoal::ZhudwomJoal>(44100.0f, {{2, 0.5f}});
    const std::vector<double> in = testSignal(3000);
    const Stereo<double> a = runDouble(*wetOnly, in);
    const Stereo<double> b = runDouble(*half, in);
    // At one half, dry and wet are both at full gain rather than halved: a wet sample of 0.2 on an
    // input of 0.3 comes out as 0.5, not 0.25.
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(b.left[i], a.left[i] + in[i], 1e-12) << i;
}

TEST(ZhudwomJoal, AnUndefinedSampleDoesNotStayInTheNetwork)
{
    expectRecoversFromNaN<ZhudwomJoal::ZhudwomJoal>({{1, 1.0f}}, 96000.0f);
}

// ---- Dwouzz -------------------------------------------------------------------------------

TEST(Dwouzz, WithoutVoicingTheLevelFollowsTheInput)
{
    for (float wet : {0.0f, 0.5f, 1.0f})
    {
        Seeded<Dwouzz::Dwouzz> fx;
        // With voicing at 0 only the first tap is left and nothing rings, so the level moves by
        // exactly the distance to the input and lands on it in one frame, whatever the dry/wet
        // setting.
        fx.setParameter(0, 0.0f);
        fx.setParameter(1, wet);
        const Stereo<double> in = signalPair(400);
        // The level is reached by adding a difference to the old level, which can round, hence
        // 1e-12 instead of an exact match.
        expectGuardedInput(runDouble(fx, in), in, kSeedL, kSeedR, 1e-12);
    }
}

TEST(Dwouzz, FullVoicingRingsAndPassesTheLevel)
{
    auto fx = fresh<Dwouzz::Dwouzz>(44100.0f, {{0, 1.0f}});
    const Stereo<double> out = runDouble(fx, constant(3000, 0.5));
    // A low-pass: a step settles to the step.
    EXPECT_NEAR(out.left.back(), 0.5, 1e-3);
    // A low-pass without resonance would approach 0.5 from below. The peak has to pass 0.55, ten
    // percent over the step, to prove the ringing.
    double highest = 0.0;
    for (double v : out.left) highest = std::max(highest, v);
    EXPECT_GT(highest, 0.55); // it overshoots
}

// The follower written out for one channel, every tap summed in turn, to check the effect
// (both channels side by side, a zero tap's term left out while the sum is not zero)
// against, to the bit.
struct ReferenceFollower
{
    double level = 0.0;
    double resonance = 0.0;
    // Holds past errors, newest first: history[0] is the error of the frame before.
    double history[Dwouzz::kTaps] = {};

    double step(double input, const double* taps, double ringing)
    {
        // The grouping of the terms is part of the check. Written as resonance - level + input it
        // could round differently and the bit comparison would fail.
        const double error = resonance - (level - input);
        double sum = resonance;
        // Tap 0 weighs the error of this frame and tap k the error from k frames back, so the sum
        // has to be formed before the history is shifted.
        for (int k = 0; k < Dwouzz::kTaps; ++k) sum += taps[k] * (k == 0 ? error : history[k - 1]);
        // Shifting from the far end down copies each entry before it is overwritten; going upwards
        // would smear history[0] over the whole array.
        for (int k = Dwouzz::kTaps - 1; k > 0; --k) history[k] = history[k - 1];
        history[0] = error;
        // The correction comes back with its sign turned, scaled by the ringing. With ringing 0
        // and a positive sum the result is -0.0, and that sign can reach later bits.
        resonance = -sum * ringing;
        level += sum;
        // The output is taken before the reset, so the frame that went bad still returns its
        // undefined value and only the next one starts from zero state.
        const double out = level;
        if (!std::isfinite(level) || !std::isfinite(resonance)) *this = ReferenceFollower{};
        return out;
    }
};

TEST(Dwouzz, BothChannelsGiveTheWrittenOutFollowerToTheBit)
{
    // A constant settles the follower to exact zeros, where the sign of each term shows;
    // silence, a signal and an undefined sample in one channel do the rest.
    std::vector<double> steady(1500, 0.5);
    // The signal has 200 silent frames in the middle, where the follower is fed the guard's
    // substitutes instead of zeros.
    std::vector<double> signal = testSignal(1500);
    for (std::size_t i = 300; i < 500; ++i) signal[i] = 0.0;
    std::vector<double> faulty = signal;
    // Only one channel of a pair gets the bad samples. The other must go on bit for bit, so a
    // reset that touches both channels is caught.
    faulty[700] = kNaN;
    faulty[701] = -HUGE_VAL;
    const std::pair<std::vector<double>, std::vector<double>> inputs[] = {
        {steady, signal}, {signal, steady}, {faulty, signal}, {signal, faulty}};
    for (const float voicing : {0.0f, 0.04f, 0.31f, 0.5f, 1.0f})
        for (const float dryWet : {1.0f, 0.6f, 0.0f})
            for (const auto& [left, right] : inputs)
            {
                // The cube makes the shade small at partial settings: 0.1879 at dry/wet 1, but
                // about 0.0406 at 0.6 and nothing at 0.
                const double wetShade = std::pow(static_cast<double>(dryWet), 3.0) * 0.187859642462067;
                const double tapSpan = std::max(1.0, wetShade + 10.0 * static_cast<double>(voicing));
                // The divisor leaves the shade out, so the taps can add up to slightly more than
                // 1. At voicing 0.31 and dry/wet 1 the span is 3.288 and the norm 3.1: three taps
                // of 0.3226, one of 0.0929 and the rest 0, about 1.061 together.
                const double tapNorm = std::max(1.0, 10.0 * static_cast<double>(voicing));
                double taps[Dwouzz::kTaps];
                for (int k = 0; k < Dwouzz::kTaps; ++k)
                    taps[k] = std::clamp(tapSpan - static_cast<double>(k), 0.0, 1.0) / tapNorm;
                // For voicing 0.31 and dry/wet 1 this is (0.8121 x 0.31) squared, about 0.0634.
                // The wet setting therefore alters the follower itself and not just the mix.
                const double resonance = std::pow((1.0 - wetShade) * static_cast<double>(voicing), 2.0);

                // Effect, followers and seeds start anew for each combination, since state carried
                // over from the last one would break the match at frame 0.
                Seeded<Dwouzz::Dwouzz> fx;
                fx.setParameter(0, voicing);
                fx.setParameter(1, dryWet);
                const Stereo<double> out = runDouble(fx, Stereo<double>{left, right});
                ReferenceFollower followers[2];
                uint32 seeds[2] = {kSeedL, kSeedR};
                const std::vector<double>* ins[2] = {&left, &right};
                const std::vector<double>* outs[2] = {&out.left, &out.right};
                for (std::size_t i = 0; i < left.size(); ++i)
                    for (int c = 0; c < 2; ++c)
                    {
                        const double raw = (*ins[c])[i];
                        const double x = std::fabs(raw) < 1.18e-23 ? guardValue(seeds[c]) : raw;
                        seeds[c] = xorshift32(seeds[c]);
                        const double wet = followers[c].step(x, taps, resonance);
                        const double dw = static_cast<double>(dryWet);
                        // At exactly 1 the wet sample must bypass the mix: 0 times an infinite
                        // input would give NaN, and adding +0.0 would turn a wet -0.0 into +0.0,
                        // which the bit comparison would notice.
                        const double expected = dw == 1.0 ? wet : (1.0 - dw) * x + wet * dw;
                        const double got = (*outs[c])[i];
                        // NaNs can carry different bits for the same outcome, so two of them count
                        // as equal; everything else must agree to the bit, the sign of zero
                        // included.
                        ASSERT_TRUE(sameBits(got, expected) || (std::isnan(got) && std::isnan(expected)))
                            << "voicing " << voicing << " dry/wet " << dryWet << " channel " << c << " frame "
                            << i << ": " << got << " vs " << expected;
                    }
            }
}

// ---- DwoagluzzGrozz and DwoagluzzGrozz2 -------------------------------------------------

TEST(DwoagluzzGrozz, WithoutDepthEverySampleTakesTheSineLaw)
{
    Seeded<DwoagluzzGrozz::DwoagluzzGrozz> fx;
    const std::vector<double> in = {0.3, -0.6, 1.2, -3.0, 0.9};
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // Magnitudes are held at a quarter turn before the sine, so -3.0 comes out as -1 instead
        // of following the sine back down. An input of 0.3 gives about 0.2955.
        const double t = std::min(std::fabs(in[i]), 1.57079633);
        EXPECT_NEAR(out.left[i], std::copysign(std::sin(t), in[i]), 1e-6) << i;
    }
}

TEST(DwoagluzzGrozz, AHeavyLoadLowersTheGainToNoLessThanHalf)
{
    auto fx = makeAt<DwoagluzzGrozz::DwoagluzzGrozz>(44100.0f, {{0, 1.0f}, {1, 0.0f}});
    const Stereo<double> out = runDouble(*fx, constant(100, 1.5));
    // The first sample loads 120 into a window of one: the gain falls to its floor of
    // one half, the level is held at 1 and the 1 - cos law applies.
    EXPECT_NEAR(out.left[0], 0.5 * (1.0 - std::cos(1.5)), 1e-12);
    // Then each sample takes out what the one before put in: the level stays near 1.
    EXPECT_NEAR(out.left.back(), 1.0 - std::cos(1.5), 1e-3);
}

TEST(DwoagluzzGrozz2, TheCentreIsTheDryInput)
{
    auto fx = probeAt<DwoagluzzGrozz2::DwoagluzzGrozz2>(44100.0f, kSeedL, kSeedR);
    const Stereo<double> in = signalPair(2000);
    expectGuardedInput(runDouble(*fx, in), in, kSeedL, kSeedR, 1e-15);
}

TEST(DwoagluzzGrozz2, InverseAndStarvedAddUpToTheInput)
{
    // The two ends of parameter 1 split the input into complementary parts. Both instances see the
    // same samples, so their loads develop alike.
    auto inverse = makeAt<DwoagluzzGrozz2::DwoagluzzGrozz2>(44100.0f, {{1, 0.0f}});
    auto starved = makeAt<DwoagluzzGrozz2::DwoagluzzGrozz2>(44100.0f, {{1, 1.0f}});
    const std::vector<double> in = testSignal(3000);
    const Stereo<double> a = runDouble(*inverse, in);
    const Stereo<double> b = runDouble(*starved, in);
    bool starvedSomewhere = false;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_NEAR(a.left[i] + b.left[i], in[i], 1e-12) << i;
        // The sum alone would also hold if nothing were starved and the inverse were silent. At
        // least one sample must therefore drop below 90 percent of its input.
        if (std::fabs(b.left[i]) < std::fabs(in[i]) * 0.9) starvedSomewhere = true;
    }
    EXPECT_TRUE(starvedSomewhere);
}

TEST(DwoagluzzGrozz, AnUndefinedSampleDoesNotStayInTheLoad)
{
    expectRecoversFromNaN<DwoagluzzGrozz::DwoagluzzGrozz>({{0, 1.0f}}, 44100.0f);
    expectRecoversFromNaN<DwoagluzzGrozz2::DwoagluzzGrozz2>({}, 44100.0f);
}

// ---- Flodi --------------------------------------------------------------------------------

TEST(Flodi, WithoutExciteItIsOnlyTheLimit)
{
    Seeded<Flodi::Flodi> fx;
    // The values lie on both sides of the limit: 1.5 and -2.0 are cut to 1 and -1, while 0.999
    // must pass untouched.
    const std::vector<double> in = {0.5, -0.25, 1.5, -2.0, 0.999};
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_DOUBLE_EQ(out.left[i], std::clamp(in[i], -1.0, 1.0));
}

TEST(Flodi, ExciteTakesHarmonicsFromTheTopBandOnly)
{
    auto fx = fresh<Flodi::Flodi>(44100.0f, {{1, 1.0f}});
    std::vector<double> low(4000);
    for (std::size_t i = 0; i < low.size(); ++i)
        low[i] = 0.5 * std::sin(2.0 * 3.14159265 * 100.0 * i / 44100.0);
    const Stereo<double> out = runDouble(fx, low);
    // The first 200 frames, about 4.5 ms, are left for the band split to settle. The tone peaks at
    // 0.5, so the limit plays no part in the comparison.
    for (std::size_t i = 200; i < low.size(); ++i) ASSERT_NEAR(out.left[i], low[i], 1e-3) << i;
}

TEST(Flodi, AtLowRatesTheBandStaysDefined)
{
    expectRecoversFromNaN<Flodi::Flodi>({{0, 1.0f}, {1, 1.0f}}, 22050.0f);
    // Half the rate is only 5512.5 Hz here, so a band edge taken from a fixed frequency could lie
    // above what the rate can carry.
    auto fx = fresh<Flodi::Flodi>(11025.0f, {{0, 1.0f}, {1, 1.0f}});
    const Stereo<double> out = runDouble(fx, noise(5000, 5u));
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

// ---- Twebor -------------------------------------------------------------------------------

TEST(Twebor, CornersBendThePeaks)
{
    struct Case
    {
        float level;
        double in;
        double out;
    };
    // Above the corner the excess is scaled by the level: level 0.25 and input 2.0 give 0.25 +
    // 1.75 x 0.25 = 0.6875. Level 0 removes everything and level 1 removes nothing, even at 3.0.
    // Inputs at or below the corner pass unchanged.
    const Case cases[] = {{0.5f, 1.0, 0.75}, {0.5f, -1.0, -0.75}, {0.5f, 0.4, 0.4}, {0.5f, 0.5, 0.5},
                          {0.0f, 0.7, 0.0},  {0.0f, -0.7, 0.0},   {1.0f, 3.0, 3.0}, {0.25f, 2.0, 0.6875}};
    for (const Case& c : cases)
    {
        Seeded<Twebor::Twebor> fx;
        fx.setParameter(0, c.level);
        EXPECT_DOUBLE_EQ(runDouble(fx, std::vector<double>{c.in}).left[0], c.out) << c.level << " " << c.in;
    }
}

// ---- ZhezzSverk ---------------------------------------------------------------------------

TEST(ZhezzSverk, DryOnlyPassesTheGuardedInput)
{
    auto fx = probeAt<ZhezzSverk::ZhezzSverk>(44100.0f, kSeedL, kSeedR);
    fx->setParameter(7, 0.0f);
    fx->setParameter(7, 0.0f);
    // A block without frames does not step the seeds, so the comparison below may still begin at
    // kSeedL and kSeedR.
    runEmpty(*fx); // the wet share glides to 0 across the first block
    const Stereo<double> in = signalPair(3000);
    expectGuardedInput(runDouble(*fx, in), in, kSeedL, kSeedR, 1e-15);
}

TEST(ZhezzSverk, TheEnsembleStaysBoundedAndDefined)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        auto fx =
            makeAt<ZhezzSverk::ZhezzSverk>(rate, {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}, {4, 0.8f}});
        const Stereo<double> out = runDouble(*fx, noise(30000, 9u));
        double energy = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
            ASSERT_LE(std::fabs(out.left[i]), 4.0);
            energy += out.left[i] * out.left[i];
        }
        // Silence would satisfy both checks above. Over 30000 frames this asks for an RMS of about
        // 0.006 or more.
        EXPECT_GT(energy, 1.0);
    }
}

TEST(ZhezzSverk, TheRightChannelIsNotACopyOfTheLeft)
{
    // The same input on both sides: the two channels walk the grid differently.
    auto fx = makeAt<ZhezzSverk::ZhezzSverk>(48000.0f, {{2, 1.0f}, {5, 0.0f}});
    const Stereo<double> out = runDouble(*fx, testSignal(40000));
    double difference = 0.0;
    double level = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        difference += std::fabs(out.left[i] - out.right[i]);
        level += std::fabs(out.left[i]);
    }
    // The level is required as well, so that the channels are compared on real output: a mean
    // magnitude above 0.0025, with a mean difference above 0.00025.
    EXPECT_GT(level, 100.0);
    EXPECT_GT(difference, 10.0);
}

TEST(ZhezzSverk, AnUndefinedSampleDoesNotStayInTheGrid)
{
    expectRecoversFromNaN<ZhezzSverk::ZhezzSverk>({{3, 1.0f}, {5, 0.0f}}, 44100.0f);
}

// ---- Daeket and Daeket2 -------------------------------------------------------------------

TEST(Daeket, CentredBandsOrACentredMixGiveTheInput)
{
    const Stereo<double> in = signalPair(400);
    Seeded<Daeket::Daeket> centred;
    expectGuardedInput(runDouble(centred, in), in);
    Seeded<Daeket2::Daeket2> centred2;
    expectGuardedInput(runDouble(centred2, in), in);
    Seeded<Daeket::Daeket> noMix;
    for (int b = 0; b < 8; ++b) noMix.setParameter(b, 1.0f);
    // The bands are far off centre here, so only the middle position of the mix can make the
    // output equal to the input.
    noMix.setParameter(8, 0.5f);
    expectGuardedInput(runDouble(noMix, in), in);
}

TEST(Daeket, AConstantInputSettlesToItself)
{
    Seeded<Daeket::Daeket> fx;
    for (int b = 0; b < 8; ++b) fx.setParameter(b, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(300, 0.4));
    EXPECT_NEAR(out.left.back(), 0.4, 1e-12);
    // The first frame has to miss the input by more than 0.01, which proves that the bands were
    // working and the settling is not just a bypass.
    EXPECT_GT(std::fabs(out.left[0] - 0.4), 0.01);
}

TEST(Daeket, TheHighestBandBoostsHalfTheRate)
{
    Seeded<Daeket::Daeket> fx;
    fx.setParameter(0, 0.0f); // Hiss at full boost
    std::vector<double> nyquist(200);
    // One cycle takes two frames, the highest frequency a rate can carry. The output must exceed
    // 0.15, one and a half times the input's 0.1.
    for (std::size_t i = 0; i < nyquist.size(); ++i) nyquist[i] = i % 2 == 0 ? 0.1 : -0.1;
    const Stereo<double> out = runDouble(fx, nyquist);
    EXPECT_GT(std::fabs(out.left.back()), 0.15);
}

TEST(Daeket2, AtTheBaseRateItIsDaeket)
{
    const Stereo<double> in = signalPair(600);
    Seeded<Daeket::Daeket> one(48000.0f);
    Seeded<Daeket2::Daeket2> two(48000.0f);
    // The first eight values are the bands, most of them well off centre, and the last is the mix,
    // so the two effects are compared while they change the signal.
    const float settings[9] = {0.1f, 0.9f, 0.3f, 0.7f, 0.0f, 1.0f, 0.45f, 0.6f, 0.8f};
    for (int i = 0; i < 9; ++i)
    {
        one.setParameter(i, settings[i]);
        two.setParameter(i, settings[i]);
    }
    const Stereo<double> a = runDouble(one, in);
    const Stereo<double> b = runDouble(two, in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_NEAR(a.left[i], b.left[i], 1e-12) << i;
        ASSERT_NEAR(a.right[i], b.right[i], 1e-12) << i;
    }
}

TEST(Daeket2, AtHighRatesTheBandsRunOnEverySecondFrame)
{
    Seeded<Daeket2::Daeket2> fx(96000.0f);
    fx.setParameter(0, 0.0f);
    // A signal that changes only every second frame looks to the bands like a signal
    // at half the rate.
    std::vector<double> held(400);
    // Values come in pairs: 0.1, 0.1, -0.1, -0.1. At 96 kHz that is a 24 kHz square, and taking
    // every second frame leaves the alternating signal of a 48 kHz stream.
    for (std::size_t i = 0; i < held.size(); ++i) held[i] = (i / 2) % 2 == 0 ? 0.1 : -0.1;
    const Stereo<double> out = runDouble(fx, held);
    // Frame 399 is the second of its pair and holds -0.1, so the boost must also reach the frame
    // in between.
    EXPECT_GT(std::fabs(out.left[399] - held[399]), 0.01);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(Daeket, AnUndefinedSampleDoesNotStayInTheRings)
{
    expectRecoversFromNaN<Daeket::Daeket>({{0, 0.0f}, {7, 1.0f}}, 44100.0f);
    expectRecoversFromNaN<Daeket2::Daeket2>({{0, 0.0f}, {7, 1.0f}}, 192000.0f);
}

// ---- Draeprouzz ---------------------------------------------------------------------------

double componentAt(const std::vector<double>& v, std::size_t from, double cyclesPerSample)
{
    // Measures the amplitude of one frequency by correlating with a cosine and a sine, so the
    // phase does not matter. Over whole cycles a sine of amplitude 0.5 yields 0.5. The range must
    // not be empty, as its length is the divisor.
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = from; i < v.size(); ++i)
    {
        re += v[i] * std::cos(2.0 * 3.141592653589793 * cyclesPerSample * static_cast<double>(i));
        im += v[i] * std::sin(2.0 * 3.141592653589793 * cyclesPerSample * static_cast<double>(i));
    }
    return std::hypot(re, im) * 2.0 / static_cast<double>(v.size() - from);
}

TEST(Draeprouzz, ASineComesOutAnOctaveUp)
{
    auto fx = fresh<Draeprouzz::Draeprouzz>(44100.0f);
    const double f = 441.0 / 44100.0;
    std::vector<double> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(2.0 * 3.141592653589793 * f * i);
    const Stereo<double> out = runDouble(fx, tone);
    // The first 4410 frames, a tenth of a second, are skipped so that the start-up does not count.
    // The input's own frequency must be nearly gone, not just weaker than the octave.
    EXPECT_LT(componentAt(out.left, 4410, f), 1e-3);
    EXPECT_GT(componentAt(out.left, 4410, 2.0 * f), 0.1);
}

TEST(Draeprouzz, AConstantSettlesToSilenceAndEveryOutputIsBounded)
{
    auto fx = fresh<Draeprouzz::Draeprouzz>(44100.0f);
    EXPECT_NEAR(runDouble(fx, constant(10 * 44100, 0.7)).left.back(), 0.0, 1e-6);
    auto loud = fresh<Draeprouzz::Draeprouzz>(44100.0f);
    std::vector<double> big = noise(5000, 3u);
    for (double& v : big) v *= 50.0;
    // Noise scaled up fifty times must still stay within half of pi.
    for (double v : runDouble(loud, big).left) ASSERT_LE(std::fabs(v), 1.5707963267948966);
    expectRecoversFromNaN<Draeprouzz::Draeprouzz>({}, 44100.0f);
}

// ---- ZheshisKvoavoubrex -------------------------------------------------------------------

TEST(ZheshisKvoavoubrex, AConstantSettlesToSilence)
{
    auto fx = fresh<ZheshisKvoavoubrex::ZheshisKvoavoubrex>(44100.0f);
    EXPECT_NEAR(runDouble(fx, constant(44100, 0.6)).left.back(), 0.0, 1e-6);
}

TEST(ZheshisKvoavoubrex, ASquareWaveRampsAtTheSlewLimits)
{
    for (float rate : {44100.0f, 88200.0f})
    {
        auto fx = fresh<ZheshisKvoavoubrex::ZheshisKvoavoubrex>(rate);
        std::vector<double> square(2000);
        for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 200) % 2 == 0 ? 1.0 : -1.0;
        const Stereo<double> out = runDouble(fx, square);
        // The two slew limits add up to 0.0337 per frame at 44.1 kHz and halve to 0.01685 at 88.2
        // kHz, which keeps the slope per second the same. A move of 2 would take at least 60
        // frames at the lower rate.
        const double limit = (0.0081 + 0.0256) * 44100.0 / rate;
        // Starting from 0 puts the first output under the limit too: it may not jump straight to
        // the square's level.
        double previous = 0.0;
        for (double v : out.left)
        {
            ASSERT_LE(std::fabs(v - previous), limit + 1e-12);
            previous = v;
        }
    }
    expectRecoversFromNaN<ZheshisKvoavoubrex::ZheshisKvoavoubrex>({}, 44100.0f);
}

// ---- MiazoukTysulm ------------------------------------------------------------------------

TEST(MiazoukTysulm, DryOnlyGivesTheInputHeldWithinFour)
{
    auto fx = probeAt<MiazoukTysulm::MiazoukTysulm>(44100.0f, kSeedL, kSeedR);
    fx->setParameter(4, 0.0f);
    Stereo<double> in = signalPair(1000);
    in.left[5] = 7.0;
    in.right[6] = -9.0;
    const Stereo<double> out = runDouble(*fx, in);
    // The input is edited only after the run, turning it into the expected output: the two samples
    // beyond four are now at four with their signs kept.
    in.left[5] = 4.0;
    in.right[6] = -4.0;
    expectGuardedInput(out, in);
}

TEST(MiazoukTysulm, OutputsNeverLeaveFour)
{
    const std::pair<float, float> settings[] = {{1.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& [note, tighten] : settings)
    {
        auto fx =
            makeAt<MiazoukTysulm::MiazoukTysulm>(44100.0f, {{0, note}, {2, tighten}, {3, 1.0f}, {4, 1.0f}});
        std::vector<double> loud = noise(20000, 11u);
        // Input well beyond full scale, with parameters 3 and 4 at 1, pushes the signal towards
        // the limit. The bound below has no rounding slack.
        for (double& v : loud) v *= 3.0;
        const Stereo<double> out = runDouble(*fx, loud);
        for (double v : out.left) ASSERT_LE(std::fabs(v), 4.0);
    }
}

// The high band lifts quiet noise near half the rate beyond full scale for runs of words:
// each word past full scale is taken on from the last two output words, within full scale,
// so the shifted signal never passes it (from -20 dBFS noise it ran out to the limit of 4).
TEST(MiazoukTysulm, WordsPastFullScaleAreContinuedWithinIt)
{
    for (const float note : {0.5f, 1.0f, 0.0f})
        for (const float feedback : {0.0f, 1.0f})
        {
            auto fx = makeAt<MiazoukTysulm::MiazoukTysulm>(48000.0f, {{0, note}, {3, feedback}, {4, 1.0f}});
            std::vector<double> x = noise(48000, 5u);
            // A tenth of full scale is -20 dBFS, so an output above 1 would mean a gain of more
            // than ten.
            for (double& v : x) v *= 0.1;
            double peak = 0.0;
            for (double v : runDouble(*fx, x).left) peak = std::fmax(peak, std::fabs(v));
            EXPECT_LE(peak, 1.0) << "Note " << note << ", Feedbck " << feedback;
        }
}

// The high band's slow swing from loud input settles below 44.1 kHz as fast, in seconds,
// as there: settling per sample as at 44.1 kHz, it outlasted the input by twice as long
// at 22.05 kHz and held an offset there.
TEST(MiazoukTysulm, TheHighBandSettlesAtLowRatesAsAtFortyFourPointOneKilohertz)
{
    const auto endDb = [](float rate)
    {
        const NoiseThenSilence r = noiseThenSilence("MiazoukTysulm", rate, {1.0f}, 1.0, 1.5);
        // Taking the larger of the two lets a constant left behind count as much as remaining
        // noise.
        return decibels(std::max(r.endRms, r.endOffset));
    };
    // The reference is the effect's own result at 44.1 kHz, not a fixed number. The lower rates
    // may end at most 10 dB above it.
    const double there = endDb(44100.0f);
    for (const float rate : {22050.0f, 32000.0f}) EXPECT_LE(endDb(rate), there + 10.0) << rate;
}

TEST(MiazoukTysulm, AnOctaveUpDoublesTheFrequency)
{
    auto fx = makeAt<MiazoukTysulm::MiazoukTysulm>(44100.0f, {{0, 1.0f}, {4, 1.0f}});
    const double f = 220.0 / 44100.0;
    std::vector<double> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(2.0 * 3.141592653589793 * f * i);
    const Stereo<double> out = runDouble(*fx, tone);
    // The last 22050 frames hold 110 whole cycles of 220 Hz and 220 of 440 Hz, so neither tone
    // leaks into the other's measurement. The octave must be more than twice as strong.
    EXPECT_GT(componentAt(out.left, 22050, 2.0 * f), 2.0 * componentAt(out.left, 22050, f));
    expectRecoversFromNaN<MiazoukTysulm::MiazoukTysulm>({{0, 1.0f}}, 44100.0f);
}

// ---- Flosnoazhisk -------------------------------------------------------------------------

// Both channels' bands and steering run side by side.
TEST(Flosnoazhisk, TheChannelsStayApart)
{
    checkChannelsApart<Flosnoazhisk::Flosnoazhisk>(44100.0f);
    checkChannelsApart<Flosnoazhisk::Flosnoazhisk>(96000.0f);
}

TEST(Flosnoazhisk, DryOnlyGivesTheUnguardedInput)
{
    Seeded<Flosnoazhisk::Flosnoazhisk> fx;
    fx.setParameter(4, 0.0f);
    // The exact zeros are the point of this input: a guard would replace them with tiny values and
    // the strict equality below would fail.
    const std::vector<double> in = {0.0, 0.5, 0.0, -0.25};
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out.left[i], in[i]);
}

TEST(Flosnoazhisk, TheBandsAreSteeredTowardsBalance)
{
    auto fx = fresh<Flosnoazhisk::Flosnoazhisk>(44100.0f);
    const Stereo<double> out = runDouble(fx, noise(44100, 21u));
    double energy = 0.0;
    // Only the second half second is measured, after the steering has had time to act. The energy
    // floor rules out bands that were steered into silence.
    for (std::size_t i = 22050; i < out.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(out.left[i]));
        energy += out.left[i] * out.left[i];
    }
    EXPECT_GT(energy, 1.0);
    expectRecoversFromNaN<Flosnoazhisk::Flosnoazhisk>({}, 44100.0f);
}

// ---- GloupraekGriabraend ------------------------------------------------------------------

TEST(GloupraekGriabraend, DryOnlyGivesTheGuardedInput)
{
    Seeded<GloupraekGriabraend::GloupraekGriabraend> fx;
    fx.setParameter(5, 0.0f);
    const Stereo<double> in = signalPair(3000);
    expectGuardedInput(runDouble(fx, in), in);
}

TEST(GloupraekGriabraend, FeedbackCannotRunAway)
{
    // The same 40000 frames last about 0.9 s at 44.1 kHz but only about 0.1 s at 384 kHz.
    for (float rate : {44100.0f, 384000.0f})
    {
        auto fx = makeAt<GloupraekGriabraend::GloupraekGriabraend>(
            rate, {{0, 1.0f}, {1, 1.0f}, {2, 0.0f}, {3, 1.0f}});
        const Stereo<double> out = runDouble(*fx, noise(40000, 4u));
        for (double v : out.left) ASSERT_LE(std::fabs(v), 3.0);
    }
    expectRecoversFromNaN<GloupraekGriabraend::GloupraekGriabraend>({{3, 1.0f}}, 44100.0f);
}

// At the top of Feedbck the ring gives back all it takes; once the input stops the repeats
// die away in the splices, and no mean may stay behind (it built up towards full scale).
TEST(GloupraekGriabraend, FullFeedbackSettlesToSilence)
{
    struct Feed
    {
        const char* what;
        double level;
        double hz; // 0 for noise
    };
    for (const Feed& feed :
         {Feed{"quiet noise", 0.1, 0.0}, Feed{"full-scale noise", 1.0, 0.0}, Feed{"a 50 Hz sine", 1.0, 50.0}})
        for (const float rate : {44100.0f, 96000.0f})
        {
            auto fx = makeAt<GloupraekGriabraend::GloupraekGriabraend>(rate, {{3, 1.0f}});
            const auto frames = static_cast<std::size_t>(rate);
            std::vector<double> in = noise(frames, 4u);
            for (std::size_t n = 0; n < frames; ++n)
                in[n] = feed.hz > 0.0
                            ? feed.level * std::sin(kTwoPi * feed.hz * static_cast<double>(n) / rate)
                            : feed.level * in[n];
            // The output of this second of input is dropped; the run is there to fill the ring.
            // The same instance must then take the silence, since a new one would have nothing to
            // repeat.
            runDouble(*fx, in);
            const Stereo<double> out = runDouble(*fx, constant(2 * frames, 0.0));
            double mean = 0.0;
            // The samples are added with their signs over the last tenth of a second, 4410 frames
            // at 44.1 kHz. That is five whole cycles of 50 Hz, so a leftover tone cancels out and
            // a standing offset does not.
            for (std::size_t n = out.size() - frames / 10; n < out.size(); ++n) mean += out.left[n];
            EXPECT_LT(std::fabs(mean) / static_cast<double>(frames / 10), 1e-4)
                << feed.what << " at " << rate;
        }
}

} // namespace
} // namespace taviromnivar::testing
