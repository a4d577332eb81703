/*
 * Runs the tape effects on sines, constants and noise and compares the output with limits, with
 * the input or with a formula repeated in the test. Most effect tests build their effect at a
 * given rate, set parameters by index and leave the rest at default, so a changed default also
 * changes what these tests expect. Further down, the paired and wide-lane versions of the stages
 * are held to the plain double versions bit by bit, including for signed zeros, infinities and
 * non-numbers. There the states run on from frame to frame in both versions, so the two must be
 * fed in step.
 */
#include "unit/ChannelsApart.h"
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/Giask.h"
#include "host/effects/tape/GiaskTrox.h"
#include "host/effects/tape/GiaskTrox2.h"
#include "host/effects/tape/TroxStages.h"
#include "host/effects/tape/GiaskVras.h"
#include "host/effects/tape/Pihysk.h"
#include "host/effects/tape/BiasStages.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
std::vector<double> sine(std::size_t frames, double amplitude, double cyclesPerSample)
{
    std::vector<double> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = amplitude * std::sin(6.283185307179586 * cyclesPerSample * static_cast<double>(i));
    return out;
}

// Largest magnitude from index from to the end, or 0 when that range is empty. A non-number loses
// the comparison inside std::max and is passed over, so tests that feed one check isfinite
// separately.
double peak(const std::vector<double>& v, std::size_t from = 0)
{
    double m = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

// ---- Giask ----------------------------------------------------------------------------

TEST(Giask, FullScaleNeverLeavesTheCeiling)
{
    for (const float slam : {0.0f, 0.5f, 1.0f})
        for (const float bump : {0.0f, 1.0f})
        {
            SCOPED_TRACE(::testing::Message() << "slam " << slam << " bump " << bump);
            auto fx = makeAt<Giask::Giask>(48000.0f, {{0, slam}, {1, bump}});
            // Four times full scale, so the ceiling has to act at each slam and bump setting, even
            // with the slam cut.
            const std::vector<double> loud = sine(4000, 4.0, 0.01);
            const Stereo<double> d = runDouble(*fx, loud);
            EXPECT_LE(peak(d.left), 0.99);
            EXPECT_LE(peak(d.right), 0.99);
            const Stereo<double> f = runFloat(*fx, {loud, loud});
            // Floats just below 1 lie about 6e-8 apart and the one nearest 0.99 is slightly above
            // it, so the float run needs this small margin.
            EXPECT_LE(peak(f.left), 0.99 + 1e-7);
        }
}

TEST(Giask, OnlyASlamCutPartsTheOperations)
{
    // A cut scales the whole input in the double operation and only the band in the float
    // one; at unity and for a boost the two agree up to the float rounding and dither.
    const std::vector<double> tone = sine(3000, 0.9, 3000.0 / 44100.0);
    // Returns the largest left-channel difference between the double and the float operation at
    // one slam setting. Each operation gets its own new effect, because filter states left by the
    // first run would otherwise enter the second.
    auto largest = [&](float slam)
    {
        auto a = makeAt<Giask::Giask>(44100.0f, {{0, slam}});
        auto b = makeAt<Giask::Giask>(44100.0f, {{0, slam}});
        std::vector<double> toneF;
        // Rounding the tone to float first gives both operations identical input, so the rounding
        // of the input does not count as a difference.
        for (double v : tone) toneF.push_back(static_cast<double>(static_cast<float>(v)));
        const Stereo<double> d = runDouble(*a, toneF);
        const Stereo<double> f = runFloat(*b, {toneF, toneF});
        double diff = 0.0;
        for (std::size_t i = 0; i < tone.size(); ++i) diff = std::max(diff, std::fabs(d.left[i] - f.left[i]));
        return diff;
    };
    EXPECT_LT(largest(0.5f), 1e-6);
    EXPECT_LT(largest(1.0f), 1e-6);
    EXPECT_GT(largest(0.0f), 1e-4);
}

TEST(Giask, BumpAddsLowEnd)
{
    const std::vector<double> tone = sine(20000, 0.3, 300.0 / 44100.0);
    auto flat = makeAt<Giask::Giask>(44100.0f, {{1, 0.0f}});
    auto bumped = makeAt<Giask::Giask>(44100.0f, {{1, 1.0f}});
    const Stereo<double> a = runDouble(*flat, tone);
    const Stereo<double> b = runDouble(*bumped, tone);
    double diff = 0.0;
    // The first 10000 frames, about 0.23 s, are left out so that the start-up of the filters does
    // not decide the result.
    for (std::size_t i = 10000; i < tone.size(); ++i) diff = std::max(diff, std::fabs(a.left[i] - b.left[i]));
    EXPECT_GT(diff, 1e-3);
}

TEST(Giask, ANonNumberInputEntersAsSilenceSoTheFiltersRecover)
{
    auto fx = makeAt<Giask::Giask>(44100.0f);
    std::vector<double> signal = sine(2000, 0.5, 0.01);
    // The bad samples come early and apart, leaving almost the whole run to show whether a state
    // was spoiled.
    signal[10] = std::numeric_limits<double>::quiet_NaN();
    signal[20] = std::numeric_limits<double>::infinity();
    const Stereo<double> out = runDouble(*fx, signal);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    // Finite output alone would also be met by an effect that fell silent, so the tone must still
    // be heard in the second half.
    EXPECT_GT(peak(out.left, 1000), 0.1);
}

TEST(Giask, FrameConventions)
{
    expectSeedsStepOncePerFrame<Giask::Giask>(sine(64, 0.5, 0.02));
    expectNoFramesChangeNothing<Giask::Giask>();
    expectInPlaceMatchesSeparate<Giask::Giask>(sine(64, 0.5, 0.02));
}

// ---- GiaskVras ------------------------------------------------------------------------

TEST(GiaskVras, CentreBiasPassesSmallStepsUnchanged)
{
    auto fx = makeAt<GiaskVras::GiaskVras>(44100.0f);
    const std::vector<double> tone = sine(500, 0.4, 0.01);
    const Stereo<double> out = runDouble(*fx, tone);
    // The largest step of this tone is about 0.4 * 6.283 * 0.01 = 0.025, below the limits, so
    // equality is exact. Frame 0, where the sine is exactly zero, is left out.
    for (std::size_t i = 1; i < tone.size(); ++i) EXPECT_EQ(out.left[i], tone[i]) << i;
}

TEST(GiaskVras, CentreBiasLimitsAJumpByTheLastStage)
{
    // From rest a jump of 1.5 passes the wider stages and is held to 1 by the last one;
    // at twice the rate every limit is halved.
    for (const auto& [rate, expected] : {std::pair{44100.0f, 1.0}, std::pair{88200.0f, 0.5}})
    {
        auto fx = makeAt<GiaskVras::GiaskVras>(rate);
        const Stereo<double> out = runDouble(*fx, constant(1, 1.5));
        EXPECT_DOUBLE_EQ(out.left[0], expected);
    }
}

TEST(GiaskVras, FullOverbiasFadesToSilence)
{
    // Parameter 0 is the bias: 1 is full overbias, 0 is full underbias, and the default is the
    // centre.
    auto fx = makeAt<GiaskVras::GiaskVras>(44100.0f, {{0, 1.0f}});
    const Stereo<double> out = runDouble(*fx, sine(2000, 0.8, 0.01));
    EXPECT_EQ(out.left[0], 0.0);
    EXPECT_LT(peak(out.left, 10), 1e-9);
}

TEST(GiaskVras, UnderbiasPullsCloseSamplesTogether)
{
    auto centre = makeAt<GiaskVras::GiaskVras>(44100.0f);
    auto under = makeAt<GiaskVras::GiaskVras>(44100.0f, {{0, 0.0f}});
    // A quiet, slow tone: neighbouring samples differ by at most about 0.0025, the close samples
    // that the underbias acts on.
    const std::vector<double> tone = sine(1000, 0.2, 0.002);
    const Stereo<double> a = runDouble(*centre, tone);
    const Stereo<double> b = runDouble(*under, tone);
    double diff = 0.0;
    for (std::size_t i = 0; i < tone.size(); ++i) diff = std::max(diff, std::fabs(a.left[i] - b.left[i]));
    EXPECT_GT(diff, 1e-3);
}

// ---- GiaskTrox ------------------------------------------------------------------------

TEST(GiaskTrox, DefaultsShapeHalfScaleAsTheCurveSays)
{
    auto fx = makeAt<GiaskTrox::GiaskTrox>(44100.0f);
    const Stereo<double> out = runDouble(*fx, constant(3, 0.5));
    // The default input is the float 0.1f, which is not exactly 0.1. Widening it before
    // multiplying by 10 gives a drive a little above 1, as needed for a match within a few units
    // in the last place.
    const double drive = static_cast<double>(0.1f) * 10.0;
    EXPECT_DOUBLE_EQ(out.left[2], tape::troxCurve(0.5 * drive) * 0.9239);
    // The line above calls the same curve as the effect and would follow a change to it; this
    // fixed number does not.
    EXPECT_NEAR(out.left[2], 0.4431, 1e-4);
}

TEST(GiaskTrox, FullInputReachesTheLimit)
{
    auto fx = makeAt<GiaskTrox::GiaskTrox>(96000.0f, {{0, 1.0f}});
    // At full input the drive is 10, so even 0.25 becomes 2.5 and is held at the limit. From there
    // only the sign matters: 0.25 and 0.9 give the same output, -0.5 its negative.
    const Stereo<double> out = runDouble(*fx, {0.25, 0.9, -0.5}, {0.3, -0.3, 0.0});
    const double top = tape::troxCurve(tape::kTroxLimit) * 0.9239;
    EXPECT_NEAR(tape::troxCurve(tape::kTroxLimit), 1.0775, 1e-3);
    EXPECT_DOUBLE_EQ(out.left[0], top);
    EXPECT_DOUBLE_EQ(out.left[1], top);
    EXPECT_DOUBLE_EQ(out.left[2], -top);
    EXPECT_DOUBLE_EQ(out.right[1], -top);
}

TEST(GiaskTrox, DryPassesTheInput)
{
    // Parameter 2 is the dry/wet mix; at 0 the samples must come back exactly, not merely close.
    auto fx = makeAt<GiaskTrox::GiaskTrox>(44100.0f, {{2, 0.0f}});
    std::vector<double> tone = sine(100, 0.7, 0.03);
    tone[0] = 0.25; // a zero would be replaced by the guard
    EXPECT_EQ(runDouble(*fx, tone).left, tone);
}

// ---- GiaskTrox2 -----------------------------------------------------------------------

TEST(GiaskTrox2, ConstantInputSettlesOnTheCurve)
{
    auto fx = makeAt<GiaskTrox2::GiaskTrox2>(44100.0f);
    // After 100 equal frames the averages hold the constant and the slew is zero, so the weight of
    // the averaged path is zero and only the curve remains.
    const Stereo<double> out = runDouble(*fx, constant(100, 0.6));
    const double drive = static_cast<double>(0.1f) * 10.0;
    EXPECT_DOUBLE_EQ(out.left[99], tape::troxCurve(0.6 * drive) * 0.9239);
}

TEST(GiaskTrox2, FirstFrameOfAStepIsWeightedByItsSlew)
{
    auto fx = makeAt<GiaskTrox2::GiaskTrox2>(44100.0f);
    const Stereo<double> out = runDouble(*fx, constant(1, 1.0));
    // Worked from rest with a drive of about 1: the average with the preceding silence is 0.5, the
    // slew share s is 0.12 and the weight w is 0.24. The curve then gets 0.24 * 0.5 + 0.76 * 1 =
    // 0.88.
    const double d = static_cast<double>(0.1f) * 10.0;
    const double avg = d * 0.5;
    const double s = d * 0.12;
    const double w = 1.0 - (1.0 - s - s);
    EXPECT_NEAR(w, 0.24, 1e-8);
    const double sat = tape::troxCurve(w * avg + (1.0 - w) * d);
    // The curve's output is averaged with silence too, hence sat * 0.5. In all 0.76 + 0.12 = 0.88
    // of sat remains before the output factor.
    EXPECT_DOUBLE_EQ(out.left[0], ((1.0 - w) * sat + w * (sat * 0.5)) * 0.9239);
}

// Opens the span of the averages to the test.
class Trox2Span : public GiaskTrox2::GiaskTrox2
{
public:
    int32 span() const { return avgLength; }
};

TEST(GiaskTrox2, AveragesSpanGrowsWithTheRate)
{
    // The expected spans equal twice the rate over 44100, cut to a whole number and held between 2
    // and 32. So 192000 gives 8.7 and thus 8, 22050 gives 1 and is raised to 2, and 768000 gives
    // 34.8 and is held to 32.
    for (const auto& [rate, span] :
         {std::pair{22050.0f, 2}, std::pair{48000.0f, 2}, std::pair{96000.0f, 4}, std::pair{192000.0f, 8},
          std::pair{384000.0f, 17}, std::pair{768000.0f, 32}})
    {
        auto fx = makeAt<Trox2Span>(rate);
        // The span is read right after this call, so it must be set from the rate before the sine
        // is run.
        runEmpty(*fx);
        EXPECT_EQ(fx->span(), span) << rate;
        const Stereo<double> out = runDouble(*fx, sine(300, 0.9, 0.05));
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    }
}

// The curve with its quotients taken in the wide lanes gives each lane's curve to the
// bit, and the effect gives the same samples with the wide lanes and without them, at
// a rate with the constant span and at one without, through a non-number and an
// infinity, in both operations.
TEST(GiaskTrox2, WideLanesGiveWhatThePairsGive)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,
                             -0.0,
                             1e-300,
                             0.3,
                             -0.7,
                             1.0775,
                             tape::kTroxLimit,
                             -2.305929007734908,
                             5e-8,
                             1e20,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double a : values)
        for (const double b : {0.45, -1.9})
        {
            // Each value shares its pair with an ordinary one of either sign, so a special value
            // that disturbs the other lane shows up in the second check.
            const StereoPair wide = tape::troxCurveWide(pairOf(a, b));
            // Bits are compared because == takes 0.0 and -0.0 for equal and never finds a
            // non-number equal to itself.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(wide[0]), std::bit_cast<std::uint64_t>(tape::troxCurve(a)))
                << a;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(wide[1]), std::bit_cast<std::uint64_t>(tape::troxCurve(b)))
                << b;
        }

    // The channels get different tones, and the bad values fall at different frames, so swapped or
    // mixed lanes cannot go unnoticed.
    std::vector<double> left = sine(2000, 0.9, 0.05);
    std::vector<double> right = sine(2000, 0.6, 0.013);
    left[300] = std::numeric_limits<double>::quiet_NaN();
    right[1200] = inf;
    // The switch is shared by the whole test program and is put back at the end. Use only EXPECT
    // checks in between: a failing ASSERT would return early and leave it changed for later tests.
    const bool wideBefore = wideLanesSwitchedOn;
    for (const float rate : {48000.0f, 96000.0f})
        for (const bool inFloat : {false, true})
        {
            std::vector<std::uint64_t> outs[2];
            for (const bool wide : {false, true})
            {
                // Set before the effect is built, so construction, parameter changes and
                // processing all see the same setting.
                wideLanesSwitchedOn = wide;
                Seeded<GiaskTrox2::GiaskTrox2> seeded(rate);
                // An input of 0.4 is a drive of 4, taking the 0.9 peaks to 3.6, well into the
                // limit, while the mix of 0.8 brings the dry signal into the comparison.
                seeded.setParameter(0, 0.4f);
                seeded.setParameter(2, 0.8f);
                TavirOmnivarBase* fx = &seeded;
                std::vector<double> both;
                if (inFloat)
                {
                    const Stereo<float> out = runFloat(*fx, std::vector<float>(left.begin(), left.end()),
                                                       std::vector<float>(right.begin(), right.end()));
                    both.assign(out.left.begin(), out.left.end());
                    both.insert(both.end(), out.right.begin(), out.right.end());
                }
                else
                {
                    const Stereo<double> out = runDouble(*fx, left, right);
                    both = out.left;
                    both.insert(both.end(), out.right.begin(), out.right.end());
                }
                // Widening a float to double is exact, so comparing bits is as strict for the
                // float run as for the double one. The left channel comes first: an index from
                // 2000 up belongs to the right.
                for (const double v : both) outs[wide ? 1 : 0].push_back(std::bit_cast<std::uint64_t>(v));
            }
            EXPECT_EQ(outs[0], outs[1]) << rate << (inFloat ? " float" : " double");
        }
    wideLanesSwitchedOn = wideBefore;
}

