// The numbers of the multi-mode engine and its types: stage counts and scales, smoothing
// and rebuild rules, level compensation, designs, anchors and the delay lines.

#include "FilterTestSupport.h"

#include "engine/filters/TptEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace vorla;
using namespace vorlatest;

namespace
{
// An engine on the heap (it carries its delay memories inline), prepared and reset at the
// given settings, coefficients built.
std::unique_ptr<TptEngine> makeEngine(int type, int mode, int slope, double fs, float fc, float q)
{
    auto e = std::make_unique<TptEngine>();
    e->setType(type);
    e->setMode(mode);
    e->setSlope(slope);
    e->setCutoff(fc);
    e->setResonance(q);
    e->prepare(fs);
    e->tick();
    return e;
}

constexpr float kPiF = 3.14159265358979f;
} // namespace

struct SlopeCase
{
    int type;
    int slope;
    int stages;
    int poles;
};

class EngineSlope : public testing::TestWithParam<SlopeCase>
{
};

TEST_P(EngineSlope, StagesPolesAndScales)
{
    const auto& c = GetParam();
    TptEngine e;
    e.setType(c.type);
    e.setSlope(c.slope);
    EXPECT_EQ(e.getStages(), c.stages);
    EXPECT_EQ(e.getPoles(), c.poles);
    const double octaves = c.stages >= 2 ? std::log2(static_cast<double>(c.stages)) : 0.0;
    EXPECT_NEAR(e.getQScale(), std::pow(0.6, octaves), 1e-6);
    EXPECT_NEAR(e.getFeedbackScale(), std::pow(0.7, octaves), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineSlope,
    testing::Values(SlopeCase{kSvf, 0, 1, 2}, SlopeCase{kSvf, 1, 2, 4}, SlopeCase{kSvf, 3, 8, 16},
                    SlopeCase{kComb, 2, 4, 8}, SlopeCase{kElliptic, 3, 8, 16}, SlopeCase{kLadder, 0, 1, 4},
                    SlopeCase{kLadder, 1, 1, 4}, SlopeCase{kJupiter, 2, 2, 8}, SlopeCase{kSsm2040, 3, 4, 16},
                    SlopeCase{kDiode, 3, 1, 4}, SlopeCase{kApPhaser, 0, 2, 4}, SlopeCase{kKiloAp, 3, 16, 32},
                    SlopeCase{kPhasedArray, 1, 4, 8}, SlopeCase{kWaveguides, 3, 8, 16},
                    SlopeCase{kNyquistAA, 0, 2, 4}, SlopeCase{kNyquistAA, 2, 6, 12},
                    SlopeCase{kNyquistAA, 3, 8, 16}, SlopeCase{kFormant, 3, 1, 2},
                    SlopeCase{kReverb, 2, 1, 2}, SlopeCase{kVactrol, 1, 1, 2}, SlopeCase{kMorph2D, 3, 1, 2},
                    SlopeCase{kSvf, 7, 8, 16}, SlopeCase{kSvf, -2, 1, 2}));

TEST(Engine, TypeSetAfterTheSlopeGetsItsOwnStageCount)
{
    TptEngine e;
    e.setType(kKiloAp);
    e.setSlope(3);
    ASSERT_EQ(e.getStages(), 16);
    e.setType(kSvf);
    EXPECT_EQ(e.getStages(), 8) << "an SVF holds eight sections";
}

TEST(Engine, SmoothingAndRebuildRules)
{
    const double fs = 96000.0;
    auto e = makeEngine(kSvf, 0, 0, fs, 1000.0f, 0.70710677f);
    const float a = static_cast<float>(1.0 - std::exp(-1.0 / (fs * 0.01)));
    e->setCutoff(2000.0f);
    e->tick();
    EXPECT_NEAR(e->getSmoothedCutoff(), 1000.0f + 1000.0f * a, 1e-3);
    EXPECT_NEAR(e->getG(), std::tan(kPiF * e->getSmoothedCutoff() / 96000.0f), 1e-6);

    // With the cutoff steady, a resonance step below 0.001 per sample still glides on; the
    // coefficients are made again each time it has gone 0.001 from the Q they were made for.
    auto s = makeEngine(kSvf, 0, 0, fs, 1000.0f, 1.0f);
    s->setResonance(1.0f + 0.5f * 0.001f / a);
    s->tick();
    EXPECT_NEAR(s->getSmoothedQ(), 1.0f + 0.5f * 0.001f, 1e-6);
    EXPECT_FLOAT_EQ(s->getBuiltQ(), 1.0f) << "a move below 0.001 makes nothing";
    s->tick();
    s->tick();
    EXPECT_GE(s->getSmoothedQ() - 1.0f, 0.001f);
    EXPECT_EQ(s->getBuiltQ(), s->getSmoothedQ()) << "moved by 0.001: made again";
    s->setResonance(5.0f);
    const float before = s->getSmoothedQ();
    s->tick();
    EXPECT_NEAR(s->getSmoothedQ(), before + (5.0f - before) * a, 1e-5);

    // The rebuild holds the cutoff at 0.45 of the rate; the target stays.
    auto top = makeEngine(kSvf, 0, 0, 44100.0, 20000.0f, 0.70710677f);
    EXPECT_FLOAT_EQ(top->getCutoffTarget(), 20000.0f);
    EXPECT_NEAR(top->getG(), std::tan(0.45 * M_PI), 1e-3);
    EXPECT_NEAR(top->getBigG(), top->getG() / (1.0f + top->getG()), 1e-6);
}

// The resonance arrives where the knob puts it, with the cutoff still, at every rate: a glide
// whose steps fall below 0.001 used to stop short of its target by what such a step leaves,
// 1e-5 of the rate in Q (a "Ladder" turned from full resonance to none at 384 kHz, 768 kHz
// inside, kept a Q of 8.4 and went on ringing). What is left is the 0.001 the coefficients
// wait for and the rounding of a float glide at the highest rate.
TEST(Engine, ResonanceArrivesAtItsTargetWithTheCutoffStill)
{
    for (const double fs : {44100.0, 96000.0, 192000.0, 768000.0})
        for (const auto& [from, to] : {std::pair{10.0f, 0.70710677f}, std::pair{0.70710677f, 10.0f}})
        {
            auto e = makeEngine(kLadder, 0, 0, fs, 500.0f, from);
            e->setResonance(to);
            for (int i = 0; i < static_cast<int>(0.2 * fs); ++i) e->tick();
            EXPECT_NEAR(e->getBuiltQ(), to, 0.005f) << "from " << from << " at " << fs << " Hz";
            EXPECT_NEAR(e->getK(), (to - 0.1f) * 4.5f / 9.9f, 0.0025f)
                << "from " << from << " at " << fs << " Hz";
        }
}

struct CoefficientCase
{
    int type;
    int slope;
    float q;
    float R;
    float k;
};

class EngineCoefficients : public testing::TestWithParam<CoefficientCase>
{
};

TEST_P(EngineCoefficients, DampingAndFeedback)
{
    const auto& c = GetParam();
    auto e = makeEngine(c.type, 0, c.slope, 96000.0, 1000.0f, c.q);
    if (c.R > 0.0f)
    {
        EXPECT_NEAR(e->getR(), c.R, 1e-5);
        const float g = e->getG();
        const float dExpected = c.type == kReverb ? 1.0f / (0.8333333f * g + 1.0f + g * g)
                                                  : 1.0f / (1.0f + 2.0f * c.R * g + g * g);
        EXPECT_NEAR(e->getD(), dExpected, 1e-6);
    }
    if (c.k >= 0.0f)
    {
        EXPECT_NEAR(e->getK(), c.k, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineCoefficients,
    testing::Values(
        // Eight SVF sections at Q 10 damp each with the Q scale 0.6^3.
        CoefficientCase{kSvf, 3, 10.0f, 1.0f / (2.0f * 0.216f * 10.0f), -1.0f},
        CoefficientCase{kSvf, 0, 0.70710677f, 1.0f / (2.0f * 0.70710677f), -1.0f},
        // "MS-20", "CS-80" and "Vactrol LPG" ignore the Q scale.
        CoefficientCase{kCs80, 2, 2.0f, 0.25f, -1.0f}, CoefficientCase{kMs20, 3, 4.0f, 0.125f, -1.0f},
        // "Reverb" keeps a fixed Q of 1.2.
        CoefficientCase{kReverb, 0, 10.0f, 0.41666666f, -1.0f},
        CoefficientCase{kReverb, 2, 0.707f, 0.41666666f, -1.0f},
        // Ladder feedback: (Q - 0.1) 4.5 / 9.9, times the feedback scale; 5 for "SSM 2040".
        CoefficientCase{kLadder, 1, 10.0f, -1.0f, 4.5f},
        CoefficientCase{kLadder, 2, 10.0f, -1.0f, 4.5f * 0.7f},
        CoefficientCase{kCem3320, 3, 10.0f, -1.0f, 4.5f * 0.49f},
        CoefficientCase{kSsm2040, 0, 10.0f, -1.0f, 5.0f},
        CoefficientCase{kJupiter, 0, 0.70710677f, -1.0f, (0.70710677f - 0.1f) * 4.5f / 9.9f}));

// With its saturating damping left out of the implicit solution, a "SEM" section has a pole
// outside the unit circle at high cutoffs and low Q (one section at 20 kHz and 88.2 kHz);
// and once its damping saturates nothing else limits a cascade at full resonance.
TEST(Engine, SemStaysStableAtHighCutoffsAndFullResonance)
{
    struct Case
    {
        double fs;
        int slope;
        float q;
        float bound;
    };
    for (Case c : {Case{88200.0, 0, 0.70710677f, 4.0f}, Case{88200.0, 3, 0.70710677f, 4.0f},
                   Case{384000.0, 3, 10.0f, 1000.0f}, Case{88200.0, 3, 10.0f, 1000.0f}})
    {
        auto e = makeEngine(kSem, 0, c.slope, c.fs, 20000.0f, c.q);
        std::uint32_t seed = 7;
        float peak = 0.0f;
        for (int n = 0; n < 40000; ++n)
        {
            const float y = e->processSample(static_cast<float>(whiteNoise(seed)));
            e->tick();
            ASSERT_TRUE(std::isfinite(y));
            peak = std::max(peak, std::abs(y));
        }
        EXPECT_LT(peak, c.bound) << c.fs << " Hz, slope " << c.slope << ", Q " << c.q;
    }
}

TEST(Engine, BitcrushLevelsAndHold)
{
    auto lo = makeEngine(kBitcrush, 0, 0, 96000.0, 1000.0f, 0.70710677f);
    EXPECT_NEAR(lo->getLevels(), std::pow(2.0f, 15.14f), 100.0f)
        << "about 36100 levels at the knob's minimum";
    auto hi = makeEngine(kBitcrush, 0, 0, 96000.0, 1000.0f, 10.0f);
    EXPECT_NEAR(hi->getLevels(), 4.0f, 1e-4);
    auto full = makeEngine(kBitcrush, 0, 0, 96000.0, 1000.0f, 0.1f);
    EXPECT_NEAR(full->getLevels(), 65536.0f, 1e-1);

    // A new engine holds 0 until the first hold period has passed (960 samples at
    // 100 Hz and 96 kHz), whatever the input.
    auto e = makeEngine(kBitcrush, 0, 0, 96000.0, 100.0f, 0.70710677f);
    int firstSound = -1;
    for (int n = 0; n < 2000 && firstSound < 0; ++n)
    {
        if (e->processSample(0.5f) != 0.0f) firstSound = n;
        e->tick();
    }
    EXPECT_GE(firstSound, 955);
    EXPECT_LE(firstSound, 965);
}

// A ring that outlives the input plays out: once the output has passed below -80 dBFS the
// start's ceiling holds for what sounds next, and while the input is silent it holds nothing.
// Held to the ceiling of an input power that falls by 9 dB every thousand samples, a slow ring
// had its gain brought down to nothing, at a time that moved with the rate.
TEST(Engine, ARingThatOutlivesTheInputIsNotCut)
{
    // "FShifter" at a high resonance and its lowest shift: its feedback rings for seconds.
    for (const double fs : {44100.0, 96000.0, 192000.0})
    {
        auto e = makeEngine(kFShifter, 0, 0, fs, 20.0f, 9.35f);
        std::uint32_t seed = 77u;
        for (int n = 0; n < static_cast<int>(fs / 4.0); ++n)
        {
            e->processSample(static_cast<float>(0.5 * whiteNoise(seed)));
            e->tick();
        }
        float lowest = e->getGain();
        for (int n = 0; n < static_cast<int>(fs); ++n)
        {
            e->processSample(0.0f);
            e->tick();
            lowest = std::min(lowest, e->getGain());
        }
        EXPECT_GE(lowest, 0.09f) << "at " << fs << " Hz";
    }
}

TEST(Engine, LevelCompensationLimitsAndSilence)
{
    // "2D Morph" averages seven band-passes: a quiet output is raised, by at most 15.
    auto e = makeEngine(kMorph2D, 1, 0, 96000.0, 20.0f, 0.70710677f);
    for (int n = 0; n < 96000; ++n)
    {
        e->processSample(0.5f * std::sin(2.0f * kPiF * 5000.0f * static_cast<float>(n) / 96000.0f));
        e->tick();
    }
    const float raised = e->getGain();
    EXPECT_GT(raised, 2.0f);
    EXPECT_LE(raised, 15.0f);
    // Silence drives the gain back toward 1 with a time constant of 2000 samples.
    for (int n = 0; n < 2000; ++n)
    {
        e->processSample(0.0f);
        e->tick();
    }
    EXPECT_LT(e->getGain(), raised);
    for (int n = 0; n < 40000; ++n)
    {
        e->processSample(0.0f);
        e->tick();
    }
    EXPECT_NEAR(e->getGain(), 1.0f, 1e-3);

    // "SVF" returns its output unscaled: its band-pass at Q 10 rings at ten times the input.
    auto svf = makeEngine(kSvf, 1, 0, 96000.0, 1000.0f, 10.0f);
    std::vector<float> out;
    for (int n = 0; n < 48000; ++n)
    {
        const float y =
            svf->processSample(0.01f * std::sin(2.0f * kPiF * 1000.0f * static_cast<float>(n) / 96000.0f));
        svf->tick();
        if (n >= 24000) out.push_back(y);
    }
    EXPECT_NEAR(toneAmplitude(out, 1000.0, 96000.0) / 0.01, 10.0, 0.05);
}

TEST(Engine, ClassicDesignQualities)
{
    // Butterworth order 4 at Q 0.1 (no resonance): the textbook section Q values.
    auto bw = makeEngine(kButterworth, 0, 1, 96000.0, 1000.0f, 0.1f);
    EXPECT_NEAR(bw->classic().quality[0], 1.3066f, 1e-3);
    EXPECT_NEAR(bw->classic().quality[1], 0.5412f, 1e-3);
    // At the knob's minimum they are 1.1226 times larger.
    auto bwMin = makeEngine(kButterworth, 0, 1, 96000.0, 1000.0f, 0.70710677f);
    EXPECT_NEAR(bwMin->classic().quality[0], 1.4668f, 1e-3);
    EXPECT_NEAR(bwMin->classic().quality[1], 0.6076f, 1e-3);
    EXPECT_NEAR(bwMin->classic().design[0].g, std::tan(kPiF * 1000.0f / 96000.0f), 1e-6);

    // Bessel without resonance raises every section by 1 + 0.1 n; at Q 10 it sits on the cutoff.
    auto b2 = makeEngine(kBessel, 0, 0, 96000.0, 1000.0f, 0.1f);
    EXPECT_NEAR(b2->classic().frequencyFactor[0], 1.2f, 1e-5);
    auto b16 = makeEngine(kBessel, 0, 3, 96000.0, 1000.0f, 0.1f);
    EXPECT_NEAR(b16->classic().frequencyFactor[7], 2.6f, 1e-5);
    auto bq = makeEngine(kBessel, 0, 3, 96000.0, 1000.0f, 10.0f);
    EXPECT_NEAR(bq->classic().frequencyFactor[0], 1.0f, 1e-5);

    // Elliptic at Q 10: the transmission zero at fc / 0.9.
    auto el = makeEngine(kElliptic, 0, 0, 96000.0, 1000.0f, 10.0f);
    const float z = std::tan(kPiF * (1000.0f / 0.9f) / 96000.0f);
    EXPECT_NEAR(el->classic().design[0].A, el->classic().design[0].g / z, 1e-5);

    // A section whose frequency passes 0.45 of the rate is held there.
    auto top = makeEngine(kBessel, 0, 3, 44100.0, 19000.0f, 0.1f);
    EXPECT_NEAR(top->classic().design[0].g, std::tan(0.45f * kPiF), 1e-3);

    // Chebyshev sections: quality m / (-2 sigma) never below 0.5.
    auto ch = makeEngine(kChebyshev, 0, 2, 96000.0, 1000.0f, 10.0f);
    for (int i = 0; i < 4; ++i) EXPECT_GE(ch->classic().quality[static_cast<std::size_t>(i)], 0.5f);
}

// Each section of a classic cascade is designed on its own (longer cascades make four side
// by side): whatever the cascade length, every section holds what the one-section formulas
// give it, to the bit, inside the cutoff limits and at both of them, as the resonance moves.
TEST(Engine, ClassicSectionsHoldTheirOwnDesign)
{
    for (const int type : {kButterworth, kChebyshev, kBessel, kElliptic})
        for (int slope = 0; slope < 4; ++slope)
            for (const double fs : {44100.0, 96000.0})
                for (const float fc : {20.0f, 350.0f, 5000.0f, 19000.0f})
                    for (const float q : {0.1f, 3.0f, 10.0f})
                    {
                        auto e = makeEngine(type, 0, slope, fs, fc, q);
                        // A moving cutoff, as a pattern drives it.
                        e->setCutoff(fc * 0.7f);
                        e->setResonance(q * 0.8f + 0.3f);
                        for (int n = 0; n < 5; ++n) e->tick();
                        const float fsf = static_cast<float>(fs), fmax = 0.45f * fsf;
                        const float cutoff = e->getSmoothedCutoff(), eq = e->getBuiltQ() - 0.1f;
                        const float fz = std::clamp(cutoff / (0.3f + 0.59999996f * eq / 9.9f), 20.0f, fmax);
                        const float z = type == kElliptic ? std::tan(kPiF * fz / fsf) : 1.0f;
                        const auto& st = e->classic();
                        const float n = static_cast<float>(e->getPoles());
                        float sinhSpread = 0.0f, coshSpread = 0.0f;
                        if (type == kChebyshev || type == kElliptic)
                        {
                            const float ripple = 0.1f + 2.9f * eq / 9.9f;
                            const float eps = std::sqrt(std::pow(10.0f, ripple / 10.0f) - 1.0f);
                            const float v = std::asinh(1.0f / (type == kElliptic ? 0.5f * eps : eps)) / n;
                            sinhSpread = std::sinh(v);
                            coshSpread = std::cosh(v);
                        }
                        for (std::size_t i = 0; i < static_cast<std::size_t>(e->getStages()); ++i)
                        {
                            SCOPED_TRACE("type " + std::to_string(type) + " slope " + std::to_string(slope) +
                                         " fs " + std::to_string(fs) + " fc " + std::to_string(fc) + " q " +
                                         std::to_string(q) + " section " + std::to_string(i));
                            const float theta = static_cast<float>(2 * i + 1) * kPiF / (2.0f * n);
                            const float sinTheta = std::sin(theta);
                            float m = 1.0f, qs = 0.0f;
                            if (type == kButterworth)
                            {
                                qs = (1.0f / (2.0f * sinTheta)) * (1.0f + 2.0f * eq / 9.9f);
                            }
                            else if (type == kBessel)
                            {
                                const float b = 0.577f + 0.42299998f * eq / 9.9f;
                                qs = b / (2.0f * sinTheta);
                                m = 1.0f + 0.1f * n * (1.0f - (b - 0.577f) / 0.42299998f);
                            }
                            else
                            {
                                const float sigma = -sinhSpread * sinTheta;
                                const float omega = coshSpread * std::cos(theta);
                                m = std::sqrt(sigma * sigma + omega * omega);
                                qs = (type == kElliptic ? 1.2f : 1.0f) * m / (-2.0f * sigma);
                            }
                            const float quality = std::max(qs, 0.5f);
                            EXPECT_EQ(std::bit_cast<std::uint32_t>(st.quality[i]),
                                      std::bit_cast<std::uint32_t>(quality));
                            EXPECT_EQ(std::bit_cast<std::uint32_t>(st.frequencyFactor[i]),
                                      std::bit_cast<std::uint32_t>(m));
                            const float f = std::clamp(m * cutoff, 20.0f, fmax);
                            const float g = std::tan(kPiF * f / fsf);
                            const float R = 1.0f / (2.0f * quality);
                            const float d = 1.0f / (2.0f * R * g + 1.0f + g * g);
                            const float A = type == kElliptic ? g / z : 1.0f;
                            const DesignSection& ds = st.design[i];
                            EXPECT_EQ(std::bit_cast<std::uint32_t>(ds.g), std::bit_cast<std::uint32_t>(g));
                            EXPECT_EQ(std::bit_cast<std::uint32_t>(ds.R), std::bit_cast<std::uint32_t>(R));
                            EXPECT_EQ(std::bit_cast<std::uint32_t>(ds.d), std::bit_cast<std::uint32_t>(d));
                            EXPECT_EQ(std::bit_cast<std::uint32_t>(ds.A), std::bit_cast<std::uint32_t>(A));
                        }
                    }
}

TEST(Engine, FormantVowelsAtTheEndsOfTheRange)
{
    struct Case
    {
        float cutoff;
        float f1, f2, f3;
    };
    for (Case c : {Case{20.0f, 730.0f, 1090.0f, 2440.0f}, Case{20000.0f, 400.0f, 840.0f, 2800.0f}})
    {
        auto e = makeEngine(kFormant, 0, 0, 96000.0, c.cutoff, 1.0f);
        const auto& f = e->formant().formants;
        EXPECT_NEAR(f[0].g, std::tan(kPiF * c.f1 / 96000.0f), 1e-6);
        EXPECT_NEAR(f[1].g, std::tan(kPiF * c.f2 / 96000.0f), 1e-6);
        EXPECT_NEAR(f[2].g, std::tan(kPiF * c.f3 / 96000.0f), 1e-6);
        EXPECT_NEAR(f[0].R, 1.0f / (2.0f * (3.0f * 1.0f + 2.0f)), 1e-7);
    }
}

TEST(Engine, VactrolGateOpensWithTheSlopesAttack)
{
    const double fs = 96000.0;
    for (int slope : {0, 1, 2})
    {
        auto e = makeEngine(kVactrol, 0, slope, fs, 20000.0f, 0.70710677f);
        EXPECT_EQ(e->formant().gate, 0.0f);
        const int T = static_cast<int>(fs * (slope == 0 ? 0.001 : (slope == 1 ? 0.005 : 0.02)));
        for (int n = 0; n < T; ++n)
        {
            e->processSample(0.0f);
            e->tick();
        }
        EXPECT_NEAR(e->formant().gate, 1.0f - std::exp(-1.0f), 0.01f) << "slope " << slope;
    }
    // Release set by the resonance: a time constant of about 0.17 s at the knob's minimum,
    // 2 s at Q 10.
    struct Case
    {
        float q;
        double seconds;
    };
    for (Case c : {Case{0.70710677f, 0.05 + 1.95 * (0.70710677 - 0.1) / 9.9}, Case{10.0f, 2.0}})
    {
        auto r = makeEngine(kVactrol, 0, 0, fs, 1000.0f, c.q);
        EXPECT_NEAR(r->formant().releaseCoefficient / -std::expm1(-1.0 / (fs * c.seconds)), 1.0, 1e-5);
    }
    EXPECT_NEAR(0.05 + 1.95 * (0.70710677 - 0.1) / 9.9, 0.17, 0.005);
}

TEST(Engine, ResonatorPartials)
{
    const double fs = 96000.0;
    // Q 0.1 gives harmonic partials; B = 15 at slope 1 gives Q_n = 15 / sqrt(n).
    auto e = makeEngine(kResonator, 0, 1, fs, 500.0f, 0.1f);
    for (int n = 1; n <= 8; ++n)
    {
        const auto& p = e->formant().partials[static_cast<std::size_t>(n - 1)];
        EXPECT_NEAR(p.g, std::tan(kPiF * 500.0f * static_cast<float>(n) / 96000.0f), 1e-5) << n;
        EXPECT_NEAR(p.R, std::sqrt(static_cast<float>(n)) / 30.0f, 1e-6) << n;
    }
    // Partials above 0.45 of the rate pile up there.
    auto top = makeEngine(kResonator, 0, 0, fs, 15000.0f, 0.1f);
    EXPECT_NEAR(top->formant().partials[7].g, std::tan(0.45f * kPiF), 1e-3);
    EXPECT_NEAR(top->formant().partials[6].g, std::tan(0.45f * kPiF), 1e-3);
}

TEST(Engine, KiloAllPassSpread)
{
    // No spread at Q 0.1: every stage at the cutoff with R = 1.
    auto flat = makeEngine(kKiloAp, 1, 2, 96000.0, 1000.0f, 0.1f);
    for (int i = 0; i < flat->getStages(); ++i)
        EXPECT_NEAR(flat->allPass().kilo[static_cast<std::size_t>(i)].g, std::tan(kPiF * 1000.0f / 96000.0f),
                    1e-6);
    EXPECT_NEAR(flat->allPass().kiloR, 1.0f, 1e-6);

    // Octave spread at Q 10 (s = 2.5): the outer stages sit 2.5 octaves either side.
    auto wide = makeEngine(kKiloAp, 1, 0, 96000.0, 1000.0f, 10.0f);
    EXPECT_NEAR(wide->allPass().kilo[0].g, std::tan(kPiF * 1000.0f * std::exp2(-2.5f) / 96000.0f), 1e-6);
    EXPECT_NEAR(wide->allPass().kilo[1].g, std::tan(kPiF * 1000.0f * std::exp2(2.5f) / 96000.0f), 1e-6);
    // Linear spread would go below 0 Hz at the lower end; it is held at 20 Hz.
    auto lin = makeEngine(kKiloAp, 0, 0, 96000.0, 1000.0f, 10.0f);
    EXPECT_NEAR(lin->allPass().kilo[0].g, std::tan(kPiF * 20.0f / 96000.0f), 1e-7);
}

TEST(Engine, FrequencyShifterStandsStillAtTheMiddle)
{
    const float middle = std::sqrt(20.0f * 20000.0f);
    auto e = makeEngine(kFShifter, 0, 0, 96000.0, middle, 0.70710677f);
    for (int n = 0; n < 1000; ++n)
    {
        e->processSample(std::sin(0.1f * static_cast<float>(n)));
        e->tick();
    }
    const float phase = e->allPass().phase;
    EXPECT_LT(std::min(phase, 6.2831855f - phase), 1e-3f);

    // At 20 kHz the oscillator turns by 1000 Hz: 2 pi / 96 per sample.
    auto s = makeEngine(kFShifter, 0, 0, 96000.0, 20000.0f, 0.70710677f);
    s->processSample(0.0f);
    EXPECT_NEAR(s->allPass().phase, 6.2831855f * 1000.0f / 96000.0f, 1e-4);
}

// The two chains of "FShifter" stay 90 degrees apart from 20 Hz to 20 kHz at every rate the
// engine runs at (the host's rate or twice it): fed with a tone, leading + j lagging is a
// single positive-frequency phasor, and what is left at the negative frequency is the image
// that a shift by any amount would leave.
class QuadraturePairBand : public testing::TestWithParam<std::tuple<double, double>>
{
};

TEST_P(QuadraturePairBand, LeavesTheNegativeFrequencyFarDown)
{
    const auto [fs, tone] = GetParam();
    QuadraturePair pair;
    pair.design(fs);
    pair.reset();
    // The lowest pole sits near 5 Hz: a quarter of a second and more settles it.
    const auto settle = static_cast<int>(0.4 * fs);
    const auto length = static_cast<int>(0.5 * fs);
    std::complex<double> positive = 0.0, negative = 0.0;
    for (int n = 0; n < settle + length; ++n)
    {
        float lead = 0.0f, lag = 0.0f;
        pair.process(0.5f * static_cast<float>(std::sin(2.0 * M_PI * tone * n / fs)), lead, lag);
        if (n < settle) continue;
        const int k = n - settle;
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * (k + 0.5) / length);
        const std::complex<double> z(lead, lag);
        const double angle = 2.0 * M_PI * tone * k / fs;
        positive += w * z * std::polar(1.0, -angle);
        negative += w * z * std::polar(1.0, angle);
    }
    const double imageDb = toDb(std::abs(negative) / std::abs(positive));
    RecordProperty("imageDb", std::to_string(imageDb));
    EXPECT_LT(imageDb, -62.0) << tone << " Hz at " << fs << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Table, QuadraturePairBand,
                         testing::Combine(testing::Values(44100.0, 48000.0, 88200.0, 96000.0, 176400.0,
                                                          192000.0, 352800.0, 384000.0),
                                          testing::Values(20.0, 31.0, 100.0, 440.0, 1000.0, 3150.0, 10000.0,
                                                          17000.0, 19800.0)));

// Through the whole type a tone comes out moved by the shift the cutoff sets, up in modes
// 0 and 2 and down in 1 and 3, with its mirror image held far down. (Below a
// few hundred hertz the engine's level compensation, which follows the power of the input
// within a few milliseconds, ripples at twice the tone, and that ripple lands on the image
// frequency: the pair itself is proven down to 20 Hz above.)
struct ShiftCase
{
    float tone;   // Hz
    float cutoff; // Hz: 20 kHz shifts by +1000 Hz, 2 kHz by +333 Hz, 20 Hz by -1000 Hz
    int mode;
};

class FrequencyShifter : public testing::TestWithParam<std::tuple<double, ShiftCase>>
{
};

TEST_P(FrequencyShifter, MovesAToneByTheShiftAndHoldsItsImageDown)
{
    const double fs = std::get<0>(GetParam());
    const ShiftCase c = std::get<1>(GetParam());
    const double l = std::log10(20.0), h = std::log10(20000.0), m = 0.5 * (l + h);
    const double t = std::log10(static_cast<double>(c.cutoff));
    const double shift = t < m ? 1000.0 * (t - m) / (m - l) : 1000.0 * (t - m) / (h - m);
    const double direction = (c.mode == 1 || c.mode == 3) ? -1.0 : 1.0;
    const double wanted = std::abs(c.tone + direction * shift);
    const double image = std::abs(c.tone - direction * shift);

    // Q 0.1 takes the feedback out; a small level keeps the input saturation out of the way.
    auto e = makeEngine(kFShifter, c.mode, 0, fs, c.cutoff, 0.1f);
    constexpr float kLevel = 0.05f;
    const auto settle = static_cast<int>(0.4 * fs);
    const auto length = static_cast<int>(0.5 * fs);
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(length));
    for (int n = 0; n < settle + length; ++n)
    {
        const float y = e->processSample(kLevel * static_cast<float>(std::sin(2.0 * M_PI * c.tone * n / fs)));
        e->tick();
        if (n >= settle) out.push_back(y);
    }
    const double moved = toneAmplitude(out, wanted, fs) / kLevel;
    const double imageDb = toDb(toneAmplitude(out, image, fs) / kLevel / moved);
    RecordProperty("imageDb", std::to_string(imageDb));
    EXPECT_NEAR(toDb(moved), 0.0, 0.5) << wanted << " Hz";
    EXPECT_LT(imageDb, -60.0) << "image at " << image << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrequencyShifter,
    testing::Combine(testing::Values(44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0),
                     testing::Values(ShiftCase{1500.0f, 20000.0f, 0}, ShiftCase{1500.0f, 20000.0f, 1},
                                     ShiftCase{5000.0f, 2000.0f, 2}, ShiftCase{9000.0f, 20.0f, 3},
                                     ShiftCase{18500.0f, 20000.0f, 0}, ShiftCase{18500.0f, 20.0f, 1})));

TEST(Engine, DiodeBlocksDcAndLadderOscillatesFromSilence)
{
    auto diode = makeEngine(kDiode, 0, 0, 96000.0, 1000.0f, 2.0f);
    float y = 1.0f;
    for (int n = 0; n < 96000; ++n)
    {
        y = diode->processSample(0.5f);
        diode->tick();
    }
    EXPECT_NEAR(y, 0.0f, 1e-3);

    // At full resonance the feedback passes 4 and the small offsets start an oscillation.
    auto ladder = makeEngine(kLadder, 0, 1, 96000.0, 1000.0f, 10.0f);
    std::vector<float> out;
    for (int n = 0; n < 192000; ++n)
    {
        const float v = ladder->processSample(0.0f);
        ladder->tick();
        if (n >= 144000) out.push_back(v);
    }
    double rms = 0.0;
    for (float v : out) rms += static_cast<double>(v) * v;
    rms = std::sqrt(rms / static_cast<double>(out.size()));
    EXPECT_GT(rms, 1e-3);
    EXPECT_LT(rms, 10.0);
}

// "Diode" at full resonance fed noise, then silence: the RMS of its last quarter second.
double diodeTail(int slope, double fs, float fc)
{
    auto diode = makeEngine(kDiode, 0, slope, fs, fc, 10.0f);
    std::uint32_t seed = 0x2468acu;
    const int noise = static_cast<int>(0.5 * fs), total = static_cast<int>(1.5 * fs);
    const int tail = static_cast<int>(0.25 * fs);
    double sum = 0.0;
    for (int n = 0; n < total; ++n)
    {
        const float x = n < noise ? static_cast<float>(whiteNoise(seed)) : 0.0f;
        const float y = diode->processSample(x);
        diode->tick();
        if (n >= total - tail) sum += static_cast<double>(y) * y;
    }
    return std::sqrt(sum / tail);
}

// Past a feedback of 4 the ladder sings at its corner. A corner above 20 kHz, or above half
// the host's rate, sings where no one hears it: at 48 kHz the downsampling took most of that
// tone away, at 64 kHz and above it passed to the output and rang on for ever. There the
// ladder now rings out at every rate (twice the host's, as the processor runs it); at a corner
// in the audible band it still sings.
TEST(Engine, DiodeAtFullResonanceSingsOnlyAtAnAudibleCorner)
{
    for (double fs : {44100.0, 96000.0, 128000.0, 705600.0})
        for (int slope : {1, 3})
        {
            EXPECT_LT(diodeTail(slope, fs, 20000.0f), 1e-5) << "slope " << slope << " at " << fs << " Hz";
            EXPECT_GT(diodeTail(slope, fs, 1000.0f), 1e-3) << "slope " << slope << " at " << fs << " Hz";
        }
}

// What an engine leaves a second after half a second of noise: the RMS and the mean of
// the last quarter second.
struct Tail
{
    double rms, mean;
};

Tail tailAfterNoise(int type, int mode, int slope, double fs, float fc, float q)
{
    auto e = makeEngine(type, mode, slope, fs, fc, q);
    std::uint32_t seed = 0x13579bu;
    const int noise = static_cast<int>(0.5 * fs), total = static_cast<int>(1.5 * fs);
    const int tail = static_cast<int>(0.25 * fs);
    double sum = 0.0, squares = 0.0;
    for (int n = 0; n < total; ++n)
    {
        const float x = n < noise ? 0.5f * static_cast<float>(whiteNoise(seed)) : 0.0f;
        const float y = e->processSample(x);
        e->tick();
        if (n < total - tail) continue;
        sum += y;
        squares += static_cast<double>(y) * y;
    }
    return {std::sqrt(squares / tail), sum / tail};
}

// A type at its top corner, 20 kHz, at the processor's rates (twice the host's) from 22.05
// to 48 kHz: where it falls silent at twice 44.1 and 48 kHz it falls silent at every rate
// below them, with no offset left.
struct TopCornerCase
{
    int type;
    int mode;
    int slope;
    float q;
};

class EngineAtTheTopCorner : public testing::TestWithParam<TopCornerCase>
{
};

TEST_P(EngineAtTheTopCorner, FallsSilentAtEveryRate)
{
    const TopCornerCase& c = GetParam();
    for (double fs : {44100.0, 48000.0, 64000.0, 88200.0, 96000.0})
    {
        const Tail t = tailAfterNoise(c.type, c.mode, c.slope, fs, 20000.0f, c.q);
        EXPECT_LT(t.rms, 1e-3) << "at " << fs << " Hz";
        EXPECT_LT(std::abs(t.mean), 1e-3) << "at " << fs << " Hz";
    }
}

// "MS-20" delays its feedback by a sample: near half the rate it sang at a resonance of 3
// (-29 dBFS RMS at twice 22.05 kHz), with an offset of up to 0.02.
INSTANTIATE_TEST_SUITE_P(Ms20, EngineAtTheTopCorner,
                         testing::Values(TopCornerCase{kMs20, 0, 0, 3.0f}, TopCornerCase{kMs20, 0, 3, 3.0f},
                                         TopCornerCase{kMs20, 2, 1, 3.0f}, TopCornerCase{kMs20, 1, 2, 3.0f}));

// The largest output of an engine fed half a second of noise at half full scale.
double peakOnNoise(int type, int mode, int slope, double fs, float fc, float q)
{
    auto e = makeEngine(type, mode, slope, fs, fc, q);
    std::uint32_t seed = 0x97531u;
    double peak = 0.0;
    for (int n = 0; n < static_cast<int>(0.5 * fs); ++n)
    {
        const float y = e->processSample(0.5f * static_cast<float>(whiteNoise(seed)));
        e->tick();
        peak = std::max(peak, static_cast<double>(std::abs(y)));
    }
    return peak;
}

// "Chebyshev" as a high-pass keeps within its ripple above the corner, as the low-pass does
// below it: its sections mirror the low-pass's about the corner. Taking the high-pass output
// of the low-pass's sections piled their peaks up at the corner, some 70 dB above the pass
// band, and the order of 16 burst to +40 dBFS on noise at 44.1 kHz and every rate above.
class ChebyshevHighPass : public testing::TestWithParam<std::tuple<int, double>>
{
};

TEST_P(ChebyshevHighPass, StaysWithin12dBOfItsInputOnNoise)
{
    const auto [slope, fs] = GetParam();
    for (float fc : {1000.0f, 5000.0f, 20000.0f})
        for (float q : {0.70710677f, 10.0f})
            EXPECT_LT(peakOnNoise(kChebyshev, 2, slope, fs, fc, q), 0.5 * 4.0)
                << "slope " << slope << " at " << fs << " Hz, cutoff " << fc << ", Q " << q;
}

INSTANTIATE_TEST_SUITE_P(Slopes, ChebyshevHighPass,
                         testing::Combine(testing::Values(1, 2, 3),
                                          testing::Values(88200.0, 96000.0, 768000.0)));

// The comb and waveguide lines hold the period of a 20 Hz cutoff at twice 192 kHz
// (19200 samples); a line masked at 16384 would bring the echo back after 2816 samples.
class DelayLineLength : public testing::TestWithParam<int>
{
};

TEST_P(DelayLineLength, EchoArrivesAfterOnePeriodAtTwice192k)
{
    const int type = GetParam();
    const double fs = 384000.0;
    auto e = makeEngine(type, type == kComb ? 2 : 0, 0, fs, 20.0f, 10.0f);
    int first = -1;
    for (int n = 0; n < 25000 && first < 0; ++n)
    {
        const float y = e->processSample(n == 0 ? 1.0f : 0.0f);
        e->tick();
        if (n > 0 && std::abs(y) > 1e-12f) first = n;
    }
    EXPECT_EQ(first, 19200);
}

INSTANTIATE_TEST_SUITE_P(Types, DelayLineLength,
                         testing::Values(static_cast<int>(kComb), static_cast<int>(kWaveguides)));

TEST(Engine, WaveguidesClearTheirLinesWhenTheStageCountChanges)
{
    auto e = makeEngine(kWaveguides, 0, 0, 96000.0, 1000.0f, 10.0f);
    for (int n = 0; n < 5000; ++n)
    {
        e->processSample(std::sin(0.3f * static_cast<float>(n)));
        e->tick();
    }
    auto energy = [&e]()
    {
        double sum = 0.0;
        for (const auto& line : e->delay().lines)
            for (float v : line) sum += std::abs(v);
        return sum;
    };
    e->setSlope(0);
    EXPECT_GT(energy(), 1.0) << "an unchanged count keeps the lines";
    e->setSlope(1);
    EXPECT_EQ(energy(), 0.0);
    EXPECT_EQ(e->delay().write[0], 0);
}

TEST(Engine, FeedForwardCombSettlesOneDelayAfterTheInputStops)
{
    const double fs = 96000.0;
    auto e = makeEngine(kComb, 2, 2, fs, 1000.0f, 10.0f);
    for (int n = 0; n < 4000; ++n)
    {
        e->processSample(std::sin(0.2f * static_cast<float>(n)));
        e->tick();
    }
    // Four combs of 96 samples each: silent once 4 x 96 samples (plus interpolation) passed.
    float tail = 0.0f;
    for (int n = 0; n < 1000; ++n)
    {
        const float y = e->processSample(0.0f);
        e->tick();
        if (n > 4 * 96 + 8) tail = std::max(tail, std::abs(y));
    }
    EXPECT_LT(tail, 1e-6f);
}

// A reset leaves the delay memories as a new engine has them, whatever types the engine had
// before (a reset may leave them alone only when they have had nothing written): a delay
// type taken on after it gives, to the bit, what a new engine of that type gives.
TEST(Engine, ResetLeavesTheDelayMemoriesAsANewEngineHas)
{
    const double fs = 96000.0;
    auto run = [](TptEngine& e, int count, std::vector<float>* out)
    {
        for (int n = 0; n < count; ++n)
        {
            const float y =
                e.processSample(1.2f * std::sin(0.011f * static_cast<float>(n)) + 0.3f * std::sin(0.7f * n));
            e.tick();
            if (out != nullptr) out->push_back(y);
        }
    };
    const std::vector<std::vector<int>> histories = {{},
                                                     {kSvf},
                                                     {kLadder, kFormant},
                                                     {kComb, kSvf},
                                                     {kWaveguides, kSvf},
                                                     {kReverb, kSvf},
                                                     {kComb, kReverb, kSvf}};
    for (int delayType : {static_cast<int>(kComb), static_cast<int>(kWaveguides), static_cast<int>(kReverb)})
        for (const auto& history : histories)
        {
            auto fresh = makeEngine(delayType, 0, 0, fs, 800.0f, 8.0f);
            std::vector<float> expected;
            run(*fresh, 6000, &expected);

            auto e = std::make_unique<TptEngine>();
            for (int t : history)
            {
                e->setType(t);
                e->prepare(fs);
                run(*e, 3000, nullptr);
            }
            e->setType(kSvf);
            e->prepare(fs);
            run(*e, 100, nullptr);
            e->reset();
            double energy = 0.0;
            for (const auto& line : e->delay().lines)
                for (float v : line) energy += std::abs(v);
            for (const auto& line : e->delay().reverb)
                for (float v : line) energy += std::abs(v);
            EXPECT_EQ(energy, 0.0) << "type " << delayType << " history of " << history.size();

            e->setType(delayType);
            e->setMode(0);
            e->setSlope(0);
            e->setCutoff(800.0f);
            e->setResonance(8.0f);
            e->prepare(fs);
            e->tick();
            std::vector<float> got;
            run(*e, 6000, &got);
            for (std::size_t n = 0; n < got.size(); ++n)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(got[n]), std::bit_cast<std::uint32_t>(expected[n]))
                    << "type " << delayType << " history of " << history.size() << " sample " << n;
        }
}

