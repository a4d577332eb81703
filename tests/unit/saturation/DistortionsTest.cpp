// The seven-stage lowpass distortions, the multi-stage sine saturation and the grit and
// slew-limit distortions, with outputs worked out from their steps.
#include "AllSaturationEffects.h"
#include "host/StereoPair.h"
#include "host/effects/saturation/Kreng.h"
#include "host/effects/saturation/Shubloalt.h"
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
constexpr double k = 1.57079633;

// ---------------------------------------------------------------------------------
// Seven-stage lowpass distortions.

template <class E> class StageProbe : public Probe<E>
{
public:
    double entry(int stage, int index) const { return this->stages[stage][index]; }
};

struct CutoffCase
{
    float rate;
    float lowpass;
    double cutoff;
};

TEST(SevenStage, TheCutoffIsAFractionOfTheRateBetweenItsLimits)
{
    const CutoffCase cases[] = {
        {44100.0f, 1.0f, 0.49},  {96000.0f, 1.0f, 25000.0 / 96000.0}, {192000.0f, 0.5f, 12500.0 / 192000.0},
        {44100.0f, 0.0f, 0.001}, {44100.0f, 0.001f, 0.001},
    };
    for (const CutoffCase& c : cases)
    {
        StageProbe<Glu::Glu> fx;
        fx.sampleRate = c.rate;
        fx.setParameter(1, c.lowpass);
        runMono(fx, {0.1});
        const double K = std::tan(c.cutoff * 3.141592653589793);
        const double Qs[] = {4.46570214, 1.51387132, 0.93979296, 0.70710678,
                             0.59051105, 0.52972649, 0.50316379};
        for (int s = 0; s < 7; ++s)
        {
            EXPECT_NEAR(fx.entry(s, 0), c.cutoff, 1e-12) << c.rate;
            EXPECT_EQ(fx.entry(s, 1), Qs[s]);
            const double norm = 1.0 / (K / Qs[s] + 1.0 + K * K);
            EXPECT_NEAR(fx.entry(s, 2), K * K * norm, 1e-12);
            EXPECT_NEAR(fx.entry(s, 3), 2.0 * K * K * norm, 1e-12);
            EXPECT_NEAR(fx.entry(s, 6), ((1.0 - K / Qs[s]) + K * K) * norm, 1e-12);
        }
    }
}

struct SmallSignalCase
{
    const char* name;
    float gain;
    double cascadeGain;
    bool soft;
};

TEST(SevenStage, SmallSignalsAreAmplifiedBySixBends)
{
    const double glu = 1.0 + (1.0 - std::pow(1.0 - static_cast<double>(0.1f), 2.0));
    const double shyr = static_cast<double>(0.1f) * 4.0 + 0.5;
    const SmallSignalCase cases[] = {
        {"Glu", 0.1f, std::pow(glu, 6.0), true},
        {"Glu", 1.0f, 64.0, true},
        {"Shyr", 0.1f, std::pow(shyr, 6.0), false},
        {"Shyr", 0.2f, std::pow(static_cast<double>(0.2f) * 4.0 + 0.5, 6.0), false},
    };
    for (const SmallSignalCase& c : cases)
    {
        auto fx = makeEffect(c.name);
        fx->sampleRate = 44100.0f;
        fx->setParameter(0, c.gain);
        fx->setParameter(1, 0.2f); // a low cutoff so that a step settles quickly
        const auto out = runMono(*fx, constant(3000, 1e-6));
        EXPECT_NEAR(out.back() / 1e-6, c.cascadeGain, c.cascadeGain * 1e-3) << c.name << " " << c.gain;
    }
}

TEST(SevenStage, TheHardBendClipsEveryStageButTheLast)
{
    // Full gain and a loud input: stages 1 to 6 receive values within ±1, so the last
    // lowpass settles at most a little past 1 for a held input.
    auto fx = makeEffect("Shyr");
    fx->sampleRate = 44100.0f;
    fx->setParameter(0, 1.0f);
    fx->setParameter(1, 0.1f);
    const auto out = runMono(*fx, constant(4000, 0.9));
    EXPECT_NEAR(out.back(), 1.0, 1e-6);
    // The soft variant clamps its input to ±1 first; the bend gives (y - y|y|/2) g.
    auto glu = makeEffect("Glu");
    glu->sampleRate = 44100.0f;
    glu->setParameter(0, 0.0f); // g = 1
    glu->setParameter(1, 0.1f);
    const auto held = runMono(*glu, constant(4000, 5.0));
    double x = 1.0;
    for (int i = 0; i < 6; ++i) x = x - std::fabs(x) * x * 0.5;
    EXPECT_NEAR(held.back(), x, 1e-6);
}

