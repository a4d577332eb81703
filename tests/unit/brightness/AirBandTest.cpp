// The slope-change limiters, the tap-filter and predictive air-band equalisers and the
// half-slope brightener.
#include "AllBrightnessEffects.h"
#include "BrightnessTestSupport.h"
#include "unit/ChannelsApart.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Taking the input away from an output leaves what the effect added. The second vector must be at
// least as long as the first.
std::vector<double> difference(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> d(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) d[i] = a[i] - b[i];
    return d;
}

// ---- Dusnusveilm -----------------------------------------------------------------------

TEST(Dusnusveilm, WithoutLimitOrWithoutWetTheInputPasses)
{
    const auto in = noise(300, 31u);
    // Either control alone must be enough: the first case has no limit, the second has full limit
    // but no wet signal. The equality is exact, so the pass-through may not even round.
    for (const auto& params : {std::vector<std::pair<int32, float>>{{0, 0.0f}},
                               std::vector<std::pair<int32, float>>{{0, 1.0f}, {1, 0.0f}}})
    {
        auto fx = fresh<Dusnusveilm::Dusnusveilm>(44100.0f);
        for (const auto& [i, v] : params) fx.setParameter(i, v);
        EXPECT_EQ(runMono(fx, in), in);
    }
}

TEST(Dusnusveilm, AFullBlendGivesHalfTheMeanAndHalfThePreviousBlend)
{
    // Limit 1 at 44.1 kHz: any jagged step drives the blend to 1.
    auto fx = fresh<Dusnusveilm::Dusnusveilm>(44100.0f, {{0, 1.0f}});
    // The means of the last three inputs, with zeros before the start, are 0.5 / 3, 0 and 0.25 /
    // 3. The second output is half the previous mean, about 0.0833. Feeding back the previous
    // output instead would give half of that.
    const auto out = runMono(fx, {0.5, -0.5, 0.25});
    EXPECT_DOUBLE_EQ(out[0], 0.5 * (0.5 / 3.0));
    EXPECT_DOUBLE_EQ(out[1], 0.5 * 0.0 + 0.5 * (0.5 / 3.0));
    EXPECT_DOUBLE_EQ(out[2], 0.5 * (0.25 / 3.0) + 0.5 * 0.0);
}

TEST(Dusnusveilm, ConstantsPassOnceTheHistoryIsFilled)
{
    auto fx = fresh<Dusnusveilm::Dusnusveilm>(96000.0f, {{0, 1.0f}});
    const auto out = runMono(fx, constant(20, 0.4));
    // Once the three-sample mean is 0.4 and the previous one too, half of each adds up to the
    // input again, so the limiter doesn't change the level of a steady signal.
    EXPECT_DOUBLE_EQ(out.back(), 0.4);
}

// ---- Dusnusveilm2 ----------------------------------------------------------------------

TEST(Dusnusveilm2, WithoutLimitTheInputGoesThroughTheTwentyKilohertzLowPass)
{
    auto fx = fresh<Dusnusveilm2::Dusnusveilm2>(96000.0f, {{0, 0.0f}});
    // 0.7071 is the level at the corner frequency of a low-pass. The second instance runs at full
    // limit and shows that a constant still settles to its own level.
    EXPECT_NEAR(sineGain(fx, 20000.0, 96000.0), 0.7071, 2e-3);
    auto dc = fresh<Dusnusveilm2::Dusnusveilm2>(96000.0f, {{0, 1.0f}});
    EXPECT_NEAR(runMono(dc, constant(2000, 0.4)).back(), 0.4, 1e-9);
}

TEST(Dusnusveilm2, DryWetZeroIsTheInputAndOneIsTheWetSignalUnmixed)
{
    const auto in = noise(300, 32u);
    auto dry = fresh<Dusnusveilm2::Dusnusveilm2>(44100.0f, {{1, 0.0f}});
    EXPECT_EQ(runMono(dry, in), in);
    auto wet = fresh<Dusnusveilm2::Dusnusveilm2>(44100.0f, {{0, 0.7f}});
    auto half = fresh<Dusnusveilm2::Dusnusveilm2>(44100.0f, {{0, 0.7f}, {1, 0.5f}});
    const auto w = runMono(wet, in);
    const auto h = runMono(half, in);
    // The mix is a plain weighted sum, so at 0.5 the output is the mean of the input and the fully
    // wet run. The wet instance leaves parameter 1 alone, as its default is full wet.
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_DOUBLE_EQ(h[i], 0.5 * in[i] + w[i] * 0.5) << i;
}

