// The harmonic shaper, the two multi-stage saturators, the sine console pair and the two
// saturators with gliding gains, with the series and corrections they share.
#include "UnlistedEffects.h"

namespace taviromnivar::testing
{
namespace
{
// The Chebyshev polynomial T_n by its recurrence.
double chebyshev(int n, double x)
{
    // Starts from T_0 = 1 and T_1 = x; each pass makes the next as 2 * x * T_k - T_(k-1). For n =
    // 1 the loop does not run, and for n = 2 and x = 0.3 it runs once and gives -0.82.
    double previous = 1.0, current = x;
    if (n == 0) return previous;
    for (int k = 1; k < n; ++k)
    {
        const double next = 2.0 * x * current - previous;
        previous = current;
        current = next;
    }
    return current;
}

// omega is in radians per frame, so one period is 2 * pi / omega frames, about 628 at 0.01. The
// first sample is always 0.
std::vector<double> tone(std::size_t frames, double amplitude, double omega)
{
    std::vector<double> x(frames);
    for (std::size_t i = 0; i < frames; ++i) x[i] = amplitude * std::sin(omega * static_cast<double>(i));
    return x;
}
} // namespace

// ---- Shared pieces --------------------------------------------------------------------

TEST(UnlistedSeries, SineAndArcsineSeries)
{
    for (const double q : {-1.5, -0.7, 0.0, 0.2, 1.0, 1.5707963267948966})
        EXPECT_NEAR(sineTaylor21(q), std::sin(q), 1e-15) << q;
    // These values belong to the cut-off series, not to the true arcsine. At 1.0 the series stops
    // at 1.400 where asin gives 1.571, and at 1.1, where asin has no real value, it still returns
    // a number. Putting std::asin in its place would fail here.
    EXPECT_NEAR(arcsineTaylor21(0.5), 0.5235987745, 1e-9);
    EXPECT_NEAR(arcsineTaylor21(1.0), 1.40008498, 1e-8);
    EXPECT_NEAR(arcsineTaylor21(1.1), 1.96350830, 1e-8);
    // The buss's series undoes the channel's.
    EXPECT_NEAR(arcsineTaylor21(sineTaylor21(0.5)), 0.4999999996, 1e-9);
}

TEST(UnlistedSeries, TheFilterElementPassesAtOneAndHasUnityGainAtZeroFrequency)
{
    double a = 0.0, b = 0.0;
    EXPECT_EQ(filterElement(0.37, 1.0, a, b), 0.37);
    a = b = 0.0;
    double y = 0.0;
    for (int i = 0; i < 5000; ++i) y = filterElement(0.8, 0.3, a, b);
    EXPECT_NEAR(y, 0.8, 1e-12);
}

TEST(UnlistedSeries, TheCurvatureFactorFollowsTheDifferencesOfTheError)
{
    double h[4] = {0.1, 0.2, 0.3, 0.4};
    const double factor = curvatureFactor(1.0, 0.5, h);
    // Each new difference is the old entry minus the difference just made, so an entry must be
    // read before it is overwritten. With the error 1.0 - 0.5 = 0.5 the chain is -0.4, 0.6, -0.3
    // and finally 0.7, and the factor comes to about 1.03355.
    const double e = 0.5, d1 = 0.1 - e, d2 = 0.2 - d1, d3 = 0.3 - d2;
    EXPECT_DOUBLE_EQ(factor,
                     1.0 + 0.0618 * std::fabs(d2) - 0.05982 * std::fabs(d3) + 0.0206 * std::fabs(0.4 - d3));
    EXPECT_EQ(h[0], e);
    EXPECT_EQ(h[3], d3);
}

// ---- Fopeix ---------------------------------------------------------------------------

TEST(Fopeix, AtItsDefaultsTheOutputIsTheInput)
{
    auto fx = fresh<Fopeix::Fopeix>(44100.0f);
    const std::vector<double> in = noise(2000, 3u);
    const auto out = runDouble(fx, in);
    // All twelve amounts are 0 at the defaults, so the harmonics add exactly 0 and the comparison
    // needs no tolerance.
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]);
}

