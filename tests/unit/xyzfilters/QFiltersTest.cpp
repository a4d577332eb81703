// The texture-varying filters: the bend and its inverse, the ranges of the controls, the
// glide of the smoothed members and the block steps of the others.
#include "XyzTestSupport.h"
#include "unit/SettingJumps.h"

#include "host/effects/xyzfilters/QBoagraem.h"
#include "host/effects/xyzfilters/QGreinBoagraem.h"
#include "host/effects/xyzfilters/QGreinPapulm.h"
#include "host/effects/xyzfilters/QGreinSnotux.h"
#include "host/effects/xyzfilters/QGreinVaebliand.h"
#include "host/effects/xyzfilters/QPapulm.h"
#include "host/effects/xyzfilters/QSnotux.h"
#include "host/effects/xyzfilters/QVaebliand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
using xyzfilters::qseries::textureBend;
namespace q = xyzfilters::qseries;

TEST(TextureBend, IsOddClampedAndUndoneByTheReciprocalExponent)
{
    for (const double e : {0.6561, 1.0, 2.5, 13.0321})
    {
        SCOPED_TRACE(e);
        for (const double x : {-1.0, -0.7, -0.2, -1e-3, 0.0, 1e-3, 0.2, 0.7, 1.0})
        {
            EXPECT_NEAR(textureBend(textureBend(x, e), 1.0 / e), x, 1e-9) << x;
            EXPECT_DOUBLE_EQ(textureBend(-x, e), -textureBend(x, e)) << x;
        }
        EXPECT_EQ(textureBend(3.0, e), 1.0);
        EXPECT_EQ(textureBend(-3.0, e), -1.0);
        EXPECT_EQ(textureBend(0.0, e), 0.0);
    }
    // Below 1 values are drawn towards zero, above 1 pushed towards full scale.
    EXPECT_LT(textureBend(0.5, 0.6561), 0.5);
    EXPECT_GT(textureBend(0.5, 13.0321), 0.5);
}

// The smoothed member run in blocks of one frame uses only block-end values, which are
// what the unsmoothed member uses throughout: the two agree exactly, parameter moves
// between the frames included.
template <class Smoothed, class Stepped> void expectOneFrameBlocksAgree()
{
    Seeded<Smoothed> a;
    Seeded<Stepped> b;
    const std::vector<double> in = noise(600, 5u);
    const Stereo<double> x{in, in};
    for (std::size_t i = 0; i < in.size(); i += 100)
    {
        const float v = static_cast<float>(i) / 600.0f;
        for (TavirOmnivarBase* fx : {static_cast<TavirOmnivarBase*>(&a), static_cast<TavirOmnivarBase*>(&b)})
        {
            fx->setParameter(q::kFreq, 0.2f + v);
            fx->setParameter(q::kReson8, v);
            fx->setParameter(q::kResEdge, 1.0f - v);
            fx->setParameter(q::kGain, 0.05f + v * 0.1f);
        }
        Stereo<double> partA{{x.left.begin() + i, x.left.begin() + i + 100},
                             {x.right.begin() + i, x.right.begin() + i + 100}};
        Stereo<double> partB = partA;
        processInBlocks(a, partA, {1});
        processInBlocks(b, partB, {1});
        for (std::size_t k = 0; k < 100; ++k)
        {
            ASSERT_EQ(partA.left[k], partB.left[k]) << i + k;
            ASSERT_EQ(partA.right[k], partB.right[k]) << i + k;
        }
    }
}

TEST(QFilters, OneFrameBlocksOfTheSmoothedMembersMatchTheSteppedOnes)
{
    expectOneFrameBlocksAgree<QSnotux::QSnotux, QGreinSnotux::QGreinSnotux>();
    expectOneFrameBlocksAgree<QBoagraem::QBoagraem, QGreinBoagraem::QGreinBoagraem>();
    expectOneFrameBlocksAgree<QVaebliand::QVaebliand, QGreinVaebliand::QGreinVaebliand>();
    expectOneFrameBlocksAgree<QPapulm::QPapulm, QGreinPapulm::QGreinPapulm>();
}

