/*
 * Runs the biquad effects on constants, sines, impulses and noise and checks the output against
 * exact identities, sections run by hand, or bounds. A typical test sets parameters on a Seeded
 * instance, sends a signal through it and compares the result. Filter state stays in the instance
 * from one run to the next, so a comparison that needs a clean start builds a new instance, while
 * the glide test relies on the carried state. Settled values are read late in long runs, past the
 * transient. Exact equality is kept for cases where the filter must drop out of the sum or repeat
 * the same arithmetic.
 */
#include "host/effects/passfilters/Jesoult.h"
#include "host/effects/passfilters/Jesoult2.h"
#include "host/effects/passfilters/JesoultBlerTelm.h"
#include "host/effects/passfilters/JesoultBranat.h"
#include "host/effects/passfilters/JesoultGynGreik.h"
#include "host/effects/passfilters/JesoultKoumuzz.h"
#include "host/effects/passfilters/JesoultPledol.h"
#include "host/effects/passfilters/JesoultRaerkGrork.h"
#include "host/effects/passfilters/JesoultSylt.h"
#include "PassFilterTestSupport.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using passfilters::floatCube;
using passfilters::kBandpass;
using passfilters::kLowpass;
using passfilters::runSection;
using passfilters::sectionCoefficients;

// The largest value std::asin can return, and so the ceiling for a wet signal that ends in an
// arcsine.
constexpr double kHalfPi = 1.5707963267948966;

// A signal whose samples are never replaced by the denormal guard.
std::vector<double> quietImpulse(std::size_t frames, double height)
{
    std::vector<double> x(frames, kQuiet);
    x[0] = height;
    return x;
}

// Leaves out the first samples so that a filter's transient doesn't count. The start index must be
// below the length: at the length itself the division is 0 / 0, and beyond it the unsigned
// difference wraps.
double rms(const std::vector<double>& x, std::size_t from)
{
    double sum = 0.0;
    for (std::size_t i = from; i < x.size(); ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - from));
}

std::vector<double> sine(std::size_t frames, double hz, double rate, double amplitude)
{
    std::vector<double> x(frames);
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = amplitude * std::sin(2.0 * 3.141592653589793 * hz * i / rate);
    return x;
}

// ---- The frame every biquad shares --------------------------------------------------------

TEST(BiquadsFrame, SeedsDitherAndInPlace)
{
    expectStandardFrame<Jesoult::Jesoult>();
    expectStandardFrame<Jesoult2::Jesoult2>();
    expectStandardFrame<JesoultBranat::JesoultBranat>();
    expectStandardFrame<JesoultKoumuzz::JesoultKoumuzz>();
    expectStandardFrame<JesoultRaerkGrork::JesoultRaerkGrork>();
    expectStandardFrame<JesoultGynGreik::JesoultGynGreik>();
    expectStandardFrame<JesoultBlerTelm::JesoultBlerTelm>();
    expectStandardFrame<JesoultSylt::JesoultSylt>();
    expectStandardFrame<JesoultPledol::JesoultPledol>();
}

TEST(BiquadsFrame, NotANumberDoesNotStick)
{
    expectRecoversFromNotANumber<Jesoult::Jesoult>({});
    expectRecoversFromNotANumber<Jesoult2::Jesoult2>({});
    expectRecoversFromNotANumber<JesoultBranat::JesoultBranat>({});
    expectRecoversFromNotANumber<JesoultKoumuzz::JesoultKoumuzz>({});
    // With both controls at zero this effect hands its input through, so the two trims are
    // switched on to put the bad sample into filter state.
    expectRecoversFromNotANumber<JesoultRaerkGrork::JesoultRaerkGrork>({{0, 0.5f}, {1, 0.5f}});
    expectRecoversFromNotANumber<JesoultGynGreik::JesoultGynGreik>({{3, 1.0f}});
    expectRecoversFromNotANumber<JesoultBlerTelm::JesoultBlerTelm>({});
    expectRecoversFromNotANumber<JesoultSylt::JesoultSylt>({});
    // Level at its default of 0.5 cancels the band, which would hide a value stuck in the filters;
    // 1.0 lets it be heard.
    expectRecoversFromNotANumber<JesoultPledol::JesoultPledol>({{1, 1.0f}});
}

