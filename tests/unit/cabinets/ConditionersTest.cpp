// The five ten-control conditioners: the deluxe compressor and saturator, the two
// compressing amplifiers and the driven amplifier with its gate.
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"
#include "unit/MovedThenSilence.h"

#include "host/effects/cabinets/KveimalSaejoazz.h"
#include "host/effects/cabinets/KveimalZheshis.h"
#include "host/effects/cabinets/MaesiamSaejoazz.h"
#include "host/effects/cabinets/MaesiamZheshis.h"
#include "host/effects/cabinets/MaesiamZheshis2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
constexpr double kPi = 3.141592653589793;

std::vector<double> scaled(std::vector<double> v, double by)
{
    for (double& x : v) x *= by;
    return v;
}

// Sets every listed parameter of a fresh effect.
template <class Effect> void setAll(Effect& fx, std::initializer_list<std::pair<int32, float>> params)
{
    for (const auto& [index, value] : params) fx.setParameter(index, value);
}

// ---- MaesiamSaejoazz ------------------------------------------------------------------

class MaesiamSaejoazzProbe : public Probe<MaesiamSaejoazz::MaesiamSaejoazz>
{
public:
    BlockValues start() { return blockStart(); }
    const double* gains() const { return bandGain; }
    double phase(int pass) const { return envPhase[pass]; }
    const taviromnivar::MaesiamSaejoazz::DeluxeChannel& left() const { return channelL; }
};

TEST(MaesiamSaejoazz, ControlsAtAHalfGiveUnityGainsAndA2000FrameWindow)
{
    MaesiamSaejoazzProbe fx;
    fx.sampleRate = 44100.0f;
    const auto v = fx.start();
    for (int k = 0; k < 12; ++k) EXPECT_EQ(fx.gains()[k], 1.0) << k;
    EXPECT_EQ(v.lo, 1.0);
    EXPECT_EQ(v.hi, 1.0);
    EXPECT_EQ(v.w, 1.0 / 2000.0);
    EXPECT_NEAR(v.d0, 0.93, 1e-12);
    EXPECT_NEAR(v.q, 0.6235, 1e-12);
}

TEST(MaesiamSaejoazz, HellTakesACutInFullButHalfABoost)
{
    MaesiamSaejoazzProbe up;
    up.setParameter(0, 1.0f);
    const auto v = up.start();
    EXPECT_EQ(up.gains()[0], 1.125);
    EXPECT_EQ(up.gains()[1], 1.25);
    EXPECT_NEAR(v.hi, std::pow(1.25, 2.5), 1e-12);
    EXPECT_NEAR(v.hi, 1.7469, 1e-4);
    MaesiamSaejoazzProbe down;
    down.setParameter(0, 0.0f);
    const auto w = down.start();
    EXPECT_EQ(down.gains()[0], 0.75);
    EXPECT_EQ(down.gains()[1], 0.75);
    EXPECT_EQ(w.lo, 0.75);
    // "Rarely" sets the two lowest bands.
    MaesiamSaejoazzProbe low;
    low.setParameter(9, 1.0f);
    low.start();
    EXPECT_EQ(low.gains()[10], 1.25);
    EXPECT_EQ(low.gains()[11], 1.25);
}

TEST(MaesiamSaejoazz, ABlockOfNoFramesStillSetsTheGains)
{
    MaesiamSaejoazzProbe fx;
    fx.sampleRate = 44100.0f;
    fx.setParameter(4, 0.0f);
    runEmpty(fx);
    EXPECT_EQ(fx.gains()[5], 0.75);
}

TEST(MaesiamSaejoazz, TheFirstFrameCompletesEveryWindowThenEvery2001Frames)
{
    MaesiamSaejoazzProbe fx;
    fx.sampleRate = 44100.0f;
    runDouble(fx, std::vector<double>{0.5});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(fx.phase(i), 0.0) << i;
    EXPECT_NEAR(fx.left().envNew[0], 0.5 * 0.0005, 1e-12);
    std::vector<int> completions;
    std::vector<double> one(1, 0.2);
    for (int frame = 1; frame < 4500; ++frame)
    {
        runDouble(fx, one);
        if (fx.phase(0) == 0.0) completions.push_back(frame);
    }
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1] - completions[0], 2001);
}

