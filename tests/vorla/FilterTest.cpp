#include "engine/Analysis.h"
#include "engine/BandSplitter.h"
#include "engine/Filter.h"
#include "engine/LookupTables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <complex>
#include <vector>

using namespace vorla;

TEST(LookupTables, ClampAtTheEndsAndStayInside)
{
    EXPECT_DOUBLE_EQ(tanhTable().lookup(5.0), std::tanh(5.0));
    EXPECT_DOUBLE_EQ(tanhTable().lookup(50.0), std::tanh(5.0));
    EXPECT_DOUBLE_EQ(tanhTable().lookup(-7.0), std::tanh(-5.0));
    EXPECT_NEAR(tanhTable().lookup(0.3), std::tanh(0.3), 1e-4);
    EXPECT_NEAR(tanTable().values.back(), std::tan(1.5676547341413067), 1e-9);

    const double fs = 96000.0;
    // The cubic reading of the table stays within a fraction of a percent of tan.
    EXPECT_NEAR(prewarp(1000.0, fs) / std::tan(M_PI * 1000.0 / fs), 1.0, 0.005);
    EXPECT_NEAR(prewarp(10000.0, fs) / std::tan(M_PI * 10000.0 / fs), 1.0, 0.005);
    EXPECT_DOUBLE_EQ(prewarp(5.0, fs), prewarp(20.0, fs));
    EXPECT_DOUBLE_EQ(prewarp(90000.0, fs), prewarp(0.48 * fs, fs));
    EXPECT_NEAR(prewarp(0.48 * fs, fs), std::tan(0.48 * M_PI), 0.05);
    EXPECT_TRUE(std::isfinite(prewarp(1e12, fs)));
}

TEST(CoefficientRamp, FirstTargetJumpsThenGlides)
{
    CoefficientRamp r;
    r.length = 4;
    r.setTarget(1.0);
    EXPECT_EQ(r.value, 1.0);
    r.setTarget(2.0);
    r.tick();
    EXPECT_DOUBLE_EQ(r.value, 1.25);
    for (int i = 0; i < 10; ++i) r.tick();
    EXPECT_DOUBLE_EQ(r.value, 2.0);
    r.reset();
    r.setTarget(5.0);
    EXPECT_EQ(r.value, 5.0) << "reset makes the next target jump";

    CoefficientRamp zero;
    zero.setTarget(1.0);
    zero.setTarget(3.0);
    EXPECT_EQ(zero.value, 3.0) << "length 0 never glides";
}

namespace
{
// The glide as it reads plainly: every target restarts it, every tick moves it.
struct PlainRamp
{
    double value = 0.0, target = 0.0, step = 0.0;
    int remaining = 0, length = 0;
    bool first = true;

    void setTarget(double v)
    {
        target = v;
        if (length <= 0 || first)
        {
            value = v;
            step = 0.0;
            remaining = 0;
            first = false;
        }
        else
        {
            remaining = length;
            step = (v - value) / length;
        }
    }
    void tick()
    {
        if (remaining > 0)
        {
            value += step;
            --remaining;
        }
    }
    void reset()
    {
        value = target;
        step = 0.0;
        remaining = 0;
        first = true;
    }
};
} // namespace

// The ramp skips what leaves it as it is; its value stays that of the plain glide, to the
// bit, over targets that repeat (zeros of both signs among them), ticks, resets and
// changes of length.
TEST(CoefficientRamp, ValuesMatchThePlainGlideToTheBit)
{
    const double targets[] = {0.25, 0.25, 1.0, 0.0, -0.0, 0.25, 3.5, -1.0, 1.0 / 3.0};
    std::uint32_t seed = 2024;
    auto next = [&seed](std::uint32_t n)
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int run = 0; run < 50; ++run)
    {
        CoefficientRamp fast;
        PlainRamp plain;
        for (int op = 0; op < 2000; ++op)
        {
            const std::uint32_t what = next(20);
            if (what < 8)
            {
                const double v = targets[next(9)];
                fast.setTarget(v);
                plain.setTarget(v);
            }
            else if (what < 18)
            {
                fast.tick();
                plain.tick();
            }
            else if (what == 18)
            {
                fast.reset();
                plain.reset();
            }
            else
            {
                fast.length = plain.length = static_cast<int>(next(4));
            }
            ASSERT_EQ(std::signbit(fast.value), std::signbit(plain.value)) << "run " << run << ", op " << op;
            ASSERT_EQ(fast.value, plain.value) << "run " << run << ", op " << op;
        }
    }
}