// At a low sample rate the highest settings would ask for more than half the rate;
// the frequency is held below it, so the filters stay stable.
template <class Effect>
void expectStableAtALowRate(std::initializer_list<std::pair<int32, float>> params, double bound)
{
    Seeded<Effect> fx(22050.0f);
    for (const auto& [index, value] : params) fx.setParameter(index, value);
    const std::vector<double> x = noise(20000, 12345u);
    const Stereo<double> out = runDouble(fx, x, x);
    // A NaN fails this too, since it compares false with everything. Both channels get the same
    // noise, and the left one is checked.
    for (std::size_t i = 0; i < x.size(); ++i) ASSERT_LT(std::fabs(out.left[i]), bound) << i;
}

TEST(BiquadsFrame, HighFrequenciesStayStableAtLowRates)
{
    expectStableAtALowRate<Jesoult2::Jesoult2>({{0, 0.0f}, {1, 1.0f}, {2, 0.0f}}, 4.0);
    // Zero would switch the lowpass off, so a value just above it asks for the highest cutoff that
    // still filters.
    expectStableAtALowRate<JesoultRaerkGrork::JesoultRaerkGrork>({{1, 0.0001f}}, 10.0);
    // Freq 1.0 asks for 20000 / 22050 = 0.907 of the rate, well past the half at which a digital
    // filter's range ends.
    expectStableAtALowRate<JesoultSylt::JesoultSylt>({{0, 0.0f}, {1, 1.0f}, {2, 0.2f}}, 10.0);
    expectStableAtALowRate<JesoultPledol::JesoultPledol>({{0, 1.0f}, {1, 1.0f}}, 200.0);
}

// ---- Jesoult and its cascades --------------------------------------------------------------

TEST(Jesoult, MixAtHalfPassesTheGuardedInput)
{
    // Inv/Wet runs from -1 to 1, so 0.5 gives a wet share of 0.5 * 2 - 1 = 0. Nothing of the
    // filter may be left in the sum, hence the exact comparison.
    Seeded<Jesoult::Jesoult> fx;
    fx.setParameter(Jesoult::kInvWet, 0.5f);
    const std::vector<double> x = testSignal(200);
    EXPECT_EQ(runMono(fx, x), x);
}

// Two instances run the same input from the same fresh state, so the wet signals agree bit for bit
// and differ by the sign of the mix alone.
TEST(Jesoult, MixAtZeroInvertsTheFilteredSignal)
{
    Seeded<Jesoult::Jesoult> wet;
    Seeded<Jesoult::Jesoult> inverted;
    inverted.setParameter(Jesoult::kInvWet, 0.0f);
    const std::vector<double> x = testSignal(300);
    const std::vector<double> a = runMono(wet, x);
    const std::vector<double> b = runMono(inverted, x);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(b[i], -a[i]) << i;
}

TEST(Jesoult, LowpassSettlesToTheWrappedConstant)
{
    for (const double level : {0.5, 2.0})
    {
        Seeded<Jesoult::Jesoult> fx;
        fx.setParameter(Jesoult::kType, 0.0f);
        const std::vector<double> out = runMono(fx, constant(20000, level));
        EXPECT_NEAR(out.back(), std::asin(std::sin(level)), 1e-9) << level;
    }
}

TEST(Jesoult, TheWetSignalStaysWithinAQuarterTurn)
{
    Seeded<Jesoult::Jesoult> fx;
    fx.setParameter(Jesoult::kType, 0.0f);
    fx.setParameter(Jesoult::kQ, 1.0f);
    fx.setParameter(Jesoult::kFreq, 0.3f);
    const std::vector<double> out = runMono(fx, sine(4000, 150.0, 44100.0, 1.4));
    double peak = 0.0;
    for (const double v : out) peak = std::max(peak, std::fabs(v));
    // This bound would also hold for a signal that stays small, so the next check makes sure that
    // the peak comes close to it.
    EXPECT_LE(peak, kHalfPi);
    EXPECT_GT(peak, 1.5); // the resonance does reach the limit
}