TEST(MaesiamSaejoazz, OutputStaysWithinFullScale)
{
    for (float value : {0.0f, 0.5f, 1.0f})
    {
        auto fx = probeAt<MaesiamSaejoazz::MaesiamSaejoazz>(44100.0f);
        for (int32 i = 0; i < 10; ++i) fx->setParameter(i, value);
        for (double v : runDouble(*fx, scaled(noise(6000, 3u), 8.0)).left) ASSERT_LE(std::fabs(v), 1.0);
    }
}

TEST(MaesiamSaejoazz, AtUnityGainsThePassesOnlyReduceTheLevel)
{
    auto fx = probeAt<MaesiamSaejoazz::MaesiamSaejoazz>(44100.0f);
    const std::vector<double> in = scaled(testSignal(6000), 0.9);
    const std::vector<double> out = runDouble(*fx, in).left;
    double reduced = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_LE(std::fabs(out[i]), std::fabs(in[i]) + 1e-9) << i;
        reduced = std::max(reduced, std::fabs(in[i]) - std::fabs(out[i]));
    }
    EXPECT_GT(reduced, 0.01);
}

TEST(MaesiamSaejoazz, TypedControlsThatWouldEmptyTheWindowStayFinite)
{
    for (float hell : {-1.5f, -3.0f, 1e6f})
    {
        auto fx = probeAt<MaesiamSaejoazz::MaesiamSaejoazz>(44100.0f);
        fx->setParameter(0, hell);
        for (double v : runDouble(*fx, testSignal(3000)).left) ASSERT_TRUE(std::isfinite(v)) << hell;
    }
}

// ---- KveimalSaejoazz ------------------------------------------------------------------

class KveimalSaejoazzProbe : public Probe<KveimalSaejoazz::KveimalSaejoazz>
{
public:
    int32 passes() { return blockStart().passes; }
    double trim() { return blockStart().trim; }
};

TEST(KveimalSaejoazz, PassCountAndTrimFollowTheControls)
{
    KveimalSaejoazzProbe fx;
    fx.sampleRate = 44100.0f;
    EXPECT_EQ(fx.passes(), 11);
    EXPECT_EQ(fx.trim(), 1.0);
    fx.setParameter(3, 1.0f);
    EXPECT_EQ(fx.passes(), 15);
    fx.setParameter(9, 0.0f);
    EXPECT_EQ(fx.trim(), 0.0);
    // A typed control far beyond the range runs no more passes than there is state for.
    fx.setParameter(3, 1e20f);
    EXPECT_EQ(fx.passes(), KveimalSaejoazz::kPassRoom);
    for (double v : runDouble(fx, testSignal(500)).left) ASSERT_TRUE(std::isfinite(v));
}

TEST(KveimalSaejoazz, ASettledConstantComesOutOneFrameLate)
{
    for (const auto& [level, expected] : {std::pair{0.1, 0.0955777}, std::pair{0.5, 0.2646797}})
    {
        auto fx = probeAt<KveimalSaejoazz::KveimalSaejoazz>(44100.0f);
        const std::vector<double> out = runDouble(*fx, constant(30000, level)).left;
        EXPECT_EQ(out[0], 0.0);
        EXPECT_NEAR(out.back(), expected, 1e-6) << level;
    }
}

TEST(KveimalSaejoazz, RarelyAtZeroSilencesBothChannels)
{
    Seeded<KveimalSaejoazz::KveimalSaejoazz> fx;
    fx.setParameter(9, 0.0f);
    const Stereo<double> out = runDouble(fx, testSignal(500), noise(500, 4u));
    for (std::size_t i = 0; i < 500; ++i)
    {
        ASSERT_EQ(out.left[i], 0.0);
        ASSERT_EQ(out.right[i], 0.0);
    }
}