TEST(Fopeix, EachOrderAddsItsChebyshevPolynomialWithItsSignedAmount)
{
    // The amount is the square of the scaled control with its sign kept, turned over where sign is
    // -1. For the third order at 0.75, b is 0.5 * 0.6 = 0.3 and the amount is -0.09.
    const double scale[12] = {1.0, 0.6, 0.6, 0.45, 0.45, 0.38, 0.38, 0.35, 0.35, 0.32, 0.32, 0.3};
    const double sign[12] = {1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1};
    for (int k = 0; k < 12; ++k)
        for (const float value : {0.0f, 1.0f, 0.75f})
        {
            // Parameter k drives order k + 2, from the second to the thirteenth.
            const int n = k + 2;
            SCOPED_TRACE(::testing::Message() << "order " << n << " at " << value);
            auto fx = fresh<Fopeix::Fopeix>(44100.0f, {{k, value}});
            const std::vector<double> in = {0.9, -0.4, 0.25, -0.75};
            const auto out = runDouble(fx, in);
            const double b = (value * 2.0 - 1.0) * scale[k];
            const double amount = sign[k] * std::fabs(b) * b;
            // Even polynomials are 1 or -1 at zero input. Taking that constant out keeps silence
            // silent instead of adding an offset: at order 2, T_2(0.9) is 0.62 and the added term
            // is 0.62 + 1 = 1.62. Odd orders are 0 at zero already.
            const double constantTerm = n % 2 == 0 ? chebyshev(n, 0.0) : 0.0;
            for (std::size_t i = 0; i < in.size(); ++i)
                EXPECT_NEAR(out.left[i], in[i] + (chebyshev(n, in[i]) - constantTerm) * amount, 1e-12);
        }
}

TEST(Fopeix, TheWetAmountAddsSubtractsOrDropsTheHarmonics)
{
    const double x = 0.3;
    // With the second harmonic at full amount the shaper adds T_2(x) + 1 = 2 * x * x, which is
    // 0.18 at 0.3. Inv/Wet at 1, 0.5 and 0 turns this into outputs of 0.48, 0.3 and 0.12.
    for (const auto& [invWet, expected] :
         {std::pair{1.0f, x + 2 * x * x}, std::pair{0.5f, x}, std::pair{0.0f, x - 2 * x * x}})
    {
        auto fx = fresh<Fopeix::Fopeix>(44100.0f, {{Fopeix::kSecond, 1.0f}, {Fopeix::kInvWet, invWet}});
        EXPECT_NEAR(runDouble(fx, std::vector<double>{x}).left[0], expected, 1e-15) << invWet;
    }
    // Nothing limits the result.
    auto fx = fresh<Fopeix::Fopeix>(44100.0f, {{Fopeix::kThirtnh, 1.0f}});
    const double out = runDouble(fx, std::vector<double>{2.0}).left[0];
    // T_13(2) is 13623482, since the polynomials grow fast outside -1..1, and the full amount of
    // this order is 0.3 * 0.3 = 0.09.
    EXPECT_NEAR(out, 2.0 + chebyshev(13, 2.0) * 0.09, 1e-3);
    EXPECT_GT(out, 1.2e6);
}

TEST(Fopeix, BipolarDisplaysAndTypedValues)
{
    Fopeix::Fopeix fx;
    EXPECT_EQ(nameOf(fx, Fopeix::kElevnth), "Elevnth");
    EXPECT_EQ(nameOf(fx, Fopeix::kInvWet), "Inv/Wet");
    EXPECT_EQ(displayOf(fx, Fopeix::kSecond), "  0.0000");
    EXPECT_EQ(displayOf(fx, Fopeix::kInvWet), "  1.0000");
    EXPECT_EQ(displayOf(fx, Fopeix::kThird, 0.0f), " -1.0000");
    EXPECT_EQ(labelOf(fx, 40), "");
    // The text t becomes (t + 1) / 2, the inverse of the display, and 2 gives 1.5 without a clamp.
    // The start value of -9 exposes a call that reports success but writes nothing.
    for (const auto& [text, expected] :
         {std::pair{"-1", 0.0f}, std::pair{"0", 0.5f}, std::pair{"1", 1.0f}, std::pair{"2", 1.5f}})
    {
        float value = -9.0f;
        EXPECT_TRUE(fx.parameterTextToValue(Fopeix::kNinth, text, &value));
        EXPECT_FLOAT_EQ(value, expected) << text;
    }
    expectTemplateTexts(fx, "tavirro Fopeix");
}