namespace
{
// Runs a sine through a filter at a fixed cutoff and returns the output's peak in the
// second half of the run.
double sinePeak(Filter& f, double fs, double cutoff, double res, double freq, double amp = 0.5)
{
    double peak = 0.0;
    const int n = static_cast<int>(fs * 0.2);
    for (int i = 0; i < n; ++i)
    {
        f.updateCoefficients(fs, cutoff, res);
        const double y = f.processSample(amp * std::sin(2.0 * M_PI * freq * i / fs));
        f.tickRamps();
        if (i > n / 2) peak = std::max(peak, std::abs(y));
    }
    return peak;
}
} // namespace

struct LinearCase
{
    int kind;
    int mode;
    double res;
    double freq;
    double expectedGain; // output peak / input peak
    double tolerance;
};

class LinearResponse : public testing::TestWithParam<LinearCase>
{
};

TEST_P(LinearResponse, GainAtFrequency)
{
    const auto& c = GetParam();
    Linear f(c.kind);
    f.setMode(c.mode);
    f.setDrive(0.0);
    f.reset(0.0);
    f.setRampLength(0);
    EXPECT_NEAR(sinePeak(f, 96000.0, 1000.0, c.res, c.freq) / 0.5, c.expectedGain, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Modes, LinearResponse,
                         testing::Values(LinearCase{0, 0, 0.0, 100.0, 1.0, 0.02},    // low pass passes lows
                                         LinearCase{0, 0, 0.0, 10000.0, 0.01, 0.01}, // and stops highs
                                         LinearCase{1, 0, 0.0, 10000.0, 0.0, 1e-3},  // 24 dB steeper
                                         LinearCase{0, 2, 0.0, 10000.0, 1.0, 0.02},  // high pass
                                         LinearCase{0, 2, 0.0, 50.0, 0.0, 0.01},
                                         LinearCase{0, 1, 0.0, 1000.0, 0.5, 0.02}, // band pass k = 2
                                         LinearCase{0, 3, 0.0, 1000.0, 1.0,
                                                    1e-6}, // band stop res 0: identity
                                         LinearCase{0, 4, 0.0, 1000.0, 1.0, 1e-6}, // peak res 0: identity
                                         LinearCase{0, 3, 1.0, 1000.0, 0.0, 0.01}, // widest notch
                                         LinearCase{0, 4, 1.0, 1000.0, 1.0 + 1.98 / 0.02, 3.0}));

TEST(Linear, DriveCompensatesAndSoftClipsOnlyWhenDriven)
{
    Linear f(0);
    f.setMode(4); // peak at res 0: the stage passes its input unchanged
    f.setDrive(0.0);
    f.reset(0.0);
    f.updateCoefficients(96000.0, 1000.0, 0.0);
    EXPECT_DOUBLE_EQ(f.processSample(3.0), 3.0) << "no drive: no clip, even for large signals";

    Linear d(0);
    d.setMode(4);
    d.setDrive(0.5);
    EXPECT_NEAR(d.getDriveGain(), std::pow(10.0, 0.9), 1e-12);
    EXPECT_NEAR(d.getOutputGain(), std::pow(d.getDriveGain(), -0.6), 1e-12);
    d.reset(0.0);
    d.updateCoefficients(96000.0, 1000.0, 0.0);
    const double small = 0.5 / d.getDriveGain();
    EXPECT_NEAR(d.processSample(small), 0.5 * d.getOutputGain(), 1e-12) << "within the knee: linear";
    const double big = d.processSample(100.0) / d.getOutputGain();
    EXPECT_LT(big, 1.0);
    EXPECT_GT(big, 0.9);
}

TEST(Linear, BandStopMirrorsTheDampingAndResetSetsState)
{
    Linear f(0);
    f.setMode(3);
    f.reset(0.0);
    f.updateCoefficients(96000.0, 1000.0, 1.0);
    EXPECT_NEAR(f.currentK(), 2.0 - (2.0 - 2.0 * 0.99), 1e-12);
    Linear g(1);
    g.reset(0.0);
    g.updateCoefficients(96000.0, 1000.0, 1.0);
    EXPECT_NEAR(g.currentK(), 2.0 - 2.0 * 0.95, 1e-12);

    // Reset to a value continues a steady low-pass output with only a small step.
    Linear h(0);
    h.reset(0.25);
    h.updateCoefficients(96000.0, 1000.0, 0.0);
    EXPECT_NEAR(h.processSample(0.25), 0.25, 0.01);
    Linear z(0);
    z.reset(0.0);
    z.updateCoefficients(96000.0, 1000.0, 0.0);
    EXPECT_LT(z.processSample(0.25), 0.01);
}

TEST(Linear, RampLengthGlidesTheCoefficients)
{
    Linear f(0);
    f.reset(0.0);
    f.setRampLength(100);
    f.updateCoefficients(96000.0, 100.0, 0.0);
    const double g0 = f.currentG();
    f.updateCoefficients(96000.0, 10000.0, 0.0);
    f.tickRamps();
    EXPECT_GT(f.currentG(), g0);
    EXPECT_LT(f.currentG(), prewarp(10000.0, 96000.0));
}

// A model whose coefficients have long rested at one cutoff takes every later change (a
// reset, a new glide length, a new cutoff, a new mode) exactly as one that never rested.
TEST(Linear, RestingLongChangesNothingAfterwards)
{
    struct Step
    {
        const char* what;
        void (*apply)(Linear&);
    };
    const Step steps[] = {
        {"reset", [](Linear& f) { f.reset(0.3); }},
        {"ramp length", [](Linear& f) { f.setRampLength(7); }},
        {"mode", [](Linear& f) { f.setMode(2); }},
        {"nothing", [](Linear&) {}},
    };
    for (const Step& step : steps)
    {
        Linear rested(1), fresh(1);
        for (Linear* f : {&rested, &fresh})
        {
            f->reset(0.0);
            f->setRampLength(40);
        }
        for (int n = 0; n < 200; ++n)
        {
            rested.updateCoefficients(96000.0, 1000.0, 0.5);
            rested.processSample(0.1);
            rested.tickRamps();
        }
        // The fresh model reaches the same coefficients without a long rest.
        fresh.setRampLength(0);
        fresh.updateCoefficients(96000.0, 1000.0, 0.5);
        fresh.setRampLength(40);
        fresh.reset(0.0);
        fresh.updateCoefficients(96000.0, 1000.0, 0.5);
        rested.reset(0.0);
        rested.updateCoefficients(96000.0, 1000.0, 0.5);
        for (Linear* f : {&rested, &fresh}) step.apply(*f);
        for (int n = 0; n < 120; ++n)
        {
            const double fc = n < 30 ? 1000.0 : 4000.0;
            for (Linear* f : {&rested, &fresh}) f->updateCoefficients(96000.0, fc, 0.5);
            const double x = 0.4 * std::sin(0.05 * n);
            const double a = rested.processSample(x), b = fresh.processSample(x);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b))
                << step.what << " sample " << n;
            ASSERT_EQ(rested.currentG(), fresh.currentG()) << step.what << " sample " << n;
            for (Linear* f : {&rested, &fresh}) f->tickRamps();
        }
    }
}