// A tiny impulse keeps the wrap linear: the cascades answer with the single section's
// impulse response convolved with itself, once or twice.
template <class Effect> std::vector<double> impulseResponse(std::size_t frames)
{
    // The indices of Jesoult are used for the cascades as well, so Type, Freq and Q must keep the
    // same places in each effect passed in.
    Seeded<Effect> fx;
    fx.setParameter(Jesoult::kType, 0.0f);
    fx.setParameter(Jesoult::kFreq, 0.4f);
    fx.setParameter(Jesoult::kQ, 0.3f);
    // The sine of 1e-6 differs from 1e-6 by about 1.7e-19, so the wrap adds no visible error.
    // Dividing by the height afterwards gives the response to a unit impulse.
    std::vector<double> h = runMono(fx, quietImpulse(frames, 1e-6));
    for (double& v : h) v /= 1e-6;
    return h;
}

// Cuts the result to the length of the first input, and the second must be at least as long. The
// cut costs no accuracy, because output n depends on samples 0 to n alone.
std::vector<double> convolved(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> c(a.size(), 0.0);
    for (std::size_t n = 0; n < a.size(); ++n)
        for (std::size_t k = 0; k <= n; ++k) c[n] += a[k] * b[n - k];
    return c;
}

TEST(JesoultCascades, ResponsesAreTheSingleSectionsInSeries)
{
    const std::vector<double> one = impulseResponse<Jesoult::Jesoult>(200);
    const std::vector<double> two = impulseResponse<JesoultBranat::JesoultBranat>(200);
    const std::vector<double> three = impulseResponse<JesoultKoumuzz::JesoultKoumuzz>(200);
    const std::vector<double> twoExpected = convolved(one, one);
    const std::vector<double> threeExpected = convolved(twoExpected, one);
    for (std::size_t i = 0; i < one.size(); ++i)
    {
        // Both responses were scaled up by a million, so 1e-6 here stands for a difference of
        // 1e-12 in the effect's output.
        EXPECT_NEAR(two[i], twoExpected[i], 1e-6) << i;
        EXPECT_NEAR(three[i], threeExpected[i], 1e-6) << i;
    }
}

