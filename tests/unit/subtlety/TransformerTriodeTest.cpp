// The transformer models, the triode and crossover stage and the second-harmonic
// generator.
#include "AllSubtletyEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Checks Propyr, Propyr2, LiaheizzByfaezzDrytwon and Hoblalm by running short signals through a
// freshly built effect and comparing the output with a reference worked out in the test itself.
// The references rebuild the band-pass, the sine curve, the crossover or the averaged square by
// hand, so they must follow the effects step for step, filter state included. Parameters are set
// before the run, and what an effect keeps between samples is read through a probe after it.
// Inputs are never quite silent inside an effect, because a guard swaps in tiny values, so checks
// on silence use small limits.
constexpr double kTwoPi = 6.283185307179586;

std::vector<double> sine(std::size_t n, double hz, double rate, double amplitude)
{
    std::vector<double> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = amplitude * std::sin(kTwoPi * hz * static_cast<double>(i) / rate);
    return s;
}

// Skips the first samples so that a filter's start-up does not count. A NaN in the tail is passed
// over, since std::max keeps its first argument when the comparison fails.
double peakOfTail(const std::vector<double>& v, std::size_t from)
{
    double peak = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

TEST(PropyrBand, TheBandPassPassesItsCentreAndStopsDc)
{
    double cells[9] = {};
    subtlety::designBandPass(cells, 600.0 / 44100.0, 0.5);
    // With the middle coefficient 0 and the last the exact negative of the first, the three sum to
    // 0, so a settled constant leaves nothing behind.
    EXPECT_EQ(cells[subtlety::kBiquadA1], 0.0);
    EXPECT_EQ(cells[subtlety::kBiquadA2], -cells[subtlety::kBiquadA0]);
    double s1 = 0.0, s2 = 0.0;
    std::vector<double> out;
    for (double x : sine(20000, 600.0, 44100.0, 0.5)) out.push_back(subtlety::bandPassStep(cells, s1, s2, x));
    // At 600 Hz a cycle takes 73.5 samples, close enough together for one to land within 1e-3 of
    // the crest.
    EXPECT_NEAR(peakOfTail(out, 10000), 0.5, 1e-3);
    double y = 0.0;
    // The states carry over from the sine, so the filter has to forget that signal as well as
    // block the constant.
    for (int i = 0; i < 20000; ++i) y = subtlety::bandPassStep(cells, s1, s2, 0.7);
    EXPECT_NEAR(y, 0.0, 1e-9);
    // The NaN is handed back to the caller, but both states are cleared; kept in the recursion, it
    // would spoil each later sample.
    EXPECT_TRUE(std::isnan(subtlety::bandPassStep(cells, s1, s2, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(s1, 0.0);
    EXPECT_EQ(s2, 0.0);
}

TEST(Propyr, TheBandPassesCleanAndTheRestIsBentThroughASine)
{
    // The reference: the same band-pass on the input, the sine on what lies outside it.
    for (const float saturat : {0.0f, 0.6f, 1.0f})
    {
        Seeded<Propyr::Propyr> fx;
        fx.setParameter(0, saturat);
        const std::vector<double> in = testSignal(600);
        const Stereo<double> out = runDouble(fx, in, in);
        double cells[9] = {};
        subtlety::designBandPass(cells, 600.0 / 44100.0, 0.023);
        double s1 = 0.0, s2 = 0.0;
        // The cast to double comes before the power, to match the effect to 1e-12. A knob of 0
        // gives 1, 0.6 gives 0.64, and 1 gives 0, which the floor raises to 0.001 so that the
        // division below stays defined.
        const double dist = std::max(0.001, 1.0 - std::pow(static_cast<double>(saturat), 2));
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            const double bp = subtlety::bandPassStep(cells, s1, s2, in[i]);
            // Dividing and multiplying by the same distance keeps small values almost unchanged:
            // at 0.64 a remainder of 0.1 becomes sin(0.15625) * 0.64, about 0.0996.
            EXPECT_NEAR(out.left[i], std::sin((in[i] - bp) / dist) * dist + bp, 1e-12) << i;
            if (saturat == 1.0f)
            {
                EXPECT_LE(std::fabs(out.left[i] - bp), 0.001 + 1e-12);
            }
        }
    }
}

TEST(Propyr, ABiasBendsTheHalvesDifferentlyButSilenceStaysSilent)
{
    Seeded<Propyr::Propyr> fx;
    fx.setParameter(1, 1.0f); // bias 1
    const Stereo<double> quiet = runDouble(fx, constant(50, 0.0, 0.0));
    // A bias left in the output would show here as a constant offset.
    for (double v : quiet.left) EXPECT_LT(std::fabs(v), 1e-7);

    Seeded<Propyr::Propyr> up;
    up.setParameter(1, 1.0f);
    Seeded<Propyr::Propyr> down;
    down.setParameter(1, 1.0f);
    const double a = runDouble(up, constant(1, 0.5, 0.5)).left[0];
    const double b = runDouble(down, constant(1, -0.5, -0.5)).left[0];
    // Two separate effects are used because a second run would start from the first one's filter
    // state. A symmetrical curve would make the two results cancel.
    EXPECT_GT(std::fabs(a + b), 0.01);
}

TEST(Propyr, DryWetZeroGivesTheGuardedInput)
{
    for (const int wetIndex : {2}) // "Dry/Wet" in both
    {
        Seeded<Propyr::Propyr> one;
        one.setParameter(wetIndex, 0.0f);
        // Full saturation makes the wet signal differ clearly from the input, so even a trace of
        // it in the mix would break the exact comparison.
        one.setParameter(0, 1.0f);
        Seeded<Propyr2::Propyr2> two;
        two.setParameter(wetIndex, 0.0f);
        two.setParameter(0, 1.0f);
        const std::vector<double> in = testSignal(100);
        EXPECT_EQ(runDouble(one, in, in).left, in);
        EXPECT_EQ(runDouble(two, in, in).left, in);
    }
}

// Reads the filter cells and the hysteresis that a run leaves behind. The inherited constructors
// let a test choose the sample rate.
struct Propyr2Probe : Seeded<Propyr2::Propyr2>
{
    using Seeded::Seeded;
    double highCutFraction() const { return highCutFilter[subtlety::kBiquadFreq]; }
    double highCutState() const { return highCutFilter[subtlety::kBiquadS1L]; }
    double bandQ() const { return bandFilter[subtlety::kBiquadQ]; }
    double hysteresisOf(int ch) const { return hysteresis[ch]; }
};

TEST(Propyr2, CheapnessNarrowsTheBandAndTheHighCutSitsJustBelowTheTopOfTheBand)
{
    for (const float cheapness : {0.0f, 1.0f})
    {
        Propyr2Probe fx(44100.0f);
        fx.setParameter(1, cheapness);
        runDouble(fx, testSignal(64));
        const double q = cheapness == 0.0f ? 0.01 : 0.51;
        EXPECT_DOUBLE_EQ(fx.bandQ(), q);
        // The corner falls as Q rises: 21890 - 8.9 = 21881.1 Hz at a Q of 0.01, and 21890 - 453.9
        // = 21436.1 Hz at 0.51.
        EXPECT_DOUBLE_EQ(fx.highCutFraction(), (21890.0 - q * 890.0) / 44100.0);
        EXPECT_NE(fx.highCutState(), 0.0);
    }
    // Where the corner reaches the top of the band the high cut is left out.
    Propyr2Probe low(42000.0f);
    // Half of 42000 is 21000 Hz, below both corners worked out above. The state cell still at 0
    // shows that no sample went through the high cut.
    runDouble(low, testSignal(64));
    EXPECT_EQ(low.highCutState(), 0.0);
}

TEST(Propyr2, TheSaturatedPartStaysWithinTwiceTheDistanceAndTheHysteresisWithinItsRange)
{
    Propyr2Probe fx;
    fx.setParameter(0, 1.0f);
    const std::vector<double> in = sine(3000, 3000.0, 44100.0, 0.9);
    const Stereo<double> out = runDouble(fx, in, in);
    subtlety::biquadStage band = {};
    subtlety::designBandPass(band, 600.0 / 44100.0, 0.01);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const double bp =
            subtlety::bandPassStep(band, band[subtlety::kBiquadS1L], band[subtlety::kBiquadS2L], in[i]);
        EXPECT_LE(std::fabs(out.left[i] - bp), 2.0 * 0.0001 + 1e-12) << i;
    }
    EXPECT_LE(std::fabs(fx.hysteresisOf(0)), 1.571);

    std::vector<double> bad = testSignal(400);
    bad[7] = std::numeric_limits<double>::quiet_NaN();
    Propyr2Probe recovering;
    const Stereo<double> after = runDouble(recovering, bad, bad);
    // The twelve frames after the NaN may still be disturbed; from frame 20 the output has to be
    // finite. The hysteresis is checked too, because a NaN held there would return in later
    // samples.
    for (std::size_t i = 20; i < bad.size(); ++i) EXPECT_TRUE(std::isfinite(after.left[i])) << i;
    EXPECT_TRUE(std::isfinite(recovering.hysteresisOf(0)));
}

// Builds a new effect for each call and returns the first left sample, so no result depends on an
// earlier one. Parameters not listed keep their defaults; index 3 is the wet amount.
double liaheizz(std::initializer_list<std::pair<int32, float>> params, double x)
{
    Seeded<LiaheizzByfaezzDrytwon::LiaheizzByfaezzDrytwon> fx;
    for (const auto& [index, value] : params) fx.setParameter(index, value);
    return runDouble(fx, constant(1, x, x)).left[0];
}

TEST(LiaheizzByfaezzDrytwon, EachStepIsSkippedAtZeroAndTheDefaultsPassTheInput)
{
    const std::vector<double> in = testSignal(200);
    Seeded<LiaheizzByfaezzDrytwon::LiaheizzByfaezzDrytwon> fx;
    EXPECT_EQ(runDouble(fx, in, in).left, in);
    // Fully wet with every step at 0 passes the input too.
    EXPECT_EQ(liaheizz({{3, 1.0f}}, 0.37), 0.37);
}

TEST(LiaheizzByfaezzDrytwon, TheTriodeCurveBendsTheHalvesDifferently)
{
    // Large inputs hold the sine at 1 or -1 instead of folding it back: (1 + 0.479425538604203) /
    // 8.001 is 0.184905, and (-1 + 0.479425538604203) / 8.001 is -0.065064.
    EXPECT_NEAR(liaheizz({{0, 1.0f}, {3, 1.0f}}, 50.0), 0.18490507919062657, 1e-15);
    EXPECT_NEAR(liaheizz({{0, 1.0f}, {3, 1.0f}}, -50.0), -0.06506367471513523, 1e-15);
    // The added 0.4794 is sin(0.5), which cancels the sine of the -0.5 shift, so silence gets no
    // offset.
    EXPECT_LT(std::fabs(liaheizz({{0, 1.0f}, {3, 1.0f}}, 0.0)), 1e-7);
    EXPECT_NEAR(liaheizz({{0, 1.0f}, {3, 1.0f}}, 0.05),
                (0.479425538604203 + std::sin(0.05 * 8.001 - 0.5)) / 8.001, 1e-15);
}

TEST(LiaheizzByfaezzDrytwon, CrossoversPullSmallValuesToZero)
{
    const double soft = 0.125;
    // The amount taken off is (sqrt(0.02) + 0.02) * 0.125, about 0.02018. That exceeds the input,
    // so the result stops at 0 rather than changing sign.
    EXPECT_EQ(liaheizz({{1, 1.0f}, {3, 1.0f}}, 0.02), 0.0);
    EXPECT_EQ(liaheizz({{1, 1.0f}, {3, 1.0f}}, -0.0204), -0.0);
    EXPECT_NEAR(liaheizz({{1, 1.0f}, {3, 1.0f}}, 0.5), 0.5 - (std::sqrt(0.5) + 0.5) * soft, 1e-15);
    EXPECT_NEAR(liaheizz({{1, 1.0f}, {3, 1.0f}}, -0.5), -(0.5 - (std::sqrt(0.5) + 0.5) * soft), 1e-15);
    EXPECT_EQ(liaheizz({{2, 1.0f}, {3, 1.0f}}, 0.1), 0.0);
    EXPECT_DOUBLE_EQ(liaheizz({{2, 1.0f}, {3, 1.0f}}, -0.5), -0.375);
    // Half the knob takes off 2^-10, which is 128 times less than the 0.125 of the full knob.
    EXPECT_DOUBLE_EQ(liaheizz({{2, 0.5f}, {3, 1.0f}}, 0.01), 0.01 - 0.0009765625);
    // In between, the mix is linear.
    EXPECT_DOUBLE_EQ(liaheizz({{2, 1.0f}, {3, 0.25f}}, 0.5), 0.75 * 0.5 + 0.25 * 0.375);
}

TEST(Hoblalm, AConstantSettlesAtTheInputLessItsScaledSquare)
{
    // Each tenth of the knob doubles the scale and values between tenths round down, so 0.95 gives
    // 0.5. Far outside the range, as at 7 and -1, the scale falls back to 1.
    const struct
    {
        float knob;
        double scale;
    } cases[] = {{0.0f, 0.0009765625},    {0.95f, 0.5}, {1.0f, 1.0},
                 {0.5f, 0.03125},         {7.0f, 1.0},  {1.1f, 2.0},
                 {-0.05f, 0.00048828125}, {-1.0f, 1.0}};
    for (const auto& c : cases)
    {
        for (const float rate : {44100.0f, 192000.0f})
        {
            Seeded<Hoblalm::Hoblalm> fx(rate);
            fx.setParameter(0, c.knob);
            const Stereo<double> out = runDouble(fx, constant(20, 0.5, -0.5));
            EXPECT_DOUBLE_EQ(out.left.back(), 0.5 - 0.25 * c.scale) << c.knob << " " << rate;
            // The square is subtracted whatever the sign of the input, so at a scale of 1 the
            // right channel goes from -0.5 to -0.75.
            EXPECT_DOUBLE_EQ(out.right.back(), -0.5 - 0.25 * c.scale) << c.knob << " " << rate;
        }
    }
}

TEST(Hoblalm, AtTheBaseRateTheSquareOfTheMeanIsAveragedOverTwoSamples)
{
    Seeded<Hoblalm::Hoblalm> fx;
    fx.setParameter(0, 1.0f);
    const std::vector<double> in = noise(200, 5u);
    const Stereo<double> out = runDouble(fx, in, in);
    for (std::size_t n = 2; n < in.size(); ++n)
    {
        const double m = (in[n] + in[n - 1]) / 2.0;
        const double mPrev = (in[n - 1] + in[n - 2]) / 2.0;
        // With 0.0, 0.2 and 0.4 as the last three inputs the means are 0.1 and 0.3, and 0.4 -
        // (0.01 + 0.09) / 2 = 0.35. The reach of two samples back is why the loop starts at 2.
        EXPECT_NEAR(out.left[n], in[n] - (m * m + mPrev * mPrev) / 2.0, 1e-15) << n;
        EXPECT_LE(out.left[n], in[n]);
    }
}

TEST(Hoblalm, TheChainsGrowWithTheRate)
{
    // An impulse reaches the output through one stage before and one after the square
    // at the base rate, four and four from 176.4 kHz.
    const struct
    {
        float rate;
        std::size_t lastTouched;
    } cases[] = {{44100.0f, 2}, {96000.0f, 4}, {150000.0f, 6}, {192000.0f, 8}};
    for (const auto& c : cases)
    {
        Seeded<Hoblalm::Hoblalm> fx(c.rate);
        fx.setParameter(0, 1.0f);
        const Stereo<double> out = runDouble(fx, impulse(12, 1.0, 1.0));
        // Frame 0 holds the impulse itself and is left out. At the base rate the means are 0.5 and
        // 0.5, their squares 0.25 and 0.25, and averaging again leaves 0.125 at frame 2, the last
        // one touched.
        for (std::size_t n = 1; n < 12; ++n)
        {
            // The input is silent (up to the guard's tiny values) after the impulse.
            const double harmonic = -out.left[n];
            if (n <= c.lastTouched)
            {
                EXPECT_GT(harmonic, 1e-4) << c.rate << " " << n;
            }
            else
            {
                EXPECT_LT(std::fabs(harmonic), 1e-6) << c.rate << " " << n;
            }
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