TEST(KveimalSaejoazz, TheClipStageHoldsOneFrameAndSoftensAfterACrossing)
{
    KveimalSaejoazz::ClipStage clip;
    EXPECT_EQ(clip.run(0.0), 0.0);
    EXPECT_EQ(clip.run(1.0), 0.0);
    EXPECT_EQ(clip.clipHeld, 0.7058208);
    EXPECT_TRUE(clip.clipPos);
    EXPECT_EQ(clip.run(0.0), 0.7058208);
    EXPECT_EQ(clip.run(0.0), 0.0);
    // The negative side mirrors it.
    KveimalSaejoazz::ClipStage neg;
    neg.run(0.0);
    EXPECT_EQ(neg.run(-1.0), 0.0);
    EXPECT_EQ(neg.run(0.0), -0.7058208);
    EXPECT_EQ(neg.run(0.0), 0.0);
    // Below the threshold a sample passes, a frame late.
    KveimalSaejoazz::ClipStage plain;
    plain.run(0.3);
    EXPECT_EQ(plain.run(-0.2), 0.3);
    EXPECT_EQ(plain.run(0.0), -0.2);
}

// With two bands at their top (and so the widest pass count) the passes lift a quiet input
// by some 90 dB, and they lifted the guard's stand-in for a silent input into a hiss that
// grew with the rate: 2 s after noise -58 dBFS at 48 kHz and -26 at 352.8 kHz. Silence, from
// the start or after loud noise, now stays silent at every rate.
TEST(KveimalSaejoazz, WherePassesLiftMuchSilenceStaysSilent)
{
    const HostSetting setting{0.0f,
                              {{0, 0.0712f},
                               {1, 1.0f},
                               {2, 0.789f},
                               {3, 0.343f},
                               {4, 0.005f},
                               {5, 1.0f},
                               {6, 0.398f},
                               {7, 0.806f},
                               {8, 0.132f},
                               {9, 0.0403f}}};
    for (const float rate : {48000.0f, 96000.0f, 352800.0f})
    {
        SCOPED_TRACE(rate);
        const NoiseThenSilence fromSilence = noiseThenSilence("KveimalSaejoazz", rate, setting, 0.0, 0.5);
        EXPECT_LT(decibels(fromSilence.peak), -200.0);
        const NoiseThenSilence afterNoise = noiseThenSilence("KveimalSaejoazz", rate, setting, 0.5, 2.0);
        EXPECT_TRUE(afterNoise.finite);
        EXPECT_LT(decibels(afterNoise.endRms), -100.0);
    }
}

// ---- MaesiamZheshis -------------------------------------------------------------------

class MaesiamZheshisProbe : public Probe<MaesiamZheshis::MaesiamZheshis>
{
public:
    int32 passes() { return blockStart().passes; }
    double speedFrom() const { return speed.paramFrom; }
    double speedTo() const { return speed.paramTo; }
};

TEST(MaesiamZheshis, PassesAndWindowSpeed)
{
    MaesiamZheshisProbe fx;
    fx.sampleRate = 44100.0f;
    EXPECT_EQ(fx.passes(), 5);
    fx.setParameter(MaesiamZheshis::kCompres, 0.2236f);
    EXPECT_EQ(fx.passes(), 0);
    fx.setParameter(MaesiamZheshis::kCompres, 1.0f);
    EXPECT_EQ(fx.passes(), 20);
    fx.setParameter(MaesiamZheshis::kCompres, 3.0f);
    EXPECT_EQ(fx.passes(), 20);
    for (const auto& [value, speed] :
         {std::pair{0.0f, 0.0002}, std::pair{1.0f, 0.5002}, std::pair{0.3f, 0.00425}})
    {
        MaesiamZheshisProbe s;
        s.sampleRate = 44100.0f;
        s.setParameter(MaesiamZheshis::kSpeed, value);
        runEmpty(s);
        EXPECT_NEAR(s.speedTo(), speed, 1e-9) << value;
        // A block of no frames still moves the end value to the start.
        EXPECT_EQ(s.speedFrom(), 0.0002);
        runEmpty(s);
        EXPECT_EQ(s.speedFrom(), s.speedTo());
    }
}