TEST(GiaskTrox2, DryPassesTheInput)
{
    auto fx = makeAt<GiaskTrox2::GiaskTrox2>(44100.0f, {{2, 0.0f}});
    std::vector<double> tone = sine(100, 0.7, 0.03);
    tone[0] = 0.25; // a zero would be replaced by the guard
    EXPECT_EQ(runDouble(*fx, tone).left, tone);
}

// Both channels' averages, weights and curve run side by side.
TEST(GiaskTrox2, TheChannelsStayApart)
{
    // The two rates have spans of 2 and 8, so both a short and a longer average are covered.
    checkChannelsApart<GiaskTrox2::GiaskTrox2>(44100.0f);
    checkChannelsApart<GiaskTrox2::GiaskTrox2>(192000.0f);
}

// The limit and the weight on a pair give each lane what the double steps give it, with
// a non-number or an infinity in either lane or both. (The limit takes results of
// operations, which are never signalling non-numbers; the weight makes its own.)
TEST(GiaskTrox2, PairedLimitAndWeightAreTheDoubleOnesInEachLane)
{
    const double quiet = std::numeric_limits<double>::quiet_NaN();
    const double signalling = std::numeric_limits<double>::signaling_NaN();
    // Used for both lanes, these twelve values make 144 pairs, among them each special value next
    // to an ordinary one and next to another special one.
    const double values[] = {0.0,      -0.0,      0.3,   -1.7,   2.305929007734908, -2.4, 1e300,
                             HUGE_VAL, -HUGE_VAL, quiet, -quiet, signalling};
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    volatile double opaqueOne = 1.0;
    for (const double a : values)
        for (const double b : values)
        {
            // As an operation leaves them: a signalling non-number made quiet (a product the
            // compiler cannot leave out).
            const double one = opaqueOne;
            const StereoPair sum = pairOf(a * one, b * one);
            const StereoPair limited = tape::troxLimited(sum);
            // The double step reads its input from the pair, so both versions start from the same
            // bits, whatever the product made of a non-number.
            EXPECT_EQ(bits(limited[0]), bits(tape::troxLimited(sum[0]))) << a << " " << b;
            EXPECT_EQ(bits(limited[1]), bits(tape::troxLimited(sum[1]))) << a << " " << b;

            // The weight also updates the remembered sample, so both copies start anew for each
            // pair. The start values differ between the channels to keep the lanes distinct even
            // when a equals b.
            double lastL = 0.25;
            double lastR = -0.5;
            StereoPair last = pairOf(lastL, lastR);
            // The right lane takes a and b in the opposite order, so a lane that reads its
            // neighbour's input gives a different result.
            const StereoPair w = tape::slewWeight(last, pairOf(a, b), pairOf(b, a), 1.5);
            const double wL = tape::slewWeight(lastL, a, b, 1.5);
            const double wR = tape::slewWeight(lastR, b, a, 1.5);
            EXPECT_EQ(bits(w[0]), bits(wL)) << a << " " << b;
            EXPECT_EQ(bits(w[1]), bits(wR)) << a << " " << b;
            EXPECT_EQ(bits(last[0]), bits(lastL));
            EXPECT_EQ(bits(last[1]), bits(lastR));
        }
}

