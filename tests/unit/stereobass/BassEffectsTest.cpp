/*
 * Runs the bass effects over short synthetic signals and holds their output to exact samples,
 * closed formulas or loose bounds. A test builds its own effect, sets controls by index, passes a
 * tone, a constant, an impulse or noise through it, then measures the result with the small
 * helpers at the top. Where the sound alone would not show a setting, a probe class derived
 * through Probe reads filter coefficients or a phase after a run. Effects carry state from frame
 * to frame, so tests that compare two settings take a fresh instance for each. Checks for equality
 * are often paired with a check on the peak, so that two silent outputs cannot pass as a match.
 */
#include "unit/ChannelsApart.h"
#include "unit/EffectTestSupport.h"

#include "host/effects/stereobass/Brousougluk.h"
#include "host/effects/stereobass/GeinSkousnaelm.h"
#include "host/effects/stereobass/GeinTrek.h"
#include "host/effects/stereobass/GeinTrek2.h"
#include "host/effects/stereobass/HaskarkPind.h"
#include "host/effects/stereobass/MapriVrourv.h"
#include "host/effects/stereobass/Piadroashyk.h"
#include "host/effects/stereobass/SlopedHighPassCommon.h"
#include "host/effects/stereobass/Vagroung.h"
#include "host/effects/stereobass/Zhazheigloarv.h"
#include "host/effects/stereobass/ZhosZhak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

// A tone that starts off zero, so no sample meets the denormal guard.
std::vector<double> sine(std::size_t frames, double hz, double rate, double amplitude)
{
    std::vector<double> x(frames);
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = amplitude * std::sin(kTwoPi * hz * static_cast<double>(i) / rate + 0.3);
    return x;
}

// The size of one frequency's component over a stretch of samples.
double componentAt(const std::vector<double>& x, std::size_t from, double hz, double rate)
{
    // Correlates the samples with one rotating phasor, a single bin of a Fourier transform. A real
    // tone splits evenly between the positive and the negative frequency, so the sum is doubled to
    // give back the tone's amplitude. The reading is exact only over whole cycles: from 22050 to
    // 44100 frames at 44.1 kHz, 40 Hz fits 20 cycles. from must lie below x.size(), or the
    // division is by zero.
    std::complex<double> sum = 0.0;
    for (std::size_t i = from; i < x.size(); ++i)
        sum += x[i] * std::polar(1.0, -kTwoPi * hz * static_cast<double>(i) / rate);
    return 2.0 * std::abs(sum) / static_cast<double>(x.size() - from);
}

