// The consoles built on differences and integrators (Griasox5, R5Pryrk), the
// distance limiter (Guzokvom), the drive blend (WK) and the gain with inertia that
// most of them put in front.
#include "Consoles2Effects.h"
#include "unit/ChannelsApart.h"
#include "unit/EffectTestSupport.h"

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;
using G5Buss = Griasox5Krizz::Griasox5Krizz;
using G5Channel = Griasox5Kvoashaeng::Griasox5Kvoashaeng;
using G5Variant = Griasox5SnoumBind::Griasox5SnoumBind;
using R5Buss = R5PryrkKrizz::R5PryrkKrizz;
using R5Channel = R5PryrkKvoashaeng::R5PryrkKvoashaeng;
using GuzBuss = GuzokvomKrizz::GuzokvomKrizz;
using GuzChannel = GuzokvomKvoashaeng::GuzokvomKvoashaeng;

constexpr double kPi = 3.141592653589793;

std::vector<double> sine(int n, double amplitude, double hz, float rate, double phase = 0.3)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] = amplitude * std::sin(2.0 * kPi * hz * i / rate + phase);
    return x;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b, std::size_t from)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = from; i < a.size(); ++i)
    {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

double rms(const std::vector<double>& a, std::size_t from)
{
    double sum = 0.0;
    for (std::size_t i = from; i < a.size(); ++i) sum += a[i] * a[i];
    return std::sqrt(sum / static_cast<double>(a.size() - from));
}

TEST(InertiaGain, StepsOfTheGlide)
{
    InertiaGain g;
    g.startBlock(1.0f);
    EXPECT_EQ(g.gainSmoothed, 1.0);
    EXPECT_EQ(g.lastInput, 1.0);
    EXPECT_EQ(g.gainInertia, 700.0); // the first block doubles from 350
    g.startBlock(1.0f);
    EXPECT_EQ(g.gainInertia, 700.0);
    EXPECT_EQ(g.step(1.0f), 1.0); // stays exactly at unity
    EXPECT_DOUBLE_EQ(g.gainInertia, 699.92);
    for (int i = 0; i < 20000; ++i) g.step(1.0f);
    EXPECT_EQ(g.gainInertia, 350.0);
    g.startBlock(0.5f);
    EXPECT_EQ(g.gainInertia, 700.0);
    EXPECT_DOUBLE_EQ(g.step(0.5f), (699.92 * 1.0 + 0.5) / 700.92);
    for (int i = 0; i < 4; ++i) g.startBlock(i % 2 == 0 ? 0.25f : 0.75f);
    EXPECT_EQ(g.gainInertia, 2500.0);
    // A NaN setting poisons the gain only until a finite one arrives.
    g.startBlock(std::numeric_limits<float>::quiet_NaN());
    g.step(std::numeric_limits<float>::quiet_NaN());
    g.startBlock(0.5f);
    EXPECT_EQ(g.gainSmoothed, 0.5);
}

TEST(Griasox5, EachHalfInvertsAndBothInARowRestore)
{
    const std::vector<double> x = sine(44100, 0.5, 1000.0, 44100.0f);
    Seeded<G5Channel> channel;
    const std::vector<double> encoded = runDouble(channel, x).left;
    Seeded<G5Buss> buss;
    const std::vector<double> alone = runDouble(buss, x).left;
    Seeded<G5Buss> after;
    const std::vector<double> decoded = runDouble(after, encoded).left;
    EXPECT_LT(correlation(x, encoded, 4410), -0.99);
    EXPECT_LT(correlation(x, alone, 4410), -0.99);
    EXPECT_GT(correlation(x, decoded, 4410), 0.999);
    EXPECT_NEAR(rms(decoded, 4410), rms(x, 4410), 0.05 * rms(x, 4410));
    EXPECT_NEAR(rms(encoded, 4410), rms(x, 4410), 0.1 * rms(x, 4410));
}

TEST(Griasox5, AStepComesOutInvertedAtOnce)
{
    Seeded<G5Channel> channel;
    EXPECT_NEAR(runDouble(channel, {0.5}).left[0], -0.5, 1e-15);
    Seeded<G5Buss> buss;
    EXPECT_NEAR(runDouble(buss, {0.5}).left[0], -0.5, 1e-15);
    // Held, the inverted step leaks back and crosses zero after about 17 ms.
    Seeded<G5Channel> held;
    const std::vector<double> y = runDouble(held, std::vector<double>(4000, 0.5)).left;
    std::size_t crossing = 0;
    while (crossing < y.size() && y[crossing] < 0.0) ++crossing;
    EXPECT_GT(crossing, 600u);
    EXPECT_LT(crossing, 900u);
}

TEST(Griasox5, JumpsAreCappedByTheShaping)
{
    // From 0 to 1.5 in one sample: the difference is clamped to -1 first.
    const struct
    {
        bool variant;
        double first;
    } cases[] = {{false, std::sin(-1.5707963267948966)}, {true, std::sin(-std::sin(1.0))}};
    for (const auto& c : cases)
    {
        if (c.variant)
        {
            Seeded<G5Variant> fx;
            EXPECT_NEAR(runDouble(fx, {1.5}).left[0], c.first, 1e-15);
        }
        else
        {
            Seeded<G5Channel> fx;
            EXPECT_NEAR(runDouble(fx, {1.5}).left[0], c.first, 1e-15);
        }
    }
    // The buss clamps its input to +-1 before the arcsine; its output is not clamped.
    Seeded<G5Buss> buss;
    const Stereo<double> y = runDouble(buss, {-4.0, 4.0});
    EXPECT_NEAR(y.left[0], std::sin(1.5707963267948966), 1e-12);
    EXPECT_GT(y.left[1], -1.0 - 1e-9);
    // Two steps the same way: the second adds to a carry of about 0.5.
    Seeded<G5Buss> swing;
    const Stereo<double> z = runDouble(swing, {-0.5, -1.0});
    EXPECT_NEAR(z.left[0], 0.5, 1e-15);
    EXPECT_NEAR(z.left[1], 0.5 * (1.0 - 0.25 * 0.005) + std::sin(kPi / 3.0), 1e-6);
    EXPECT_GT(z.left[1], 1.0);
}

TEST(Griasox5, InputAtZeroLeavesOnlyWhatTheIntegratorsHold)
{
    Seeded<G5Channel> channel;
    channel.setParameter(kGriasox5Input, 0.0f);
    for (double v : runDouble(channel, sine(200, 0.9, 500.0, 44100.0f)).left) EXPECT_EQ(v, 0.0);
    Seeded<G5Buss> buss;
    buss.setParameter(kGriasox5Input, 0.0f);
    for (double v : runDouble(buss, sine(200, 0.9, 500.0, 44100.0f)).left) EXPECT_EQ(v, 0.0);
}

TEST(Griasox5, LeakAndBleedFollowTheRate)
{
    const struct
    {
        float rate;
        double leak, bleed;
    } cases[] = {{44100.0f, 0.005, 1e-7}, {96000.0f, 0.005 * 44100.0 / 96000.0, 1e-7 * 44100.0 / 96000.0}};
    for (const auto& c : cases)
    {
        const Griasox5Rates r = griasox5Rates(c.rate);
        EXPECT_DOUBLE_EQ(r.carryLeak, c.leak);
        EXPECT_DOUBLE_EQ(r.driftBleed, c.bleed);
    }
    // The first sample of a step, worked by hand: d = -0.5, s = asin(-0.5), drift = 0.5 - s,
    // less the bleed; carry = (1 - (1 - |s|)^2 × leak) × (drift × 5e-7 + s).
    Seeded<G5Channel> fx;
    runDouble(fx, {0.5});
    const double s = std::asin(-0.5);
    const double drift = (0.5 - s) - 1e-7;
    EXPECT_DOUBLE_EQ(fx.integratorL.drift, drift);
    EXPECT_DOUBLE_EQ(fx.integratorL.carry,
                     (1.0 - (1.0 - std::fabs(s)) * (1.0 - std::fabs(s)) * 0.005) * (drift * 5e-7 + s));
}

TEST(R5Pryrk, CenterLeak)
{
    EXPECT_EQ(centerLeak(0.0f), 1.0);
    EXPECT_EQ(centerLeak(0.5f), 0.9990234375);
    EXPECT_EQ(centerLeak(1.0f), 0.96875);
}

TEST(R5Pryrk, AnOffsetStaysWithoutLeakAndFadesWithIt)
{
    const struct
    {
        float center;
        double after;
    } cases[] = {{0.0f, -0.3}, {1.0f, 0.0}};
    for (const auto& c : cases)
    {
        Seeded<R5Channel> channel;
        channel.setParameter(kR5PryrkCenter, c.center);
        EXPECT_NEAR(runDouble(channel, std::vector<double>(2000, 0.3)).left.back(), c.after, 1e-12)
            << c.center;
        Seeded<R5Buss> buss(96000.0f); // the rate changes nothing
        buss.setParameter(kR5PryrkCenter, c.center);
        EXPECT_NEAR(runDouble(buss, std::vector<double>(2000, 0.3)).left.back(), c.after, 1e-12) << c.center;
    }
}

TEST(R5Pryrk, PolarityOfEachHalfAndOfBoth)
{
    const std::vector<double> x = sine(8820, 0.5, 1000.0, 44100.0f);
    Seeded<R5Channel> channel;
    const std::vector<double> encoded = runDouble(channel, x).left;
    Seeded<R5Buss> buss;
    EXPECT_LT(correlation(x, encoded, 100), -0.99);
    Seeded<R5Buss> alone;
    EXPECT_LT(correlation(x, runDouble(alone, x).left, 100), -0.99);
    EXPECT_GT(correlation(x, runDouble(buss, encoded).left, 100), 0.999);
}

TEST(R5Pryrk, CornerOfTheLeak)
{
    // A small sine at the corner loses 3 dB; far above it nothing.
    const struct
    {
        float center;
        double hz;
        double gain;
    } cases[] = {{1.0f, 216.0, 0.7071}, {0.5f, 6.85, 0.7071}, {1.0f, 5000.0, 1.0}};
    for (const auto& c : cases)
    {
        const int n = 44100 * 4;
        const std::vector<double> x = sine(n, 0.01, c.hz, 44100.0f);
        Seeded<R5Channel> fx;
        fx.setParameter(kR5PryrkCenter, c.center);
        const std::vector<double> y = runDouble(fx, x).left;
        EXPECT_NEAR(rms(y, 44100 * 2) / rms(x, 44100 * 2), c.gain, 0.03) << c.hz;
    }
}

TEST(R5Pryrk, BussOutputIsTakenBeforeTheClamp)
{
    Seeded<R5Buss> fx;
    const Stereo<double> y = runDouble(fx, {-0.5, -1.0});
    EXPECT_NEAR(y.left[0], 0.5, 1e-15);
    EXPECT_NEAR(y.left[1], 0.5 + std::sin(kPi / 2.0 - kPi / 6.0), 1e-12);
    EXPECT_EQ(fx.halfL.integrator, 1.0);
    // The channel output is a sine and stays within +-1; a jump adds at most pi/2.
    Seeded<R5Channel> channel;
    const Stereo<double> z = runDouble(channel, {-3.0, 3.0, -3.0});
    EXPECT_NEAR(z.left[0], 1.0, 1e-12);
    for (double v : z.left) EXPECT_LE(std::fabs(v), 1.0);
}

TEST(IntegratingConsoles, ANaNSampleDoesNotStick)
{
    std::vector<double> x = sine(300, 0.4, 300.0, 44100.0f);
    x[20] = std::numeric_limits<double>::quiet_NaN();
    x[40] = std::numeric_limits<double>::infinity();
    const auto finiteFrom = [](const std::vector<double>& y, std::size_t from)
    {
        for (std::size_t i = from; i < y.size(); ++i)
            if (!std::isfinite(y[i])) return false;
        return true;
    };
    Seeded<G5Channel> a;
    EXPECT_TRUE(finiteFrom(runDouble(a, x).left, 42));
    Seeded<G5Variant> b;
    EXPECT_TRUE(finiteFrom(runDouble(b, x).left, 42));
    Seeded<G5Buss> c;
    EXPECT_TRUE(finiteFrom(runDouble(c, x).left, 42));
    Seeded<R5Channel> d;
    EXPECT_TRUE(finiteFrom(runDouble(d, x).left, 42));
    Seeded<R5Buss> e;
    EXPECT_TRUE(finiteFrom(runDouble(e, x).left, 42));
    Seeded<GuzChannel> f;
    EXPECT_TRUE(finiteFrom(runDouble(f, x).left, 54));
    Seeded<GuzBuss> g;
    EXPECT_TRUE(finiteFrom(runDouble(g, x).left, 41));
}

TEST(Guzokvom, AStepFromSilence)
{
    const std::vector<double> limited = {0.618033988749894,
                                         0.679837387624884,
                                         0.747821126387373,
                                         0.82260323902611,
                                         0.904863562928721,
                                         0.995349919221593,
                                         1.0,
                                         1.0};
    Seeded<GuzBuss> buss;
    const Stereo<double> y = runDouble(buss, std::vector<double>(8, 1.0));
    for (std::size_t i = 0; i < limited.size(); ++i) EXPECT_EQ(y.left[i], std::asin(limited[i])) << i;
    Seeded<GuzChannel> channel;
    const Stereo<double> z = runDouble(channel, std::vector<double>(8, 1.0));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(z.left[i], limited[i]) << i;
    for (std::size_t i = 4; i < 8; ++i) EXPECT_EQ(z.left[i], std::sin(1.0)) << i;
    // At 88.2 kHz each allowance is half as large.
    Seeded<GuzBuss> fast(88200.0f);
    EXPECT_EQ(runDouble(fast, {1.0}).left[0], std::asin(0.618033988749894 / 2.0));
}

// Small steps that add up across the ages, steps at and just past the allowances right
// after a run of them, and non-finite samples among them.
std::vector<double> calmRunsAndJumps()
{
    std::vector<double> x;
    double v = 0.1;
    const auto calmRun = [&](int frames, double step)
    {
        for (int i = 0; i < frames; ++i) x.push_back(v += (i % 3 == 2 ? -step : step));
    };
    for (double jump : {0.618033988749894, 0.6180339887498945, 0.7, -0.65, 0.3, 1.2})
    {
        calmRun(20, 0.0139);
        x.push_back(v += jump);
        calmRun(14, 0.03);
        x.push_back(v -= jump);
    }
    calmRun(30, 0.047);
    x.push_back(std::numeric_limits<double>::quiet_NaN());
    calmRun(16, 0.01);
    x.push_back(std::numeric_limits<double>::infinity());
    calmRun(16, 0.01);
    return x;
}

// The stages run in turn on every frame: the buss limits its input and then takes the
// arcsine, the channel limits the sine of its input; both keep the inputs as history.
template <class Effect, bool Buss> void checkStagesRunOnEveryFrame(const std::vector<double>& x)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        double allowance[kGuzokvomStages];
        for (int k = 0; k < kGuzokvomStages; ++k) allowance[k] = kGuzokvomAllowance[k] / overallScale(rate);
        std::vector<double> history(kGuzokvomStages, 0.0);
        Seeded<Effect> fx(rate);
        const Stereo<double> out = runDouble(fx, x);
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            double y = Buss ? x[i] : std::sin(x[i]);
            for (int k = 0; k < kGuzokvomStages; ++k)
            {
                const double h = history[static_cast<std::size_t>(k)];
                const double d = y - h;
                if (d > allowance[k]) y = h + allowance[k];
                if (-d > allowance[k]) y = h - allowance[k];
            }
            history.insert(history.begin(), x[i]);
            history.pop_back();
            const double expected = Buss ? std::asin(y > 1.0 ? 1.0 : y < -1.0 ? -1.0 : y) : y;
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(out.left[i])) << i;
            else
                EXPECT_EQ(out.left[i], expected) << i;
        }
    }
}