// A block of no frames still moves the pairs on: after one such block the smoothed
// member starts from the current values and glides no more, so it runs exactly like the
// unsmoothed one.
TEST(QFilters, AnEmptyBlockMovesThePairsOn)
{
    Seeded<QVaebliand::QVaebliand> a;
    Seeded<QGreinVaebliand::QGreinVaebliand> b;
    a.setParameter(q::kGain, 0.3f);
    b.setParameter(q::kGain, 0.3f);
    runEmpty(a);
    EXPECT_EQ(a.smoothing.gain.paramFrom, 0.1);
    EXPECT_DOUBLE_EQ(a.smoothing.gain.paramTo, 0.3f * 10.0);
    const std::vector<double> in = testSignal(256);
    const std::vector<double> outA = runMono(a, in);
    const std::vector<double> outB = runMono(b, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(outA[i], outB[i], 1e-12) << i;

    // Without it the first block glides up from the constructor's values and differs.
    Seeded<QVaebliand::QVaebliand> c;
    Seeded<QGreinVaebliand::QGreinVaebliand> d;
    EXPECT_NE(runMono(c, in), runMono(d, in));
    // The last frame of that block already uses the block-end coefficients.
    EXPECT_EQ(c.resonantStage.c.a0, c.resonantStage.current.a0);
    EXPECT_EQ(c.resonantStage.c.b2, c.resonantStage.current.b2);
}

// The unsmoothed member changes its controls as a step at the next block.
TEST(QFilters, SteppedMembersHoldTheirControlsForTheBlock)
{
    Seeded<QGreinSnotux::QGreinSnotux> fx;
    fx.setParameter(q::kOutput, 0.0f);
    const std::vector<double> silent = runMono(fx, testSignal(64));
    for (double v : silent) EXPECT_EQ(v, 0.0);
    fx.setParameter(q::kOutput, 1.0f);
    const std::vector<double> out = runMono(fx, testSignal(64));
    EXPECT_NE(out[1], 0.0);
}

// The ranges of "Freq" (15 Hz floor, 20 kHz top) and "Reson8" (the Q offsets).
TEST(QFilters, FrequencyAndQRanges)
{
    auto low = fresh<QSnotux::QSnotux>(44100.0f, {{q::kFreq, 0.09f}, {q::kReson8, 1.0f}});
    runEmpty(low);
    EXPECT_EQ(low.resonantStage.fraction, 15.0 / 44100.0);
    EXPECT_DOUBLE_EQ(low.resonantStage.q, 15.5571);
    auto top = fresh<QGreinPapulm::QGreinPapulm>(44100.0f, {{q::kFreq, 1.0f}, {q::kReson8, 0.0f}});
    runEmpty(top);
    EXPECT_DOUBLE_EQ(top.resonantStage.fraction, 20000.0 / 44100.0);
    EXPECT_EQ(top.resonantStage.q, 0.0001);
    auto def = fresh<QGreinBoagraem::QGreinBoagraem>(44100.0f);
    runEmpty(def);
    EXPECT_NEAR(def.resonantStage.q, 0.7071, 1e-7);
    EXPECT_NEAR(def.resonantStage.fraction * 44100.0, 2500.0, 1e-9);
    EXPECT_DOUBLE_EQ(def.inputRolloffStage.fraction, 20000.0 / 44100.0);
}

// At the defaults the band-pass passes a tone at its 2500 Hz centre at about unity and
// rejects one far below it; the notch does the opposite.
TEST(QFilters, ResponsesAtTheirCentre)
{
    const std::vector<double> centre = sine(8192, 2500.0, 44100.0, 0.5);
    const std::vector<double> far = sine(8192, 100.0, 44100.0, 0.5);
    auto tail = [](const std::vector<double>& v) { return peak({v.begin() + 4096, v.end()}); };
    auto bp1 = fresh<QGreinSnotux::QGreinSnotux>(44100.0f);
    auto bp2 = fresh<QGreinSnotux::QGreinSnotux>(44100.0f);
    EXPECT_NEAR(tail(runMono(bp1, centre)), 0.5, 0.02);
    EXPECT_LT(tail(runMono(bp2, far)), 0.05);
    auto n1 = fresh<QGreinPapulm::QGreinPapulm>(44100.0f, {{q::kReson8, 0.5f}});
    auto n2 = fresh<QGreinPapulm::QGreinPapulm>(44100.0f, {{q::kReson8, 0.5f}});
    EXPECT_LT(tail(runMono(n1, centre)), 0.01);
    EXPECT_NEAR(tail(runMono(n2, far)), 0.5, 0.02);
}

// "Dry/Wet" 0 gives the guarded input exactly; hot signals are clamped to ±1 before and
// after the resonant filter.
TEST(QFilters, BlendAndClamp)
{
    const std::vector<double> in = testSignal(200);
    auto dry = fresh<QPapulm::QPapulm>(44100.0f, {{q::kDryWet, 0.0f}});
    EXPECT_EQ(runMono(dry, in), in);
    auto hot = fresh<QGreinVaebliand::QGreinVaebliand>(44100.0f, {{q::kGain, 1.0f}, {q::kFreq, 1.0f}});
    std::vector<double> loud = in;
    for (double& v : loud) v *= 4.0;
    EXPECT_LT(peak(runMono(hot, loud)), 1.2);
}

// A step of ResEdge while a deep, sharp resonance rings carries the ring by its size: read
// where the ring passed through zero, the bends' ratio at zero (about twenty from the bottom
// of ResEdge to the top) scaled a ring near full scale twenty times over, and the bend back
// held it at its ceiling, 13 dB above what either end gives held.
TEST(QFilters, AStepOfResEdgeKeepsARingingResonanceAtItsSize)
{
    constexpr int32 kFrames = 66176; // 1.5 s at 44.1 kHz, in whole blocks of 64
    constexpr int32 kStepAt = 22016; // the start of a 64-frame block half a second in
    const auto peakAfterTheStep = [](float from, float to)
    {
        const std::vector<float> values = {0.5435f, 0.0021f, 0.8962f, from, 0.7545f, 0.6232f};
        return peakOfSettingRun("QGreinVaebliand", values, q::kResEdge, to, kStepAt, 44100.0f, kQuietNoise,
                                kStepAt, kFrames, 64);
    };
    const double heldLoudest = std::max(peakAfterTheStep(0.0f, 0.0f), peakAfterTheStep(1.0f, 1.0f));
    EXPECT_LE(peakAfterTheStep(0.0f, 1.0f), heldLoudest + 6.0)
        << "held, the louder end peaks at " << heldLoudest;
}
} // namespace
} // namespace taviromnivar::testing