// The largest magnitude from a given frame on, past the onset if the caller wants that. It is 0
// when from is at or beyond the end, and a NaN sample does not raise it, since comparing with NaN
// is false.
double peakFrom(const std::vector<double>& x, std::size_t from)
{
    double peak = 0.0;
    for (std::size_t i = from; i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

// Takes b from a sample by sample, which leaves what an effect added when b is its input. All four
// channels are indexed by the length of a.left, so none may be shorter.
Stereo<double> difference(const Stereo<double>& a, const Stereo<double>& b)
{
    Stereo<double> d = a;
    for (std::size_t i = 0; i < a.left.size(); ++i)
    {
        d.left[i] -= b.left[i];
        d.right[i] -= b.right[i];
    }
    return d;
}

// ---- GeinTrek and GeinSkousnaelm ------------------------------------------------------

TEST(BassDoctors, DefaultsGiveExactSilence)
{
    // Equality with 0.0 accepts either sign of zero but no residue at all, however small. Other
    // tests rely on this: with the rest at its defaults, whatever comes out is due to the controls
    // they set.
    Seeded<GeinTrek::GeinTrek> trek;
    Seeded<GeinSkousnaelm::GeinSkousnaelm> mono;
    const std::vector<double> signal = testSignal(3000);
    for (const Stereo<double>& out : {runDouble(trek, signal), runDouble(mono, signal)})
        for (std::size_t i = 0; i < signal.size(); ++i)
        {
            ASSERT_EQ(out.left[i], 0.0) << i;
            ASSERT_EQ(out.right[i], 0.0) << i;
        }
}

// The residue stands in for the denormal guard: a chain of squares and remainders of
// a counter, the right counter half a cycle on.
TEST(BassDoctors, ResidueFollowsItsCounters)
{
    Seeded<GeinTrek::GeinTrek> fx;
    fx.setParameter(9, 0.0f);
    const Stereo<double> out = runDouble(fx, constant(8, 0.0));
    const int left[] = {1, 2, 15, 16, 8, 4, 16, 13};
    const int right[] = {4, 16, 1, 1, 13, 1, 1, 16};
    for (std::size_t i = 0; i < 8; ++i)
    {
        // The factor 1e-8 is applied twice, not once as 1e-16, because the comparison is exact and
        // the two ways can round differently.
        EXPECT_EQ(out.left[i], left[i] * 1e-8 * 1e-8) << i;
        EXPECT_EQ(out.right[i], right[i] * 1e-8 * 1e-8) << i;
    }
    // The float operation counts on its own pair of counters.
    const Stereo<float> f = runFloat(fx, std::vector<float>(1, 0.0f), std::vector<float>(1, 0.0f));
    // The same effect has already counted eight double frames, yet the first float frame gives the
    // table's first entry, 1 unit of 1e-16. The tolerance leaves room for rounding to float and
    // still tells 1 unit from 2.
    EXPECT_NEAR(f.left[0], 1e-16, 1e-20);
}

// Moves one output level at a time to its two ends, which lie equally far from the centre at 0.5.
// The samples must be exact negatives, so the sign may only be applied where it brings no rounding
// of its own.
TEST(BassDoctors, OutputLevelsBelowTheirCentreInvert)
{
    const std::vector<double> signal = sine(6000, 60.0, 44100.0, 0.6);
    for (const int level : {1, 5, 8})
    {
        SCOPED_TRACE(level);
        Seeded<GeinTrek::GeinTrek> up;
        up.setParameter(level, 1.0f);
        Seeded<GeinTrek::GeinTrek> down;
        down.setParameter(level, 0.0f);
        const Stereo<double> a = runDouble(up, signal);
        const Stereo<double> b = runDouble(down, signal);
        // Without this, two silent runs would satisfy the sample comparison below.
        EXPECT_GT(peakFrom(a.left, 0), 1e-4);
        for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_EQ(a.left[i], -b.left[i]) << i;
    }
}

// With no grind depth the high band passes only limited to ±1. On the first frame the
// crossover has seen one sample.
TEST(BassDoctors, NoGrindDepthPassesTheHighBand)
{
    Seeded<GeinTrek::GeinTrek> fx;
    fx.setParameter(0, 0.0f);
    fx.setParameter(1, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(1, 0.5, 30.0));
    // Widened from float so that the expected crossover coefficient carries the same rounding as a
    // control stored as float; it comes to about 0.3442.
    const double f = static_cast<double>(0.74f) * 0.33 + 0.1;
    const auto highs = [f](double x)
    {
        const double s1 = x * f;
        const double s2 = (x - s1) * f;
        const double s3 = (x - s1 - s2) * f;
        return x - s1 - s2 - s3;
    };
    // Three poles starting from 0 each take the share f of what is left, so the high band is x(1 -
    // f)^3. For 0.5 that is 0.5 * 0.282, about 0.141, which is below the limit. The right input of
    // 30 would give about 8.46 and so comes out as exactly 1.
    EXPECT_NEAR(out.left[0], highs(0.5), 1e-12);
    EXPECT_EQ(out.right[0], 1.0);
}

TEST(BassDoctors, DryReturnsTheInputWithItsResidue)
{
    Seeded<GeinTrek::GeinTrek> fx;
    fx.setParameter(9, 0.0f);
    const std::vector<double> signal = testSignal(500);
    const Stereo<double> out = runDouble(fx, signal);
    // The residue rides on the dry signal. Its largest entry in the counter test is 16 units of
    // 1e-16, or 1.6e-15, so the bound leaves only a little over for rounding.
    for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_NEAR(out.left[i], signal[i], 1.7e-15) << i;
}

// Typed values beyond the range must not make the grind loop run practically for ever:
// the depth follows "TGrind" only within 0 to 1.
TEST(BassDoctors, GrindDepthIsBoundedByItsRange)
{
    Seeded<GeinTrek::GeinTrek> huge;
    huge.setParameter(0, 1e30f);
    // Needed in both runs: with this level at its default the output is silent and the two would
    // agree whatever the depth.
    huge.setParameter(1, 1.0f);
    Seeded<GeinTrek::GeinTrek> full;
    full.setParameter(0, 1.0f);
    full.setParameter(1, 1.0f);
    const std::vector<double> signal = testSignal(200);
    EXPECT_EQ(runDouble(huge, signal).left, runDouble(full, signal).left);
}

// Only the left side gets a tone, so equal outputs show that the bass is made from the two sides
// together and that none of the one-sided input leaks through beside it.
TEST(BassDoctors, MonoVariantAddsTheSameBassToBothSides)
{
    Seeded<GeinSkousnaelm::GeinSkousnaelm> fx;
    fx.setParameter(5, 1.0f);
    fx.setParameter(8, 1.0f);
    const std::vector<double> signal = sine(20000, 50.0, 44100.0, 0.8);
    const Stereo<double> out = runDouble(fx, Stereo<double>{signal, constant(signal.size(), 0.0)});
    EXPECT_GT(peakFrom(out.left, 10000), 1e-3);
    for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_EQ(out.left[i], out.right[i]) << i;
}

// Negation is exact, so the two sides cancel to precisely 0 when summed and the generators have
// nothing to follow, even with both output levels fully up.
TEST(BassDoctors, OppositeChannelsGenerateNoMonoBass)
{
    Seeded<GeinSkousnaelm::GeinSkousnaelm> fx;
    fx.setParameter(5, 1.0f);
    fx.setParameter(8, 1.0f);
    std::vector<double> left = sine(8000, 50.0, 44100.0, 0.8);
    std::vector<double> right = left;
    for (double& v : right) v = -v;
    const Stereo<double> out = runDouble(fx, Stereo<double>{left, right});
    for (std::size_t i = 0; i < left.size(); ++i) ASSERT_EQ(out.left[i], 0.0) << i;
}

// A low tone drives the generators: the bass follows the tone, the sub adds its octave
// below.
TEST(BassDoctors, SubGeneratorAddsTheOctaveBelow)
{
    Seeded<GeinTrek::GeinTrek> fx;
    fx.setParameter(8, 1.0f);
    fx.setParameter(6, 1.0f);
    const std::vector<double> signal = sine(44100, 80.0, 44100.0, 0.8);
    const Stereo<double> out = runDouble(fx, signal);
    // Measured over the second half, when the generators have settled. That half second holds 20
    // cycles of 40 Hz and 40 of 80 Hz, so neither tone spills into the other's reading.
    const double sub = componentAt(out.left, 22050, 40.0, 44100.0);
    EXPECT_GT(sub, 1e-4);
    EXPECT_GT(sub, 2.0 * componentAt(out.left, 22050, 80.0, 44100.0));
}

// ---- GeinTrek2 ------------------------------------------------------------------------

class HeadBumpProbe : public Probe<GeinTrek2::GeinTrek2>
{
public:
    // The filters keep their centre as a fraction of the sample rate, so multiplying by the rate
    // gives hertz. Read it only after a run, as the test does with runEmpty, so that the control
    // and the rate have reached the filters.
    double centreA() const { return bandPassA.frequency * sampleRate; }
    double centreB() const { return bandPassB.frequency * sampleRate; }
};

TEST(GeinTrek2, BandCentresAreTheSameInHertzAtEveryRate)
{
    struct Case
    {
        float headFrq;
        double hz;
    };
    // The three points lie on 25 + 175 h^2: a control of 0.5 gives 25 + 43.75 = 68.75 Hz. The
    // second band-pass sits at 15/16 of the first, here about 64.45 Hz, and both must hold at
    // either rate.
    for (const Case c : {Case{0.5f, 68.75}, Case{0.0f, 25.0}, Case{1.0f, 200.0}})
        for (const float rate : {44100.0f, 96000.0f})
        {
            HeadBumpProbe fx;
            fx.sampleRate = rate;
            fx.setParameter(1, c.headFrq);
            runEmpty(fx);
            EXPECT_NEAR(fx.centreA(), c.hz, 1e-9);
            EXPECT_NEAR(fx.centreB(), c.hz * 0.9375, 1e-9);
        }
}

// Both channels' bump and band-passes run side by side.
TEST(GeinTrek2, TheChannelsStayApart)
{
    checkChannelsApart<GeinTrek2::GeinTrek2>(44100.0f);
    checkChannelsApart<GeinTrek2::GeinTrek2>(96000.0f);
}

TEST(GeinTrek2, DryPassesAndDirectCurrentNeverReachesTheBump)
{
    Seeded<GeinTrek2::GeinTrek2> dry;
    dry.setParameter(2, 0.0f);
    const std::vector<double> signal = testSignal(400);
    EXPECT_EQ(runDouble(dry, signal).left, signal);
    Seeded<GeinTrek2::GeinTrek2> wet;
    wet.setParameter(2, 1.0f);
    wet.setParameter(0, 1.0f);
    // The step at the start excites the band-passes, so only the last sample is judged, after
    // 200000 frames have let that ringing die away.
    const Stereo<double> out = runDouble(wet, constant(200000, 0.5));
    EXPECT_NEAR(out.left.back(), 0.0, 1e-6);
}

TEST(GeinTrek2, BumpRingsAtItsFrequency)
{
    Seeded<GeinTrek2::GeinTrek2> fx;
    fx.setParameter(2, 1.0f);
    const std::vector<double> tone = sine(44100, 68.75, 44100.0, 0.5);
    const std::vector<double> high = sine(44100, 2000.0, 44100.0, 0.5);
    const double atBump = componentAt(runDouble(fx, tone).left, 22050, 68.75, 44100.0);
    // A fresh instance, so that the ringing left by the low tone does not count towards the
    // reading at 2000 Hz. That reading must lie at least 40 dB below the one at the centre.
    Seeded<GeinTrek2::GeinTrek2> other;
    other.setParameter(2, 1.0f);
    const double atHigh = componentAt(runDouble(other, high).left, 22050, 2000.0, 44100.0);
    EXPECT_GT(atBump, 0.01);
    EXPECT_LT(atHigh, atBump * 0.01);
}

// ---- ZhosZhak -------------------------------------------------------------------------

TEST(ZhosZhak, DefaultsPassTheInputExactly)
{
    Seeded<ZhosZhak::ZhosZhak> fx;
    const Stereo<double> in{testSignal(2000), sine(2000, 90.0, 44100.0, 0.3)};
    const Stereo<double> out = runDouble(fx, in);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
}

// The generated bass and sub are the same whatever their levels; the levels follow a
// signed square, the sub's four times larger.
TEST(ZhosZhak, OutputLevelsFollowASignedSquare)
{
    const Stereo<double> in{sine(30000, 55.0, 44100.0, 0.7), sine(30000, 55.0, 44100.0, 0.2)};
    // Each call starts from a new effect and subtracts the input, so the four generated signals
    // can be compared frame by frame and differ only by their levels.
    const auto added = [&in](float bassOut, float subOut)
    {
        Seeded<ZhosZhak::ZhosZhak> fx;
        fx.setParameter(2, bassOut);
        fx.setParameter(3, subOut);
        return difference(runDouble(fx, in), in);
    };
    const Stereo<double> bassFull = added(1.0f, 0.5f);
    const Stereo<double> bassQuarter = added(0.75f, 0.5f);
    const Stereo<double> bassInverted = added(0.0f, 0.5f);
    const Stereo<double> subFour = added(0.5f, 1.0f);
    const Stereo<double> subOne = added(0.5f, 0.75f);
    EXPECT_GT(peakFrom(bassFull.left, 10000), 1e-3);
    EXPECT_GT(peakFrom(subFour.left, 10000), 1e-4);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        // The level follows (2v - 1)^2 with the sign of 2v - 1: 1 gives 1, 0.75 gives 0.25, 0.5
        // gives 0 and 0 gives -1. The tolerance covers the rounding from adding the bass to the
        // input and taking the input off again.
        ASSERT_NEAR(bassQuarter.left[i], 0.25 * bassFull.left[i], 1e-15) << i;
        ASSERT_NEAR(bassInverted.left[i], -bassFull.left[i], 1e-15) << i;
        ASSERT_NEAR(subOne.left[i], 0.25 * subFour.left[i], 1e-15) << i;
        // Both channels get the same addition.
        ASSERT_NEAR(bassFull.left[i], bassFull.right[i], 1e-15) << i;
    }
}

// The chunk that meets a sample that is not a number, which clears every state, runs
// again frame by frame: whatever the blocks, the output is the same to the bit.
TEST(ZhosZhak, OutputDoesNotDependOnTheBlocksAroundANonNumber)
{
    Stereo<double> in{noise(400, 7u), noise(400, 11u)};
    in.left[150] = std::numeric_limits<double>::quiet_NaN();
    in.right[260] = std::numeric_limits<double>::infinity();
    Stereo<double> whole = in;
    Stereo<double> pieces = in;
    Seeded<ZhosZhak::ZhosZhak> a;
    Seeded<ZhosZhak::ZhosZhak> b;
    // At 0.9 both output levels stand away from their silent centre, so the states of both
    // generators show in the output.
    for (auto* fx : {&a, &b})
        for (int32 i = 0; i < 4; ++i) fx->setParameter(i, 0.9f);
    processInPlace(a, whole);
    // The first five blocks end at frames 1, 8, 72, 75 and 175, so the NaN at 150 falls in the
    // middle of a block with good samples on both sides.
    processInBlocks(b, pieces, {1, 7, 64, 3, 100});
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // Bits are compared because NaN never equals itself, and because == would let a zero of
        // the wrong sign pass.
        EXPECT_TRUE(sameBits(whole.left[i], pieces.left[i])) << i;
        EXPECT_TRUE(sameBits(whole.right[i], pieces.right[i])) << i;
    }
}