TEST(SevenStage, FullyDryIsTheInputAsReadBeforeTheGuard)
{
    for (const char* name : {"Glu", "Shyr"})
    {
        auto fx = makeEffect(name);
        fx->setParameter(4, 0.0f);
        const std::vector<double> in = {0.0, 1e-30, -0.5, 0.25, 0.0};
        EXPECT_EQ(runMono(*fx, in), in) << name;
    }
}

// The wide lanes take two stages at once in the turns where every pass has a frame (and
// Shubloalt's series and Kreng's harmonics two frames at once); the pairs take the turns
// at a chunk's ends and every turn without AVX. Both give the same bits in blocks that
// end anywhere in a chunk, in either operation, with a not-a-number in one channel only.
template <class E, typename T> Stereo<T> sevenStageRun(bool wide)
{
    return renderedWithLanes<E, T>(wide,
                                   [](auto& fx)
                                   {
                                       fx.setParameter(0, 0.7f);
                                       fx.setParameter(2, 0.3f);
                                   });
}

template <typename T> void expectSameBits(const std::vector<T>& a, const std::vector<T>& b, const char* name)
{
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(T)), 0) << name;
}

template <class E> void expectWideLanesGiveWhatThePairsGive(const char* name)
{
    const Stereo<float> wideF = sevenStageRun<E, float>(true);
    const Stereo<float> pairsF = sevenStageRun<E, float>(false);
    expectSameBits(wideF.left, pairsF.left, name);
    expectSameBits(wideF.right, pairsF.right, name);
    const Stereo<double> wideD = sevenStageRun<E, double>(true);
    const Stereo<double> pairsD = sevenStageRun<E, double>(false);
    expectSameBits(wideD.left, pairsD.left, name);
    expectSameBits(wideD.right, pairsD.right, name);
    EXPECT_TRUE(std::isfinite(wideD.right.back())) << name;
}

TEST(SevenStage, TheWideLanesGiveWhatThePairsGive)
{
    expectWideLanesGiveWhatThePairsGive<Glu::Glu>("Glu");
    expectWideLanesGiveWhatThePairsGive<Shyr::Shyr>("Shyr");
    expectWideLanesGiveWhatThePairsGive<Shubloalt::Shubloalt>("Shubloalt");
    expectWideLanesGiveWhatThePairsGive<Kreng::Kreng>("Kreng");
}

TEST(SevenStage, TheHighpassCoefficientFollowsTheRateAndStopsAtWhatTheTopGivesAt44k)
{
    // At 44.1 kHz with Highpass 1 the coefficient is 0.5: the memory halves the distance
    // each frame. Below 44.1 kHz it would exceed 0.5 and at 22.05 kHz reach 1, where the
    // highpass takes all it is given; it stays at 0.5 and still removes DC within frames.
    for (const float rate : {44100.0f, 11025.0f, 8000.0f})
    {
        auto fx = makeEffect("Glu");
        fx->sampleRate = rate;
        fx->setParameter(2, 1.0f);
        fx->setParameter(0, 0.0f);
        const auto out = runMono(*fx, constant(2000, 0.5));
        for (double v : out) ASSERT_TRUE(std::isfinite(v)) << rate;
        EXPECT_LT(std::fabs(out.back()), 1e-6) << rate;
    }
}