// The paired cascade gives each lane what the cascade of doubles gives its channel, at
// every span and through several turns of the write position.
TEST(GiaskTrox2, PairedAveragesAreTheDoubleOnesInEachLane)
{
    const std::vector<double> inL = noise(200, 7u);
    const std::vector<double> inR = noise(200, 8u);
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    // Both ends of the range, the powers of two and some spans beside them, where a mistake in
    // wrapping or in the count of summed samples would show.
    for (const int32 span : {2, 3, 4, 7, 8, 16, 17, 31, 32})
    {
        // New cascades for each span, so the history of one span does not enter the averages of
        // the next.
        tape::AverageCascade single;
        tape::PairedAverageCascade paired;
        int32 position = 0;
        for (std::size_t i = 0; i < inL.size(); ++i)
        {
            // The caller owns the write position and keeps it within 0 to 31. The 200 frames make
            // six full turns, and both cascades must get the same position in each frame.
            if (position > 31) position = 0;
            double left = inL[i];
            double right = inR[i];
            // The double cascade replaces left and right in place, while the paired one returns
            // its result; hence the copies and the fresh pair from the input.
            single.pass(span, position, left, right);
            const StereoPair both = paired.pass(span, position, pairOf(inL[i], inR[i]));
            // ASSERT stops at the first difference, since a wrong value would stay in the history
            // and repeat in the frames after it.
            ASSERT_EQ(bits(both[0]), bits(left)) << span << " " << i;
            ASSERT_EQ(bits(both[1]), bits(right)) << span << " " << i;
            ++position;
        }
    }
}