TEST(ZhosZhak, OppositeChannelsGenerateNothing)
{
    Seeded<ZhosZhak::ZhosZhak> fx;
    fx.setParameter(2, 1.0f);
    fx.setParameter(3, 1.0f);
    std::vector<double> left = sine(8000, 50.0, 44100.0, 0.8);
    std::vector<double> right = left;
    for (double& v : right) v = -v;
    const Stereo<double> out = runDouble(fx, Stereo<double>{left, right});
    EXPECT_EQ(out.left, left);
    EXPECT_EQ(out.right, right);
}

// ---- Vagroung -------------------------------------------------------------------------

TEST(Vagroung, DefaultsOnlyLimitTheSignal)
{
    Seeded<Vagroung::Vagroung> fx;
    const Stereo<double> out =
        runDouble(fx, Stereo<double>{{0.3, 1.5, -2.0, -0.7}, {0.0001, -1.0, 0.9, 4.0}});
    EXPECT_EQ(out.left, (std::vector<double>{0.3, 1.0, -1.0, -0.7}));
    EXPECT_EQ(out.right, (std::vector<double>{0.0001, -1.0, 0.9, 1.0}));
}

TEST(Vagroung, FullDriveIsTheDoubleSine)
{
    Seeded<Vagroung::Vagroung> fx;
    fx.setParameter(1, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(1, 0.4, -0.4));
    // The constant is pi/2 cut to eight decimals, about 3e-9 off, and has to be written this way:
    // EXPECT_DOUBLE_EQ allows only four units in the last place. For 0.4 the inner sine is about
    // 0.588 and the outer about 0.798.
    const double expected = std::sin(std::sin(0.4 * 1.57079633) * 1.57079633);
    EXPECT_DOUBLE_EQ(out.left[0], expected);
    EXPECT_DOUBLE_EQ(out.right[0], -expected);
}