TEST(Dusnusveilm2, JaggedMaterialIsDarkenedMoreThanSmoothMaterial)
{
    // Each measurement gets its own instance so that the memory of one tone can't colour the next.
    // At 12 kHz the limiter must take off more than a fifth compared with the low-pass alone, and
    // at 100 Hz it may change the level by 1 percent at most.
    auto limited = fresh<Dusnusveilm2::Dusnusveilm2>(44100.0f, {{0, 1.0f}});
    auto plain = fresh<Dusnusveilm2::Dusnusveilm2>(44100.0f, {{0, 0.0f}});
    EXPECT_LT(sineGain(limited, 12000.0, 44100.0), 0.8 * sineGain(plain, 12000.0, 44100.0));
    auto slowLimited = fresh<Dusnusveilm2::Dusnusveilm2>(44100.0f, {{0, 1.0f}});
    EXPECT_NEAR(sineGain(slowLimited, 100.0, 44100.0), 1.0, 0.01);
}

// ---- Rilt ------------------------------------------------------------------------------

TEST(Rilt, AtItsDefaultsTheInputPasses)
{
    const auto in = noise(300, 33u);
    auto fx = fresh<Rilt::Rilt>(44100.0f);
    EXPECT_EQ(runMono(fx, in), in);
}

TEST(Rilt, OppositeTapsGiveOppositeCorrectionsAndTheRateChangesNothing)
{
    const auto in = noise(400, 34u);
    for (int32 tap = 0; tap < 3; ++tap)
    {
        SCOPED_TRACE(tap);
        // The cut runs at 44.1 kHz and the boost at 96 kHz on purpose. Their corrections can
        // mirror each other only if the filter ignores the sample rate.
        auto cut = fresh<Rilt::Rilt>(44100.0f, {{tap, 1.0f}});
        auto boost = fresh<Rilt::Rilt>(96000.0f, {{tap, 0.0f}});
        const auto c = difference(runMono(cut, in), in);
        const auto b = difference(runMono(boost, in), in);
        double energy = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            EXPECT_NEAR(c[i], -b[i], 1e-12) << i;
            energy += c[i] * c[i];
        }
        // Two corrections of zero would also be opposite, so the tap must have a real effect.
        EXPECT_GT(energy, 1.0);
    }
}

TEST(Rilt, TheFullRateFilterAlternatesItsSignsFrameByFrame)
{
    // Only the 22K tap, at 0: gain +2, divisor 2.1.
    auto fx = fresh<Rilt::Rilt>(44100.0f, {{0, 0.0f}});
    const auto out = runMono(fx, {1.0, 0.5, -0.25});
    constexpr double D = 2.1;
    constexpr double leak = 0.00390625;
    // Frame 0, sign clear: the difference 0 − 1 goes into the second accumulator.
    double P = 1.0, Q = -1.0;
    // The input 1.0 plus twice -1 gives -1.
    EXPECT_DOUBLE_EQ(out[0], 1.0 + 2.0 * Q);
    // Q is updated first and P then uses the new Q, so the two lines can't be swapped. Here Q
    // becomes about -0.4725 and P about 0.4735.
    Q = (Q - (Q - P) * leak) / D;
    P = (P - (P - Q) * leak) / D;
    // Frame 1, sign set: the difference 1 − 0.5 goes into the first.
    P += 0.5;
    Q -= 0.5;
    // P is now about 0.9735, so the output is about 2.4469. Reading Q instead would give a
    // negative result, which is how a wrong sign order would show.
    EXPECT_DOUBLE_EQ(out[1], 0.5 + 2.0 * P);
    Q = (Q - (Q - P) * leak) / D;
    P = (P - (P - Q) * leak) / D;
    // Frame 2, sign clear again.
    Q += 0.75;
    P -= 0.75;
    EXPECT_DOUBLE_EQ(out[2], -0.25 + 2.0 * Q);
}

