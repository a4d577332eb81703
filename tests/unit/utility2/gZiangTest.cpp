/*
 * Tests an encoder and decoder that apply inverse logarithmic curves, along with the tiny residues
 * the encoder adds to its input. The residues come from a cyclic sequence whose position lives in
 * atomic counters shared by all encoders, so each test that uses them reads the counters before
 * processing and predicts from there, never from a fixed start. The first tests pin the sequence
 * itself; later ones compare encoder output with it, then check the two curves, gain, dry/wet mix
 * and empty blocks.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/utility/gZiangGezourv.h"
#include "host/effects/utility/gZiangSedyk.h"
#include "host/effects/shared/ResidueChain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <thread>

namespace taviromnivar::testing
{
namespace
{
using Encoder = Seeded<gZiangGezourv::gZiangGezourv>;
using Decoder = Seeded<gZiangSedyk::gZiangSedyk>;
using gZiangCommon::residueCounters;

constexpr int32 kCycle = 1700021;

int32 advanced(int32 from, int64_t draws)
{
    // Counter values run 1..1700021; 0 is only the starting value.
    int64_t k = from;
    // A start of 0 steps to 1, and 1700021 % 1700021 + 1 gives 1 again. Dropping whole cycles is
    // exact for a start within 1..1700021, since a full cycle leads such a value back to itself.
    for (int64_t i = 0; i < draws % kCycle; ++i) k = k % kCycle + 1;
    return static_cast<int32>(k);
}

struct ResidueCase
{
    int32 start;
    // In units of 1e-16, in the order they are drawn.
    double residues[6];
};

TEST(gZiang, ResidueSequencesOfBothStartValues)
{
    const ResidueCase cases[] = {{0, {1, 2, 15, 16, 8, 4}}, {850010, {4, 16, 1, 1, 13, 1}}};
    for (const ResidueCase& c : cases)
    {
        SCOPED_TRACE(c.start);
        int32 k = c.start;
        // The two multiplications by 1e-8 are kept apart because the comparison is exact, and a
        // single factor of 1e-16 could round differently. Each call also moves k on by one.
        for (double expected : c.residues) EXPECT_EQ(residueNoise(k), expected * 1e-8 * 1e-8);
    }
    // The last counter value is itself used; the draw after it goes to 1 and skips 0.
    int32 k = kCycle - 1;
    residueNoise(k);
    EXPECT_EQ(k, kCycle);
    residueNoise(k);
    EXPECT_EQ(k, 1);
}

TEST(gZiang, ARunOfDrawsIsTheDrawsOneByOne)
{
    // Across the wrap of the cycle and from a value outside it, for an empty run, a
    // single draw and the encoder's run of 64.
    const int32 starts[] = {0, kCycle - 3, 850010, -7};
    const int32 counts[] = {0, 1, 64};
    for (int32 start : starts)
        for (int32 count : counts)
        {
            SCOPED_TRACE(::testing::Message() << "start " << start << ", count " << count);
            std::atomic<int32> one{start};
            std::atomic<int32> run{start};
            // Must hold the largest count above.
            double residues[64] = {};
            gZiangCommon::drawResidues(run, residues, count);
            for (int32 i = 0; i < count; ++i) EXPECT_EQ(residues[i], gZiangCommon::drawResidue(one));
            // With a count of 0 the single-draw counter never moves, so this also requires an
            // empty run to leave its counter alone.
            EXPECT_EQ(run.load(), one.load());
        }
}

TEST(gZiang, ResiduesTakeOnlyNineValuesOverTheWholeCycle)
{
    const std::set<int> allowed = {0, 1, 2, 4, 8, 9, 13, 15, 16};
    std::set<int> seen;
    int32 k = 0;
    for (int32 i = 0; i < kCycle; ++i)
    {
        const double r = residueNoise(k);
        const int units = static_cast<int>(std::lround(r * 1e16));
        // Rebuilding the residue exactly shows that lround hid no fraction.
        ASSERT_EQ(units * 1e-8 * 1e-8, r);
        seen.insert(units);
    }
    EXPECT_EQ(seen, allowed);
    // Starting from 0, the draws visit 1 to 1700021 and end on the last value, not back at 0.
    EXPECT_EQ(k, kCycle);
}

TEST(gZiang, EncoderAddsTheNextResiduesOfTheSharedCounters)
{
    Encoder fx;
    // Taken before processing, since earlier tests in the same process may have moved the
    // counters.
    const int32 l0 = residueCounters().doubleL.load();
    const int32 r0 = residueCounters().doubleR.load();
    const int32 f0 = residueCounters().floatL.load();
    const Stereo<double> in{{0.5, 0.0, -0.25, 3.0}, {0.0, -1.0, 1.0, 0.125}};
    const Stereo<double> out = runDouble(fx, in);
    int32 kl = l0;
    int32 kr = r0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const double xl = in.left[i] + residueNoise(kl);
        const double xr = in.right[i] + residueNoise(kr);
        // The order matters: residue first, then the limit to -1..1, then the curve. An input of
        // 3.0 is therefore cut to exactly 1.0 whatever its residue.
        EXPECT_EQ(out.left[i], gZiangCommon::compress(std::fmin(std::fmax(xl, -1.0), 1.0)));
        EXPECT_EQ(out.right[i], gZiangCommon::compress(std::fmin(std::fmax(xr, -1.0), 1.0)));
    }
    // ln(128.5) / ln(256), by hand.
    EXPECT_NEAR(out.left[0], 0.8757031, 1e-7);
    EXPECT_EQ(out.left[3], 1.0);
    // At -1 the positive residue stays inside the limit.
    EXPECT_NEAR(out.right[1], -1.0, 1e-14);
    EXPECT_EQ(residueCounters().doubleL.load(), kl);
    EXPECT_EQ(residueCounters().doubleR.load(), kr);
    // Double processing must not use up draws of the float sequence.
    EXPECT_EQ(residueCounters().floatL.load(), f0);

    // A second encoder continues the same sequence; the float operation uses its pair.
    Encoder other;
    runDouble(other, constant(10, 0.0, 0.0));
    EXPECT_EQ(residueCounters().doubleL.load(), advanced(kl, 10));
    runFloat(other, constant(7, 0.0, 0.0));
    EXPECT_EQ(residueCounters().floatL.load(), advanced(f0, 7));
    EXPECT_EQ(residueCounters().doubleL.load(), advanced(kl, 10));
}

TEST(gZiang, EncodersOnTwoThreadsLoseNoDraw)
{
    const int32 l0 = residueCounters().doubleL.load();
    constexpr int kBlocks = 200;
    constexpr std::size_t kFrames = 256;
    // Each thread has its own encoder, so the counters are what the two contend for.
    auto work = []
    {
        Encoder fx;
        const Stereo<double> in = constant(kFrames, 0.1, -0.1);
        for (int b = 0; b < kBlocks; ++b) runDouble(fx, in);
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    // Two threads of 200 blocks with 256 frames make 102400 draws on the left counter. A lost
    // update would leave it short; the order in which the threads drew is not checked.
    EXPECT_EQ(residueCounters().doubleL.load(), advanced(l0, 2 * kBlocks * static_cast<int64_t>(kFrames)));
}

TEST(gZiang, CurvesInvertEachOther)
{
    Encoder encoder;
    Decoder decoder;
    Stereo<double> in = constant(2001, 0.0, 0.0);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        // Runs from -1 to 1 in steps of 0.001, so index 1000 would land on zero.
        in.left[i] = -1.0 + static_cast<double>(i) * 0.001;
        in.right[i] = 0.9 * std::sin(0.37 * static_cast<double>(i));
    }
    in.left[1000] = 0.25; // keep the exact zero out: the decoder's guard would lift it
    const Stereo<double> mid = runDouble(encoder, in);
    const Stereo<double> out = runDouble(decoder, mid);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_NEAR(out.left[i], in.left[i], 1e-12) << i;
        ASSERT_NEAR(out.right[i], in.right[i], 1e-12) << i;
    }
    EXPECT_NEAR(out.left.front(), -1.0, 1e-14);
    // Exact, unlike the front: a positive residue on 1.0 is removed by the limit, while on -1.0 it
    // survives.
    EXPECT_EQ(out.left.back(), 1.0);
}

TEST(gZiang, EncoderGainScalesTheDecodedSignal)
{
    Encoder encoder;
    Decoder decoder;
    // Only the encoder is turned down, and the decoded signal must still scale linearly: 0.8
    // becomes 0.4. Halving the encoded value instead would turn a full-scale 1.0 into 0.5, which
    // decodes to 15/255, about 0.059.
    encoder.setParameter(gZiangCommon::kGain, 0.5f);
    const Stereo<double> in{{0.8, -0.6, 0.3}, {1.0, -1.0, 0.05}};
    const Stereo<double> out = runDouble(decoder, runDouble(encoder, in));
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(out.left[i], 0.5 * in.left[i], 1e-12);
        EXPECT_NEAR(out.right[i], 0.5 * in.right[i], 1e-12);
    }
}

TEST(gZiang, DecoderWorkedByHand)
{
    Decoder fx;
    const Stereo<double> out = runDouble(fx, Stereo<double>{{0.5, 1.0, 4.0}, {-0.5, -0.25, -2.0}});
    // (256^0.5 - 1) / 255 = 15 / 255.
    EXPECT_DOUBLE_EQ(out.left[0], 15.0 / 255.0);
    EXPECT_DOUBLE_EQ(out.right[0], -15.0 / 255.0);
    EXPECT_EQ(out.left[1], 1.0);
    EXPECT_DOUBLE_EQ(out.right[1], -3.0 / 255.0); // 256^0.25 = 4
    // Inputs of 4.0 and -2.0 are limited to full scale, where the curve gives (256 - 1) / 255 = 1.
    EXPECT_EQ(out.left[2], 1.0);
    EXPECT_EQ(out.right[2], -1.0);
}

// Input and expected value are for the left channel; the right one gets both negated. A tolerance
// of 0 demands an exact match.
struct MixCase
{
    const char* what;
    float gain;
    float dryWet;
    double input;
    double expected;
    double tolerance;
};

TEST(gZiang, GainAndDryWetOfBothHalves)
{
    // In the last row 1.0 is a fixed point of both curves, so dry and wet agree and any mix of
    // them stays at 1.0.
    const MixCase cases[] = {
        {"dry only is neither limited nor scaled", 0.25f, 0.0f, 3.0, 3.0, 1e-14},
        {"no gain is silence", 0.0f, 1.0f, 0.7, 0.0, 0.0},
        {"half and half", 1.0f, 0.5f, 1.0, 1.0, 1e-14},
    };
    for (const MixCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Encoder encoder;
        Decoder decoder;
        // The casts give the list one element type. The two effects are run separately here, not
        // chained.
        for (TavirOmnivarBase* fx :
             {static_cast<TavirOmnivarBase*>(&encoder), static_cast<TavirOmnivarBase*>(&decoder)})
        {
            fx->setParameter(gZiangCommon::kGain, c.gain);
            fx->setParameter(gZiangCommon::kDryWet, c.dryWet);
            const Stereo<double> out = runDouble(*fx, constant(4, c.input, -c.input));
            for (std::size_t i = 0; i < 4; ++i)
            {
                EXPECT_NEAR(out.left[i], c.expected, c.tolerance);
                EXPECT_NEAR(out.right[i], -c.expected, c.tolerance);
            }
        }
    }
}

TEST(gZiang, SilenceThroughTheEncoder)
{
    Encoder fx;
    int32 k = residueCounters().doubleL.load();
    const Stereo<double> out = runDouble(fx, constant(200, 0.0, 0.0));
    for (double v : out.left)
    {
        // Follows the encoder's draws on a local copy of the counter, one per frame.
        const double r = residueNoise(k);
        if (r == 0.0)
            EXPECT_EQ(v, 0.0);
        else
            EXPECT_NEAR(v, gZiangCommon::compress(r), 1e-30);
        EXPECT_GE(v, 0.0);
        // The largest residue is 16e-16, and ln(1 + 255 * 16e-16) / ln(256) is about 7.4e-14, just
        // under this bound.
        EXPECT_LT(v, 1e-13);
    }
}

TEST(gZiang, EmptyBlockChangesNothing)
{
    Encoder fx;
    const int32 l0 = residueCounters().floatL.load();
    const int32 d0 = residueCounters().doubleL.load();
    const uint32 seedL = fx.seedL();
    float none = 0.0f;
    float* io[2] = {&none, &none};
    fx.processReplacing(io, io, 0);
    double noneD = 0.0;
    double* ioD[2] = {&noneD, &noneD};
    // A negative frame count must behave like zero: no draw is taken and the seed stays as it was.
    fx.processDoubleReplacing(ioD, ioD, -5);
    EXPECT_EQ(residueCounters().floatL.load(), l0);
    EXPECT_EQ(residueCounters().doubleL.load(), d0);
    EXPECT_EQ(fx.seedL(), seedL);
}
} // namespace
} // namespace taviromnivar::testing