// Both channels stepped together give, bit for bit, what each gives through its own steps,
// in every mode, clean and driven into the soft clip, with the channels' cutoffs and
// resonances apart and a non-number on the way.
TEST(Linear, PairStepsEachChannelAsAlone)
{
    for (int kind : {0, 1})
        for (int mode = 0; mode <= 4; ++mode)
            for (double drive : {0.0, 0.7})
            {
                Linear alone0(kind), alone1(kind), pair0(kind), pair1(kind);
                for (Linear* f : {&alone0, &alone1, &pair0, &pair1})
                {
                    f->setMode(mode);
                    f->setDrive(drive);
                    f->setRampLength(9);
                    f->reset(0.0);
                }
                for (int n = 0; n < 400; ++n)
                {
                    const double fc0 = 300.0 + 40.0 * n, fc1 = n < 200 ? 2500.0 : 9000.0;
                    const double r0 = 0.9, r1 = n < 300 ? 0.2 : 0.95;
                    const double x0 = n == 390 ? std::nan("") : 1.3 * std::sin(0.07 * n);
                    const double x1 = 0.8 * std::sin(0.31 * n + 1.0);
                    alone0.updateCoefficients(96000.0, fc0, r0);
                    alone1.updateCoefficients(96000.0, fc1, r1);
                    const double y0 = alone0.processSample(x0), y1 = alone1.processSample(x1);
                    alone0.tickRamps();
                    alone1.tickRamps();
                    double p0 = x0, p1 = x1;
                    pair0.stepPair(pair1, 96000.0, fc0, r0, fc1, r1, p0, p1);
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(p0), std::bit_cast<std::uint64_t>(y0))
                        << "kind " << kind << " mode " << mode << " drive " << drive << " sample " << n;
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(p1), std::bit_cast<std::uint64_t>(y1))
                        << "kind " << kind << " mode " << mode << " drive " << drive << " sample " << n;
                }
            }
}