// ---- ZhenaendSaejoazz -----------------------------------------------------------------

TEST(ZhenaendSaejoazz, AnyBandAtZeroSilencesTheEffect)
{
    // One zero is enough for exact silence, so the bands work as a chain; in a parallel sum the
    // others would still sound.
    for (int32 index : {0, 4, 9})
    {
        auto fx = fresh<ZhenaendSaejoazz::ZhenaendSaejoazz>(44100.0f, {{index, 0.0f}});
        const auto out = runDouble(fx, noise(2000, 8u));
        for (const double v : out.left) ASSERT_EQ(v, 0.0) << index;
    }
}

TEST(ZhenaendSaejoazz, SmallSignalsPassAndLargeOnesAreRounded)
{
    auto fx = fresh<ZhenaendSaejoazz::ZhenaendSaejoazz>(44100.0f);
    const std::vector<double> small = tone(4000, 0.001, 0.05);
    const auto out = runDouble(fx, small);
    for (std::size_t i = 100; i < small.size(); ++i) ASSERT_NEAR(out.left[i], small[i], 2e-5) << i;

    // Eleven saturators in series: a tone three times louder comes out hardly louder.
    const auto peakAt = [](double amplitude)
    {
        auto loud = fresh<ZhenaendSaejoazz::ZhenaendSaejoazz>(44100.0f);
        const auto rounded = runDouble(loud, tone(4000, amplitude, 0.01));
        double peak = 0.0;
        for (std::size_t i = 1000; i < rounded.size(); ++i) peak = std::max(peak, std::fabs(rounded.left[i]));
        return peak;
    };
    EXPECT_LT(peakAt(3.0), 0.5);
    EXPECT_LT(peakAt(3.0) / peakAt(1.0), 1.1);
}

TEST(ZhenaendSaejoazz, TypedValuesAndLowRatesStayBounded)
{
    // A typed 4 asks for 22 passes (more than the memories hold); 22.05 kHz would make the
    // first element diverge.
    ZhenaendSaejoazz::ZhenaendSaejoazz fx;
    float value = 0.0f;
    ASSERT_TRUE(fx.parameterTextToValue(ZhenaendSaejoazz::kSwing, "4", &value));
    EXPECT_EQ(value, 4.0f);
    fx.setParameter(ZhenaendSaejoazz::kSwing, value);
    for (const float rate : {22050.0f, 44100.0f})
    {
        // Only the rate is changed here; the second run goes on with whatever memories the first
        // one left.
        fx.sampleRate = rate;
        const auto out = runDouble(fx, noise(20000, 4u));
        // NaN fails this check as well, because every ordered comparison with it is false.
        for (const double v : out.left) ASSERT_LT(std::fabs(v), 10.0) << rate;
    }
    EXPECT_EQ(nameOf(fx, ZhenaendSaejoazz::kHMeat), "H Meat");
    expectTemplateTexts(fx, "tavirro ZhenaendSaejoazz");
}

// ---- ZhenaendZheshis ------------------------------------------------------------------

TEST(ZhenaendZheshis, AGateThatNeverSeesANegativeSampleStaysShut)
{
    auto fx = fresh<ZhenaendZheshis::ZhenaendZheshis>(44100.0f);
    // The input is well above silence, yet without a sample below zero the gate does not open; the
    // tone further down has such samples and gets through.
    const auto shut = runDouble(fx, constant(5000, 0.4));
    for (const double v : shut.left) ASSERT_EQ(v, 0.0);

    auto open = fresh<ZhenaendZheshis::ZhenaendZheshis>(44100.0f);
    const auto out = runDouble(open, tone(20000, 0.5, 0.03));
    double peak = 0.0;
    for (std::size_t i = 10000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out.left[i]));
    EXPECT_GT(peak, 0.01);
}

