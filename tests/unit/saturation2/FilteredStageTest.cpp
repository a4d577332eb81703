// The two filtered stage clippers: their gain laws, silence at zero gain, DC removal,
// the bend at full drive, and the rates where the corner would lie past half the rate.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/Geidrouk.h"
#include "host/effects/saturation/LKoryltPletein.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
std::vector<double> sine(double frequency, double rate, std::size_t frames, double amplitude)
{
    std::vector<double> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = amplitude * std::sin(2.0 * 3.141592653589793 * frequency * static_cast<double>(i) / rate);
    return out;
}

double peakOf(const std::vector<double>& v, std::size_t from = 0)
{
    double peak = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

template <class Effect>
std::vector<double> runWith(float gainParam, const std::vector<double>& in, float rate)
{
    auto fx = fresh<Effect>(rate, {{0, gainParam}});
    fx.setSeeds(0, 0); // the guard then maps silence to silence
    return runMono(fx, in);
}

struct GainLawCase
{
    const char* name;
    std::vector<double> (*run)(float, const std::vector<double>&, float);
    float setting;
    double gain; // relative to the setting of 0.1
};

// In the small-signal region both stages are linear, so a gain setting must match the
// unity setting on a scaled input.
TEST(FilteredStages, GainLaws)
{
    const GainLawCase cases[] = {
        {"Geidrouk", &runWith<Geidrouk::Geidrouk>, 0.05f, 0.25},
        {"Geidrouk", &runWith<Geidrouk::Geidrouk>, 0.2f, 4.0},
        {"LKoryltPletein", &runWith<LKoryltPletein::LKoryltPletein>, 0.05f, 0.0625},
        {"LKoryltPletein", &runWith<LKoryltPletein::LKoryltPletein>, 0.2f, 16.0},
    };
    const std::vector<double> in = sine(1000.0, 44100.0, 256, 0.001);
    for (const GainLawCase& c : cases)
    {
        std::vector<double> scaled(in);
        for (double& v : scaled) v *= c.gain;
        const std::vector<double> a = c.run(c.setting, in, 44100.0f);
        const std::vector<double> b = c.run(0.1f, scaled, 44100.0f);
        for (std::size_t i = 1; i < in.size(); ++i)
            ASSERT_LT(relativeError(a[i], b[i]), 1e-6) << c.name << " " << c.setting << " frame " << i;
    }
}

TEST(FilteredStages, NoGainIsSilence)
{
    const std::vector<double> in = sine(440.0, 44100.0, 512, 0.9);
    for (const auto& out : {runWith<Geidrouk::Geidrouk>(0.0f, in, 44100.0f),
                            runWith<LKoryltPletein::LKoryltPletein>(0.0f, in, 44100.0f)})
        for (const double v : out) ASSERT_EQ(v, 0.0);

    // With live seeds the guard's values are scaled away too; only the float dither is left.
    auto fx = fresh<LKoryltPletein::LKoryltPletein>(44100.0f, {{0, 0.0f}});
    const auto out = runConstant<float>(fx, 64, 0.5f, -0.5f);
    for (const float v : out.left) EXPECT_LE(std::fabs(v), 5.46e-8f);
}

TEST(FilteredStages, DirectCurrentDecays)
{
    const std::vector<double> in(88200, 0.5);
    const auto geidrouk = runWith<Geidrouk::Geidrouk>(0.1f, in, 44100.0f);
    const auto korylt = runWith<LKoryltPletein::LKoryltPletein>(0.1f, in, 44100.0f);
    EXPECT_GT(geidrouk[10], 0.4);
    EXPECT_GT(korylt[10], 0.4);
    // The stage's own highpass is near 4.8 Hz; the input stage's is near 13 Hz, followed
    // by one near 2 Hz that pulls the small remainder through zero before it settles.
    EXPECT_LT(std::fabs(korylt.back()), 1e-3);
    EXPECT_LT(std::fabs(geidrouk.back()), 0.05);
    EXPECT_LT(std::fabs(geidrouk.back()), std::fabs(geidrouk[4410]));
}

// Driven far into the clamp, a steady input leaves the stage as the bent full scale:
// 1 − 0.1768, once the filters have settled (their gain at DC is 1).
TEST(FilteredStages, FullDriveSettlesAtTheBentFullScale)
{
    for (const double sign : {1.0, -1.0})
    {
        const auto out =
            runWith<LKoryltPletein::LKoryltPletein>(1.0f, std::vector<double>(2000, sign), 44100.0f);
        EXPECT_NEAR(out.back(), sign * 0.8232, 1e-9);
    }
    // A small signal passes the bend almost as it is: at the input stage's unity setting
    // the 1 kHz tone comes out at nearly its own level.
    const auto small = runWith<Geidrouk::Geidrouk>(0.1f, sine(1000.0, 44100.0, 4410, 0.01), 44100.0f);
    EXPECT_NEAR(peakOf(small, 2205), 0.01, 0.0005);
}

// Below about 38 kHz (31 kHz for the output stage) the fixed corner would lie past half
// the sample rate, where the lowpass design is unstable. The corner is held just below
// half the rate instead, and the output stays bounded.
TEST(FilteredStages, LowRatesStayBounded)
{
    for (const float rate : {8000.0f, 22050.0f, 32000.0f, 38000.0f})
    {
        const std::vector<double> in = sine(997.0, rate, static_cast<std::size_t>(rate), 1.0);
        const auto geidrouk = runWith<Geidrouk::Geidrouk>(0.1f, in, rate);
        const auto korylt = runWith<LKoryltPletein::LKoryltPletein>(1.0f, in, rate);
        EXPECT_LT(peakOf(geidrouk), 1.5) << rate;
        EXPECT_LT(peakOf(korylt), 1.5) << rate;
        EXPECT_GT(peakOf(geidrouk, geidrouk.size() / 2), 0.5) << rate;
    }
}
} // namespace
} // namespace taviromnivar::testing