TEST(JesoultBlerTelm, HalfTheRatePassesTheLowpass)
{
    // Each set sees the alternating signal as a constant, so the lowpass passes it whole
    // (inverted, with the default mix).
    Seeded<JesoultBlerTelm::JesoultBlerTelm> fx;
    fx.setParameter(JesoultBlerTelm::kFreq, 0.5f);
    fx.setParameter(JesoultBlerTelm::kQ, 0.3f);
    std::vector<double> x(4000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = i % 2 == 0 ? 0.5 : -0.5;
    const std::vector<double> out = runMono(fx, x);
    // The first 3000 frames are left for the two sets to settle. The default Inv/Wet of 0 means a
    // mix of -1, which is where the minus sign comes from.
    for (std::size_t i = 3000; i < x.size(); ++i) EXPECT_NEAR(out[i], -x[i], 1e-9) << i;
    // The same signal through the plain biquad is removed.
    Seeded<Jesoult::Jesoult> plain;
    plain.setParameter(Jesoult::kType, 0.0f);
    plain.setParameter(Jesoult::kFreq, 0.5f);
    plain.setParameter(Jesoult::kQ, 0.3f);
    EXPECT_LT(std::fabs(runMono(plain, x).back()), 1e-3);
}

TEST(JesoultBlerTelm, TheAlternationCarriesAcrossBlocks)
{
    Seeded<JesoultBlerTelm::JesoultBlerTelm> whole;
    Seeded<JesoultBlerTelm::JesoultBlerTelm> pieces;
    const std::vector<double> x = testSignal(101);
    const Stereo<double> expected = runDouble(whole, x, x);
    Stereo<double> buffers{x, x};
    // The first blocks start at frames 0, 1, 2 and 5. Those at 1 and 5 must begin with the second
    // set, so an alternation restarted at each call would swap the sets and change the output.
    processInBlocks(pieces, buffers, {1, 1, 3, 7});
    EXPECT_EQ(buffers.left, expected.left);
    EXPECT_EQ(buffers.right, expected.right);
}

// ---- The steep trims -----------------------------------------------------------------------

TEST(JesoultRaerkGrork, BothOffPassesTheGuardedInput)
{
    // Highpas and Lowpass both default to zero, which takes the two filters out of the path.
    Seeded<JesoultRaerkGrork::JesoultRaerkGrork> fx;
    const std::vector<double> x = testSignal(300);
    EXPECT_EQ(runMono(fx, x), x);
}

TEST(JesoultRaerkGrork, TheHighpassRemovesTheConstantAndTheLowpassTheTop)
{
    Seeded<JesoultRaerkGrork::JesoultRaerkGrork> high;
    high.setParameter(JesoultRaerkGrork::kHighpas, 1.0f);
    EXPECT_NEAR(runMono(high, constant(20000, 0.5)).back(), 0.0, 1e-6);

    Seeded<JesoultRaerkGrork::JesoultRaerkGrork> low;
    low.setParameter(JesoultRaerkGrork::kLowpass, 1.0f);
    const std::vector<double> top = sine(8000, 12000.0, 44100.0, 0.5);
    const std::vector<double> pass = sine(8000, 300.0, 44100.0, 0.5);
    // The sine's RMS is 0.5 * 0.7071 = 0.354, and the factor 1e-3 is -60 dB. From 3 to 12 kHz is
    // two octaves, where a sixth-order slope of 36 dB per octave gives about 72 dB.
    EXPECT_LT(rms(runMono(low, top), 2000), 0.5 * 0.7071 * 1e-3); // 3 kHz, sixth order: below -60 dB
    // A new instance, because the first still holds the state left by the 12 kHz run.
    Seeded<JesoultRaerkGrork::JesoultRaerkGrork> low2;
    low2.setParameter(JesoultRaerkGrork::kLowpass, 1.0f);
    EXPECT_NEAR(rms(runMono(low2, pass), 2000), 0.5 * 0.7071, 0.01);
}

// ---- The gliding sections ------------------------------------------------------------------

// One channel through a section by hand, with the given coefficients throughout.
std::vector<double> byHand(const std::vector<double>& x, int type, double f, double q)
{
    double c[5] = {};
    sectionCoefficients(type, f, q, c);
    double s[2] = {0.0, 0.0};
    std::vector<double> y;
    for (const double v : x) y.push_back(runSection(c, s, v));
    return y;
}

TEST(JesoultSylt, AFreshInstanceStartsAtItsFinalCoefficients)
{
    Seeded<JesoultSylt::JesoultSylt> fx;
    fx.setParameter(JesoultSylt::kType, 0.0f);
    const std::vector<double> x = testSignal(256);
    // Freq 0.5 cubes to 0.125, which makes 2500 Hz or 0.0567 of the rate; Q becomes 0.125 * 29.99
    // + 0.01 = 3.759. A glide from other starting coefficients would show in the first frames.
    const double f = floatCube(0.5f) * 20000.0 / 44100.0;
    const double q = floatCube(0.5f) * 29.99 + 0.01;
    const std::vector<double> expected = byHand(x, kLowpass, f, q);
    const std::vector<double> out = runMono(fx, x);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-12) << i;
}