// The peak from the jump on of noise at the given level through the named seven-stage
// effect at 48 kHz, every other control at 0.5: the control at `from` for 4096 frames,
// then at `to`, in blocks of 512.
double peakFromAJump(const char* name, int32 control, float from, float to, double level)
{
    auto fx = makeEffect(name);
    fx->sampleRate = 48000.0f;
    for (int32 i = 0; i < 5; ++i) fx->setParameter(i, 0.5f);
    fx->setParameter(control, from);
    std::vector<double> in = noise(12288, 0x2545f491u);
    for (double& v : in) v *= level;
    double peak = 0.0;
    for (std::size_t start = 0; start < in.size(); start += 512)
    {
        if (start == 4096) fx->setParameter(control, to);
        const std::vector<double> out =
            runMono(*fx, std::vector<double>(in.begin() + static_cast<std::ptrdiff_t>(start),
                                             in.begin() + static_cast<std::ptrdiff_t>(start + 512)));
        if (start >= 4096)
            for (double v : out) peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

TEST(SevenStage, ALowpassJumpIsHeardAsAMove)
{
    // The stages' states, written under one cutoff, were read under another: the resonant
    // stages rang out up to 29 dB above either setting held from the start.
    struct Jump
    {
        float from;
        float to;
    };
    for (const char* name : {"Shyr", "Glu"})
        for (const double level : {0.1, 1.0})
            for (const Jump& j : {Jump{1.0f, 0.0f}, Jump{0.5f, 0.0f}, Jump{0.5f, 1.0f}, Jump{0.0f, 1.0f}})
            {
                const double moved = peakFromAJump(name, 1, j.from, j.to, level);
                const double held = std::max(peakFromAJump(name, 1, j.from, j.from, level),
                                             peakFromAJump(name, 1, j.to, j.to, level));
                EXPECT_LT(moved, held * 4.0) << name << " at " << level << ", Lowpass " << j.from << " -> "
                                             << j.to << ": " << moved << " against " << held;
            }
}

TEST(SevenStage, AHighpassMovedDownToZeroLeavesNoOffset)
{
    // At 0 the highpass memory moves by a hundred-millionth a frame: what a higher setting
    // left in it stayed, taken away from the input as an offset a quarter of full scale.
    for (const char* name : {"Shyr", "Glu"})
        for (const float from : {1.0f, 0.5f})
        {
            auto fx = makeEffect(name);
            fx->sampleRate = 48000.0f;
            for (int32 i = 0; i < 5; ++i) fx->setParameter(i, 0.5f);
            fx->setParameter(2, from);
            std::vector<double> in = noise(24000, 0x2545f491u);
            runMono(*fx, in);
            fx->setParameter(2, 0.0f);
            runMono(*fx, in);
            const std::vector<double> tail = runMono(*fx, constant(48000, 0.0));
            EXPECT_LT(std::fabs(tail.back()), 1e-3) << name << " from Highpass " << from;
        }
}

TEST(SevenStage, AtTheFloorOfHighpassLoudInputLeavesNoOffsetAfterIt)
{
    // At the floor the highpass memory moves by a hundred-millionth a frame: what loud noise
    // left in it stayed once the input stopped, and six stages at Gain 1 lifted the input
    // less that memory to an offset of 0.03. Once the input has been silent for 25 ms the
    // memory lets go of it gently.
    for (const char* name : {"Shyr", "Glu"})
    {
        auto fx = makeEffect(name);
        fx->sampleRate = 48000.0f;
        fx->setParameter(0, 1.0f);
        fx->setParameter(1, 1.0f);
        fx->setParameter(2, 0.0f);
        fx->setParameter(3, 1.0f);
        fx->setParameter(4, 1.0f);
        runMono(*fx, noise(96000, 0x2545f491u));
        const std::vector<double> tail = runMono(*fx, constant(96000, 0.0));
        EXPECT_LT(std::fabs(tail.back()), 1e-3) << name;
    }
}

TEST(SevenStage, GluIsNoLouderAtHighRatesThanAt48kHz)
{
    // With the stage gain at its top the amplified bend gives more than it takes beyond
    // |y| = 3, and where the resonant stage lies well inside the band its overshoot grew
    // from stage to stage up to eight times full scale (+18.5 dBFS at 88.2 kHz, +4.5 at 48).
    const HostSetting top{1.0f};
    const double at48 = noiseThenSilence("Glu", 48000.0f, top, 1.0, 0.1).peak;
    for (const float rate : {88200.0f, 96000.0f, 176400.0f, 192000.0f, 384000.0f})
    {
        const NoiseThenSilence r = noiseThenSilence("Glu", rate, top, 1.0, 0.1);
        EXPECT_TRUE(r.finite) << rate;
        EXPECT_LT(decibels(r.peak), decibels(at48) + 3.0) << rate;
    }
}

// ---------------------------------------------------------------------------------
// Multi-stage sine saturation.

double sineStage(double x, double q, double o, double kk)
{
    const double p = q - o, n = q + o;
    double b = std::sin(std::min(1.57079633, std::fabs(x) + kk));
    b = std::sin(std::min(1.57079633, b * q + kk));
    return x > 0.0 ? x * ((1.0 - p) + kk) + (p + kk) * b : x * ((1.0 - n) + kk) - (n + kk) * b;
}

TEST(SineSaturation, TheDefaultsPassTheGuardedInput)
{
    auto fx = probeAt<TyskKvyvind::TyskKvyvind>(44100.0f, 500u, 600u);
    fx->setParameter(1, 1.0f); // Warmth and Aura do nothing while Drive is 0
    fx->setParameter(2, 1.0f);
    const auto out = runInPlace<double>(*fx, {0.7, 0.0}, {-0.2, 0.0});
    EXPECT_EQ(out.left[0], 0.7);
    EXPECT_EQ(out.right[0], -0.2);
    EXPECT_EQ(out.left[1], xorshift32(500u) * 1.18e-17);
}

struct DriveCase
{
    float drive;
    float warmth;
    double input;
    int fullStages;
    double partial; // c of the last stage
};

TEST(SineSaturation, DriveSetsWholeStagesAndAPartialOne)
{
    const DriveCase cases[] = {
        {0.25f, 0.0f, 0.5, 0, 0.5}, {0.5f, 0.0f, 0.5, 0, 1.0},  {0.5f, 1.0f, 0.5, 0, 1.0},
        {0.5f, 1.0f, -0.5, 0, 1.0}, {0.6f, 0.3f, 0.4, 1, 0.44}, {1.0f, 0.5f, -0.8, 3, 1.0},
    };
    for (const DriveCase& c : cases)
    {
        const double warmth = static_cast<double>(c.warmth);
        const double o = warmth / 1.57079633;
        double s = static_cast<double>(c.drive) * 2.0;
        if (s > 1.0) s *= s;
        double x = c.input;
        double count = s;
        for (int i = 0; i < c.fullStages; ++i, count -= 1.0) x = sineStage(x, 1.557079633, o, 0.0);
        EXPECT_NEAR(count, c.partial, 1e-6) << c.drive;
        x = sineStage(x, ((1.0 - warmth) * 0.557079633 + 1.0) * count, o, 0.0);
        auto fx = probeAt<TyskKvyvind::TyskKvyvind>(44100.0f);
        fx->setParameter(0, c.drive);
        fx->setParameter(1, c.warmth);
        EXPECT_DOUBLE_EQ(runMono(*fx, {c.input})[0], x) << c.drive << " " << c.warmth << " " << c.input;
    }
}

TEST(SineSaturation, AuraSkewsTheStagesByTheInputVelocity)
{
    auto fx = probeAt<TyskKvyvind::TyskKvyvind>(44100.0f);
    fx->setParameter(0, 0.25f);
    fx->setParameter(2, 0.5f);
    fx->setParameter(3, 0.5f);
    fx->setParameter(4, 0.5f);
    const auto out = runMono(*fx, {0.3, -0.2});
    const double a = 0.5 * 3.1415926;
    const double q = (0.557079633 + 1.0) * 0.5;
    const auto frame = [&](double x, double v)
    {
        double r = std::sin(std::min(3.1415926, std::fabs(v)));
        if (!(v > 0.0)) r = -r;
        const double kk = a * r * x * 1.557079633;
        return (1.0 - 0.5) * x + (sineStage(x, q, 0.0, kk) * 0.5) * 0.5;
    };
    EXPECT_DOUBLE_EQ(out[0], frame(0.3, 0.3));
    EXPECT_DOUBLE_EQ(out[1], frame(-0.2, -0.5));
}

// ---------------------------------------------------------------------------------
// Grit: stacked sines, a partial and a sustain stage, and a step limit.

TEST(Grit, AFreshInstanceOutputsItsGuardedInput)
{
    auto fx = probeAt<KourkSheiflok::KourkSheiflok>(44100.0f, 900u, 901u);
    const auto out = runMono(*fx, {0.7, -3.0, 0.0});
    EXPECT_EQ(out[0], 0.7);
    EXPECT_EQ(out[1], -3.0);
    EXPECT_EQ(out[2], advancedBy(900u, 2) * 1.18e-17);
}

TEST(Grit, AtImpactZeroTheWetPathIsTheInputInStepsOfOneAndAQuarter)
{
    auto fx = probeAt<KourkSheiflok::KourkSheiflok>(44100.0f);
    fx->setParameter(1, 1.0f);
    fx->setParameter(2, 1.0f);
    const auto out = runMono(*fx, {1.0, -1.0, -1.0, 0.5});
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], 1.0 - 1.25);
    EXPECT_EQ(out[2], -1.0);
    EXPECT_EQ(out[3], -1.0 + 1.25);
}

