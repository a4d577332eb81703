// The tone-kernel effects: the colour adders, the tone shaper and the level-riding colour
// adder. Their kernels, clippers, smears, gain laws and riders.
#include "unit/ChannelsApart.h"
#include "unit/EffectTestSupport.h"
#include "host/effects/tonecolor/Blysvaedrysk.h"
#include "host/effects/tonecolor/Diavraelt.h"
#include "host/effects/tonecolor/Keprult.h"
#include "host/effects/tonecolor/Kymos.h"
#include "host/effects/tonecolor/Loutwoarv.h"
#include "host/effects/tonecolor/Skoudwalm.h"
#include "host/effects/tonecolor/Twehoagizz.h"
#include "host/effects/tonecolor/Zikviam.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using tonecolor::kAdderDrive;
using tonecolor::kAdderOutput;
using tonecolor::kHardns;
using tonecolor::kPersnlty;

// Zero seeds: the guard turns silence into exact zeros and the smear mixes in nothing,
// so the output is the clipped kernel response alone.
template <class Effect> Seeded<Effect> unsmeared(std::initializer_list<std::pair<int32, float>> params)
{
    Seeded<Effect> fx(44100.0f, 0u, 0u);
    for (const auto& [index, value] : params) fx.setParameter(index, value);
    return fx;
}

struct TapCase
{
    const char* name;
    double p1, q1, p33, q33;
    double gainTilt; // g = d (1 + tilt c)
};

// The impulse response of each colour adder: tap i answers i frames later with
// (p_i + q_i |h|) h, where h is the stored (scaled) impulse.
template <class Effect> void expectImpulseTaps(const TapCase& c)
{
    SCOPED_TRACE(c.name);
    // persnlty 0.25: a = 0.75, not squared; drive 1/3 of a float third gives d just below 1.
    auto fx = unsmeared<Effect>({{kPersnlty, 0.25f}, {kHardns, 1.0f}});
    const double strength = std::sqrt(0.75);
    const double d = static_cast<double>(0.3333333f) * 3.0;
    const double g = d * (1.0 + c.gainTilt * strength);
    std::vector<double> signal(40, 0.0);
    signal[0] = 0.5;
    const std::vector<double> out = runMono(fx, signal);
    const double h = 0.5 * g * strength;
    EXPECT_DOUBLE_EQ(out[0], 0.5 * g);
    EXPECT_DOUBLE_EQ(out[1], (c.p1 + c.q1 * std::fabs(h)) * h);
    EXPECT_DOUBLE_EQ(out[33], (c.p33 + c.q33 * std::fabs(h)) * h);
    EXPECT_EQ(out[34], 0.0);
}

TEST(ColourAdders, ImpulseResponsesFollowEachMembersTable)
{
    expectImpulseTaps<Blysvaedrysk::Blysvaedrysk>({"Blysvaedrysk", 0.09299870608542582, -9.582362368873e-05,
                                                   -0.00350435348467321, 5.525463935338e-05, -0.008});
    expectImpulseTaps<Skoudwalm::Skoudwalm>({"Skoudwalm", -0.23505923670562212, 0.00028312859289245,
                                             -0.01014533525058528, 5.963567932887e-05, 0.1935});
    expectImpulseTaps<Loutwoarv::Loutwoarv>({"Loutwoarv", 0.6128328894220132, 0.00024011410669522,
                                             -0.00475700712413634, 0.00018099144598088, -0.216});
    expectImpulseTaps<Diavraelt::Diavraelt>({"Diavraelt", -0.2064160269316795, 0.00078952185394898,
                                             -0.00555223929714115, 0.00030319367948553, 0.1935});
    expectImpulseTaps<Kymos::Kymos>(
        {"Kymos", 0.5918844027455189, -8.361469668405e-05, -0.00425146888772076, 8.2346016542e-07, -0.2095});
}