TEST(ZhenaendZheshis, DriveSetsTheStagesAndTheSpeakersTheirOrders)
{
    // The four pairs fit 6 + 10 * drive taken to the nearest whole number: 0.382 gives 9.82 and so
    // 10 stages.
    for (const auto& [drive, stages] :
         {std::pair{0.0f, 6}, std::pair{0.382f, 10}, std::pair{0.7f, 13}, std::pair{1.0f, 16}})
    {
        auto fx = fresh<ZhenaendZheshis::ZhenaendZheshis>(44100.0f, {{ZhenaendZheshis::kDrive, drive}});
        EXPECT_EQ(fx.blockStart().stages, stages) << drive;
    }
    auto fx = fresh<ZhenaendZheshis::ZhenaendZheshis>(44100.0f);
    const auto s = fx.blockStart();
    // hc and highElements describe the highpass set by LSpeakr, lc and lowElements the lowpass set
    // by HSpeakr.
    EXPECT_NEAR(s.hc, 0.0625, 1e-12);
    EXPECT_NEAR(s.hn, 5.0, 1e-12);
    EXPECT_EQ(s.highElements, 5);
    EXPECT_NEAR(s.lc, 0.8, 1e-7);
    EXPECT_EQ(s.lowElements, 29);
    EXPECT_NEAR(s.c[0], 0.9, 1e-12);
    fx.sampleRate = 48000.0f;
    const auto at48 = fx.blockStart();
    EXPECT_NEAR(at48.hn, 4.881, 1e-3);
    EXPECT_EQ(at48.highElements, 5);
    // The edges: a highpass that passes x, a lowpass of 35 elements that pass x.
    auto edges = fresh<ZhenaendZheshis::ZhenaendZheshis>(
        44100.0f, {{ZhenaendZheshis::kLSpeakr, 0.0f}, {ZhenaendZheshis::kHSpeakr, 1.0f}});
    const auto e = edges.blockStart();
    EXPECT_EQ(e.hc, 0.0);
    EXPECT_EQ(e.highElements, 3);
    EXPECT_EQ(e.lc, 1.0);
    EXPECT_EQ(e.lowElements, 35);
    // Band gains at the five controls' 0.5 are all 1.
    auto even = fresh<ZhenaendZheshis::ZhenaendZheshis>(44100.0f, {{ZhenaendZheshis::kPresnce, 0.5f},
                                                                   {ZhenaendZheshis::kHigh, 0.5f},
                                                                   {ZhenaendZheshis::kMid, 0.5f},
                                                                   {ZhenaendZheshis::kLow, 0.5f},
                                                                   {ZhenaendZheshis::kSub, 0.5f}});
    // Called for its side effect: it refreshes the bandGain member read below.
    even.blockStart();
    for (const double g : even.bandGain) EXPECT_EQ(g, 1.0);
}

TEST(ZhenaendZheshis, DefaultsAndTexts)
{
    ZhenaendZheshis::ZhenaendZheshis fx;
    const char* names[] = {"Drive", "Presnce", "High",    "Mid",  "Low",
                           "Sub",   "HSpeakr", "LSpeakr", "Gate", "Output"};
    const float defaults[] = {0.7f, 0.1f, 0.8f, 0.6f, 0.4f, 0.1f, 0.8f, 0.5f, 0.0f, 0.3f};
    for (int32 i = 0; i < 10; ++i)
    {
        EXPECT_EQ(nameOf(fx, i), names[i]);
        EXPECT_EQ(fx.getParameter(i), defaults[i]);
    }
    EXPECT_EQ(displayOf(fx, ZhenaendZheshis::kDrive), "  0.7000");
    expectTemplateTexts(fx, "tavirro ZhenaendZheshis");
}

