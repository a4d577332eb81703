// The consoles that model outside desks: the TN pair and the RP and GF pairs, with
// their shared pan switch, tone settings, band split, mid peak and slew limiters.
#include "Consoles2Effects.h"
#include "unit/EffectTestSupport.h"

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;
using TNBuss = GriasoxTNKrizz::GriasoxTNKrizz;
using TNChannel = GriasoxTNKvoashaeng::GriasoxTNKvoashaeng;
using RPBuss = GriasoxRPKrizz::GriasoxRPKrizz;
using RPChannel = GriasoxRPKvoashaeng::GriasoxRPKvoashaeng;
using GFBuss = GriasoxGFKrizz::GriasoxGFKrizz;
using GFChannel = GriasoxGFKvoashaeng::GriasoxGFKvoashaeng;

std::vector<double> sine(int n, double amplitude, double hz, float rate, double phase = 0.3)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] =
            amplitude * std::sin(2.0 * 3.141592653589793 * hz * i / rate + phase);
    return x;
}

TEST(BandConsoles, PanSwitchSteps)
{
    const struct
    {
        float pan;
        double left, right;
    } cases[] = {{0.5f, 1.0, 1.0},   {0.375f, 1.0, 1.0}, {0.625f, 1.0, 1.0}, {0.7f, 0.5, 1.0},
                 {0.75f, 0.25, 1.0}, {1.0f, 0.0, 1.0},   {0.0f, 1.0, 0.0},   {0.3f, 1.0, 0.5},
                 {0.99f, 0.0, 1.0},  {1.5f, 0.0, 1.0},   {-0.5f, 1.0, 0.0}};
    for (const auto& c : cases)
    {
        const PanSwitch g = panSwitchGains(c.pan);
        EXPECT_EQ(g.left, c.left) << c.pan;
        EXPECT_EQ(g.right, c.right) << c.pan;
    }
}

TEST(BandConsoles, ToneSettingsAndStrides)
{
    EXPECT_EQ(toneAmount(0.0f), -1.0);
    EXPECT_EQ(toneAmount(0.25f), -0.5);
    EXPECT_EQ(toneAmount(0.5f), 0.0);
    EXPECT_EQ(toneAmount(1.0f), 3.0);
    const struct
    {
        float rate;
        int tn, rp;
    } cases[] = {{22050.0f, 1, 1},  {44100.0f, 1, 1},  {48000.0f, 1, 1},  {88200.0f, 2, 2},  {96000.0f, 2, 2},
                 {132300.0f, 3, 3}, {176400.0f, 4, 3}, {192000.0f, 4, 3}, {384000.0f, 4, 3}, {0.0f, 1, 1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(GriasoxTNKvoashaeng::tnCycleEnd(c.rate), c.tn) << c.rate;
        EXPECT_EQ(rpCycleEnd(c.rate), c.rp) << c.rate;
    }
}

TEST(BandConsoles, SmoothingAndSubsonicStages)
{
    double a = 0.25;
    double b = 0.5;
    EXPECT_EQ(smoothingStage(a, b, 1.0, 0.5), (0.5 + 0.25) * 0.5 + 0.5);
    EXPECT_EQ(b, ((1.0 - 0.25) + 0.5) * 0.5 * 0.5);
    double s = 0.1;
    const double v = subsonicStage(s, 0.2);
    EXPECT_EQ(v, std::sin(0.1 - 0.2) * 0.6 + 0.1);
    EXPECT_EQ(s, v * 0.6);
    // A chain that a NaN reached starts again from rest.
    double states[3] = {0.01, 0.02, 0.03};
    subsonicCorrection(states, std::numeric_limits<double>::quiet_NaN(), 0.1);
    EXPECT_EQ(states[0], 0.0);
    EXPECT_EQ(states[2], 0.0);
    EXPECT_EQ(subsonicCorrection(states, 0.0, 0.1), 0.0);
    // A steady input: each stage settles at -2 times its own input.
    double chain[4] = {};
    double settled = 0.0;
    for (int i = 0; i < 400; ++i) settled = subsonicCorrection(chain, 0.01, 0.001);
    EXPECT_NEAR(settled, 16.0 * 16.0 * 0.001 * 0.01, 2.56e-3 * 1e-3); // the stages are near-linear here
    // The limit holds the correction to +-4.
    double big[1] = {};
    EXPECT_EQ(subsonicCorrection(big, 1.0, 1.0), -4.0);
}

TEST(BandConsoles, TNBussAppliesAMasterBelowOneThreeTimes)
{
    const std::vector<double> x = {0.01, 0.02, -0.03, 0.015};
    Seeded<TNBuss> plain;
    const Stereo<double> unity = runDouble(plain, x);
    Seeded<TNBuss> quiet;
    quiet.setParameter(GriasoxTNKrizz::kMaster, 0.25f);
    runEmpty(quiet); // gainA 1, gainB 0.5
    EXPECT_EQ(quiet.masterGain.paramFrom, 1.0);
    EXPECT_EQ(quiet.masterGain.paramTo, 0.5);
    const Stereo<double> half = runDouble(quiet, x); // ramps from the empty call's 0.5: constant 0.5
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        // Undo the unity path's expansion to find what entered it, then expand half of it
        // and halve the result twice. Small steps never reach the slew limit.
        const double y = unity.left[i];
        const double entered = 3.0 * y / (2.0 + std::fabs(y));
        const double expected = 0.5 * 0.5 * griZeroBuss(0.5 * entered);
        EXPECT_NEAR(half.left[i], expected, 1e-15) << i;
    }
}

