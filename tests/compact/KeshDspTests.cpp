/*
 * Checks the shared DSP helpers directly, without a plugin or host: sample clean-up, decibel
 * conversion, the state variable filter, the compressor's knee curve and smoothing, and
 * four-character codes. The filter tests keep an SvfState per run, set its coefficients first and
 * then feed it one sample at a time, since each output depends on the state left by the last.
 */
#include "KeshDsp.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

TEST(KeshDsp, SanitizeDenormal)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float zeroed[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 0.0f, 1e-39f, -1e-40f};
    for (float x : zeroed) EXPECT_EQ(kesh::sanitizeDenormal(x), 0.0f) << x;
    // The smallest normal float, about 1.1754944e-38, is itself kept; only magnitudes below it
    // count as denormal.
    const float kept[] = {-1.2e-38f, 3e38f, 1.0f, -0.5f, 1.1754944e-38f};
    for (float x : kept) EXPECT_EQ(kesh::sanitizeDenormal(x), x) << x;
}

TEST(KeshDsp, DecibelConversions)
{
    EXPECT_EQ(kesh::fromDb(0.0f), 1.0f);
    EXPECT_EQ(kesh::toDb(1.0f), 0.0f);
    EXPECT_NEAR(kesh::fromDb(6.0206f), 2.0f, 1e-5);
    EXPECT_NEAR(kesh::fromDb(-20.0f), 0.1f, 1e-7);
    EXPECT_NEAR(kesh::toDb(0.5f), -6.0206f, 1e-4);
    // Silence has no finite logarithm, so the level bottoms out at -160 dB. The next check shows
    // that the sign is dropped: -0.1 reads as -20 dB.
    EXPECT_EQ(kesh::levelDb(0.0f), -160.0f);
    EXPECT_NEAR(kesh::levelDb(-0.1f), -20.0f, 1e-5);
}

TEST(KeshDsp, SvfSilentStateStaysSilent)
{
    for (double g : {0.01, 0.5, 3.0})
        for (float lo : {0.0f, 1.0f})
        {
            kesh::SvfState s;
            s.k = 1.5;
            s.g = g;
            for (int i = 0; i < 100; ++i) EXPECT_EQ(kesh::svfProcess(s, 0.0f, lo, 1.0f - lo), 0.0f);
            EXPECT_EQ(s.s1, 0.0);
            EXPECT_EQ(s.s2, 0.0);
        }
}

TEST(KeshDsp, SvfCoefficients)
{
    kesh::SvfState s;
    kesh::svfSetCoefficients(s, 48000.0, 1000.0, 0.25);
    EXPECT_EQ(s.k, 1.5);
    // The tangent prewarps the corner so that it lands on 1000 Hz despite the bilinear transform's
    // frequency warping.
    EXPECT_DOUBLE_EQ(s.g, std::tan(M_PI * 1000.0 / 48000.0));
}

// The low and high halves of a crossover: a tone far below the frequency passes the low half,
// a tone far above it passes the high half; DC passes the low half at unity gain.
TEST(KeshDsp, SvfCrossoverBands)
{
    const double rate = 48000.0;
    struct Case
    {
        double tone;
        float lowMix, highMix;
        double minRms, maxRms;
    };
    // A full-scale sine has an RMS of about 0.707, so the 0.05 limit on the rejected band means at
    // least 23 dB of attenuation.
    const Case cases[] = {{50.0, 1.0f, 0.0f, 0.45, 0.75},
                          {50.0, 0.0f, 1.0f, 0.0, 0.05},
                          {15000.0, 0.0f, 1.0f, 0.6, 0.75},
                          {15000.0, 1.0f, 0.0f, 0.0, 0.05}};
    for (const Case& c : cases)
    {
        kesh::SvfState s;
        kesh::svfSetCoefficients(s, rate, 1000.0, 0.25);
        double sum = 0.0;
        const int n = 48000;
        for (int i = 0; i < n; ++i)
        {
            const float x = float(std::sin(2.0 * M_PI * c.tone * i / rate));
            const float y = kesh::svfProcess(s, x, c.lowMix, c.highMix);
            // Only the second half is summed, after the filter's start-up transient has died away.
            // Those 24000 samples hold whole periods of both tones, 25 at 50 Hz.
            if (i >= n / 2) sum += double(y) * y;
        }
        const double rms = std::sqrt(sum / (n / 2));
        EXPECT_GE(rms, c.minRms) << c.tone << " " << c.lowMix;
        EXPECT_LE(rms, c.maxRms) << c.tone << " " << c.lowMix;
    }
    kesh::SvfState dc;
    kesh::svfSetCoefficients(dc, rate, 1000.0, 0.25);
    float y = 0.0f;
    for (int i = 0; i < 20000; ++i) y = kesh::svfProcess(dc, 1.0f, 1.0f, 0.0f);
    EXPECT_NEAR(y, 1.0f, 1e-4);
}