// The buss and the channel leave out the test of their stages after a run of small steps
// (the channel while its sine also lies near its input): they must give, to the bit, what
// the stages give run in turn on every frame. The channel also at a scale where the sine
// strays from its input.
TEST(Guzokvom, BussMatchesItsStagesRunOnEveryFrame)
{
    checkStagesRunOnEveryFrame<GuzBuss, true>(calmRunsAndJumps());
}

TEST(Guzokvom, ChannelMatchesItsStagesRunOnEveryFrame)
{
    const std::vector<double> x = calmRunsAndJumps();
    checkStagesRunOnEveryFrame<GuzChannel, false>(x);
    std::vector<double> louder;
    for (double v : x) louder.push_back(v * 4.0 - 3.0);
    checkStagesRunOnEveryFrame<GuzChannel, false>(louder);
}

// Both channels' limiters run side by side.
TEST(Guzokvom, TheChannelsStayApart)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        checkChannelsApart<GuzBuss>(rate);
        checkChannelsApart<GuzChannel>(rate);
    }
}

// The integrators, the drive blend and the buss slew limiters run both channels side by
// side too, each lane restarting on its own.
TEST(IntegratingConsoles, TheChannelsStayApart)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        checkChannelsApart<G5Buss>(rate);
        checkChannelsApart<G5Channel>(rate);
        checkChannelsApart<G5Variant>(rate);
        checkChannelsApart<R5Buss>(rate);
        checkChannelsApart<R5Channel>(rate);
        checkChannelsApart<WKKrizz::WKKrizz>(rate);
        checkChannelsApart<WKKvoashaeng::WKKvoashaeng>(rate);
        checkChannelsApart<GriasoxGFKrizz::GriasoxGFKrizz>(rate);
        checkChannelsApart<GriasoxRPKrizz::GriasoxRPKrizz>(rate);
    }
}