TEST(ColourAdders, TwehoagizzClipsFirstWithTheTurnedOverTable)
{
    // a = 0.25 x 3 x 0.788; the gain divides by 1 + 0.2 c.
    auto fx = unsmeared<Twehoagizz::Twehoagizz>({{kPersnlty, 0.25f}, {kHardns, 1.0f}});
    const double strength = std::sqrt(0.25 * 3.0 * 0.788);
    const double g = static_cast<double>(0.3333333f) * 3.0 / (1.0 + 0.2 * strength);
    std::vector<double> signal(3, 0.0);
    signal[0] = 0.5;
    const std::vector<double> out = runMono(fx, signal);
    const double h = 0.5 * g * strength;
    EXPECT_DOUBLE_EQ(out[1], (0.2064160269316795 - 0.00078952185394898 * h) * h);

    // The kernel after the clipper may leave full scale; the other members may not.
    auto loud = unsmeared<Twehoagizz::Twehoagizz>({{kPersnlty, 1.0f}, {kAdderDrive, 1.0f}});
    auto bounded = unsmeared<Diavraelt::Diavraelt>({{kPersnlty, 1.0f}, {kAdderDrive, 1.0f}});
    const std::vector<double> burst(64, 0.9);
    double loudPeak = 0.0;
    double boundedPeak = 0.0;
    for (const double v : runMono(loud, burst)) loudPeak = std::max(loudPeak, std::fabs(v));
    for (const double v : runMono(bounded, burst)) boundedPeak = std::max(boundedPeak, std::fabs(v));
    EXPECT_GT(loudPeak, 1.0);
    EXPECT_LE(boundedPeak, 1.0);
}

// The paired kernel over chunks of every length gives, lane by lane and to the bit, what
// the one-channel kernel gives frame by frame, its history included, also where only one
// lane meets a sample that is infinite or not a number (the entry starts again at 0),
// with the wide lanes and without them, in the plain run and in the scaled one (which
// hands each frame on, in order, once its output is in).
TEST(ColourAdders, PairedKernelIsEachChannelsKernel)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> inL, inR;
    for (int n = 0; n < 700; ++n)
    {
        inL.push_back(std::sin(n * 0.37) * (n % 97 == 5 ? 1e200 : 0.9));
        inR.push_back(std::cos(n * 0.23) * 0.7);
    }
    inL[40] = kNaN;
    inR[41] = kInf;
    inL[300] = -kInf;
    inR[301] = kNaN;
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const double c = 0.8;
    constexpr double kGain = 1.25;
    using tonecolor::kDiavraeltKernel;
    using tonecolor::KernelHistory;
    using tonecolor::PairedToneKernel;
    using tonecolor::toneKernel;

    // With the wide lanes and without them.
    for (const bool wide : {true, false})
    {
        SCOPED_TRACE(wide);
        wideLanesSwitchedOn = wide;
        KernelHistory refL = {}, refR = {}, histL = {}, histR = {};
        std::vector<double> outL(inL.size()), outR(inR.size());
        std::vector<bool> chunkScaled(inL.size());
        std::size_t n = 0;
        for (int32 length = 0; n < inL.size(); length = (length + 1) % (kFrameChunk + 1))
        {
            const int32 count = std::min<int32>(length, static_cast<int32>(inL.size() - n));
            PairedToneKernel<33> kernel(histL, histR);
            StereoPair x[kFrameChunk];
            // Every other chunk through the scaled run, its inputs the gain's share of the
            // samples, and each frame's output read as it is handed on.
            const bool scaled = length % 2 == 1;
            for (int32 t = 0; t < count; ++t) chunkScaled[n + static_cast<std::size_t>(t)] = scaled;
            for (int32 t = 0; t < count; ++t)
            {
                const StereoPair sample = pairOf(inL[n + t], inR[n + t]);
                x[t] = scaled ? sample / kGain : sample;
            }
            int32 handed = 0;
            const auto take = [&](int32 from, int32 to)
            {
                EXPECT_EQ(from, handed);
                for (int32 t = from; t < to; ++t)
                {
                    outL[n + t] = x[t][0];
                    outR[n + t] = x[t][1];
                }
                handed = to;
            };
            if (scaled)
                kernel.runScaled(x, count, kGain, c, kDiavraeltKernel, take);
            else
            {
                kernel.run(x, count, c, kDiavraeltKernel);
                take(0, count);
            }
            EXPECT_EQ(handed, count);
            kernel.store(histL, histR);
            n += static_cast<std::size_t>(count);
        }
        for (std::size_t i = 0; i < inL.size(); ++i)
        {
            SCOPED_TRACE(i);
            const double left = chunkScaled[i] ? inL[i] / kGain * kGain : inL[i];
            const double right = chunkScaled[i] ? inR[i] / kGain * kGain : inR[i];
            EXPECT_EQ(bits(outL[i]), bits(toneKernel(left, c, refL, kDiavraeltKernel)));
            EXPECT_EQ(bits(outR[i]), bits(toneKernel(right, c, refR, kDiavraeltKernel)));
        }
        for (std::size_t k = 0; k <= 33; ++k)
        {
            EXPECT_EQ(bits(histL[k]), bits(refL[k])) << k;
            EXPECT_EQ(bits(histR[k]), bits(refR[k])) << k;
        }
    }
    wideLanesSwitchedOn = true;
}