TEST(FilterFactory, BuildsEveryTypeWithAKind)
{
    for (int t = 0; t < kNumFilterTypes; ++t)
    {
        auto f = createFilter(t);
        ASSERT_NE(f, nullptr) << t;
        f->reset(0.0);
        f->updateCoefficients(88200.0, 1000.0, 0.5);
        EXPECT_TRUE(std::isfinite(f->processSample(0.5))) << t;
    }
    EXPECT_EQ(createFilter(0)->getKind(), 0);
    EXPECT_EQ(createFilter(1)->getKind(), 1);
    EXPECT_NE(createFilter(-5), nullptr);
    EXPECT_NE(createFilter(99), nullptr);
}

// ---------------------------------------------------------------------------------------------

TEST(BandSplitter, InactiveAtTheEndStopsAndLimitedByTheRate)
{
    BandSplitter s;
    s.setup(48000.0f, 20.0f, 20000.0f, 0);
    EXPECT_FALSE(s.isActive());
    s.setup(32000.0f, 20.0f, 20000.0f, 1);
    EXPECT_FALSE(s.isActive());
    EXPECT_DOUBLE_EQ(s.getHigh(), 15680.0);
    s.setup(48000.0f, 200.0f, 20000.0f, 2);
    EXPECT_TRUE(s.isActive());
}

class BandSplitterSum : public testing::TestWithParam<int>
{
};