TEST(Rilt, OutputLevelOnlyAttenuatesAndDryWetMixes)
{
    const auto in = noise(200, 35u);
    auto full = fresh<Rilt::Rilt>(44100.0f, {{0, 0.9f}, {1, 0.2f}});
    auto half = fresh<Rilt::Rilt>(44100.0f, {{0, 0.9f}, {1, 0.2f}, {4, 0.5f}});
    // A level of 2.0 is set to show the upper limit: the output must be identical to that of the
    // run left at the default level, not twice as loud.
    auto loud = fresh<Rilt::Rilt>(44100.0f, {{0, 0.9f}, {1, 0.2f}, {4, 2.0f}});
    auto mixed = fresh<Rilt::Rilt>(44100.0f, {{0, 0.9f}, {1, 0.2f}, {5, 0.25f}});
    const auto f = runMono(full, in);
    const auto h = runMono(half, in);
    const auto l = runMono(loud, in);
    const auto m = runMono(mixed, in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(h[i], f[i] * 0.5);
        EXPECT_EQ(l[i], f[i]);
        EXPECT_DOUBLE_EQ(m[i], in[i] * 0.75 + f[i] * 0.25);
    }
}

TEST(AirBandFilters, ANonFiniteSampleInOneChannelLeavesTheOtherAsItWas)
{
    checkOneChannelFault<Rilt::Rilt>({{0, 0.9f}, {1, 0.1f}, {2, 0.8f}}, "Rilt");
    checkOneChannelFault<Dusnusveilm2::Dusnusveilm2>({{0, 0.7f}}, "Dusnusveilm2");
    // Half wet covers the path where the dry signal is mixed in as well.
    checkOneChannelFault<Dusnusveilm2::Dusnusveilm2>({{0, 0.7f}, {1, 0.5f}}, "Dusnusveilm2 half wet");
}

// ---- Rilt2 -----------------------------------------------------------------------------

TEST(Rilt2, AtItsDefaultsNoInputComesThrough)
{
    auto fx = fresh<Rilt2::Rilt2>(44100.0f);
    // At the default Dry/Wet of 1 no dry signal is left, and taps at their defaults add no
    // correction, so the result is exactly 0.
    for (double v : runMono(fx, noise(200, 36u))) EXPECT_EQ(v, 0.0);
}

TEST(Rilt2, UpToThreeQuartersWetTheFullDrySignalPassesWithTheCorrection)
{
    // The wet amounts are 0.75 and half of it. Subtracting the whole input leaves corrections in
    // the ratio of two to one only if the dry signal is still at full level in both runs.
    const auto in = noise(400, 37u);
    auto a = fresh<Rilt2::Rilt2>(44100.0f, {{0, 0.0f}, {4, 0.75f}});
    auto b = fresh<Rilt2::Rilt2>(44100.0f, {{0, 0.0f}, {4, 0.375f}});
    const auto ca = difference(runMono(a, in), in);
    const auto cb = difference(runMono(b, in), in);
    double energy = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        EXPECT_NEAR(ca[i], 2.0 * cb[i], 1e-12) << i;
        energy += ca[i] * ca[i];
    }
    EXPECT_GT(energy, 1.0);
}

TEST(Rilt2, AtHighRatesTheFiltersRunOncePerCycleAndTheCorrectionIsInterpolated)
{
    // At 96 kHz the filters run on every second frame. Material at twice the rate with
    // each sample doubled hands them the frames they see at 48 kHz, so the corrections
    // c(k) are the same; 96 kHz plays c(k − 1) at a run and the midpoint of c(k − 1)
    // and c(k) after it, each averaged with the value played before.
    const auto slow = noise(200, 38u);
    std::vector<double> doubled;
    for (double v : slow)
    {
        doubled.push_back(v);
        doubled.push_back(v);
    }
    // Dry/Wet 1: no dry signal, only the correction.
    auto base = fresh<Rilt2::Rilt2>(48000.0f, {{0, 0.8f}, {1, 0.1f}, {2, 1.0f}, {3, 0.3f}});
    auto fast = fresh<Rilt2::Rilt2>(96000.0f, {{0, 0.8f}, {1, 0.1f}, {2, 1.0f}, {3, 0.3f}});
    const auto c = runMono(base, slow);
    const auto out = runMono(fast, doubled);
    std::vector<double> played(doubled.size(), 0.0);
    // The first entries show the pattern: played[1] is 0, played[2] is half of c(0), played[3] is
    // c(0) and played[4] is the midpoint of c(0) and c(1). The bounds check is needed because the
    // last run's midpoint would fall one past the end.
    for (std::size_t k = 0; k < slow.size(); ++k)
    {
        const double before = k > 0 ? c[k - 1] : 0.0;
        played[2 * k + 1] = before;
        if (2 * k + 2 < played.size()) played[2 * k + 2] = (before + c[k]) * 0.5;
    }
    for (std::size_t n = 0; n < out.size(); ++n)
    {
        // Averaging with the value before smooths the steps: frame 2 gives a quarter of c(0) and
        // frame 3 three quarters of it.
        const double expected = (played[n] + (n > 0 ? played[n - 1] : 0.0)) * 0.5;
        EXPECT_DOUBLE_EQ(out[n], expected) << n;
    }
}