TEST(ColourAdders, PersnltyZeroSkipsTheKernelAndFreezesTheHistory)
{
    auto fx = unsmeared<Kymos::Kymos>({{kPersnlty, 0.25f}});
    runMono(fx, {0.3, -0.2, 0.1});
    const double held = fx.self().historyL[1];
    fx.setParameter(kPersnlty, 0.0f);
    const std::vector<double> out = runMono(fx, {0.4, 0.4});
    EXPECT_EQ(fx.self().historyL[1], held);
    // Strength 0: the input gain is the drive alone and nothing is added.
    EXPECT_DOUBLE_EQ(out[0], 0.4 * static_cast<double>(0.3333333f) * 3.0);
}

// The first frame's kernel adds nothing to the direct term, so it shows the input gain.
template <class Effect> void expectGainAtFullPersnlty(const char* name, double gainOverDrive)
{
    SCOPED_TRACE(name);
    auto fx = unsmeared<Effect>({{kPersnlty, 1.0f}, {kHardns, 1.0f}});
    const double d = static_cast<double>(0.3333333f) * 3.0;
    EXPECT_NEAR(runMono(fx, {0.01}).front(), 0.01 * d * gainOverDrive, 1e-12);
}

TEST(ColourAdders, GainLawsAtFullPersnlty)
{
    expectGainAtFullPersnlty<Blysvaedrysk::Blysvaedrysk>("Blysvaedrysk", 0.976);
    expectGainAtFullPersnlty<Skoudwalm::Skoudwalm>("Skoudwalm", 1.5805);
    expectGainAtFullPersnlty<Diavraelt::Diavraelt>("Diavraelt", 1.5805);
    expectGainAtFullPersnlty<Loutwoarv::Loutwoarv>("Loutwoarv", 0.352);
    expectGainAtFullPersnlty<Kymos::Kymos>("Kymos", 0.3715);
    expectGainAtFullPersnlty<Twehoagizz::Twehoagizz>("Twehoagizz", 1.0 / 1.4728);
}

TEST(ColourAdders, SmearStoresTheOutputAfterTheLevel)
{
    Seeded<Blysvaedrysk::Blysvaedrysk> fx;
    fx.setParameter(kAdderOutput, 0.0f);
    for (const double v : runMono(fx, testSignal(16))) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(fx.self().lastSampleL, 0.0);
    EXPECT_EQ(fx.self().lastSampleR, 0.0);

    // With the level at 1 the smear mixes a seed-drawn share of the previous output in.
    Seeded<Blysvaedrysk::Blysvaedrysk> smeared;
    smeared.setParameter(kPersnlty, 0.0f);
    const std::vector<double> out = runMono(smeared, {0.3, 0.3});
    const double y = 0.3 * static_cast<double>(0.3333333f) * 3.0;
    const double r0 = seedToUnit(kSeedL) * 0.033;
    const double r1 = seedToUnit(xorshift32(kSeedL)) * 0.033;
    EXPECT_DOUBLE_EQ(out[0], (1.0 - r0) * y);
    EXPECT_DOUBLE_EQ(out[1], (1.0 - r1) * y + r1 * out[0]);
}