TEST(BandConsoles, TNBussSlewValueStaysWithinFullScale)
{
    Seeded<TNBuss> fx;
    const Stereo<double> y = runDouble(fx, {2.0, 2.0, 2.0});
    EXPECT_NEAR(y.left[0], 0.718, 1e-12);
    EXPECT_NEAR(y.left[1], 0.718 + std::cos(0.718) * 0.718, 1e-12);
    EXPECT_GT(y.left[1], 1.0); // one output passes full scale by up to one step ...
    EXPECT_EQ(fx.slewL, 1.0);  // ... while the stored value is held at it
    EXPECT_NEAR(y.left[2], 1.0 + std::cos(1.0) * 0.718, 1e-12);
    // At 88.2 kHz the step is half as large.
    Seeded<TNBuss> fast(88200.0f);
    EXPECT_NEAR(runDouble(fast, {2.0}).left[0], 0.359, 1e-12);
}

TEST(BandConsoles, TNChannelPanSwitchAndSilence)
{
    Seeded<TNChannel> fx;
    fx.setParameter(GriasoxTNKvoashaeng::kPan, 1.0f);
    const Stereo<double> y = runDouble(fx, sine(300, 0.5, 440.0, 44100.0f));
    for (double v : y.left) EXPECT_EQ(v, 0.0);
    double energy = 0.0;
    for (double v : y.right) energy += v * v;
    EXPECT_GT(energy, 1.0);
    // Silence in still gives small output: the guard's values feed the chain.
    Seeded<TNChannel> quiet;
    const Stereo<double> z = runDouble(quiet, std::vector<double>(64, 0.0));
    EXPECT_NE(z.left[63], 0.0);
    EXPECT_LT(std::fabs(z.left[63]), 1e-6);
}

TEST(BandConsoles, TNChannelDefaultsKeepASteadyLevelLessTheSubsonicShare)
{
    // Flat bands recombine to the input. For a steady level each sine-tracking stage
    // settles at -2 times its input, so three of them give -8 × k × x, and the channel
    // adds 16 times that: x (1 - 128 k) enters the saturation.
    Seeded<TNChannel> fx;
    const double x = 0.01;
    const Stereo<double> y = runDouble(fx, std::vector<double>(20000, x));
    EXPECT_NEAR(y.left.back(), sineTransfer(x * (1.0 - 128.0 * 0.0011)),
                1e-4 * x);            // the stages bend slightly with their input
    Seeded<TNChannel> fast(88200.0f); // k follows the rate
    const Stereo<double> z = runDouble(fast, std::vector<double>(40000, x));
    EXPECT_NEAR(z.left.back(), sineTransfer(x * (1.0 - 128.0 * 0.00055)),
                1e-4 * x); // the stages bend slightly with their input
}