TEST(Rilt2, LoweringTheRateBetweenBlocksKeepsTheCycleInside)
{
    auto fx = fresh<Rilt2::Rilt2>(192000.0f, {{0, 0.0f}, {1, 1.0f}, {2, 0.0f}});
    // Three frames stop partway through a cycle at 192 kHz. At 44.1 kHz the filters run on every
    // frame, so the first one must already produce a correction, which the last check asks for.
    runMono(fx, noise(3, 39u));
    fx.sampleRate = 44100.0f;
    const auto out = runMono(fx, noise(50, 40u));
    for (double v : out) EXPECT_TRUE(std::isfinite(v));
    EXPECT_NE(out[0], 0.0);
}

// ---- Rilt3 and Rilt4 -------------------------------------------------------------------

TEST(Rilt3, AtItsDefaultsTheInputPassesAndTheTwoBandsAddUpToIt)
{
    const auto in = noise(500, 41u);
    auto both = fresh<Rilt3::Rilt3>(44100.0f);
    // Parameter 0 at 0 mutes the air and leaves the ground, and parameter 1 at 0 does the
    // opposite. The two halves come from separate instances, so their sum matches the input only
    // if the split doesn't depend on either level.
    auto ground = fresh<Rilt3::Rilt3>(44100.0f, {{0, 0.0f}});
    auto air = fresh<Rilt3::Rilt3>(44100.0f, {{1, 0.0f}});
    const auto b = runMono(both, in);
    const auto g = runMono(ground, in);
    const auto a = runMono(air, in);
    double airEnergy = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        EXPECT_NEAR(b[i], in[i], 1e-14);
        EXPECT_NEAR(g[i] + a[i], in[i], 1e-14);
        airEnergy += a[i] * a[i];
    }
    // Without this, a split that puts everything into the ground band would also add up to the
    // input.
    EXPECT_GT(airEnergy, 1.0);
}

TEST(Rilt3, TheUpperHalfOfAirIsExponential)
{
    const auto in = noise(300, 42u);
    auto half = fresh<Rilt3::Rilt3>(44100.0f, {{1, 0.0f}});
    const auto a = runMono(half, in);
    struct Case
    {
        float rate;
        double gain;
    };
    for (const Case c : {Case{44100.0f, 16.0}, Case{48000.0f, 16.49}, Case{192000.0f, 33.98}})
    {
        auto full = fresh<Rilt3::Rilt3>(c.rate, {{0, 1.0f}, {1, 0.0f}});
        auto base = fresh<Rilt3::Rilt3>(c.rate, {{1, 0.0f}});
        const auto f = runMono(full, in);
        const auto b = runMono(base, in);
        // The ground is muted in both runs, so they differ by a constant factor and one frame is
        // enough to read it. The base run sits at the default, where the air has a gain of 1, so
        // the ratio is the gain itself.
        EXPECT_NEAR(f[100] / b[100], c.gain, 0.01) << c.rate;
    }
    auto lower = fresh<Rilt3::Rilt3>(44100.0f, {{0, 0.25f}, {1, 0.0f}});
    const auto l = runMono(lower, in);
    // Below the middle the gain is linear: 0.25 is half of the neutral setting and halves the air.
    EXPECT_NEAR(l[100], 0.5 * a[100], 1e-12);
}

TEST(Rilt4, RatioZeroIsRilt3AndRatioOneLimitsLevelAndSlew)
{
    const auto in = noise(600, 43u);
    auto three = fresh<Rilt3::Rilt3>(44100.0f, {{0, 0.9f}});
    auto four = fresh<Rilt4::Rilt4>(44100.0f, {{0, 0.9f}});
    EXPECT_EQ(runMono(four, in), runMono(three, in));

    auto limited = fresh<Rilt4::Rilt4>(44100.0f, {{0, 0.9f}, {3, 1.0f}});
    const auto out = runMono(limited, in);
    // About 0.2704, the largest step allowed from an output of 0. The cosine makes it smaller the
    // louder the previous output is: from 1.0 only about 0.146 is left.
    const double darkLimit = std::pow(static_cast<double>(0.52f), 2.0);
    double previous = 0.0;
    for (double v : out)
    {
        EXPECT_LE(std::fabs(v), 1.0);
        // The limit is taken from the last output, not the last input, so the check has to follow
        // the output from frame to frame. It starts at 0, which holds the first frame to the same
        // rule.
        EXPECT_LE(std::fabs(v - previous), darkLimit * std::cos(previous * previous) + 1e-12);
        previous = v;
    }
}