TEST_P(BandSplitterSum, BandsSumToAFlatResponse)
{
    const int slope = GetParam();
    const double fs = 48000.0;
    for (double freq : {50.0, 300.0, 1000.0, 4000.0, 15000.0})
    {
        BandSplitter s;
        s.setup(static_cast<float>(fs), 250.0f, 3000.0f, slope);
        const std::size_t n = 9600;
        std::vector<double> inL(n), inR(n), lo(n), mid(n), hi(n), lo2(n), mid2(n), hi2(n);
        for (std::size_t i = 0; i < n; ++i)
            inL[i] = inR[i] = 0.5 * std::sin(2.0 * M_PI * freq * static_cast<double>(i) / fs);
        s.process(slope, inL.data(), inR.data(), lo.data(), lo2.data(), mid.data(), mid2.data(), hi.data(),
                  hi2.data(), static_cast<int>(n));
        double peak = 0.0;
        for (std::size_t i = n / 2; i < n; ++i)
        {
            const double sum = lo[i] + mid[i] + hi[i];
            peak = std::max(peak, std::abs(sum));
            if (slope == 0)
            {
                ASSERT_NEAR(sum, inL[i], 1e-12) << "6 dB bands sum exactly";
            }
        }
        EXPECT_NEAR(peak, 0.5, 0.01) << "slope " << slope << " at " << freq << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, BandSplitterSum, testing::Values(0, 1, 2));

TEST(Biquads, DesignsMatchTheirUnityPoints)
{
    DirectFormSection lp, hp;
    designLp(lp, 48000.0, 1000.0, 0.707);
    designHp(hp, 48000.0, 1000.0, 0.707);
    EXPECT_NEAR((lp.b0 + lp.b1 + lp.b2) / (1.0 + lp.a1 + lp.a2), 1.0, 1e-12) << "low pass DC gain";
    EXPECT_NEAR((hp.b0 - hp.b1 + hp.b2) / (1.0 - hp.a1 + hp.a2), 1.0, 1e-12) << "high pass Nyquist gain";
    lp.steadyState(0.3);
    EXPECT_NEAR(lp.process(0.3), 0.3, 1e-12);
}

TEST(TransientDetector, HitNeedsRiseAndLevelAndHoldOffSuppresses)
{
    TransientDetector d;
    d.prepare(48000.0);
    EXPECT_EQ(d.window.size(), 960u);
    // Steady loud signal: no hits after the onset.
    int hits = 0;
    for (int i = 0; i < 48000; ++i)
        if (d.detect(0, 0.9, 0.1, 0.5) && i > 100) ++hits;
    EXPECT_EQ(hits, 0);

    TransientDetector e;
    e.prepare(48000.0);
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(e.detect(0, 0.0, 0.1, 0.0));
    EXPECT_TRUE(e.detect(0, 0.9, 0.1, 0.0)) << "sense 0 counts any rise";
    EXPECT_FALSE(e.detect(0, 0.0, 0.1, 0.0));
    e.startHoldoff();
    const int hold = e.holdoff;
    EXPECT_EQ(hold, 2400);
    int suppressed = 0;
    for (int i = 0; i < hold - 1; ++i)
    {
        e.envelope = e.previousEnvelope = 0.0;
        if (!e.detect(0, 0.9, 0.1, 0.0)) ++suppressed;
    }
    EXPECT_EQ(suppressed, hold - 1);
    e.envelope = e.previousEnvelope = 0.0;
    EXPECT_TRUE(e.detect(0, 0.9, 0.1, 0.0)) << "the call that brings the count to 0 is tested";

    TransientDetector r;
    r.prepare(48000.0);
    r.window[3] = 5.0;
    r.prepare(48000.0);
    EXPECT_EQ(r.window[3], 0.0) << "prepare clears the window";
    bool rmsHit = false;
    for (int i = 0; i < 100; ++i) rmsHit |= r.detect(1, i < 50 ? 0.0 : 0.9, 0.1, 0.01);
    EXPECT_TRUE(rmsHit);
}

// A band edge of an envelope follower moved while it follows (a host automating it, or a
// jump) carries what its sections hold over to the new edge: the envelope stays with the
// levels the two edges give held. The sections kept their last inputs and outputs, which under
// the new coefficients start a ring: the low cut jumping from 5 kHz to 30 Hz lifted the
// envelope to some hundred times what either edge gives.
struct BandMove
{
    double lowFrom, highFrom, lowTo, highTo;
};

class EnvelopeBandMove : public testing::TestWithParam<BandMove>
{
protected:
    static constexpr double kRate = 48000.0;
    // The largest envelope over the second half second of noise, the band moved (if at all)
    // after the first; set up again at every block as the processor does.
    static double loudest(double lowFirst, double highFirst, double lowThen, double highThen)
    {
        EnvelopeFollower f;
        std::uint32_t seed = 0x1234567u;
        double largest = 0.0;
        for (int i = 0; i < static_cast<int>(kRate); ++i)
        {
            const bool then = i >= static_cast<int>(kRate / 2);
            if (i % 256 == 0)
                f.setup(kRate, 0.0, false, 0.0, 0.0, 0.05, then ? lowThen : lowFirst,
                        then ? highThen : highFirst);
            seed = seed * 1664525u + 1013904223u;
            const double x = 0.5 * (static_cast<double>(seed) / 2147483648.0 - 1.0);
            const double env = f.process(x, -x);
            if (then) largest = std::max(largest, env);
        }
        return largest;
    }
};

TEST_P(EnvelopeBandMove, StaysWithTheLevelsOfTheEdgesHeld)
{
    const BandMove& m = GetParam();
    const double held = std::max(loudest(m.lowFrom, m.highFrom, m.lowFrom, m.highFrom),
                                 loudest(m.lowTo, m.highTo, m.lowTo, m.highTo));
    EXPECT_LE(loudest(m.lowFrom, m.highFrom, m.lowTo, m.highTo), 2.0 * held)
        << "low cut " << m.lowFrom << " -> " << m.lowTo << " Hz, high cut " << m.highFrom << " -> "
        << m.highTo << " Hz; held, at most " << held;
}

INSTANTIATE_TEST_SUITE_P(Edges, EnvelopeBandMove,
                         testing::Values(BandMove{5000.0, 20000.0, 30.0, 20000.0},
                                         BandMove{20.0, 20000.0, 12000.0, 20000.0},
                                         BandMove{20.0, 20000.0, 20.0, 25.0},
                                         BandMove{3000.0, 4000.0, 20.0, 100.0}));

// The processor sets a follower up again at every block in which any parameter moves: the
// same band again leaves what it follows as it was, to the bit.
TEST(EnvelopeFollower, SetUpAgainAtTheSameBandFollowsAsBefore)
{
    EnvelopeFollower once, again;
    once.setup(48000.0, 0.1, true, 0.2, 0.0, 0.3, 150.0, 3000.0);
    std::uint32_t seed = 99u;
    for (int i = 0; i < 20000; ++i)
    {
        if (i % 64 == 0) again.setup(48000.0, 0.1, true, 0.2, 0.0, 0.3, 150.0, 3000.0);
        seed = seed * 1664525u + 1013904223u;
        const double x = static_cast<double>(seed) / 2147483648.0 - 1.0;
        ASSERT_EQ(once.process(x, 0.5 * x), again.process(x, 0.5 * x)) << "sample " << i;
    }
}

TEST(EnvelopeFollower, ThresholdAboveTheSignalKeepsItAtZero)
{
    EnvelopeFollower f;
    f.setup(48000.0, 0.9, false, 0.0, 0.0, 0.05, 20.0, 20000.0);
    double env = 0.0;
    for (int i = 0; i < 4800; ++i) env = f.process(0.5 * std::sin(i * 0.1), 0.5 * std::sin(i * 0.1));
    EXPECT_EQ(env, 0.0);

    EnvelopeFollower g;
    g.setup(48000.0, 0.0, true, 0.0, 0.0, 0.05, 20.0, 20000.0);
    for (int i = 0; i < 4800; ++i) env = g.process(0.5 * std::sin(i * 0.1), 0.0);
    EXPECT_GT(env, 0.3);
    EXPECT_NEAR(g.attackTime, 0.01 / 1000.0, 1e-15);
    EXPECT_NEAR(g.releaseTime, (0.05 * 9990.0 + 10.0) / 1000.0, 1e-12);
    g.reset();
    EXPECT_EQ(g.envelope, 0.0);
    EXPECT_EQ(g.lastLeft, 0.0);
}