TEST(Guzokvom, AlternatingFullScaleIsHeldDown)
{
    std::vector<double> x(12);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = i % 2 == 0 ? 1.0 : -1.0;
    const double expected[] = {0.618034, 0.381966, 0.320163, 0.252179, 0.177396, 0.095136};
    Seeded<GuzBuss> fx;
    const Stereo<double> y = runDouble(fx, x);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(std::sin(y.left[i]), expected[i], 1e-6) << i;
    for (std::size_t i = 6; i < x.size(); ++i)
        EXPECT_NEAR(std::fabs(std::sin(y.left[i])), 0.0047, 0.001) << i;
}

TEST(Guzokvom, ASlowFullScaleSinePassesUnchanged)
{
    const std::vector<double> x = sine(2000, 1.0, 100.0, 44100.0f);
    Seeded<GuzChannel> channel;
    const Stereo<double> a = runDouble(channel, x);
    Seeded<GuzBuss> buss;
    const Stereo<double> b = runDouble(buss, x);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        EXPECT_EQ(a.left[i], std::sin(x[i])) << i;
        EXPECT_EQ(b.left[i], std::asin(x[i])) << i;
    }
}

TEST(Guzokvom, StageTestsAreStrict)
{
    // A difference of exactly the first allowance passes stage 0.
    Seeded<GuzBuss> fx;
    const Stereo<double> y = runDouble(fx, {0.0, 0.618033988749894});
    EXPECT_EQ(y.left[1], std::asin(0.618033988749894));
    // The channel does not clamp before its sine; the buss clamps only before the arcsine.
    Seeded<GuzChannel> channel;
    EXPECT_EQ(runDouble(channel, {0.1, 0.2}).left[1], std::sin(0.2));
    EXPECT_EQ(channel.inputHistoryL[0], 0.2); // the history holds the input, not its sine
}