// Each stage splits off its low band, bends it through a sine and returns the bend
// with the rest of the signal at a make-up gain: on the first frame every state starts
// from 0.
TEST(Vagroung, StagesBendTheLowBand)
{
    Seeded<Vagroung::Vagroung> fx;
    fx.setParameter(0, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(1, 0.5, -0.5));
    const double c = 0.5; // 2 × 0.25 at 44.1 kHz
    double x = 0.5;
    for (int stage = 0; stage < 5; ++stage)
    {
        // The louder the sample, the larger the share split off: 1/3 at silence, 2/3 at full scale
        // and 1 from a magnitude of 2, each then halved by c.
        const double k =
            std::clamp(0.6666666666666667 - (1.0 - std::fabs(x)) * 0.3333333333333333, 0.0, 1.0) * c;
        const double s = k * x;
        const double y = s > 0.0 ? std::sin(s * 1.5707963267949) : -std::sin(-s * 1.5707963267949);
        // The first stage by numbers: x = 0.5 gives k = 0.25 and s = 0.125, the sine lifts s to
        // about 0.195, and (0.070 + 0.375) * 1.25 is about 0.556, which goes into the next stage.
        x = ((y - s) + (x - s)) * 1.25;
    }
    EXPECT_NEAR(out.left[0], std::clamp(x, -1.0, 1.0), 1e-12);
    EXPECT_NEAR(out.right[0], -std::clamp(x, -1.0, 1.0), 1e-12);
    Seeded<Vagroung::Vagroung> dry;
    dry.setParameter(0, 1.0f);
    dry.setParameter(2, 0.0f);
    const std::vector<double> signal = sine(1000, 40.0, 44100.0, 0.3);
    EXPECT_EQ(runDouble(dry, signal).left, signal);
}

