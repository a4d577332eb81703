// Every filter type, mode and slope at every host rate the plug-in is used at, with the
// cutoff and resonance swept across their ranges and parked at their extremes: the
// output stays finite and bounded, and processing allocates nothing.

#include "AllocationCounter.h"
#include "FilterTestSupport.h"

#include "engine/Filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace vorla;
using namespace vorlatest;

namespace
{
struct SweepCase
{
    int ftype;
    int mode;
    int slope;
    double hostRate;
};

std::vector<SweepCase> allCases()
{
    std::vector<SweepCase> cases;
    for (int ftype = 0; ftype < kNumFilterTypes; ++ftype)
        for (int mode = 0; mode < 5; ++mode)
            for (int slope = 0; slope < (ftype >= 10 ? 4 : 1); ++slope)
                for (double rate : {44100.0, 48000.0, 96000.0, 192000.0})
                    cases.push_back({ftype, mode, slope, rate});
    return cases;
}

std::string caseName(const testing::TestParamInfo<SweepCase>& info)
{
    const SweepCase& c = info.param;
    return "ftype" + std::to_string(c.ftype) + "_mode" + std::to_string(c.mode) + "_slope" +
           std::to_string(c.slope) + "_" + std::to_string(static_cast<int>(c.hostRate));
}

// A full-scale sine or white noise; the sine runs without drive, the noise at full drive.
enum class Signal
{
    sine,
    noise
};

// Output peak of one run, or NaN when a sample was not finite.
double runSweep(const SweepCase& c, Signal signal)
{
    const double fs = 2.0 * c.hostRate; // the processor filters at twice the host rate
    auto f = createFilter(c.ftype);
    f->setMode(c.mode);
    f->setDrive(signal == Signal::noise ? 1.0 : 0.0);
    f->reset(0.0);
    f->setMorph(static_cast<double>(c.mode % 3) / 2.0);
    f->setSlope(c.slope);
    f->setRampLength(static_cast<int>(std::trunc(c.hostRate * 50.0 * 0.5 / 1000.0)));

    constexpr int kSweep = 16384;
    constexpr int kCorner = 2048;
    // Cutoff and resonance positions (0..1) parked at the four extremes after the sweep.
    constexpr double corners[4][2] = {{0.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {1.0, 0.0}};
    std::uint32_t seed = 0x9e3779b9u;
    double peak = 0.0;
    const std::int64_t before = vorlatest::allocationCount();
    for (int n = 0; n < kSweep + 4 * kCorner; ++n)
    {
        double v, r;
        if (n < kSweep)
        {
            const double t = static_cast<double>(n) / kSweep;
            v = triangle(3.0 * t);
            r = triangle(2.0 * t + 0.25);
        }
        else
        {
            const int k = (n - kSweep) / kCorner;
            v = corners[k][0];
            r = corners[k][1];
        }
        const double x = signal == Signal::sine ? std::sin(2.0 * M_PI * 440.0 * n / fs) : whiteNoise(seed);
        f->updateCoefficients(fs, cutoffFromPosition(v), r);
        const double y = f->processSample(x);
        f->tickRamps();
        if (!std::isfinite(y)) return std::nan("");
        peak = std::max(peak, std::abs(y));
    }
    const std::int64_t after = vorlatest::allocationCount();
    EXPECT_EQ(after, before) << "processing allocated";
    return peak;
}
} // namespace

class FilterSweep : public testing::TestWithParam<SweepCase>
{
};

// How loud a full-scale input may come out. Resonant types ring well above the input at
// full resonance, and the engine's level compensation can add up to 15x while it catches
// up; runaway states grow far beyond these figures within a few hundred samples.
double outputBound(int ftype)
{
    switch (ftype)
    {
    case 6:
        return 128.0; // band stop and peak add to the driven input (+36 dB at full drive)
    case 10:
        return 500.0; // "SVF" has no level compensation: its resonant peaks pass unscaled
    case 13:
    case 14:
    case 16:
        return 1000.0; // "SEM" at its rails, "Bitcrush" steps, eight feed-forward combs
    case 27:
    case 30:
        return 8000.0; // 16-pole designs at full resonance
    case 28:
    case 37:
        return 40000.0; // 16-pole Chebyshev with 3 dB ripple; eight "Nyquist AA" sections at Q 3
    default:
        return 100.0;
    }
}

TEST_P(FilterSweep, SineAndNoiseStayFiniteAndBounded)
{
    for (Signal s : {Signal::sine, Signal::noise})
    {
        const double peak = runSweep(GetParam(), s);
        ASSERT_TRUE(std::isfinite(peak)) << (s == Signal::sine ? "sine" : "noise") << ": non-finite output";
        EXPECT_LE(peak, outputBound(GetParam().ftype)) << (s == Signal::sine ? "sine" : "noise");
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, FilterSweep, testing::ValuesIn(allCases()), caseName);

TEST(FilterInput, NonFiniteSamplesDoNotPoisonTheState)
{
    // "Linear" (ftypes 0 and 1) leaves its input unchecked.
    for (int ftype = 2; ftype < kNumFilterTypes; ++ftype)
    {
        auto f = createFilter(ftype);
        f->setMode(0);
        f->reset(0.0);
        f->setRampLength(0);
        const double fs = 96000.0;
        for (int n = 0; n < 4000; ++n)
        {
            const double x = n == 100 ? std::nan("") : (n == 101 ? INFINITY : std::sin(0.05 * n));
            f->updateCoefficients(fs, 2000.0, 0.5);
            const double y = f->processSample(x);
            f->tickRamps();
            ASSERT_TRUE(std::isfinite(y)) << "ftype " << ftype << " sample " << n;
        }
    }
}