// A sample that is not a number leaves its lane's smear carrying nothing into the next
// frame, at the unit level and at another, while the other lane carries its output on.
TEST(ColourAdders, SmearStartsAgainAfterASampleThatIsNotANumber)
{
    for (const float level : {1.0f, 0.5f})
    {
        SCOPED_TRACE(level);
        Seeded<Blysvaedrysk::Blysvaedrysk> fx;
        fx.setParameter(kPersnlty, 0.0f);
        fx.setParameter(kAdderOutput, level);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const Stereo<double> out = runDouble(fx, {0.3, nan, 0.3}, {0.3, 0.3, 0.3});
        const double y = 0.3 * (static_cast<double>(0.3333333f) * 3.0);
        const double l = static_cast<double>(level);
        const double r2L = seedToUnit(xorshift32(xorshift32(kSeedL))) * 0.033;
        const double r2R = seedToUnit(xorshift32(xorshift32(kSeedR))) * 0.033;
        EXPECT_TRUE(std::isnan(out.left[1]));
        EXPECT_EQ(out.left[2], (1.0 - r2L) * y * l);
        EXPECT_EQ(out.right[2], ((1.0 - r2R) * y + r2R * out.right[1]) * l);
    }
}

// Both channels run side by side, the riders and the clipper taking a frame's lanes
// together only where neither lane needs its own step: each channel is as it is alone.
TEST(ColourAdders, ChannelsApart)
{
    checkChannelsApart<Blysvaedrysk::Blysvaedrysk>(44100.0f);
    checkChannelsApart<Twehoagizz::Twehoagizz>(44100.0f);
    checkChannelsApart<Keprult::Keprult>(44100.0f);
}

TEST(ColourAdders, FramesSeedsAndFloatDither)
{
    const std::vector<double> signal = testSignal(40);
    expectSeedsStepOncePerFrame<Loutwoarv::Loutwoarv>(signal);
    expectFloatIsTheDoubleDithered<Loutwoarv::Loutwoarv>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Keprult::Keprult>(signal, Side::right);
    expectFloatIsTheDoubleDithered<Zikviam::Zikviam>(signal, Side::left);
    expectNoFramesChangeNothing<Skoudwalm::Skoudwalm>();
    expectNoFramesChangeNothing<Keprult::Keprult>();
    expectInPlaceMatchesSeparate<Twehoagizz::Twehoagizz>(signal);
}

// ---- The soft clipper -----------------------------------------------------------------

TEST(SoftClipper, ThresholdsAndTheirCurves)
{
    const tonecolor::SoftClipper hard = tonecolor::softClipper(1.0f);
    EXPECT_EQ(tonecolor::softClip(0.99, hard), 0.99);
    EXPECT_EQ(tonecolor::softClip(1.7, hard), 1.0);
    EXPECT_EQ(tonecolor::softClip(-3.0, hard), -1.0);

    const tonecolor::SoftClipper soft = tonecolor::softClipper(0.0f);
    EXPECT_DOUBLE_EQ(tonecolor::softClip(0.5, soft), std::sin(0.5));
    EXPECT_DOUBLE_EQ(tonecolor::softClip(-1.5707963267948966, soft), -1.0);
    EXPECT_LT(std::fabs(tonecolor::softClip(4.0, soft)), 1e-13);

    const tonecolor::SoftClipper usual = tonecolor::softClipper(0.7f);
    EXPECT_EQ(tonecolor::softClip(0.69, usual), 0.69);
    EXPECT_NEAR(tonecolor::softClip(1.1712, usual), 1.0, 1e-5);
    EXPECT_NEAR(tonecolor::softClip(1.4, usual), 0.9673, 1e-4);
    EXPECT_EQ(tonecolor::softClip(1.4, usual), tonecolor::softClip(5.0, usual));

    const tonecolor::SoftClipper firm = tonecolor::softClipper(0.74f);
    EXPECT_NEAR(tonecolor::softClip(1.1484, firm), 1.0, 1e-5);
    EXPECT_NEAR(tonecolor::softClip(-1.3, firm), -0.9786, 1e-4);
}

// ---- Zikviam --------------------------------------------------------------------------