TEST(MaesiamZheshis, WithoutPassesTheInputGoesStraightToTheSine)
{
    Seeded<MaesiamZheshis::MaesiamZheshis> fx;
    setAll(fx, {{MaesiamZheshis::kCompres, 0.0f},
                {MaesiamZheshis::kLSpeakr, 0.0f},
                {MaesiamZheshis::kHSpeakr, 1.0f}});
    std::vector<double> in = testSignal(300);
    in[7] = kPi;
    const std::vector<double> out = runDouble(fx, in).left;
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], std::sin(in[i])) << i;
    EXPECT_LT(std::fabs(out[7]), 1e-15);
}

TEST(MaesiamZheshis, OutputZeroSilences)
{
    for (int which = 0; which < 3; ++which)
    {
        std::unique_ptr<TavirOmnivarBase> fx = makeEffect(which == 0   ? "MaesiamZheshis"
                                                          : which == 1 ? "MaesiamZheshis2"
                                                                       : "KveimalZheshis");
        fx->sampleRate = 44100.0f;
        fx->setParameter(9, 0.0f);
        std::vector<double> in = testSignal(800);
        in[0] = -0.5;
        for (double v : runDouble(*fx, in).left) ASSERT_EQ(std::fabs(v), 0.0) << which;
    }
}

// The wide lanes take two passes at once in the staggered turns; the pairs take the rest,
// and every turn without AVX. Both give the same bits for even and odd pass counts and
// window speeds slow and fast, in blocks that end anywhere in a chunk, with a
// not-a-number in one channel only (that channel restarts).
TEST(MaesiamZheshis, TheWideLanesGiveWhatThePairsGive)
{
    const bool wideBefore = wideLanesSwitchedOn;
    for (const auto& [compres, speed] :
         {std::pair{0.5f, 0.5f}, std::pair{0.33f, 0.9f}, std::pair{1.0f, 0.2f}, std::pair{0.8f, 1.0f}})
    {
        SCOPED_TRACE(::testing::Message() << compres << " " << speed);
        Stereo<double> out[2];
        for (const bool wide : {false, true})
        {
            wideLanesSwitchedOn = wide;
            auto fx = probeAt<MaesiamZheshis::MaesiamZheshis>(48000.0f);
            fx->setParameter(MaesiamZheshis::kCompres, compres);
            fx->setParameter(MaesiamZheshis::kSpeed, speed);
            Stereo<double> buffers = filled<double>(3000);
            for (std::size_t n = 0; n < buffers.size(); ++n)
            {
                buffers.left[n] = 0.8 * std::sin(0.031 * static_cast<double>(n));
                buffers.right[n] = -0.5 * std::cos(0.017 * static_cast<double>(n));
            }
            buffers.left[2100] = std::numeric_limits<double>::quiet_NaN();
            processInBlocks(*fx, buffers, {1, 7, 63, 64, 65, 200, 512});
            out[wide ? 1 : 0] = buffers;
        }
        for (std::size_t n = 0; n < out[0].size(); ++n)
        {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(out[0].left[n]),
                      std::bit_cast<std::uint64_t>(out[1].left[n]))
                << n;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(out[0].right[n]),
                      std::bit_cast<std::uint64_t>(out[1].right[n]))
                << n;
        }
        EXPECT_TRUE(std::isfinite(out[1].left.back()));
    }
    wideLanesSwitchedOn = wideBefore;
}

// ---- MaesiamZheshis2 ------------------------------------------------------------------

class MaesiamZheshis2Probe : public Probe<MaesiamZheshis2::MaesiamZheshis2>
{
public:
    BlockValues start() { return blockStart(); }
    const taviromnivar::MaesiamZheshis2::GainChannel& left() const { return channelL; }
    // The overall scale the stage coefficients are the ones of.
    double stagesFoundFor() const { return stagesScale; }
};