// ---- HaskarkPind ----------------------------------------------------------------------

class KickProbe : public Probe<HaskarkPind::HaskarkPind>
{
public:
    double phase() const { return oscPhase; }
};

TEST(HaskarkPind, NoTriggerNoTone)
{
    Seeded<HaskarkPind::HaskarkPind> fx;
    fx.setParameter(4, 1.0f);
    const Stereo<double> out = runDouble(fx, testSignal(2000));
    for (double v : out.left) ASSERT_EQ(v, 0.0);
    // A wholly negative signal never triggers either.
    Seeded<HaskarkPind::HaskarkPind> negative;
    // With this control at its lowest it is the sign of the signal and not its level that keeps
    // the tone from starting.
    negative.setParameter(4, 0.0f);
    const Stereo<double> quiet = runDouble(negative, constant(2000, -0.9));
    for (double v : quiet.left) ASSERT_EQ(v, 0.0);
}

TEST(HaskarkPind, PeakStartsAFallingTone)
{
    Seeded<HaskarkPind::HaskarkPind> fx;
    const Stereo<double> out = runDouble(fx, impulse(100000, 0.9, 0.0));
    EXPECT_GT(peakFrom(out.left, 0), 0.01);
    EXPECT_EQ(out.left, out.right);
    // The spacing of rising zero crossings grows: the pitch falls.
    std::vector<std::size_t> crossings;
    // Zero counts as below, so a rise out of exact silence is a crossing too.
    for (std::size_t i = 1; i < out.left.size(); ++i)
        if (out.left[i - 1] <= 0.0 && out.left[i] > 0.0) crossings.push_back(i);
    // Must come before the indexing below, which needs two entries at each end. With four or more
    // crossings the first and the last spacing are also separate ones.
    ASSERT_GE(crossings.size(), 4u);
    EXPECT_LT(crossings[1] - crossings[0], crossings.back() - crossings[crossings.size() - 2]);
    // And the tone dies away.
    EXPECT_LT(std::fabs(out.left.back()), 1e-6);
}