TEST(WK, DriveAtZeroLeavesTheConsoleCurve)
{
    const std::vector<double> x = {0.5, -0.25, 1.5, -3.0, 0.9};
    Seeded<WKKrizz::WKKrizz> buss;
    buss.setParameter(kWKDrive, 0.0f);
    Seeded<WKKvoashaeng::WKKvoashaeng> channel;
    channel.setParameter(kWKDrive, 0.0f);
    const Stereo<double> a = runDouble(buss, x);
    const Stereo<double> b = runDouble(channel, x);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        EXPECT_EQ(a.left[i], std::asin(clampSample(x[i], -1.0, 1.0))) << i;
        EXPECT_EQ(b.left[i], std::sin(x[i])) << i;
    }
}

TEST(WK, FullDriveOnASteadyBussInput)
{
    for (const double x : {0.5, -0.3, 0.9})
    {
        Seeded<WKKrizz::WKKrizz> fx;
        const Stereo<double> y = runDouble(fx, {x, x, x});
        // First sample: the previous sine term is 0, so the blend is half as strong.
        const double k0 = std::fabs(std::sin(std::asin(x))) * 0.5;
        EXPECT_DOUBLE_EQ(y.left[0], (1.0 - k0) * std::asin(x) + k0 * x) << x;
        EXPECT_NEAR(y.left[2], (1.0 - std::fabs(x)) * std::asin(x) + std::fabs(x) * x, 1e-15) << x;
    }
}

