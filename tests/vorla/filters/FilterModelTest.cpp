// The numbers of the Analog, Moog, 303, MS-20 and phaser models and of the engine wrapper.

#include "FilterTestSupport.h"

#include "engine/LookupTables.h"
#include "engine/filters/Analog.h"
#include "engine/filters/MS20.h"
#include "engine/filters/Moog.h"
#include "engine/filters/Phaser.h"
#include "engine/filters/TB303.h"
#include "engine/filters/TptWrapper.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace vorla;
using namespace vorlatest;

namespace
{
double dB36(double x)
{
    return std::pow(10.0, x * 36.0 / 20.0);
}

// Runs a model at a fixed cutoff and resonance; returns the outputs.
std::vector<double> run(Filter& f, double fs, double fc, double res, const std::vector<double>& in)
{
    std::vector<double> out;
    out.reserve(in.size());
    for (double x : in)
    {
        f.updateCoefficients(fs, fc, res);
        out.push_back(f.processSample(x));
        f.tickRamps();
    }
    return out;
}
} // namespace

class ModelDrive : public testing::TestWithParam<double>
{
};

TEST_P(ModelDrive, GainAndCompensationFollowTheModelsExponent)
{
    const double x = GetParam();
    const double G = dB36(x);

    Moog moog(5);
    moog.setDrive(x);
    EXPECT_NEAR(moog.getInputCompensation(), std::pow(G, -0.7), 1e-12);
    const double F = 0.01 * G + 0.99;
    EXPECT_NEAR(moog.getFeedbackDrive(), F, 1e-12);
    EXPECT_NEAR(moog.getFeedbackCompensation(), std::pow(F, -0.7), 1e-12);

    TB303 tb;
    tb.setDrive(x);
    EXPECT_NEAR(tb.getOutputGain(), std::pow(G, -0.7), 1e-12);

    MS20 ms;
    ms.setDrive(x);
    EXPECT_NEAR(ms.getOutputGain(), std::pow(G, -0.75), 1e-12);

    // Analog compensates drive and resonance together: 1/sqrt((2 res^2 + 1) G).
    for (double res : {0.0, 0.5, 1.0})
    {
        Analog an(false);
        an.setDrive(x);
        an.reset(0.0);
        an.updateCoefficients(96000.0, 1000.0, res);
        EXPECT_NEAR(an.getOutputGain(), 1.0 / std::sqrt((2.0 * res * res + 1.0) * G), 1e-12);
        EXPECT_NEAR(an.getDriveGain(), G, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, ModelDrive, testing::Values(0.0, 0.25, 0.5, 1.0));

struct AnalogFeedbackCase
{
    int mode;
    double res;
    double drive;
    double k;
};

class AnalogFeedback : public testing::TestWithParam<AnalogFeedbackCase>
{
};

TEST_P(AnalogFeedback, DriveRaisesTheFeedback)
{
    const auto& c = GetParam();
    Analog an(true);
    an.setMode(c.mode);
    an.setDrive(c.drive);
    an.reset(0.0);
    an.updateCoefficients(96000.0, 1000.0, c.res);
    EXPECT_NEAR(an.currentK(), c.k, 1e-12);
    EXPECT_NEAR(an.currentG(), prewarp(1000.0, 96000.0), 1e-15);
    EXPECT_DOUBLE_EQ(an.stageCoefficient(), an.currentG()) << "the tangent is the stage coefficient";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalogFeedback,
    testing::Values(AnalogFeedbackCase{0, 0.0, 1.0, 0.0}, AnalogFeedbackCase{0, 1.0, 0.0, 2.15},
                    AnalogFeedbackCase{0, 1.0, 1.0, 4.15}, AnalogFeedbackCase{2, 0.5, 0.5, 0.5 + 1.075},
                    AnalogFeedbackCase{3, 1.0, 0.0, 1.0}, AnalogFeedbackCase{3, 0.5, 1.0, 1.5}));

// After the input has stopped and the ring has died away, an Analog model holds nothing: a
// resonance that then passes the point at which the core sings leaves it silent, at every
// rate. The tanh table reads the core's tiny arguments in steps, and just below that point the
// loop kept a cycle of those steps some 300 dB down, from which the new resonance grew a tone.
struct RestCase
{
    bool is24;
    int mode;
    double fc;
    double res; // the feedback just below 2, where the core sings
};

class AnalogRest : public testing::TestWithParam<RestCase>
{
};

TEST_P(AnalogRest, ARingThatHasDiedAwayLeavesNothingToSing)
{
    const RestCase& c = GetParam();
    constexpr double kDrive = 0.65;
    for (const double fs : {96000.0, 128000.0, 384000.0, 768000.0})
    {
        Analog an(c.is24);
        an.setMode(c.mode);
        an.setDrive(kDrive);
        an.reset(0.0);
        std::uint32_t seed = 0x2468ace1u;
        const auto n = static_cast<std::size_t>(fs / 4.0);
        std::vector<double> noise(n), silence(2 * n, 0.0);
        for (double& x : noise) x = 0.5 * whiteNoise(seed);
        run(an, fs, c.fc, c.res, noise);
        run(an, fs, c.fc, c.res, silence);
        // Past the singing point: k = res (2 drive + 1 in band stop, + 2.15 otherwise) > 2.
        const std::vector<double> after = run(an, fs, c.fc, 1.0, silence);
        double largest = 0.0;
        for (double y : after) largest = std::max(largest, std::abs(y));
        EXPECT_EQ(largest, 0.0) << (c.is24 ? "Analog 24" : "Analog 12") << ", mode " << c.mode << ", " << c.fc
                                << " Hz, at " << fs << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalogRest,
                         testing::Values(RestCase{true, 3, 11000.0, 0.85}, RestCase{false, 3, 3000.0, 0.85},
                                         RestCase{true, 0, 15000.0, 0.56}, RestCase{false, 0, 3000.0, 0.56}));

// The one-pole stages of Analog and Phaser use the cutoff tangent directly; their pole
// (1 - 2c) leaves the unit circle once the tangent reaches 1 at a quarter of the rate.
TEST(OnePoleModels, StageCoefficientStaysBelowOneAndOutputBounded)
{
    Analog an(false);
    an.reset(0.0);
    an.updateCoefficients(88200.0, 22050.0, 0.0);
    EXPECT_NEAR(an.currentG(), 1.0, 1e-5);
    EXPECT_LT(an.stageCoefficient(), 1.0);

    // At a rate the processor never uses the tangent goes far above 1; the models must
    // still not run away.
    // MS-20's Newton step meets a singular Jacobian there too.
    for (int kind : {2, 3, 6, 8, 9})
    {
        std::unique_ptr<Filter> f;
        if (kind == 6)
            f = std::make_unique<MS20>();
        else if (kind < 8)
            f = std::make_unique<Analog>(kind == 3);
        else
            f = std::make_unique<Phaser>(kind);
        for (int mode = 0; mode < 5; ++mode)
        {
            f->setMode(mode);
            f->reset(0.0);
            std::uint32_t seed = 1;
            double peak = 0.0;
            for (int n = 0; n < 20000; ++n)
            {
                f->updateCoefficients(44100.0, 22050.0, 1.0);
                const double y = f->processSample(whiteNoise(seed));
                ASSERT_TRUE(std::isfinite(y)) << "kind " << kind << " mode " << mode;
                peak = std::max(peak, std::abs(y));
                f->tickRamps();
            }
            // Newton's method does not settle at a tangent of 16, so MS-20 only stays finite.
            EXPECT_LT(peak, kind == 6 ? 200.0 : 20.0) << "kind " << kind << " mode " << mode;
        }
    }
}

struct MoogTapCase
{
    int kind;
    int mode;
    std::array<double, 5> taps; // before the 1.2 scale
    double share;
};

class MoogTaps : public testing::TestWithParam<MoogTapCase>
{
};

TEST_P(MoogTaps, ModePicksTapsAndShare)
{
    const auto& c = GetParam();
    Moog m(c.kind);
    m.setMode(c.mode);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(m.getTaps()[i], 1.2 * c.taps[i]) << "tap " << i;
    EXPECT_DOUBLE_EQ(m.getShare(), c.share);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoogTaps,
    testing::Values(MoogTapCase{4, 0, {0, 0, 1, 0, 0}, 0.5}, MoogTapCase{4, 1, {0, 1, -1, 0, 0}, 0.5},
                    MoogTapCase{4, 2, {1, -2, 1, 0, 0}, 0.0}, MoogTapCase{4, 3, {1, -2, 1, 0, 0}, 0.0},
                    MoogTapCase{5, 0, {0, 0, 0, 0, 1}, 0.5}, MoogTapCase{5, 1, {0, 0, 1, -2, 1}, 0.5},
                    MoogTapCase{5, 2, {1, -4, 6, -4, 1}, 0.0}, MoogTapCase{5, 4, {1, -4, 6, -4, 1}, 0.0}));

TEST(Moog, PoleAndResonanceTargets)
{
    Moog m(5);
    m.reset(0.0);
    m.updateCoefficients(96000.0, 1000.0, 0.5);
    EXPECT_DOUBLE_EQ(m.currentP(), std::exp(-2.0 * M_PI * 1000.0 / 96000.0));
    EXPECT_DOUBLE_EQ(m.currentK(), 0.9 * 0.5 + 0.1);
    m.setMode(3);
    m.reset(0.0);
    m.updateCoefficients(96000.0, 1000.0, 0.5);
    EXPECT_DOUBLE_EQ(m.currentK(), 0.25);

    Moog lo(4);
    lo.reset(0.0);
    lo.updateCoefficients(96000.0, 5.0, 0.0);
    EXPECT_DOUBLE_EQ(lo.currentP(), std::exp(-2.0 * M_PI * 20.0 / 96000.0)) << "20 Hz floor";
    Moog hi(4);
    hi.reset(0.0);
    hi.updateCoefficients(30000.0, 22050.0, 0.0);
    EXPECT_DOUBLE_EQ(hi.currentP(), std::exp(-M_PI)) << "limited to half the rate";
}

TEST(TB303, ReadsTheTangentTableAndResonanceNeverGlides)
{
    TB303 f;
    f.reset(0.0);
    f.setRampLength(1000);
    f.updateCoefficients(88200.0, 22050.0, 0.0);
    const double pos = 0.7068583470577035 * 22050.0 / 88200.0;
    EXPECT_NEAR(pos, 0.1767, 1e-4);
    EXPECT_DOUBLE_EQ(f.currentG(), tanTable().lookup(pos));
    EXPECT_NEAR(f.currentG(), std::tan(M_PI * pos), 1e-4);
    EXPECT_DOUBLE_EQ(f.currentK(), 0.0);

    // A new cutoff glides over the ramp length, a new resonance is taken at once.
    f.updateCoefficients(88200.0, 1000.0, 1.0);
    EXPECT_DOUBLE_EQ(f.currentK(), 16.95);
    EXPECT_DOUBLE_EQ(f.getLowPassGain(), 1.0 + 16.95 / 2.0);
    EXPECT_EQ(f.resonanceRampLength(), 0);
    const double g0 = f.currentG();
    f.processSample(0.0);
    f.tickRamps();
    const double target = tanTable().lookup(0.7068583470577035 * 1000.0 / 88200.0);
    EXPECT_NEAR(f.currentG(), g0 + (target - g0) / 1000.0, 1e-15);

    f.setMode(3);
    f.updateCoefficients(88200.0, 1000.0, 1.0);
    EXPECT_DOUBLE_EQ(f.currentK(), 16.95 * 0.13);
}

TEST(MS20, FeedbackTargetsAndSteadyLevels)
{
    MS20 f;
    f.reset(0.0);
    f.updateCoefficients(96000.0, 1000.0, 0.5);
    EXPECT_DOUBLE_EQ(f.currentK(), 0.98);
    EXPECT_DOUBLE_EQ(f.currentG(), prewarp(1000.0, 96000.0));
    f.setMode(3);
    f.updateCoefficients(96000.0, 1000.0, 0.5);
    f.reset(0.0);
    f.updateCoefficients(96000.0, 1000.0, 0.5);
    EXPECT_DOUBLE_EQ(f.currentK(), 0.5);

    // A constant input: the low pass settles on it, the high pass on nothing, the band
    // stop on the input (its band-pass dies away).
    struct Case
    {
        int mode;
        double expected;
    };
    for (Case c : {Case{0, 0.2}, Case{2, 0.0}, Case{3, 0.2}, Case{4, 0.2}})
    {
        MS20 m;
        m.setMode(c.mode);
        m.reset(0.0);
        const auto out = run(m, 96000.0, 2000.0, 0.0, std::vector<double>(20000, 0.2));
        EXPECT_NEAR(out.back(), c.expected, 1e-6) << "mode " << c.mode;
    }
}

TEST(Phaser, CoefficientsAndStageCountFromMorph)
{
    Phaser p(8);
    p.reset(0.0);
    p.updateCoefficients(96000.0, 1000.0, 0.3);
    const double g = prewarp(1000.0, 96000.0);
    EXPECT_DOUBLE_EQ(p.stageCoefficient(), g);
    EXPECT_DOUBLE_EQ(p.smootherCoefficient(), std::min(0.9, 20.0 * g));
    EXPECT_DOUBLE_EQ(p.dcCoefficient(), 0.05 * g);
    EXPECT_DOUBLE_EQ(p.currentR(), 0.3);
    p.setRampLength(500);
    p.updateCoefficients(96000.0, 1000.0, 0.8);
    EXPECT_DOUBLE_EQ(p.currentR(), 0.8) << "feedback follows the resonance at once";

    // Without feedback, "Phaser+" is (x + allpass chain) / 2: one notch per two stages.
    // Count the notches of the impulse response's spectrum for morph 0, 0.5 and 1.
    struct Case
    {
        double morph;
        int notches;
    };
    for (Case c : {Case{0.0, 2}, Case{0.5, 4}, Case{1.0, 6}})
    {
        Phaser ph(8);
        ph.setMorph(c.morph);
        ph.reset(0.0);
        std::vector<double> impulse(8192, 0.0);
        impulse[0] = 1.0;
        const auto h = run(ph, 96000.0, 2000.0, 0.0, impulse);
        int notches = 0;
        double prev2 = 1.0, prev1 = 1.0;
        for (int k = 1; k < 4096; ++k)
        {
            std::complex<double> acc = 0.0;
            for (std::size_t n = 0; n < h.size(); ++n)
                acc += h[n] * std::polar(1.0, -2.0 * M_PI * k * static_cast<double>(n) / 8192.0);
            const double mag = std::abs(acc);
            if (prev1 < prev2 && prev1 < mag && prev1 < 0.1) ++notches;
            prev2 = prev1;
            prev1 = mag;
        }
        EXPECT_EQ(notches, c.notches) << "morph " << c.morph;
    }

    // At DC every stage inverts twice over: "Phaser+" passes, "Phaser-" cancels.
    for (int kind : {8, 9})
    {
        Phaser ph(kind);
        ph.reset(0.0);
        const auto out = run(ph, 96000.0, 1000.0, 0.0, std::vector<double>(40000, 0.5));
        EXPECT_NEAR(out.back(), kind == 8 ? 0.5 : 0.0, 1e-6) << "kind " << kind;
    }
}

TEST(TptWrapper, MapsCutoffAndResonanceAndPreparesOnARateChange)
{
    TptWrapper w(kSvf);
    EXPECT_EQ(w.getKind(), 10);
    EXPECT_EQ(w.getEngine().getType(), kSvf);
    EXPECT_EQ(w.getPreparedRate(), 44100.0);

    w.updateCoefficients(88200.0, 22050.0, 0.0);
    EXPECT_EQ(w.getPreparedRate(), 88200.0);
    EXPECT_EQ(w.getEngine().getSampleRate(), 88200.0);
    EXPECT_FLOAT_EQ(w.getEngine().getCutoffTarget(), 20000.0f);
    EXPECT_FLOAT_EQ(w.getEngine().getResonanceTarget(), 0.70710677f);
    // The rate change resets before the new targets arrive: smoothing starts from the
    // engine's 1000 Hz.
    EXPECT_FLOAT_EQ(w.getEngine().getSmoothedCutoff(), 1000.0f);

    w.updateCoefficients(88200.0, 5.0, 1.0);
    EXPECT_FLOAT_EQ(w.getEngine().getCutoffTarget(), 20.0f);
    EXPECT_FLOAT_EQ(w.getEngine().getResonanceTarget(), 9.99999977f);

    TptWrapper kilo(kKiloAp);
    kilo.updateCoefficients(96000.0, 1000.0, 0.5);
    kilo.tickRamps();
    EXPECT_GE(kilo.getEngine().getCutoffCache(), 0.0f);
    kilo.setMode(2);
    EXPECT_EQ(kilo.getEngine().getMode(), 2);
    EXPECT_EQ(kilo.getEngine().getCutoffCache(), -1.0f) << "Kilo AP rebuilds its spread on a mode change";

    for (int ftype = 10; ftype < 38; ++ftype)
    {
        const auto f = createFilter(ftype);
        const auto* tw = dynamic_cast<const TptWrapper*>(f.get());
        ASSERT_NE(tw, nullptr) << ftype;
        EXPECT_EQ(tw->getEngine().getType(), ftype - 10);
    }
}

TEST(FilterFactory, BuildsTheModelOfEveryType)
{
    struct Case
    {
        int ftype;
        int kind;
    };
    for (Case c : {Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{6, 6}, Case{7, 7}, Case{8, 8},
                   Case{9, 9}, Case{17, 10}, Case{37, 10}})
        EXPECT_EQ(createFilter(c.ftype)->getKind(), c.kind) << "ftype " << c.ftype;
    EXPECT_NE(dynamic_cast<MS20*>(createFilter(6).get()), nullptr);
    EXPECT_NE(dynamic_cast<TB303*>(createFilter(7).get()), nullptr);
}