TEST(ZhenaendZheshis, TypedValuesOutsideTheRangeAndLowRatesStayBounded)
{
    ZhenaendZheshis::ZhenaendZheshis fx;
    fx.setParameter(ZhenaendZheshis::kDrive, 3.0f);
    fx.setParameter(ZhenaendZheshis::kHSpeakr, 2.0f);
    fx.setParameter(ZhenaendZheshis::kLSpeakr, -1.0f);
    for (const float rate : {22050.0f, 44100.0f, 192000.0f})
    {
        fx.sampleRate = rate;
        // A tone and not a constant, because the gate stays shut without negative samples and
        // silence would meet the bound trivially.
        const auto out = runDouble(fx, tone(20000, 0.8, 0.02));
        for (const double v : out.left) ASSERT_LT(std::fabs(v), 10.0) << rate;
    }
}

// ---- DugiakGriasox4 -------------------------------------------------------------------

TEST(DugiakGriasox4, TheChannelSinesAndTheBussArcsinesWithTwiceTheSteadyGain)
{
    // The gain of 2 stands before the sine in the channel and behind the arcsine in the buss:
    // sin(0.4) is about 0.3894, 2 * asin(0.2) about 0.4027.
    const double x = 0.2;
    auto channel = fresh<DugiakGriasox4Kvoashaeng::DugiakGriasox4Kvoashaeng>(44100.0f, {{0, 0.0f}});
    auto buss = fresh<DugiakGriasox4Krizz::DugiakGriasox4Krizz>(44100.0f, {{0, 0.0f}});
    const auto c = runDouble(channel, constant(400, x));
    const auto b = runDouble(buss, constant(400, x));
    // Smooth 0 gives segments of 64 frames: silent for the first one, steady from the third.
    for (std::size_t i = 0; i < 63; ++i)
    {
        ASSERT_EQ(c.left[i], 0.0) << i;
        ASSERT_EQ(b.left[i], 0.0) << i;
    }
    EXPECT_NEAR(c.left[300], std::sin(2.0 * x), 1e-12);
    EXPECT_NEAR(c.right[300], std::sin(2.0 * x), 1e-12);
    EXPECT_NEAR(b.left[300], 2.0 * std::asin(x), 1e-12);
}

TEST(DugiakGriasox4, PanAndFader)
{
    auto left = fresh<DugiakGriasox4Krizz::DugiakGriasox4Krizz>(
        44100.0f,
        {{unlisted::kDugiakSmooth, 0.0f}, {unlisted::kDugiakPan, 0.0f}, {unlisted::kDugiakFader, 0.5f}});
    const auto out = runDouble(left, constant(400, 0.5));
    // Fader 0.5 enters as 0.25, and full left pan multiplies by the square root of 2, giving about
    // 0.3702. The series stands here instead of std::asin because at 0.5 they differ by about
    // 1e-9, far more than the tolerance.
    EXPECT_NEAR(out.left[300], 2.0 * 0.25 * 1.414213562373094 * arcsineTaylor21(0.5), 1e-12);
    EXPECT_NEAR(out.right[300], 0.0, 1e-12);

    auto silent =
        fresh<DugiakGriasox4Kvoashaeng::DugiakGriasox4Kvoashaeng>(44100.0f, {{unlisted::kDugiakFader, 0.0f}});
    for (const double v : runDouble(silent, constant(3000, 0.5)).left) ASSERT_EQ(v, 0.0);
}

TEST(DugiakGriasox4, TheChannelOutputNeverExceedsOne)
{
    auto fx = fresh<DugiakGriasox4Kvoashaeng::DugiakGriasox4Kvoashaeng>(44100.0f, {{0, 0.0f}});
    // The peak of 4 doubled by the gain is 8, far beyond a quarter period of the sine, yet the
    // output must not pass 1; 1e-12 leaves room for rounding.
    for (const double v : runDouble(fx, tone(3000, 4.0, 0.1)).left) ASSERT_LE(std::fabs(v), 1.0 + 1e-12);
    EXPECT_EQ(nameOf(fx, 0), "Smooth");
    EXPECT_EQ(nameOf(fx, 1), "Pan");
    EXPECT_EQ(nameOf(fx, 2), "Fader");
    EXPECT_EQ(displayOf(fx, 2, 1.0f), "  1.0000");
    // The product string is cut to its 32-byte buffer.
    expectTemplateTexts(fx, "tavirro DugiakGriasox4Kvoashaen");
}