TEST(HaskarkPind, StartZeroAndDryGiveNoTone)
{
    Seeded<HaskarkPind::HaskarkPind> still;
    still.setParameter(2, 0.0f);
    for (double v : runDouble(still, impulse(500, 0.9, 0.9)).left) ASSERT_EQ(v, 0.0);
    Seeded<HaskarkPind::HaskarkPind> dry;
    dry.setParameter(5, 0.0f);
    const std::vector<double> signal = testSignal(500);
    EXPECT_EQ(runDouble(dry, signal).left, signal);
}

TEST(HaskarkPind, PhaseIsBroughtBackByWholeTurns)
{
    KickProbe fx;
    fx.sampleRate = 44100.0f;
    fx.setParameter(0, 0.0f); // no decay: the tone keeps its pitch
    fx.setParameter(1, 0.0f);
    std::vector<double> signal(200000, 0.0);
    signal[0] = 1.0;
    runDouble(fx, signal);
    // The bound is 5000 turns of 2 pi. Taking off whole turns leaves the sine where it was, while
    // a phase left to grow would lose precision. The check above 0 shows that the tone did start.
    EXPECT_LE(fx.phase(), 31415.92653589793);
    EXPECT_GT(fx.phase(), 0.0);
}

// ---- Brousougluk ----------------------------------------------------------------------

class SubsonicProbe : public Probe<Brousougluk::Brousougluk>
{
public:
    // The magnitude in decibels of the five sections' coefficients at a frequency.
    double responseDb(double hz) const
    {
        // This is the delay of one sample, z^-1, hence the negative angle and the rising powers
        // below. The feedback terms enter the denominator with a plus, and the sections run in
        // series, so their responses multiply.
        const std::complex<double> z = std::polar(1.0, -kTwoPi * hz / sampleRate);
        std::complex<double> h = 1.0;
        for (const BiquadStageDF1& section : sections)
        {
            const BiquadCoefficients& s = section.c;
            h *= (s.a0 + s.a1 * z + s.a2 * z * z) / (1.0 + s.b1 * z + s.b2 * z * z);
        }
        return 20.0 * std::log10(std::abs(h));
    }
};

TEST(Brousougluk, TenthOrderResponseAtEveryRate)
{
    struct Point
    {
        double hz;
        double db;
        double tolerance;
    };
    // The values follow a tenth-order Butterworth high-pass at 20 Hz, -10 log10(1 + (20/f)^20) dB.
    // At 20 Hz that is 10 log10(2) = 3.01 dB down, at 10 Hz 60.2 dB, and each further octave down
    // adds another 60.2 dB.
    const Point points[] = {{20.0, -3.01, 0.01}, {15.0, -25.0, 0.1},      {10.0, -60.2, 0.1},
                            {5.0, -120.4, 0.1},  {30.0, -0.0013, 0.0002}, {40.0, 0.0, 0.001},
                            {1000.0, 0.0, 0.001}};
    for (const float rate : {44100.0f, 96000.0f})
    {
        SubsonicProbe fx;
        fx.sampleRate = rate;
        runEmpty(fx);
        for (const Point& p : points)
            EXPECT_NEAR(fx.responseDb(p.hz), p.db, p.tolerance) << rate << " " << p.hz;
    }
}