// Both instances get the same 64 frames and the same change of Freq, so they enter the last call
// with equal state. What differs is the block length, 64 frames against 1. In a block of one the
// first frame is also the last and takes the new coefficients in full, while the longer block has
// hardly begun to move.
TEST(JesoultSylt, ChangesGlideAcrossTheNextBlock)
{
    Seeded<JesoultSylt::JesoultSylt> stepped;
    stepped.setParameter(JesoultSylt::kType, 0.0f);
    runMono(stepped, testSignal(64));
    stepped.setParameter(JesoultSylt::kFreq, 0.9f);
    const std::vector<double> x = testSignal(64);
    const std::vector<double> glided = runMono(stepped, x);
    // The last frame of the block already uses the new coefficients; the first is near
    // the old filter's response.
    Seeded<JesoultSylt::JesoultSylt> single;
    single.setParameter(JesoultSylt::kType, 0.0f);
    runMono(single, testSignal(64));
    single.setParameter(JesoultSylt::kFreq, 0.9f);
    double one = x[0];
    double* channels[2] = {&one, &one};
    single.processDoubleReplacing(channels, channels, 1);
    EXPECT_NE(one, glided[0]); // a single frame goes straight to the end coefficients
}

TEST(JesoultSylt, MixAtHalfPassesTheInput)
{
    Seeded<JesoultSylt::JesoultSylt> fx;
    fx.setParameter(JesoultSylt::kInvWet, 0.5f);
    const std::vector<double> x = testSignal(100);
    EXPECT_EQ(runMono(fx, x), x);
}

TEST(JesoultGynGreik, WithoutNonLinearityItIsAPlainSection)
{
    Seeded<JesoultGynGreik::JesoultGynGreik> fx;
    const std::vector<double> x = testSignal(256);
    // This effect scales Freq to just under half the rate instead of to a fixed 20 kHz: (0.125 *
    // 0.9999 + 0.0001) * 0.499 = 0.0624, or about 2753 Hz at 44.1 kHz.
    const double f = (floatCube(0.5f) * 0.9999 + 0.0001) * 0.499;
    const double q = floatCube(0.7071f) * 29.99 + 0.01;
    const std::vector<double> expected = byHand(x, kLowpass, f, q);
    const std::vector<double> out = runMono(fx, x);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-12) << i;
}

// At Inv/Wet 0 the output is the input minus the filtered signal, unlike Jesoult, where the same
// setting gives the negated wet signal and no input. A Type of 1.0 selects the bandpass here.
TEST(JesoultGynGreik, MixLaws)
{
    const std::vector<double> x = testSignal(256);
    Seeded<JesoultGynGreik::JesoultGynGreik> dry;
    dry.setParameter(JesoultGynGreik::kInvWet, 0.5f);
    EXPECT_EQ(runMono(dry, x), x);

    Seeded<JesoultGynGreik::JesoultGynGreik> subtracted;
    subtracted.setParameter(JesoultGynGreik::kType, 1.0f);
    subtracted.setParameter(JesoultGynGreik::kInvWet, 0.0f);
    const double f = (floatCube(0.5f) * 0.9999 + 0.0001) * 0.499;
    const double q = floatCube(0.7071f) * 29.99 + 0.01;
    const std::vector<double> filtered = byHand(x, kBandpass, f, q);
    const std::vector<double> out = runMono(subtracted, x);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(out[i], x[i] - filtered[i], 1e-12) << i;
}

TEST(JesoultGynGreik, PositiveHalfWavesPassWithMoreGain)
{
    Seeded<JesoultGynGreik::JesoultGynGreik> fx;
    fx.setParameter(JesoultGynGreik::kNonLin, 1.0f);
    fx.setParameter(JesoultGynGreik::kFreq, 0.2f);
    // The 40 Hz tone lies below the cutoff of about 178 Hz, so what is measured is the gain of the
    // two half-waves and not the slope of the filter.
    const std::vector<double> out = runMono(fx, sine(8000, 40.0, 44100.0, 0.9));
    double highest = 0.0, lowest = 0.0;
    // One period is 1102.5 frames, so the second half of the run holds more than three of them and
    // both peaks are met.
    for (std::size_t i = 4000; i < out.size(); ++i)
    {
        highest = std::max(highest, out[i]);
        lowest = std::min(lowest, out[i]);
    }
    // The lowest value is negative, so its sign is turned. A trough of -0.5, for example, asks for
    // a peak above 0.6.
    EXPECT_GT(highest, -lowest * 1.2);
}