TEST(KeshDsp, KneeCurveRegions)
{
    using kesh::KneeRegion;
    struct Case
    {
        float level, threshold, ratio, width, y;
        KneeRegion region;
    };
    // Above the knee, y = threshold + (level - threshold) / ratio: -20 + 10 / 4 = -17.5. Inside
    // it, (1 / ratio - 1) * (level - threshold + width / 2)^2 / (2 * width) is added to the level,
    // about -0.56 dB at the threshold with width 6.01. In the last case the bend is smaller than
    // the tolerance, so the region check is what tells it from below.
    const Case cases[] = {
        {-30.0f, -20.0f, 4.0f, 6.01f, -30.0f, KneeRegion::below},
        {-10.0f, -20.0f, 4.0f, 6.01f, -17.5f, KneeRegion::above},
        {-20.0f, -20.0f, 4.0f, 6.01f, -20.0f + (0.25f - 1.0f) * 3.005f * 3.005f / 12.02f, KneeRegion::knee},
        {0.0f, -20.0f, 1.0f, 0.01f, 0.0f, KneeRegion::above},
        {-20.004f, -20.0f, 4.0f, 0.01f, -20.004f + (0.25f - 1.0f) * 0.001f * 0.001f / 0.02f,
         KneeRegion::knee},
    };
    for (const Case& c : cases)
    {
        KneeRegion r;
        EXPECT_NEAR(kesh::kneeCurve(c.level, c.threshold, c.ratio, c.width, &r), c.y, 1e-4) << c.level;
        EXPECT_EQ(r, c.region) << c.level;
    }
}

TEST(KeshDsp, SmoothReductionMovesTowardsTarget)
{
    // Attack when rising, release when falling, exact when equal.
    EXPECT_FLOAT_EQ(kesh::smoothReduction(0.0f, 10.0f, 0.9f, 0.99f), 1.0f);
    // The result is the old value times the coefficient plus the target times the remainder: 0.99
    // * 10 + 0.01 * 0 = 9.9. A coefficient nearer 1 therefore moves more slowly.
    EXPECT_FLOAT_EQ(kesh::smoothReduction(10.0f, 0.0f, 0.9f, 0.99f), 9.9f);
    EXPECT_FLOAT_EQ(kesh::smoothReduction(3.0f, 3.0f, 0.9f, 0.99f), 3.0f);
    // 10 ms at 48 kHz is 480 samples, so the coefficient is exp(-1 / 480), about 0.9979.
    EXPECT_NEAR(kesh::timeCoefficient(10.0f, 48000.0f), std::exp(-1000.0 / 480000.0), 1e-7);
}

TEST(KeshDsp, FourCharCode)
{
    // The first character lands in the highest byte: K is 0x4B, V 0x56, R 0x52 and B 0x42.
    EXPECT_EQ(kesh::fourCharCode("KVRB"), 0x4B565242);
}

} // namespace