TEST(Brousougluk, RunsTheResponseItsCoefficientsGive)
{
    Seeded<Brousougluk::Brousougluk> fx;
    const Stereo<double> out = runDouble(fx, sine(4 * 44100, 20.0, 44100.0, 0.5));
    // The test above reads only coefficients; this one runs the signal path. The first two seconds
    // are left for the filter to settle, and the other two hold 40 whole cycles. Dividing by 0.5,
    // the input's amplitude, turns the reading into a gain.
    EXPECT_NEAR(20.0 * std::log10(componentAt(out.left, 2 * 44100, 20.0, 44100.0) / 0.5), -3.01, 0.05);
    Seeded<Brousougluk::Brousougluk> dc;
    const Stereo<double> settled = runDouble(dc, constant(44100, 0.5, -0.5));
    EXPECT_NEAR(settled.left.back(), 0.0, 1e-6);
    EXPECT_NEAR(settled.right.back(), 0.0, 1e-6);
}

// ---- Piadroashyk and Zhazheigloarv ----------------------------------------------------

TEST(SlopedHighPass, CornersDescendAndSharesFillInTurn)
{
    stereobass::SlopedHighPass filter;
    filter.startBlock(1.0f, 0.5f, 44100.0f);
    EXPECT_DOUBLE_EQ(filter.k[0], 0.1);
    // The second corner keeps 0.618 of the first and adds 0.382 of 1e-5, so corners fall towards a
    // tiny floor and not to 0. That is why k[1] stays above 0 further down, where the frequency
    // control is 0 and k[0] is exactly 0.
    EXPECT_DOUBLE_EQ(filter.k[1], (0.6180339887498949 + 3.8196601125010515e-06) * 0.1);
    // The slope's cube times 6 is dealt out to the six shares in order, each holding at most 1:
    // 0.5 gives 0.75, all of it in the first.
    EXPECT_EQ(filter.share[0], 0.75);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(filter.share[i], 0.0);
    filter.startBlock(1.0f, 1.0f, 88200.0f);
    EXPECT_DOUBLE_EQ(filter.k[0], 0.05);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(filter.share[i], 1.0);
    filter.startBlock(0.0f, 0.8f, 44100.0f);
    EXPECT_EQ(filter.k[0], 0.0);
    EXPECT_GT(filter.k[1], 0.0);
    // 0.8 cubed is 0.512, times 6 gives 3.072: three full shares, 0.072 in the fourth and nothing
    // after it. The cast keeps the float rounding of the slope passed in.
    const double amount = std::pow(static_cast<double>(0.8f), 3.0) * 6.0;
    EXPECT_EQ(filter.share[2], 1.0);
    EXPECT_DOUBLE_EQ(filter.share[3], amount - 3.0);
    EXPECT_EQ(filter.share[4], 0.0);
}

TEST(SlopedHighPass, ClosedFilterPassesAndConstantInputDecays)
{
    Seeded<Piadroashyk::Piadroashyk> open;
    open.setParameter(0, 0.0f);
    open.setParameter(1, 0.0f);
    const std::vector<double> signal = testSignal(500);
    EXPECT_EQ(runDouble(open, signal).left, signal);
    // Slope 0 leaves all six shares at 0, and the constant has to go even then, so its removal
    // must not depend on the shares.
    for (const float slope : {0.0f, 0.5f, 1.0f})
    {
        Seeded<Piadroashyk::Piadroashyk> fx;
        fx.setParameter(1, slope);
        const Stereo<double> out = runDouble(fx, constant(100000, 0.5, -0.25));
        EXPECT_NEAR(out.left.back(), 0.0, 1e-4) << slope;
        EXPECT_NEAR(out.right.back(), 0.0, 1e-4) << slope;
    }
}

// The first pole alternates between two states, each seeing every other frame: a tone
// at half the rate looks constant to each of them and is removed like one.
TEST(SlopedHighPass, FirstPoleRunsOnAlternateFrames)
{
    Seeded<Piadroashyk::Piadroashyk> fx;
    fx.setParameter(0, 1.0f);
    fx.setParameter(1, 0.0f);
    std::vector<double> alternating(2000);
    // A single slow pole run on every frame would pass nearly all of this tone, the highest the
    // rate can hold, so the decay tells the two arrangements apart.
    for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 == 0 ? 0.5 : -0.5;
    const Stereo<double> out = runDouble(fx, alternating);
    EXPECT_NEAR(out.left.back(), 0.0, 1e-9);
}