// Searching for a rate's stage coefficients takes longer than a short block lasts, so it
// happens where the rate is set: given a new rate, the effect holds that rate's
// coefficients before its first block there, and goes on as it did when it found them in
// that block (as it still does for a rate written into sampleRate directly).
TEST(MaesiamZheshis2, FindsTheStagesOfARateWhereTheRateIsSet)
{
    for (const float rate : {22050.0f, 96000.0f, 192000.0f, 384000.0f})
    {
        SCOPED_TRACE(rate);
        MaesiamZheshis2Probe given;
        MaesiamZheshis2Probe written;
        given.setSampleRate(44100.0f);
        written.sampleRate = 44100.0f;
        const Stereo<double> before{noise(2000, 5u), noise(2000, 6u)};
        EXPECT_EQ(runDouble(given, before).left, runDouble(written, before).left);
        given.setSampleRate(rate);
        EXPECT_EQ(given.stagesFoundFor(), overallScale(rate));
        written.sampleRate = rate;
        const Stereo<double> after{scaled(noise(4000, 7u), 2.0), noise(4000, 8u)};
        const Stereo<double> outGiven = runDouble(given, after);
        const Stereo<double> outWritten = runDouble(written, after);
        EXPECT_EQ(outGiven.left, outWritten.left);
        EXPECT_EQ(outGiven.right, outWritten.right);
    }
}

TEST(MaesiamZheshis2, DefaultPassesThresholdAndDampingRange)
{
    MaesiamZheshis2Probe fx;
    fx.sampleRate = 44100.0f;
    const auto v = fx.start();
    EXPECT_EQ(v.passes, 4);
    EXPECT_NEAR(v.b, 0.7084, 1e-6);
    EXPECT_NEAR(v.l, 164.0, 1e-4);
    // The first pass after construction starts from gain 1 and damping 100 and lands
    // the damping in [l, 2 l].
    runDouble(fx, std::vector<double>{0.3});
    EXPECT_GE(fx.left().compDamp, 164.0 - 1e-4);
    EXPECT_LE(fx.left().compDamp, 328.0 + 1e-4);
}

TEST(MaesiamZheshis2, TheGainStaysBetweenTheThresholdAndOne)
{
    MaesiamZheshis2Probe fx;
    fx.sampleRate = 44100.0f;
    const double b = fx.start().b;
    const std::vector<double> loud = scaled(noise(5000, 9u), 3.0);
    std::vector<double> one(1);
    for (double x : loud)
    {
        one[0] = x;
        runDouble(fx, one);
        ASSERT_GE(fx.left().compGain, b);
        ASSERT_LE(fx.left().compGain, 1.0);
    }
}

TEST(MaesiamZheshis2, WithoutPassesTheInputIsLimitedIntoTheSine)
{
    Seeded<MaesiamZheshis2::MaesiamZheshis2> fx;
    setAll(fx, {{MaesiamZheshis2::kCompres, 0.0f},
                {MaesiamZheshis2::kLSpeakr, 0.0f},
                {MaesiamZheshis2::kHSpeakr, 1.0f},
                {MaesiamZheshis2::kOutput, 1.0f}});
    std::vector<double> in = testSignal(300);
    in[7] = kPi;
    in[8] = -4.0;
    const std::vector<double> out = runDouble(fx, in).left;
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], std::sin(std::clamp(in[i], -kPi / 2.0, kPi / 2.0))) << i;
    EXPECT_EQ(out[7], 1.0);
    EXPECT_EQ(out[8], -1.0);
}