TEST(Zikviam, KernelOfTwentyThreeTapsAndItsGain)
{
    // Personl 0.5: c = sqrt(0.5); the gain is d (1 - 0.1695 c).
    auto fx = unsmeared<Zikviam::Zikviam>({{Zikviam::kPersonl, 0.5f}, {Zikviam::kHardnss, 1.0f}});
    const double strength = std::sqrt(0.5);
    const double g = static_cast<double>(0.333f) * 3.0 * (1.0 - 0.1695 * strength);
    std::vector<double> signal(26, 0.0);
    signal[0] = 0.5;
    const std::vector<double> out = runMono(fx, signal);
    const double h = 0.5 * g * strength;
    EXPECT_DOUBLE_EQ(out[0], 0.5 * g);
    EXPECT_DOUBLE_EQ(out[1], (0.38856694371895023 + 0.1400117783011549 * h) * h);
    EXPECT_DOUBLE_EQ(out[23], (0.00592812350468 - 0.00592812350376666 * h) * h);
    EXPECT_EQ(out[24], 0.0);
}

TEST(Zikviam, SmearKeepsTheUnsmearedSampleAndTheLevelComesAfter)
{
    Seeded<Zikviam::Zikviam> fx;
    fx.setParameter(Zikviam::kPersonl, 0.0f);
    fx.setParameter(Zikviam::kOutput, 0.5f);
    const std::vector<double> out = runMono(fx, {0.3, 0.3});
    const double d = static_cast<double>(0.333f) * 3.0;
    const double y = 0.3 * d;
    EXPECT_EQ(fx.self().lastSampleL, y);
    const double r1 = seedToUnit(xorshift32(kSeedL)) * 0.022;
    EXPECT_DOUBLE_EQ(out[1], ((1.0 - r1) * y + r1 * y) * 0.5);
}

// ---- Keprult --------------------------------------------------------------------------

TEST(Keprult, RiderActsOnSustainedLevelsOnly)
{
    double a = 1.0, b = 1.0, previous = 0.0;
    Keprult::LevelRider rider{a, b, previous};
    const double e = (6.0 - 1.0) / 6.0;
    // One peak: the smaller of the two magnitudes (0) decides, nothing moves.
    EXPECT_EQ(rider.ride(3.0, false, e, 0.03125), 3.0);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(previous, 3.0);
    // The second: both cells move halfway to 1/3, the selected one then falls further.
    const double g = (1.0 / 3.0 + 1.0) * 0.5;
    EXPECT_DOUBLE_EQ(rider.ride(3.0, true, e, 0.03125), 3.0 * g);
    EXPECT_DOUBLE_EQ(b, g);
    EXPECT_DOUBLE_EQ(a, (2.0 * g + e / (3.0 * g)) / 3.0);
    // A quiet input lets a cell below 1 recover by ((1 - G) f)^7.
    const double before = b;
    rider.ride(0.01, false, e, 0.5);
    EXPECT_DOUBLE_EQ(b, before + std::pow((1.0 - before) * 0.5, 7));
}

TEST(Keprult, DryWetZeroOutputsTheGuardedInputTimesTheLevel)
{
    Seeded<Keprult::Keprult> fx;
    fx.setParameter(Keprult::kDryWet, 0.0f);
    fx.setParameter(Keprult::kOutput, 0.5f);
    const std::vector<double> signal = testSignal(64);
    const std::vector<double> out = runMono(fx, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) EXPECT_DOUBLE_EQ(out[i], signal[i] * 0.5) << i;
    EXPECT_NE(fx.self().historyL[1], 0.0); // the wet chain keeps running
}

TEST(Keprult, DefaultsGiveAGainNearOnePointTwoTwoSix)
{
    Seeded<Keprult::Keprult> fx(44100.0f, 0u, 0u);
    const std::vector<double> out = runMono(fx, {0.01});
    const double c = std::sqrt(static_cast<double>(0.3333333f) * 3.0);
    EXPECT_DOUBLE_EQ(out[0], 0.01 * static_cast<double>(0.3333333f) * 3.0 * (1.0 + 0.226 * c));
    EXPECT_NEAR(out[0], 0.01226, 1e-6);
}
} // namespace
} // namespace taviromnivar::testing