TEST(BandConsoles, TNChannelBandsAnswerTheirControls)
{
    // A bass boost lifts a 60 Hz tone, a treble cut lowers a 10 kHz one.
    const struct
    {
        int index;
        float value;
        double hz;
        bool louder;
    } cases[] = {{GriasoxTNKvoashaeng::kBass, 1.0f, 60.0, true},
                 {GriasoxTNKvoashaeng::kTreble, 0.0f, 10000.0, false},
                 {GriasoxTNKvoashaeng::kFader, 1.0f, 1000.0, true}};
    for (const auto& c : cases)
    {
        const std::vector<double> x = sine(8820, 0.2, c.hz, 44100.0f);
        Seeded<TNChannel> flat;
        Seeded<TNChannel> set;
        set.setParameter(c.index, c.value);
        runEmpty(set);
        const Stereo<double> a = runDouble(flat, x);
        const Stereo<double> b = runDouble(set, x);
        double ea = 0.0, eb = 0.0;
        for (std::size_t i = 4410; i < x.size(); ++i)
        {
            ea += a.left[i] * a.left[i];
            eb += b.left[i] * b.left[i];
        }
        EXPECT_EQ(eb > ea * 1.2, c.louder) << c.index;
        EXPECT_EQ(eb < ea * 0.8, !c.louder) << c.index;
    }
}

TEST(BandConsoles, TNSplitHistoryStaysInsideItsArrayAtEveryRate)
{
    for (const float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f, 132300.0f, 176400.0f, 192000.0f})
    {
        Seeded<TNChannel> fx(rate);
        runDouble(fx, sine(500, 0.9, 3000.0, rate));
        EXPECT_GE(fx.splitPos, 0) << rate;
        EXPECT_LT(fx.splitPos, 60) << rate;
        for (int i = 160; i < GriasoxTNKvoashaeng::kSplitHistory; ++i)
            EXPECT_EQ(fx.splitHistoryL[i], 0.0) << rate << " " << i;
        // Positions 0 to 159 are all in use.
        EXPECT_NE(fx.splitHistoryL[159], 0.0) << rate;
    }
}

TEST(BandConsoles, ANaNSampleDoesNotStick)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> x = sine(400, 0.3, 200.0, 44100.0f);
    x[10] = nan;
    const auto finiteAfter = [](const std::vector<double>& y, std::size_t from)
    {
        for (std::size_t i = from; i < y.size(); ++i)
            if (!std::isfinite(y[i])) return false;
        return true;
    };
    // The rings hold the NaN for up to 16 frames (TN) resp. the kernel's span (RP, GF);
    // the stages start again from rest.
    Seeded<TNBuss> a;
    EXPECT_TRUE(finiteAfter(runDouble(a, x).left, 11));
    Seeded<TNChannel> b;
    EXPECT_TRUE(finiteAfter(runDouble(b, x).left, 60));
    Seeded<RPBuss> c;
    EXPECT_TRUE(finiteAfter(runDouble(c, x).left, 11));
    for (float peak : {0.0f, 1.0f})
    {
        Seeded<RPChannel> d;
        d.setParameter(kRPMidPeak, peak);
        EXPECT_TRUE(finiteAfter(runDouble(d, x).left, 11 + 64)) << peak;
        Seeded<GFChannel> e;
        e.setParameter(kRPMidPeak, peak);
        EXPECT_TRUE(finiteAfter(runDouble(e, x).left, 11 + 64)) << peak;
    }
}