// With Compres near the top its passes lift a quiet input by up to some 190 to 290 dB,
// and they lifted the guard's stand-in for a silent input into a hiss of -5 dBFS from
// pure silence (a held offset near full scale with the low cut off). Silence, from the
// start or after loud noise, now stays silent.
TEST(MaesiamZheshis2, AtHighCompresSilenceStaysSilent)
{
    using namespace MaesiamZheshis2;
    struct Case
    {
        HostSetting setting;
        float rate;
    };
    const Case cases[] = {
        {{0.5f, {{kCompres, 0.9f}, {kOutput, 1.0f}}}, 44100.0f},
        {{0.5f, {{kCompres, 0.95f}, {kOutput, 1.0f}}}, 44100.0f},
        {{0.5f, {{kCompres, 0.95f}, {kOutput, 1.0f}}}, 96000.0f},
        {{0.5f, {{kCompres, 1.0f}, {kOutput, 1.0f}}}, 22050.0f},
        {{0.95f, {{kLSpeakr, 0.0f}}}, 44100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(describeSetting(c.setting) + " at " + std::to_string(c.rate));
        const NoiseThenSilence fromSilence = noiseThenSilence("MaesiamZheshis2", c.rate, c.setting, 0.0, 0.3);
        EXPECT_LT(decibels(fromSilence.peak), -200.0);
        const NoiseThenSilence afterNoise = noiseThenSilence("MaesiamZheshis2", c.rate, c.setting, 0.3, 0.6);
        EXPECT_TRUE(afterNoise.finite);
        EXPECT_LT(decibels(afterNoise.endRms), -200.0);
        EXPECT_LT(afterNoise.endOffset, 1e-10);
    }
}

// At the defaults the passes lift the stand-in fourfold at most, and it passes as it is.
TEST(MaesiamZheshis2, AtItsDefaultsSilenceComesOutAtTheStandInsFaintLevel)
{
    Seeded<MaesiamZheshis2::MaesiamZheshis2> fx;
    const std::vector<double> out = runDouble(fx, constant(3000, 0.0)).left;
    double peak = 0.0;
    for (std::size_t i = 2000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
    EXPECT_GT(peak, 1e-10);
    EXPECT_LT(peak, 1e-6);
}

// ---- KveimalZheshis -------------------------------------------------------------------

class KveimalZheshisProbe : public Probe<KveimalZheshis::KveimalZheshis>
{
public:
    int32 passes() { return blockStart().passes; }
    const taviromnivar::KveimalZheshis::DriveChannel& left() const { return channelL; }
};

TEST(KveimalZheshis, DriveSetsThePassCount)
{
    for (const auto& [drive, passes] : {std::pair{0.0f, 6}, std::pair{1.0f, 16}, std::pair{0.6f, 12},
                                        // Typed values beyond the range stay inside the state.
                                        std::pair{50.0f, 16}, std::pair{-5.0f, 0}})
    {
        KveimalZheshisProbe fx;
        fx.setParameter(KveimalZheshis::kDrive, drive);
        EXPECT_EQ(fx.passes(), passes) << drive;
    }
}

TEST(KveimalZheshis, AConstantPositiveInputNeverOpensTheGate)
{
    Seeded<KveimalZheshis::KveimalZheshis> fx;
    for (double v : runDouble(fx, constant(3000, 0.4)).left) ASSERT_EQ(v, 0.0);
}

TEST(KveimalZheshis, ANegativeFirstSampleOpensTheGateAtOnce)
{
    KveimalZheshisProbe fx;
    fx.sampleRate = 44100.0f;
    const std::vector<double> out = runDouble(fx, std::vector<double>{-0.5}).left;
    EXPECT_NE(out[0], 0.0);
    EXPECT_EQ(fx.left().gateCount, 1);
    EXPECT_EQ(fx.left().gateHold, 1.0);
    EXPECT_EQ(fx.left().gateLevel, 1.0);
}

TEST(KveimalZheshis, TheCountIsHeldAt220)
{
    KveimalZheshisProbe fx;
    fx.sampleRate = 44100.0f;
    runDouble(fx, constant(500, -0.3));
    EXPECT_EQ(fx.left().gateCount, 220);
    runDouble(fx, std::vector<double>{0.3});
    EXPECT_EQ(fx.left().gateCount, 66);
}

TEST(KveimalZheshis, SilenceClosesTheGateAndALouderSampleReopensIt)
{
    KveimalZheshisProbe fx;
    fx.sampleRate = 44100.0f;
    std::vector<double> in = testSignal(1000);
    in[0] = -0.5;
    runDouble(fx, in);
    EXPECT_EQ(fx.left().gateLevel, 1.0);
    // A hold of at most 220 runs out within 7765 frames, and the fade after it.
    runDouble(fx, constant(8000, 1e-6));
    EXPECT_EQ(fx.left().gateHold, 0.0);
    EXPECT_EQ(fx.left().gateLevel, 0.0);
    runDouble(fx, std::vector<double>{0.001});
    EXPECT_EQ(fx.left().gateHold, 66.0);
}

TEST(KveimalZheshis, TheGateFadesOverAboutThirtyFiveFrames)
{
    KveimalZheshisProbe fx;
    fx.sampleRate = 44100.0f;
    runDouble(fx, std::vector<double>{-0.5}); // hold 1
    int frames = 0;
    while (fx.left().gateHold > 0.0 && frames < 100)
    {
        runDouble(fx, std::vector<double>{1e-6});
        ++frames;
    }
    EXPECT_EQ(frames, 36);
}
// The soft clip passes values beyond about 1.33 less 1, so a pass that lifts by more than
// that feeds the next a larger value: at the top of Drive and the tone stack the passes ran
// away, to +102 dBFS on full-scale noise (and +37 dBFS at 22.05 kHz at a setting that gives
// +8 at 48 kHz). What a pass gives is held to +12 dBFS.
TEST(KveimalZheshis, TheDrivePassesDoNotRunAway)
{
    const HostSetting topWithoutLowCut{1.0f, {{KveimalZheshis::kLSpeakr, 0.0f}}};
    const HostSetting drawn{0.0f,
                            {{0, 0.866028f},
                             {1, 0.964226f},
                             {2, 0.680484f},
                             {3, 0.995628f},
                             {4, 0.699555f},
                             {5, 0.739001f},
                             {6, 0.358106f},
                             {7, 0.122902f},
                             {8, 1.0f},
                             {9, 0.151051f}}};
    for (const HostSetting& setting : {topWithoutLowCut, drawn})
        for (const float rate : {22050.0f, 48000.0f, 96000.0f})
        {
            SCOPED_TRACE(describeSetting(setting) + " at " + std::to_string(rate));
            const NoiseThenSilence out = noiseThenSilence("KveimalZheshis", rate, setting, 0.5, 0.2);
            EXPECT_TRUE(out.finite);
            EXPECT_LE(decibels(out.peak), 12.1);
        }
}

// ---- Every conditioner at low rates ----------------------------------------------------

// Below about 40 kHz the band-split cascades' first coefficients come out above 1. At
// 22.05 and 32 kHz every conditioner must stay finite, no louder than at 44.1 kHz, and
// fall as quiet after the input as it does there.
TEST(Conditioners, AtLowRatesTheyStayBoundedAndFallSilentAsAt44k)
{
    struct Case
    {
        const char* effect;
        HostSetting setting;
        double peakAllowanceDb = 3.0; // above the peak at 44.1 kHz
    };
    const Case cases[] = {
        {"KveimalZheshis", {0.5f}},
        {"KveimalZheshis", {1.0f}},
        // Its compression hears the whole band in its windows: at 22.05 kHz the top bands
        // lie above half the rate and stay empty, so the passes take less off and loud
        // noise settles some 7 dB louder than at 44.1 kHz (bounded, and silent after).
        {"MaesiamZheshis", {0.5f}, 8.0},
        {"MaesiamZheshis", {1.0f}},
        {"MaesiamZheshis2", {0.5f}},
        {"MaesiamSaejoazz", {0.0f}},
        {"MaesiamSaejoazz", {0.5f}},
        {"KveimalSaejoazz", {0.0f}},
        {"KveimalSaejoazz", {0.5f}},
        {"KveimalSaejoazz", {1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + ", " + describeSetting(c.setting));
        const NoiseThenSilence reference = noiseThenSilence(c.effect, 44100.0f, c.setting, 0.3, 0.6);
        ASSERT_TRUE(reference.finite);
        for (const float rate : {22050.0f, 32000.0f})
        {
            SCOPED_TRACE(rate);
            const NoiseThenSilence out = noiseThenSilence(c.effect, rate, c.setting, 0.3, 0.6);
            EXPECT_TRUE(out.finite);
            if (!out.finite) continue;
            EXPECT_LE(decibels(out.peak), decibels(reference.peak) + c.peakAllowanceDb);
            EXPECT_LE(decibels(out.endRms), std::max(decibels(reference.endRms) + 10.0, -100.0));
            EXPECT_LE(out.endOffset, std::max(reference.endOffset * 10.0, 1e-6));
        }
    }
}
// A speaker control at 0 gives its cascade a coefficient of 0, with which every stage keeps
// what it holds: held there from the start the stages stay empty (the low cut takes nothing
// off, the high cut is silent). Turned down to 0 while loud noise played, the high cut went
// on giving its stages' last value and the low cut took the average of its stages off the
// signal, each an offset for good (up to 0.58 at the effects' middle settings).
TEST(Conditioners, ASpeakerCutTurnedDownToZeroLetsGoOfWhatItsStagesHeld)
{
    for (const char* effect : {"MaesiamZheshis", "MaesiamZheshis2", "KveimalZheshis"})
        for (const int32 control : {6, 7}) // HSpeakr, LSpeakr
            expectSilentAfterMove(effect, HostSetting{0.5f}, {control, 1.0f, 0.0f},
                                  {22050.0f, 48000.0f, 96000.0f});
}
} // namespace
} // namespace taviromnivar::testing

namespace taviromnivar::testing
{
namespace
{
// The loudest sample of a fresh instance on noise at -20 dBFS at 48 kHz, in blocks of 512
// frames, over its first half second and over the second after it.
template <class Effect> std::pair<double, double> freshStartAndGoingOn(const std::vector<float>& setting)
{
    Seeded<Effect> fx(48000.0f);
    for (std::size_t i = 0; i < setting.size(); ++i) fx.setParameter(static_cast<int32>(i), setting[i]);
    Stereo<double> buffers{noise(72000, 0x2545f491u), noise(72000, 0x9e3779b9u)};
    for (std::size_t j = 0; j < buffers.size(); ++j)
    {
        buffers.left[j] *= 0.1;
        buffers.right[j] *= 0.1;
    }
    processInBlocks(fx, buffers, {512});
    double start = 0.0, later = 0.0;
    for (std::size_t j = 0; j < buffers.size(); ++j)
    {
        double& peak = j < 24000 ? start : later;
        peak = std::max({peak, std::fabs(buffers.left[j]), std::fabs(buffers.right[j])});
    }
    return {start, later};
}
} // namespace

TEST(Conditioners, AFreshCompressingConditionerStartsNearWhereItGoesOn)
{
    // Until their windows have heard the input, the passes lower nothing and compound
    // their lifts: a fresh instance started 8 to 27 dB above where it goes on (at Fizz 1,
    // MaesiamSaejoazz's first half second peaked at -5 dBFS where it goes on at -13 dBFS).
    const std::vector<float> fizz{0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const std::vector<float> full{1.0f, 0.8f, 0.7f, 0.5f, 0.7f, 0.4f, 0.8f, 0.4f, 0.3f, 1.0f};
    for (const auto& [name, peaks] :
         {std::pair{"MaesiamSaejoazz", freshStartAndGoingOn<MaesiamSaejoazz::MaesiamSaejoazz>(fizz)},
          std::pair{"MaesiamZheshis", freshStartAndGoingOn<MaesiamZheshis::MaesiamZheshis>(full)}})
    {
        EXPECT_LE(peaks.first, peaks.second * 2.0) << name << ": " << peaks.first << " then " << peaks.second;
    }
}
} // namespace taviromnivar::testing
