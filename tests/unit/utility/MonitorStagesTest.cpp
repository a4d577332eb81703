/*
 * Tests the monitoring building blocks directly, without an effect around them. Callers own the
 * state: an AllpassBank holds buffers, counters and delays, the slew stage updates a caller's
 * variable, and a biquad array carries coefficients and history together. The delays are set with
 * setDelays before a bank processes samples, and designBandpass fills the coefficients before
 * bandpassStep uses them.
 */
#include "host/effects/utility/MonitorStages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace taviromnivar::monitor
{
TEST(MonitorStages, DelayLengthsFollowTheRateAndStayInsideTheBuffers)
{
    struct Case
    {
        double rate;
        int a, b, c, d;
    };
    // Lengths are the 44100 Hz values times the rate ratio, cut to whole samples and capped at
    // 1502. At 48000 Hz, 179 * 1.0884 is 194.8 and becomes 194; at 352800 Hz, 191 * 8 is 1528 and
    // is held at 1502.
    const Case cases[] = {{44100.0, 149, 179, 191, 223},
                          {48000.0, 162, 194, 207, 242},
                          {352800.0, 1192, 1432, 1502, 1502},
                          {384000.0, 1297, 1502, 1502, 1502}};
    auto bank = std::make_unique<AllpassBank>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        bank->setDelays(overallScale(static_cast<float>(c.rate)));
        EXPECT_EQ(bank->delay[AllpassBank::A], c.a);
        EXPECT_EQ(bank->delay[AllpassBank::B], c.b);
        EXPECT_EQ(bank->delay[AllpassBank::C], c.c);
        EXPECT_EQ(bank->delay[AllpassBank::D], c.d);
    }
}

TEST(MonitorStages, SubBassGainsAndDcGain)
{
    EXPECT_EQ(kSubsGains[1], 1.315);
    EXPECT_EQ(kSubsGains[2], 1.23625);
    EXPECT_DOUBLE_EQ(kSubsGains[8], 1.0420474243164062);
    EXPECT_DOUBLE_EQ(kSubsGains[25], 1.0003160682524292);
    // The product starts from the drive and skips index 0, so the drive stands in for that entry.
    // The part of each checked gain above 1 shrinks by a quarter per stage: 0.315 at stage 1,
    // 0.23625 at stage 2, about 0.04205 at stage 8. The product is the gain for a constant that
    // GraemTus settles at.
    double product = kSubsDrive;
    for (int s = 1; s < kPoleCount; ++s) product *= kSubsGains[static_cast<std::size_t>(s)];
    EXPECT_NEAR(product, 4.5330037, 1e-7);
}

TEST(MonitorStages, SlewStage)
{
    struct Case
    {
        double previous, x, out;
    };
    // The cases cover a plain step, clipping on both sides, no change, and a step of about 0.4343
    // that lands on the limit of 1.
    const Case cases[] = {{0.0, 0.4, 0.4 * 2.302585092994046},
                          {0.0, 0.5, 1.0},
                          {0.3, -0.3, -1.0},
                          {0.25, 0.25, 0.0},
                          {0.0, 1.0 / 2.302585092994046, 1.0}};
    for (const Case& c : cases)
    {
        double last = c.previous;
        EXPECT_DOUBLE_EQ(slewStage(c.x, last), c.out);
        EXPECT_EQ(last, c.x); // the unscaled input is remembered
    }
}

TEST(MonitorStages, PeakChainIsBoundedByItsScale)
{
    auto bank = std::make_unique<AllpassBank>();
    bank->setDelays(1.0);
    double largest = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        // A full-scale square wave that flips every 37 samples drives the left side, and a sine
        // three times full scale drives the right.
        double L = (i / 37) % 2 == 0 ? 1.0 : -1.0;
        double R = std::sin(i * 0.01) * 3.0;
        peakChain(*bank, L, R);
        largest = std::max({largest, std::fabs(L), std::fabs(R)});
    }
    // An arcsine cannot exceed pi / 2, and the chain scales last, so the peak is 0.63679 * 1.5708,
    // about 1.00027.
    const double ceiling = 0.63679 * 3.141592653589793 / 2.0;
    EXPECT_LE(largest, ceiling + 1e-12);
    EXPECT_GT(largest, 1.0); // loud input reaches past full scale: nothing clamps it
}