TEST(BandConsoles, MidPeakTaps)
{
    const struct
    {
        double peak;
        int taps;
    } cases[] = {{0.0, 1},  {1.0, 64},  {0.25, 16}, {0.5, 32},
                 {4.0, 64}, {25.0, 64}, {-1.0, 1},  {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& c : cases) EXPECT_EQ(midPeakTaps(c.peak), c.taps) << c.peak;
}

TEST(BandConsoles, MidKernelIsRebuiltOnlyWhenItsSettingsMove)
{
    Seeded<RPChannel> fx;
    fx.setParameter(kRPMidPeak, 1.0f);
    runEmpty(fx);
    EXPECT_EQ(fx.midKernel[0], 0.0);
    const double phaseStep = std::pow(0.25 + 0.16, 3.0);
    const double window = std::sin(1.0 / 64.0 * 1.5707963267948966);
    EXPECT_EQ(fx.midKernel[63], std::cos(63.0 * phaseStep) * phaseStep * window);
    EXPECT_EQ(fx.midKernel[1],
              std::sin(phaseStep * 4.0) * phaseStep * std::sin(63.0 / 64.0 * 1.5707963267948966));
    fx.midKernel[63] = 123.0;
    runEmpty(fx);
    EXPECT_EQ(fx.midKernel[63], 123.0); // nothing moved: kept
    fx.setParameter(kRPMidFreq, 0.5f);
    runEmpty(fx);
    EXPECT_NE(fx.midKernel[63], 123.0);
    // A typed peak far beyond 1 keeps to the kernel's 64 taps.
    fx.setParameter(kRPMidPeak, 5.0f);
    fx.midKernel[64] = 77.0;
    runDouble(fx, sine(200, 0.5, 1000.0, 44100.0f));
    EXPECT_EQ(fx.midKernel[64], 77.0);
}

TEST(BandConsoles, GFChannelDefaultsGiveTheSineOfTheInput)
{
    for (const float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        Seeded<GFChannel> fx(rate);
        const std::vector<double> x = sine(2000, 0.7, 300.0, rate);
        const Stereo<double> y = runDouble(fx, x);
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(y.left[i], std::sin(x[i]), 1e-15) << rate << " " << i;
    }
}

TEST(BandConsoles, RPChannelDefaultsDifferOnlyByTheSubsonicStages)
{
    // At 44.1 kHz the treble averaging is off, so RP and GF part only on the bass band.
    Seeded<RPChannel> rp;
    Seeded<GFChannel> gf;
    const std::vector<double> x = sine(2000, 0.5, 1000.0, 44100.0f);
    const Stereo<double> a = runDouble(rp, x);
    const Stereo<double> b = runDouble(gf, x);
    double largest = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) largest = std::max(largest, std::fabs(a.left[i] - b.left[i]));
    EXPECT_GT(largest, 0.0);
    EXPECT_LT(largest, 0.02); // a 1 kHz tone leaves little in the bass band
    // Above 1.1 × 44.1 kHz the treble averaging opens a wider gap.
    Seeded<RPChannel> rpFast(96000.0f);
    Seeded<GFChannel> gfFast(96000.0f);
    const std::vector<double> hi = sine(2000, 0.5, 15000.0, 96000.0f);
    const Stereo<double> c = runDouble(rpFast, hi);
    const Stereo<double> d = runDouble(gfFast, hi);
    double gap = 0.0;
    for (std::size_t i = 100; i < hi.size(); ++i) gap = std::max(gap, std::fabs(c.left[i] - d.left[i]));
    EXPECT_GT(gap, 0.01);
}

TEST(BandConsoles, RPChannelOutputNeverPassesItsSine)
{
    for (const float rate : {44100.0f, 192000.0f})
    {
        Seeded<RPChannel> fx(rate);
        for (int i = 0; i < 6; ++i) fx.setParameter(i, 1.0f);
        fx.setParameter(kRPPan, 0.5f);
        const Stereo<double> y = runDouble(fx, sine(3000, 3.0, 100.0, rate));
        for (double v : y.left) EXPECT_LE(std::fabs(v), std::sin(1.57079633));
        // The ring's spare entries past 2001 are never written.
        for (int i = 2002; i < kMidRingSize; ++i) EXPECT_EQ(fx.midRingL[i], 0.0);
        EXPECT_GE(fx.midRingPos, 1);
        EXPECT_LE(fx.midRingPos, 2001);
    }
}

TEST(BandConsoles, MidPeakAtFullLowersThePlainBandToHalf)
{
    // With the peak at 1 the mid band passes at half level plus the full peak: a tone
    // at the peak's frequency changes level, the same tone with no peak does not.
    const std::vector<double> x = sine(8000, 0.1, 2000.0, 44100.0f);
    Seeded<GFChannel> flat;
    Seeded<GFChannel> peaked;
    peaked.setParameter(kRPMidPeak, 1.0f);
    runEmpty(peaked);
    const Stereo<double> a = runDouble(flat, x);
    const Stereo<double> b = runDouble(peaked, x);
    double ea = 0.0, eb = 0.0;
    for (std::size_t i = 4000; i < x.size(); ++i)
    {
        ea += a.left[i] * a.left[i];
        eb += b.left[i] * b.left[i];
    }
    EXPECT_GT(std::fabs(eb / ea - 1.0), 0.05);
}