// "Resonator" keeps its partials' ratios and dampings from one rebuild to the next while the
// resonance and the slope hold: after any history, a rebuild at the same settings designs,
// to the bit, what a new engine designs there.
TEST(Engine, ResonatorPartialsMatchANewEngineAfterAnyHistory)
{
    const double fs = 96000.0;
    struct Step
    {
        int slope;
        float q;
    };
    const std::vector<std::vector<Step>> histories = {
        {}, {{0, 2.0f}}, {{2, 5.0f}}, {{2, 2.0f}, {0, 2.0f}}, {{1, 9.0f}, {3, 9.0f}}, {{0, 5.0f}, {0, 0.5f}}};
    for (int slope : {0, 2})
        for (float q : {2.0f, 5.0f})
            for (const auto& history : histories)
            {
                auto fresh = makeEngine(kResonator, 0, slope, fs, 900.0f, q);
                auto e = makeEngine(kResonator, 0, 0, fs, 900.0f, 1.0f);
                for (const Step& s : history)
                {
                    e->setSlope(s.slope);
                    e->setResonance(s.q);
                    e->setCutoff(1500.0f);
                    for (int n = 0; n < 500; ++n)
                    {
                        e->processSample(std::sin(0.05f * static_cast<float>(n)));
                        e->tick();
                    }
                }
                e->setSlope(slope);
                e->setResonance(q);
                e->setCutoff(900.0f);
                e->prepare(fs);
                e->tick();
                for (std::size_t i = 0; i < FormantStates::kPartials; ++i)
                {
                    const BankSection &a = e->formant().partials[i], &b = fresh->formant().partials[i];
                    const std::string where = "slope " + std::to_string(slope) + " q " + std::to_string(q) +
                                              " history of " + std::to_string(history.size()) + " partial " +
                                              std::to_string(i);
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.g), std::bit_cast<std::uint32_t>(b.g)) << where;
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.R), std::bit_cast<std::uint32_t>(b.R)) << where;
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.d), std::bit_cast<std::uint32_t>(b.d)) << where;
                }
            }
}
