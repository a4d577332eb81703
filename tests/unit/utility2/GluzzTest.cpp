/*
 * Checks how Gluzz and GluzzTQ turn stored parameters into engine settings, and what the engine
 * then does to audio. Some tests call roomSettings directly, some read path lengths off the first
 * non-zero frame of an impulse response, and the selection tests compare an effect with a bare
 * engine run through reference. Those comparisons demand exact equality, so both sides must get
 * the same seeds, the same float-rounded settings and the same input.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/utility/Gluzz.h"
#include "host/effects/utility/GluzzTQ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace taviromnivar::testing
{
namespace
{
using GluzzFx = Seeded<Gluzz::Gluzz>;
using GluzzTQFx = Seeded<GluzzTQ::GluzzTQ>;

// Golden ratio conjugate, so kG * kG equals 1 - kG. Here it serves as the allpass gain in the
// closed form for the first diffused output.
constexpr double kG = 0.6180339887498949;

void setRoom(TavirOmnivarBase& fx, float room, float diffuse, float damping, float crossfd, float dryWet)
{
    fx.setParameter(Gluzz::kRoom, room);
    fx.setParameter(Gluzz::kDiffuse, diffuse);
    fx.setParameter(Gluzz::kDamping, damping);
    fx.setParameter(Gluzz::kCrossfd, crossfd);
    fx.setParameter(Gluzz::kDryWet, dryWet);
}

// One row feeds the four controls to roomSettings at an overall rate of 1.0; the last four fields
// are the results it must give.
struct SettingsCase
{
    const char* what;
    double diffuse, damping, crossfeed, dryWet;
    int32 diffusionCount;
    double dampCoeff, crossMix, wetGain;
};

TEST(Gluzz, BlockSettingsFollowTheLaws)
{
    // The rows fit a power law with exponent 1.618034. wetGain is dryWet to that power, 0.5 giving
    // 0.32578; dampCoeff and crossMix are one minus the same power of (1 - x), 0.5 giving 0.67422.
    // diffusionCount is the whole part of 16 times the powered diffuse: 0.5 gives 5.21, so 5,
    // while 0.1802 gives 0.9998, so 0, and 0.1803 just passes 1. Out of range controls act as the
    // nearer of 0 and 1.
    const SettingsCase cases[] = {
        {"defaults", 0.5, 0.5, 0.5, 0.5, 5, 0.6742208878468527, 0.6742208878468527, 0.32577911215314725},
        {"Bypass", 0.89402, 0.538307, 0.183726, 0.0, 13, 0.7136400914727694, 0.2799749724784949, 0.0},
        {"UpFront", 0.89402, 0.538307, 0.183726, 0.31938, 13, 0.7136400914727694, 0.2799749724784949,
         0.15774406834231613},
        {"SitBack", 0.89402, 0.640114, 0.366477, 0.395308, 13, 0.8086361906559547, 0.5222014762739369,
         0.2227553311364199},
        {"Hallway", 0.89402, 0.308438, 0.318292, 0.853204, 13, 0.44939352938378185, 0.46203187995619277,
         0.7734659880145112},
        {"least diffusion", 0.1802, 0.0, 0.0, 1.0, 0, 0.0, 0.0, 1.0},
        {"first allpass added", 0.1803, 1.0, 1.0, 0.0, 1, 1.0, 1.0, 0.0},
        {"full diffusion", 1.0, 0.5, 0.5, 0.5, 16, 0.6742208878468527, 0.6742208878468527,
         0.32577911215314725},
        {"out of range held at the ends", -3.0, 7.0, -1.0, 2.0, 0, 1.0, 0.0, 1.0},
    };
    for (const SettingsCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto s = GluzzCommon::roomSettings(1.0, c.diffuse, c.damping, c.crossfeed, c.dryWet);
        EXPECT_EQ(s.diffusionCount, c.diffusionCount);
        EXPECT_NEAR(s.dampCoeff, c.dampCoeff, 1e-12);
        EXPECT_NEAR(s.crossMix, c.crossMix, 1e-12);
        EXPECT_NEAR(s.wetGain, c.wetGain, 1e-12);
        // At an overall rate of 1.0 the rate correction of the input coefficient divides by one,
        // so the two must match exactly.
        EXPECT_EQ(s.inputCoeff, s.dampCoeff);
        EXPECT_EQ(s.cycleStep, 1.0);
    }
}

TEST(Gluzz, EngineRateFollowsTheSampleRate)
{
    // Above the reference the step shrinks with the rate: 96 kHz is about 2.18 times the reference
    // and gives 0.5. Below it the step stays at 1.0, as 22050 shows.
    const struct
    {
        double rate;
        double cycleStep;
    } cases[] = {{44100.0, 1.0},   {48000.0, 1.0},    {96000.0, 0.5},
                 {192000.0, 0.25}, {384000.0, 0.125}, {22050.0, 1.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        const double overall = c.rate * kRateReference;
        const auto s = GluzzCommon::roomSettings(overall, 0.5, 0.5, 0.5, 0.5);
        EXPECT_EQ(s.cycleStep, c.cycleStep);
    }
    // At half the reference rate a high damping would make the one-pole filters
    // diverge; they follow their input instead.
    EXPECT_EQ(GluzzCommon::roomSettings(0.5, 0.5, 1.0, 0.5, 0.5).inputCoeff, 1.0);
    // The coefficient is the damping divided by the overall rate, here 1 / 0.75 = 1.333. A
    // one-pole filter scales its error by (1 - c) per step, so 1.333 still settles, while the 2.0
    // that a rate of 0.5 would give flips the sign forever without shrinking.
    EXPECT_NEAR(GluzzCommon::roomSettings(0.75, 0.5, 1.0, 0.5, 0.5).inputCoeff, 1.0 / 0.75, 1e-15);
}

TEST(Gluzz, ShortestPathReachesTheOutputAfter183Steps)
{
    GluzzFx fx;
    // Full damping gives a coefficient of 1, so the filters follow their input and do not smear
    // the impulse; zero diffusion and crossfeed leave the bare delay path.
    setRoom(fx, 0.5f, 0.0f, 1.0f, 0.0f, 1.0f);
    const Stereo<double> out = runDouble(fx, impulse(400, 1.0, 0.0));
    for (int i = 0; i <= 366; ++i) ASSERT_EQ(out.left[static_cast<std::size_t>(i)], 0.0) << "frame " << i;
    // At this rate one engine step covers two frames, so 183 steps put the arrival at 2 * 183 + 1
    // = 367, and frame 368 repeats the value.
    EXPECT_DOUBLE_EQ(out.left[367], 0.004828390537108554);
    EXPECT_DOUBLE_EQ(out.left[368], 0.004828390537108554);
    // The right input is silent but not exactly zero inside the effect, because the guard lifts
    // zeros to a tiny value; hence a bound instead of equality.
    for (double r : out.right) EXPECT_LT(std::fabs(r), 1e-6);
}

TEST(Gluzz, EngineStepsLessOftenAtHigherRates)
{
    GluzzFx fx(96000.0f);
    setRoom(fx, 0.5f, 0.0f, 1.0f, 0.0f, 1.0f);
    const Stereo<double> out = runDouble(fx, impulse(560, 1.0, 0.0));
    // With a cycle step of 0.5 the engine steps every third frame, so the same 183 steps end at 3
    // * 183 + 1 = 550.
    for (int i = 0; i <= 549; ++i) ASSERT_EQ(out.left[static_cast<std::size_t>(i)], 0.0) << "frame " << i;
    EXPECT_GT(out.left[550], 1e-4);
}

TEST(Gluzz, CrossfeedCarriesTheImpulseToTheOtherChannel)
{
    GluzzFx fx;
    setRoom(fx, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f);
    const Stereo<double> out = runDouble(fx, impulse(800, 1.0, 0.0));
    // The direct path emerges around frame 367, yet the right side stays quiet far beyond it. The
    // crossing therefore happens in the loop feedback, and the impulse needs about two trips
    // through the lines.
    for (int i = 0; i < 700; ++i) ASSERT_LT(std::fabs(out.right[static_cast<std::size_t>(i)]), 1e-6);
    EXPECT_NEAR(out.right[735], 9.3e-5, 0.3e-5);
}

TEST(Gluzz, FullDiffusionPassesPartOfTheImpulseAtOnce)
{
    GluzzFx fx;
    setRoom(fx, 0.5f, 1.0f, 1.0f, 0.0f, 1.0f);
    const Stereo<double> out = runDouble(fx, impulse(4, 1.0, 0.0));
    // An allpass lets a share kG of its input through without delay. Four in a row leave kG to the
    // fourth, 0.145898, and a quarter of that is 0.0364745.
    const double expected = -0.25 * kG * kG * kG * kG;
    EXPECT_EQ(out.left[0], 0.0);
    EXPECT_NEAR(out.left[1], expected, 1e-15);
    EXPECT_NEAR(out.left[2], expected, 1e-15);
    EXPECT_NEAR(expected, -0.03647450843757888, 1e-16);
}

TEST(Gluzz, NoDampingSilencesTheWetPath)
{
    // A damping of zero makes both filter coefficients zero, so the filters never leave their zero
    // start. With a fully wet mix the output must be exactly zero, whatever the input.
    GluzzFx fx;
    setRoom(fx, 0.3f, 0.7f, 0.0f, 0.4f, 1.0f);
    Stereo<double> in = constant(2000, 0.0, 0.0);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        in.left[i] = std::sin(0.05 * static_cast<double>(i)) * 0.8;
        in.right[i] = std::cos(0.03 * static_cast<double>(i)) * 0.8;
    }
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_EQ(out.left[i], 0.0);
        ASSERT_EQ(out.right[i], 0.0);
    }
}

TEST(Gluzz, DryOnlyPassesTheGuardedInputLimited)
{
    const Stereo<double> in{{0.25, 1.2, -3.0, 0.0, -0.5}, {-0.75, 0.5, 1.0, 2.0, 0.0}};
    GluzzFx fx;
    setRoom(fx, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f);
    GluzzTQFx tq; // "Bypass" seat at its default
    for (TavirOmnivarBase* effect :
         {static_cast<TavirOmnivarBase*>(&fx), static_cast<TavirOmnivarBase*>(&tq)})
    {
        const Stereo<double> out = runDouble(*effect, in);
        // The limiter holds 1.2, -3.0 and 2.0 at plus or minus one. The tolerance leaves room for
        // the guard, which adds at most a 32-bit seed times 1.18e-17, about 5.1e-8.
        const double expectedL[] = {0.25, 1.0, -1.0, 0.0, -0.5};
        const double expectedR[] = {-0.75, 0.5, 1.0, 1.0, 0.0};
        for (std::size_t i = 0; i < 5; ++i)
        {
            EXPECT_NEAR(out.left[i], expectedL[i], 6e-8);
            EXPECT_NEAR(out.right[i], expectedR[i], 6e-8);
        }
        // An exact zero comes out as the guard's tiny positive value.
        EXPECT_GT(out.left[3], 0.0);
    }
}

TEST(Gluzz, EqualChannelsStayEqual)
{
    // These three seats have a wet share above zero, so the lines, the allpasses and the crossfeed
    // all take part.
    for (float seat : {0.4f, 0.6f, 0.9f})
    {
        GluzzTQFx fx;
        fx.setParameter(0, seat);
        Stereo<double> in = constant(3000, 0.0, 0.0);
        // The 0.05 offset keeps frame 0 off exact zero. There the guard would lift each channel by
        // its own seed and the channels would part.
        for (std::size_t i = 0; i < in.left.size(); ++i)
            in.left[i] = in.right[i] = 0.05 + 0.6 * std::sin(0.01 * static_cast<double>(i * i % 977));
        const Stereo<double> out = runDouble(fx, in);
        EXPECT_EQ(out.left, out.right);
    }
}

TEST(Gluzz, ARoomChangeClearsTheLinesEvenInAnEmptyBlock)
{
    // A burst of 64 frames is only 32 engine steps, so it is still travelling through the lines
    // when the tail begins.
    const Stereo<double> burst = impulse(64, 0.9, -0.7);
    const Stereo<double> tail = constant(4000, 0.0, 0.0);

    GluzzFx kept;
    setRoom(kept, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f);
    runDouble(kept, burst);
    const Stereo<double> keptTail = runDouble(kept, tail);

    GluzzFx changed;
    setRoom(changed, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f);
    runDouble(changed, burst);
    // The new value has to select another row of delays: 0.0 picks row 0, where 0.5 picks row 2.
    changed.setParameter(Gluzz::kRoom, 0.0f);
    double none = 0.0;
    double* empty[2] = {&none, &none};
    // The row change is noticed here, with no frames to process. Setting the room back before any
    // block ran would leave nothing to notice.
    changed.processDoubleReplacing(empty, empty, 0);
    EXPECT_EQ(none, 0.0);
    changed.setParameter(Gluzz::kRoom, 0.5f);
    const Stereo<double> changedTail = runDouble(changed, tail);

    // Both start from the same loop feedback, but only the unchanged room still holds
    // the burst in its lines.
    double keptEnergy = 0.0;
    double changedEnergy = 0.0;
    for (std::size_t i = 0; i < tail.left.size(); ++i)
    {
        keptEnergy += keptTail.left[i] * keptTail.left[i];
        changedEnergy += changedTail.left[i] * changedTail.left[i];
    }
    EXPECT_GT(keptEnergy, 0.0);
    EXPECT_NE(keptTail.left, changedTail.left);
    EXPECT_LT(changedEnergy, keptEnergy);
}

// The two channels differ in pitch and phase, and the left one carries a 0.3 click every 331
// frames, so a swapped channel or a wrong delay changes the output.
Stereo<double> programme(std::size_t n)
{
    Stereo<double> in = constant(n, 0.0, 0.0);
    for (std::size_t i = 0; i < n; ++i)
    {
        in.left[i] = 0.6 * std::sin(0.023 * static_cast<double>(i)) + (i % 331 == 0 ? 0.3 : 0.0);
        in.right[i] = 0.5 * std::sin(0.041 * static_cast<double>(i) + 1.0);
    }
    return in;
}

// The same engine driven directly with the settings and lengths an effect should use.
template <class Engine>
Stereo<double> reference(Engine& engine, const GluzzCommon::RoomSettings& s, const Stereo<double>& in,
                         uint32 seedL, uint32 seedR)
{
    std::vector<double> l = in.left;
    std::vector<double> r = in.right;
    double* io[2] = {l.data(), r.data()};
    // Runs in place on the copied vectors, so the caller's input stays intact for the next use.
    engine.process(io, io, static_cast<int32>(l.size()), s, seedL, seedR);
    return Stereo<double>{l, r};
}

struct RoomCase
{
    float value;
    int row;
};

TEST(Gluzz, RoomSelectsItsRowOfDelays)
{
    // Each fifth of the range owns one row and includes its upper end. As a double, 0.2f is
    // slightly above 0.2, so a comparison in mixed precision could move it to row 1. Values beyond
    // either end land in the last row.
    const RoomCase cases[] = {{0.0f, 0}, {0.2f, 0}, {0.2001f, 1}, {0.5f, 2},
                              {0.7f, 3}, {1.0f, 4}, {1.7f, 4},    {-0.5f, 4}};
    const Stereo<double> in = programme(6000);
    for (const RoomCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        GluzzFx fx(44100.0f, 11u, 22u);
        setRoom(fx, c.value, 0.3f, 0.6f, 0.4f, 0.8f);
        const Stereo<double> out = runDouble(fx, in);
        auto engine =
            std::make_unique<GluzzCommon::RoomEngine<Gluzz::kLineSizes, 0, GluzzCommon::kStudioE>>(c.row);
        const Stereo<double> expected =
            reference(*engine, GluzzCommon::roomSettings(1.0, 0.3f, 0.6f, 0.4f, 0.8f), in, 11u, 22u);
        EXPECT_EQ(out.left, expected.left);
        EXPECT_EQ(out.right, expected.right);
    }
}

struct SeatCase
{
    float value;
    int seat;
};

TEST(GluzzTQ, SeatSelectsItsValuesInTheFixedRoom)
{
    // Quarters of the range select the seats, and values beyond either end select the last one.
    const SeatCase cases[] = {{0.2f, 0}, {0.3f, 1}, {0.6f, 2}, {0.9f, 3}, {1.0f, 3}, {1.5f, 3}, {-1.0f, 3}};
    const Stereo<double> in = programme(6000);
    for (const SeatCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        GluzzTQFx fx(44100.0f, 33u, 44u);
        fx.setParameter(GluzzTQ::kSeatPos, c.value);
        const Stereo<double> out = runDouble(fx, in);
        const GluzzTQ::Seat& seat = GluzzTQ::kSeatValues[c.seat];
        auto engine = std::make_unique<
            GluzzCommon::RoomEngine<GluzzTQ::kLineSizes, GluzzCommon::kStudioD, GluzzCommon::kStudioD>>(
            GluzzCommon::kStudioD);
        const Stereo<double> expected = reference(
            *engine, GluzzCommon::roomSettings(1.0, 0.89402, seat.damping, seat.crossfeed, seat.dryWet), in,
            33u, 44u);
        EXPECT_EQ(out.left, expected.left);
        EXPECT_EQ(out.right, expected.right);
    }
}

TEST(Gluzz, LowRatesStayBounded)
{
    for (float rate : {22050.0f, 11025.0f, 8000.0f})
    {
        SCOPED_TRACE(rate);
        GluzzFx fx(rate, 55u, 66u);
        setRoom(fx, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f);
        const Stereo<double> out = runDouble(fx, programme(20000));
        double tail = 0.0;
        for (std::size_t i = 0; i < out.left.size(); ++i)
        {
            ASSERT_TRUE(std::isfinite(out.left[i]));
            // The output is limited to plus or minus one, so a diverging loop would still look
            // finite. A runaway would sit at the limit, which the peak of the last 1000 frames
            // rules out.
            if (i >= 19000) tail = std::max(tail, std::fabs(out.left[i]));
        }
        EXPECT_LT(tail, 0.99);
    }
}

TEST(Gluzz, FloatAndDoubleDifferOnlyByDither)
{
    Stereo<double> in = constant(1500, 0.0, 0.0);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        // Rounding to float first gives both runs the same input, leaving dither as the
        // difference.
        in.left[i] = static_cast<float>(0.5 * std::sin(0.02 * static_cast<double>(i)));
        in.right[i] = static_cast<float>(0.4 * std::sin(0.031 * static_cast<double>(i)));
    }
    GluzzFx a;
    GluzzFx b;
    const Stereo<double> d = runDouble(a, in);
    const Stereo<double> f = runFloat(b, in);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_NEAR(f.left[i], d.left[i], 1e-6);
        ASSERT_NEAR(f.right[i], d.right[i], 1e-6);
    }
    // The double run must advance its seeds just as the float run does, even though it adds no
    // dither.
    EXPECT_EQ(a.seedL(), b.seedL());
    EXPECT_EQ(a.seedR(), b.seedR());
}
} // namespace
} // namespace taviromnivar::testing