TEST(WK, GainGlidesFromASettledInertia)
{
    Seeded<WKKvoashaeng::WKKvoashaeng> fx;
    fx.setParameter(kWKDrive, 0.0f);
    runDouble(fx, std::vector<double>(20000, 0.0));
    fx.setParameter(kWKGain, 0.5f);
    const Stereo<double> y = runDouble(fx, {0.8, 0.8});
    const double g1 = (699.92 * 1.0 + 0.5) / 700.92;
    EXPECT_DOUBLE_EQ(y.left[0], std::sin(0.8 * g1));
    EXPECT_LT(y.left[1], y.left[0]); // moving toward 0.5 without overshoot
    EXPECT_GT(y.left[1], std::sin(0.4));
}
// Once the gain has settled, a block takes it as it stands, without its steps: the same
// gain, to the bit, as the steps give.
TEST(InertiaGain, ASettledGainIsTheGainOfEveryFrame)
{
    Seeded<WKKvoashaeng::WKKvoashaeng> wk;
    wk.setParameter(kWKGain, 0.5f);
    wk.setParameter(kWKDrive, 0.0f);
    Seeded<GuzChannel> guz;
    guz.setParameter(kGuzokvomInput, 0.5f);
    runDouble(wk, std::vector<double>(20000, 0.0));
    runDouble(guz, std::vector<double>(20000, 0.0));
    for (const InertiaGain* gain : {&wk.inputGain, &guz.inputGain})
    {
        ASSERT_TRUE(gain->settled(0.5f));
        InertiaGain stepped = *gain;
        for (int i = 0; i < 1000; ++i) EXPECT_EQ(stepped.step(0.5f), gain->gainSmoothed);
        EXPECT_NE(gain->gainSmoothed, 1.0);
    }
    // Without drive and below every limit, both are the sine of the gained sample.
    const double g = wk.inputGain.gainSmoothed;
    const Stereo<double> a = runDouble(wk, {0.8, 0.3});
    const Stereo<double> b = runDouble(guz, {0.3, 0.35});
    EXPECT_EQ(a.left[0], std::sin(0.8 * g));
    EXPECT_EQ(a.left[1], std::sin(0.3 * g));
    EXPECT_EQ(b.left[0], std::sin(0.3 * guz.inputGain.gainSmoothed));
    EXPECT_EQ(b.left[1], std::sin(0.35 * guz.inputGain.gainSmoothed));
}
} // namespace
} // namespace taviromnivar