TEST(Grit, AtImpactZeroUndefinedAndInfiniteSamplesTakeTheSameSteps)
{
    // Both bends are weighted by +0 here and left out: an infinite sample still reaches
    // the step limit, and a non-number passes through and is left behind by the next
    // frame, as the weighted bends give them.
    auto fx = probeAt<KourkSheiflok::KourkSheiflok>(44100.0f);
    fx->setParameter(1, 1.0f);
    fx->setParameter(2, 1.0f);
    const double inf = std::numeric_limits<double>::infinity();
    const auto out = runMono(*fx, {inf, std::numeric_limits<double>::quiet_NaN(), 0.5, -inf});
    EXPECT_EQ(out[0], 1.25);
    EXPECT_TRUE(std::isnan(out[1]));
    EXPECT_EQ(out[2], 0.5);
    EXPECT_EQ(out[3], 0.5 - 1.25);
}

TEST(Grit, AtFullImpactFourSineStagesFullBlendAndStepsOfAQuarter)
{
    auto fx = probeAt<KourkSheiflok::KourkSheiflok>(44100.0f);
    fx->setParameter(0, 1.0f);
    fx->setParameter(1, 1.0f);
    fx->setParameter(2, 1.0f);
    double x = 0.3;
    for (int i = 0; i < 4; ++i) x = std::sin(std::min(k, std::fabs(x) * k));
    x = std::sin(std::min(k, x * k));
    const double sustain = 5.0 / 6.0;
    x = (1.0 - sustain) * x + (1.0 - std::cos(std::min(k, x * k))) * sustain;
    const auto out = runMono(*fx, constant(8, 0.3));
    EXPECT_EQ(out[0], 0.25);
    EXPECT_EQ(out[1], 0.5);
    EXPECT_EQ(out[2], 0.75);
    EXPECT_NEAR(out[7], x, 1e-15);
    EXPECT_GT(x, 0.75);
    // Level and mix apply below 1 only.
    fx->setParameter(1, 0.5f);
    fx->setParameter(2, 0.5f);
    EXPECT_NEAR(runMono(*fx, {0.3})[0], 0.3 * 0.5 + x * 0.5 * 0.5, 1e-15);
}