// ---- The parametric band -------------------------------------------------------------------

TEST(JesoultPledol, LevelAtHalfPassesTheInput)
{
    // Level defaults to 0.5, where the band adds nothing, so no parameter needs setting and the
    // input must return exactly.
    Seeded<JesoultPledol::JesoultPledol> fx;
    const std::vector<double> x = testSignal(300);
    EXPECT_EQ(runMono(fx, x), x);
}

TEST(JesoultPledol, LevelBoostsOrCutsAroundTheCentre)
{
    // The tone sits at the band's centre for the default Freq of 0.5. Its RMS is about 0.071, so
    // the cut has to end below 0.035 and the boost above 0.106.
    const std::vector<double> x = sine(20000, 1268.75, 44100.0, 0.1);
    const double in = rms(x, 10000);
    Seeded<JesoultPledol::JesoultPledol> cut;
    cut.setParameter(JesoultPledol::kLevel, 0.0f);
    Seeded<JesoultPledol::JesoultPledol> boost;
    boost.setParameter(JesoultPledol::kLevel, 0.75f);
    EXPECT_LT(rms(runMono(cut, x), 10000), in * 0.5);
    EXPECT_GT(rms(runMono(boost, x), 10000), in * 1.5);
    // Far from the centre the band leaves the signal nearly alone.
    const std::vector<double> far = sine(20000, 60.0, 44100.0, 0.1);
    Seeded<JesoultPledol::JesoultPledol> cutFar;
    cutFar.setParameter(JesoultPledol::kLevel, 0.0f);
    // 60 Hz lies more than four octaves below the centre; a tenth of the input's RMS is allowed
    // for what the band still takes away there.
    EXPECT_NEAR(rms(runMono(cutFar, far), 10000), rms(far, 10000), rms(far, 10000) * 0.1);
}

// ---- The sweeping biquad -------------------------------------------------------------------

TEST(Jesoult2, HighpassAtTheTopOfFreqIsSilent)
{
    Seeded<Jesoult2::Jesoult2> fx;
    // A Type of 0.3 falls into the second quarter, the highpass. The silence has to hold from the
    // first frame on, not just after settling.
    fx.setParameter(Jesoult2::kType, 0.3f);
    fx.setParameter(Jesoult2::kFreq, 1.0f);
    const std::vector<double> out = runMono(fx, testSignal(500));
    for (const double v : out) EXPECT_EQ(v, 0.0);
}

TEST(Jesoult2, LowpassPassesAConstantTurnedDownByTheResonance)
{
    Seeded<Jesoult2::Jesoult2> fx;
    fx.setParameter(Jesoult2::kType, 0.0f);
    fx.setParameter(Jesoult2::kQ, 0.0f); // Q 1: no turning down
    fx.setParameter(Jesoult2::kFreq, 0.8f);
    // The long run gives the sweep and the filter time to arrive before the last frame is read.
    const std::vector<double> out = runMono(fx, constant(50000, 0.5));
    EXPECT_NEAR(out.back(), 0.5, 1e-6);
}

TEST(Jesoult2, MixTowardsHalfApproachesTheInput)
{
    Seeded<Jesoult2::Jesoult2> fx;
    fx.setParameter(Jesoult2::kInvWet, 0.5f);
    const std::vector<double> x = testSignal(40000);
    const std::vector<double> out = runMono(fx, x);
    // Just the last frame is compared, since this effect moves towards its mix setting over time.
    // Jesoult has to match the input from the first frame.
    EXPECT_NEAR(out.back(), x.back(), 1e-6);
}
} // namespace
} // namespace taviromnivar::testing