// ---- Joasvyr3 and Brupon --------------------------------------------------------------

template <class Effect> void expectGlideFadeIn(double smallGain, double limitValue, double tolerance)
{
    // Silent for the first period (512 frames at the default smooth), then fading in.
    auto fx = fresh<Effect>(44100.0f);
    const auto out = runDouble(fx, constant(2048, 0.01));
    for (std::size_t i = 0; i < 512; ++i) ASSERT_EQ(out.left[i], 0.0) << i;
    EXPECT_GT(std::fabs(out.left[1000]), 0.0);

    // Smooth 0: periods of 64 frames; from the fourth on the gains hold their targets.
    auto steady = fresh<Effect>(44100.0f, {{unlisted::kGlideSmooth, 0.0f}});
    // 1e-4 is small enough for the shaping to be nearly linear, so the last sample divided by the
    // input is the plain gain; the tolerance of 1e-9 holds that gain to within 1e-5.
    const auto small = runDouble(steady, constant(400, 1e-4));
    EXPECT_NEAR(small.left[399], smallGain * 1e-4, 1e-9);
    auto limited = fresh<Effect>(44100.0f, {{unlisted::kGlideSmooth, 0.0f}});
    const auto big = runDouble(limited, constant(400, 2.0));
    EXPECT_NEAR(big.left[399], limitValue, tolerance);

    auto muted = fresh<Effect>(44100.0f, {{unlisted::kGlideSmooth, 0.0f}, {unlisted::kGlideOutput, 0.0f}});
    for (const double v : runDouble(muted, noise(1000, 2u)).left) ASSERT_EQ(v, 0.0);
}

TEST(Joasvyr3, FadesInThenShapesSmallSignalsBy1Point0795)
{
    expectGlideFadeIn<Joasvyr3::Joasvyr3>(1.0795, 0.8512, 1e-3);
    Joasvyr3::Joasvyr3 fx;
    EXPECT_EQ(nameOf(fx, 0), "Input");
    EXPECT_EQ(displayOf(fx, 0), "  0.1000");
    expectTemplateTexts(fx, "tavirro Joasvyr3");
}

TEST(Brupon, FadesInThenShapesSmallSignalsBy1Point27)
{
    expectGlideFadeIn<Brupon::Brupon>(1.27, 0.8787267, 1e-6);
    Brupon::Brupon fx;
    EXPECT_EQ(nameOf(fx, 2), "Output");
    EXPECT_EQ(displayOf(fx, 2), "  1.0000");
    expectTemplateTexts(fx, "tavirro Brupon");
}

TEST(GlidingSaturators, SmoothSetsTheGlidePeriod)
{
    struct Case
    {
        double smooth;
        double rate;
        int32 period;
    };
    // The periods fit 64 * (rate / 44100) / (1 - smooth)^3, cut to a whole number and capped at
    // 99999: at 0.5 and 48 kHz, 64 * 8 * 1.0884 is 557.3 and so 557. Smooth 1 would divide by zero
    // and gets the cap; -50 gives less than one frame and so 0.
    const Case cases[] = {{0.0, 44100.0, 64}, {0.5, 44100.0, 512}, {1.0, 44100.0, 99999},
                          {0.0, 48000.0, 69}, {0.5, 48000.0, 557}, {1.0, 48000.0, 99999},
                          {-50.0, 44100.0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(smoothPeriod(c.smooth, c.rate / 44100.0), c.period) << c.smooth << " " << c.rate;
    // A period of 0 still steps once per sample.
    EXPECT_TRUE(std::isfinite(phaseStepFor(0).step));
}
} // namespace taviromnivar::testing