// ---------------------------------------------------------------------------------
// Slew-limit distortion.

struct SlewCase
{
    float rate;
    float boost;
    double input;
    std::vector<double> expected;
};

TEST(SlewLimit, TheStepShrinksTowardsFullScale)
{
    const double near = std::sin(0.1 * 1.2566108); // the step allowed towards 0.9
    const SlewCase cases[] = {
        {44100.0f, 0.0f, 0.5, {0.5, 0.5}},
        {44100.0f, 0.0f, 0.9, {near, 2 * near, 3 * near}},
        {88200.0f, 0.0f, 0.9, {2 * near, 4 * near}},
        {44100.0f, 0.0f, 1.0, {0.0, 0.0}},
        {44100.0f, 0.0f, -1.0, {0.0, 0.0}},
        // Boost 0.2 gives 1.2^5: 0.4 becomes about 0.995.
        {44100.0f, 0.2f, 0.4, {std::sin((1.0 - 0.4 * std::pow(1.2, 5.0)) * 1.2566108)}},
        {44100.0f, 0.0f, -0.5, {-0.5}},
        {44100.0f, 0.0f, -0.9, {-near, -2 * near}},
    };
    for (const SlewCase& c : cases)
    {
        auto fx = probeAt<Floark::Floark>(c.rate);
        fx->setParameter(0, c.boost);
        const auto out = runMono(*fx, constant(c.expected.size(), c.input));
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-6) << c.rate << " " << c.input << " frame " << i;
    }
}

TEST(SlewLimit, AHeldValueIsReachedAndKept)
{
    auto fx = probeAt<Floark::Floark>(44100.0f);
    const auto out = runMono(*fx, constant(40, 0.9));
    EXPECT_EQ(out.back(), 0.9);
    // At or beyond full scale in the direction of travel the output cannot move.
    for (const double beyond : {1.0, 2.0, -1.0, -1.6})
        for (double v : runMono(*fx, constant(3, beyond))) EXPECT_EQ(v, 0.9) << beyond;
}

TEST(SlewLimit, LevelAndMixApplyBelowOneOnly)
{
    auto fx = probeAt<Floark::Floark>(44100.0f);
    fx->setParameter(1, 0.5f);
    fx->setParameter(2, 0.5f);
    EXPECT_DOUBLE_EQ(runMono(*fx, {0.4})[0], 0.4 * 0.5 + 0.4 * 0.5 * 0.5);
}
} // namespace
} // namespace taviromnivar::testing