TEST(MonitorStages, PeakChainFirstSampleWorkedByHand)
{
    auto bank = std::make_unique<AllpassBank>();
    bank->setDelays(1.0);
    double L = 0.5;
    double R = -0.25;
    peakChain(*bank, L, R);
    // Fresh buffers: each stage writes its input at slot 1, steps to slot 0 (still
    // silent) and takes the arcsine of half its input.
    double expectL = std::asin(0.5);
    double expectR = std::asin(-0.25);
    for (int s = 0; s < 4; ++s)
    {
        expectL = std::asin(0.5 * expectL);
        expectR = std::asin(0.5 * expectR);
    }
    EXPECT_DOUBLE_EQ(L, expectL * 0.63679);
    EXPECT_DOUBLE_EQ(R, expectR * 0.63679);
    EXPECT_EQ(bank->count[AllpassBank::A], 0);
}

TEST(MonitorStages, CrossfeedAllpassReturnsItsInputWhileTheCounterIsInRange)
{
    auto bank = std::make_unique<AllpassBank>();
    bank->setDelays(1.0);
    // A reference, so that each call moves the bank's own counter. The 400 samples go round the
    // 149-sample delay more than twice, which brings the wrap into the test.
    int& counter = bank->count[AllpassBank::A];
    const int n = bank->delay[AllpassBank::A];
    for (int i = 0; i < 400; ++i)
    {
        const double inL = std::sin(i * 0.3);
        const double inR = std::cos(i * 0.17);
        double a = 0.0;
        double b = 0.0;
        crossAllpass(bank->left[AllpassBank::A], bank->right[AllpassBank::A], counter, n, inL, inR, a, b);
        ASSERT_NEAR(a, inL, 1e-15) << i;
        ASSERT_NEAR(b, inR, 1e-15) << i;
    }
    EXPECT_NE(bank->left[AllpassBank::A][5], 0.0); // the buffer still receives the values
}

TEST(MonitorStages, BandpassPassesItsCentreAtUnity)
{
    // A small sine at the centre passes at unity; an octave-and-more away it drops.
    auto amplitudeAt = [](double hz, double rate, double f, double q)
    {
        double biquad[kBiquadSize] = {};
        designBandpass(biquad, f, q);
        double peak = 0.0;
        for (int i = 0; i < 40000; ++i)
        {
            const double y = bandpassStep(0.01 * std::sin(2.0 * 3.141592653589793 * hz * i / rate), biquad,
                                          biquad[kState1], biquad[kState2]);
            // Peaks count only after 30000 samples, when the start-up transient has died away and
            // the steady level is left.
            if (i > 30000) peak = std::max(peak, std::fabs(y));
        }
        return peak;
    };
    EXPECT_NEAR(amplitudeAt(1653.75, 44100.0, 0.0375, 0.1575), 0.01, 1e-5);
    EXPECT_NEAR(amplitudeAt(1653.75, 96000.0, 0.0375 / (96000.0 / 44100.0), 0.1575), 0.01, 1e-5);
    EXPECT_NEAR(amplitudeAt(5490.45, 44100.0, 0.1245, 0.46), 0.01, 1e-5);
    EXPECT_LT(amplitudeAt(500.0, 44100.0, 0.1245, 0.46), 0.004);
}

TEST(MonitorStages, BandpassDesignLeavesA1AndTheStateAlone)
{
    double biquad[kBiquadSize] = {};
    biquad[kState1] = 0.25;
    designBandpass(biquad, 0.0375, 0.1575);
    // K is about 0.1184 here, which makes norm about 0.5664 and A0 about 0.4256.
    const double K = std::tan(3.141592653589793 * 0.0375);
    const double norm = 1.0 / (K / 0.1575 + 1.0 + K * K);
    EXPECT_DOUBLE_EQ(biquad[kA0], K / 0.1575 * norm);
    EXPECT_EQ(biquad[kA2], -biquad[kA0]);
    EXPECT_DOUBLE_EQ(biquad[kB1], 2.0 * (K * K - 1.0) * norm);
    EXPECT_DOUBLE_EQ(biquad[kB2], (1.0 - K / 0.1575 + K * K) * norm);
    // The design writes neither A1 nor the history. A caller must therefore zero A1 beforehand,
    // and can redesign a running filter without losing its state.
    EXPECT_EQ(biquad[kA1], 0.0);
    EXPECT_EQ(biquad[kState1], 0.25);
}
} // namespace taviromnivar::monitor