TEST(Rilt3, ANonFiniteSampleCostsOnlyItself)
{
    std::vector<double> in = testSignal(300);
    in[10] = std::nan("");
    Rilt3::Rilt3 three;
    Rilt4::Rilt4 four;
    Rilt::Rilt one;
    // At its defaults Rilt passes the input unchanged. Moving a tap to 1 gives the spoilt sample a
    // filter to pass through, and Rilt2 gets the same setting.
    one.setParameter(0, 1.0f);
    Rilt2::Rilt2 two;
    two.setParameter(0, 1.0f);
    for (TavirOmnivarBase* fx : std::initializer_list<TavirOmnivarBase*>{&three, &four, &one, &two})
    {
        fx->sampleRate = 44100.0f;
        const auto out = runMono(*fx, in);
        // The spoilt frame is number 10, so the effects have 20 frames to come back. The frames
        // between are left unchecked.
        for (std::size_t i = 30; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out[i])) << i;
    }
}

// ---- DugiakRilt ------------------------------------------------------------------------

TEST(DugiakRilt, AtTheCentreSignalsWithinTheDeadZonePass)
{
    const auto in = testSignal(300);
    // Limit is turned fully up to show that it has nothing to act on while Boost is at its centre.
    auto fx = fresh<DugiakRilt::DugiakRilt>(44100.0f, {{1, 1.0f}});
    EXPECT_EQ(runMono(fx, in), in);
}

// Both channels' gains and slew clips run side by side.
TEST(DugiakRilt, TheChannelsStayApart)
{
    checkChannelsApart<DugiakRilt::DugiakRilt>(44100.0f);
    checkChannelsApart<DugiakRilt::DugiakRilt>(96000.0f);
}

TEST(DugiakRilt, TheEndsExaggerateOrAverageTheStep)
{
    // A steady ramp: after the gain has settled, Boost 1 gives x + 1.5 × the step and
    // Boost 0 the average of the sample and its predecessor.
    std::vector<double> ramp(200);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.001 * static_cast<double>(i + 1);
    auto bright = fresh<DugiakRilt::DugiakRilt>(44100.0f, {{0, 1.0f}});
    auto dark = fresh<DugiakRilt::DugiakRilt>(44100.0f, {{0, 0.0f}});
    const auto b = runMono(bright, ramp);
    const auto d = runMono(dark, ramp);
    // The ramp ends at 0.2, so the bright end must give 0.2015 and the dark end 0.1995. The mean
    // of a sample and the one before it lies half a step below the sample. Only the last frame is
    // compared, after 199 frames of settling.
    EXPECT_NEAR(b.back(), ramp.back() + 1.5 * 0.001, 1e-12);
    EXPECT_NEAR(d.back(), ramp.back() - 0.5 * 0.001, 1e-12);
}

TEST(DugiakRilt, LimitLowersTheGainOnLargeSlopesAndANonFiniteSampleIsForgotten)
{
    const auto in = noise(400, 44u);
    auto plain = fresh<DugiakRilt::DugiakRilt>(44100.0f, {{0, 1.0f}});
    auto limited = fresh<DugiakRilt::DugiakRilt>(44100.0f, {{0, 1.0f}, {1, 1.0f}});
    const auto p = difference(runMono(plain, in), in);
    const auto l = difference(runMono(limited, in), in);
    double pe = 0.0, le = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        pe += p[i] * p[i];
        le += l[i] * l[i];
    }
    // Only the direction is fixed: with the same input and Boost, the limited run must add less
    // energy than the free one.
    EXPECT_LT(le, pe);

    std::vector<double> spoilt = testSignal(100);
    spoilt[5] = std::nan("");
    auto fx = fresh<DugiakRilt::DugiakRilt>(44100.0f, {{0, 1.0f}});
    const auto out = runMono(fx, spoilt);
    // The spoilt sample is at frame 5. With Boost at 1 the step between neighbouring samples is in
    // use, so the next frame sees the bad value as well, and the check leaves some room before it
    // starts.
    for (std::size_t i = 20; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out[i])) << i;
}
} // namespace
} // namespace taviromnivar::testing