// ---- Pihysk ---------------------------------------------------------------------------

TEST(Pihysk, DefaultsGiveTheInputBack)
{
    auto fx = makeAt<Pihysk::Pihysk>(44100.0f);
    const std::vector<double> tone = sine(1000, 0.8, 0.013);
    const Stereo<double> out = runDouble(*fx, tone);
    // A tolerance rather than equality: the output is rebuilt by arithmetic that may round. Frame
    // 0, the exact zero of the sine, is skipped.
    for (std::size_t i = 1; i < tone.size(); ++i) EXPECT_NEAR(out.left[i], tone[i], 1e-12) << i;
}

TEST(Pihysk, WithoutBodyASteadyInputFades)
{
    auto fx = makeAt<Pihysk::Pihysk>(44100.0f, {{2, 0.0f}});
    const Stereo<double> out = runDouble(*fx, constant(400, 0.5));
    // The first check shows that the step itself gets through, so the silence at frame 399 is a
    // fade and not an effect that is mute from the start.
    EXPECT_GT(std::fabs(out.left[0]), 0.1);
    EXPECT_LT(std::fabs(out.left[399]), 1e-6);
}

TEST(Pihysk, ANonNumberInputDoesNotStickInTheTrack)
{
    auto fx = makeAt<Pihysk::Pihysk>(44100.0f);
    std::vector<double> signal = sine(200, 0.5, 0.01);
    signal[5] = std::numeric_limits<double>::quiet_NaN();
    // The infinity follows directly on the non-number, so the track meets a second bad value
    // before it has had a normal frame to recover on.
    signal[6] = -std::numeric_limits<double>::infinity();
    const Stereo<double> out = runDouble(*fx, signal);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    // By frame 150 the output must have found its way back to the input, not just be finite.
    EXPECT_NEAR(out.left[150], signal[150], 1e-9);
}