TEST(SlopedHighPass, SideVersionKeepsTheMidAndRemovesAConstantSide)
{
    Seeded<Zhazheigloarv::Zhazheigloarv> mono;
    mono.setParameter(0, 1.0f);
    mono.setParameter(1, 1.0f);
    const std::vector<double> signal = testSignal(800);
    EXPECT_EQ(runDouble(mono, signal).left, signal);
    Seeded<Zhazheigloarv::Zhazheigloarv> side;
    // Opposite constants are all side and no mid, so both controls' defaults must bring them to 0.
    // The equal constants below are all mid and must stay, apart from rounding on the way through
    // mid and side.
    const Stereo<double> out = runDouble(side, constant(100000, 0.5, -0.5));
    EXPECT_NEAR(out.left.back(), 0.0, 1e-4);
    Seeded<Zhazheigloarv::Zhazheigloarv> inPhase;
    const Stereo<double> kept = runDouble(inPhase, constant(100000, 0.3, 0.3));
    EXPECT_NEAR(kept.left.back(), 0.3, 1e-12);
}

// ---- MapriVrourv ----------------------------------------------------------------------

TEST(MapriVrourv, DryReturnsTheInput)
{
    Seeded<MapriVrourv::MapriVrourv> fx;
    fx.setParameter(3, 0.0f);
    const std::vector<double> signal = testSignal(500);
    EXPECT_EQ(runDouble(fx, signal).left, signal);
}

// The integrator steps by its pull around zero: the wet output carries a small offset
// of the order of (0.01 + rate) / 640, not exact silence.
TEST(MapriVrourv, SilenceLeavesASmallOffset)
{
    Seeded<MapriVrourv::MapriVrourv> fx;
    const Stereo<double> out = runDouble(fx, constant(40000, 0.0));
    const double rate = std::pow(0.5, 4.0) / 44100.0 * 32000.0 + 0.01;
    // By numbers: 0.0625 / 44100 * 32000 + 0.01 is about 0.0554, which makes the scale about
    // 1.02e-4. Each settled sample must stay below twice that.
    const double scale = (0.01 + rate) / 640.0;
    double mean = 0.0;
    for (std::size_t i = 20000; i < out.left.size(); ++i)
    {
        ASSERT_LT(std::fabs(out.left[i]), 2.0 * scale) << i;
        mean += out.left[i];
    }
    // The number of frames summed, 40000 less the 20000 skipped; it has to change along with
    // either of them.
    mean /= 20000.0;
    // The mean is checked because a ripple around zero would average out, while a true offset
    // remains.
    EXPECT_GT(std::fabs(mean), 0.1 * scale);
}

TEST(MapriVrourv, SubOctaveAloneHalvesTheFrequency)
{
    Seeded<MapriVrourv::MapriVrourv> fx;
    fx.setParameter(0, 0.0f);
    fx.setParameter(1, 1.0f);
    const Stereo<double> out = runDouble(fx, sine(44100, 50.0, 44100.0, 0.5));
    const double half = componentAt(out.left, 22050, 25.0, 44100.0);
    EXPECT_GT(half, 1e-3);
    // The last half second holds 12.5 cycles of 25 Hz and 25 of 50 Hz; the octave below must be at
    // least three times as strong as the tone that was played.
    EXPECT_GT(half, 3.0 * componentAt(out.left, 22050, 50.0, 44100.0));
}

// A wildly large sample would throw the cubic integrator out of bounds for good; the
// channel starts afresh instead.
TEST(MapriVrourv, HugeSampleDoesNotBreakTheIntegrator)
{
    Seeded<MapriVrourv::MapriVrourv> fx;
    fx.setParameter(2, 1.0f);
    std::vector<double> signal = testSignal(3000);
    signal[10] = 1e5;
    const Stereo<double> out = runDouble(fx, signal);
    // The 90 frames after the spike are left for the channel to start afresh. A NaN would fail
    // here too, since it is not less than 10.
    for (std::size_t i = 100; i < signal.size(); ++i) ASSERT_LT(std::fabs(out.left[i]), 10.0) << i;
}
} // namespace
} // namespace taviromnivar::testing