TEST(BandConsoles, GFBussPassesSlowSignalsThroughItsCurve)
{
    Seeded<GFBuss> fx;
    const std::vector<double> x = sine(2000, 0.8, 100.0, 44100.0f);
    const Stereo<double> y = runDouble(fx, x);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(y.left[i], arcsineTransfer(x[i])) << i;
    // The RP buss takes its subsonic correction first: four stages settle at 16 × k × x
    // for a steady level, and 16 times that is taken off.
    Seeded<RPBuss> rp;
    const Stereo<double> z = runDouble(rp, std::vector<double>(20000, 0.05));
    EXPECT_NEAR(z.left.back(), arcsineTransfer(0.05 * (1.0 - 256.0 * 0.001)), 0.05 * 1e-3);
}

TEST(BandConsoles, RPAndGFBussSlewFromTheLimitedValue)
{
    const struct
    {
        float rate;
        double step;
    } cases[] = {{44100.0f, 0.5171104}, {88200.0f, 0.5171104 / 2.0}};
    for (const auto& c : cases)
    {
        Seeded<GFBuss> fx(c.rate);
        const Stereo<double> y = runDouble(fx, {1.0, 1.0, -1.0});
        EXPECT_DOUBLE_EQ(y.left[0], c.step);
        EXPECT_DOUBLE_EQ(y.left[1], c.step + std::cos(c.step) * c.step);
        EXPECT_DOUBLE_EQ(y.left[2], y.left[1] - std::cos(y.left[1]) * c.step);
    }
    // The stored value is not limited; the step is taken from its limited copy.
    Seeded<GFBuss> fx;
    fx.slewL = 3.0;
    const Stereo<double> y = runDouble(fx, {0.0});
    EXPECT_DOUBLE_EQ(y.left[0], 1.0 - std::cos(1.0) * 0.5171104);
    // A master below 1 scales before and after the curve and after the limiter.
    Seeded<GFBuss> quiet;
    quiet.setParameter(kRPMaster, 0.25f);
    runEmpty(quiet);
    EXPECT_DOUBLE_EQ(runDouble(quiet, {0.2}).left[0], 0.5 * 0.5 * arcsineTransfer(0.1));
}
} // namespace
} // namespace taviromnivar

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;

TEST(BandConsoles, TheFirstCallStartsAtItsSettingAndLaterCallsRampFromTheLast)
{
    // Fader and master at 0 from the start: silent from the first frame. A fresh instance
    // used to ramp its first call from unity gain, so the first frames ran near full level.
    Seeded<GriasoxGFKvoashaeng::GriasoxGFKvoashaeng> channel;
    channel.setParameter(kRPFader, 0.0f);
    const Stereo<double> a = runDouble(channel, {0.6, 0.6});
    EXPECT_EQ(a.left[0], 0.0);
    EXPECT_EQ(a.left[1], 0.0);
    Seeded<GriasoxGFKrizz::GriasoxGFKrizz> buss;
    buss.setParameter(kRPMaster, 0.0f);
    const Stereo<double> b = runDouble(buss, {0.2, 0.2});
    EXPECT_EQ(b.left[0], 0.0);
    EXPECT_EQ(b.left[1], 0.0);
    // From there on each call ramps from the setting of the call before: the first of two
    // frames at half of the new gain.
    buss.setParameter(kRPMaster, 1.0f);
    const Stereo<double> c = runDouble(buss, {0.2, 0.2});
    EXPECT_DOUBLE_EQ(c.left[0], 0.5 * 0.5 * arcsineTransfer(0.1));
    Seeded<GriasoxRPKvoashaeng::GriasoxRPKvoashaeng> rp;
    rp.setParameter(kRPFader, 0.0f);
    for (const double v : runDouble(rp, std::vector<double>(64, 0.6)).left) EXPECT_EQ(v, 0.0);
}
} // namespace
} // namespace taviromnivar