// Both channels run side by side, each choice of the calmest step taken at once where
// both lanes make it and lane by lane where they part.
TEST(Pihysk, TheChannelsStayApart)
{
    checkChannelsApart<Pihysk::Pihysk>(44100.0f);
    checkChannelsApart<Pihysk::Pihysk>(96000.0f);
}

TEST(TapeFrames, SeedsAndInPlace)
{
    const std::vector<double> tone = sine(48, 0.5, 0.02);
    expectSeedsStepOncePerFrame<GiaskVras::GiaskVras>(tone);
    expectSeedsStepOncePerFrame<GiaskTrox2::GiaskTrox2>(tone);
    expectSeedsStepOncePerFrame<Pihysk::Pihysk>(tone);
    expectInPlaceMatchesSeparate<GiaskTrox2::GiaskTrox2>(tone);
    // Compares the right channel, where the DilGiask test takes the left.
    expectFloatIsTheDoubleDithered<GiaskTrox::GiaskTrox>(tone, Side::right);
}
// Without the pull the stages test both channels at once and limit only a sample that
// steps beyond: every output and every remembered value must be what the stage step
// gives channel by channel, when neither, one or both channels step beyond a limit,
// and for a non-number.
TEST(BiasStages, BothChannelsAtOnceGiveWhatEachChannelsStepsGive)
{
    // Each stage takes three doubles: the remembered left value, the remembered right value and
    // the limit. Zeros mean that both channels start from rest.
    double stages[tape::kBiasStageCount * 3] = {};
    double reference[tape::kBiasStageCount * 3] = {};
    // Starting at index 2 with a stride of 3 writes only the limits. Both arrays need the same
    // ones, or the comparison below would fail for that reason alone.
    tape::writeBiasLimits(stages + 2, 3, 0.05);
    tape::writeBiasLimits(reference + 2, 3, 0.05);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The frames are one sequence and not separate cases, as the remembered values carry over.
    // Whether a sample steps beyond a limit depends on the frames before it, so reordering them
    // changes what is covered.
    const double frames[][2] = {{0.01, -0.01}, {0.02, 0.0},  {0.9, 0.0},      {0.0, -0.9}, {1.5, -1.5},
                                {0.3, 0.31},   {-0.0, 0.0},  {nan, 0.2},      {0.2, 0.2},  {0.0, 0.0},
                                {-2.0, 3.0},   {0.001, 0.0}, {1e300, -1e300}, {0.0, 0.0}};
    for (const auto& frame : frames)
    {
        double left = frame[0];
        double right = frame[1];
        tape::biasSlewPair(stages, left, right, 0.0);
        double refLeft = frame[0];
        double refRight = frame[1];
        // The output of each stage is the input of the next, so the stages must run in this order,
        // and both channels share the limit of a stage.
        for (int k = 0; k < tape::kBiasStageCount; ++k)
        {
            tape::biasSlewStep(refLeft, reference[k * 3], reference[k * 3 + 2], 0.0);
            tape::biasSlewStep(refRight, reference[k * 3 + 1], reference[k * 3 + 2], 0.0);
        }
        EXPECT_EQ(std::bit_cast<std::uint64_t>(left), std::bit_cast<std::uint64_t>(refLeft)) << frame[0];
        EXPECT_EQ(std::bit_cast<std::uint64_t>(right), std::bit_cast<std::uint64_t>(refRight)) << frame[1];
        // Checked after every frame and over the whole array, so a wrong remembered value is
        // caught before it reaches an output, and so is a limit that was overwritten.
        for (int i = 0; i < tape::kBiasStageCount * 3; ++i)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(stages[i]), std::bit_cast<std::uint64_t>(reference[i]))
                << frame[0] << " " << i;
    }
}
} // namespace
} // namespace taviromnivar::testing
