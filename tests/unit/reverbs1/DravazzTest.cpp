#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs1/Dravazz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
class DravazzProbe : public Probe<Dravazz::Dravazz>
{
public:
    std::vector<int32> lengths() const
    {
        return {lineI.length, lineJ.length, lineK.length, lineL.length, lineA.length,
                lineB.length, lineC.length, lineD.length, lineE.length, lineF.length,
                lineG.length, lineH.length, lineM.length};
    }
    std::vector<int32> capacities() const
    {
        return {lineI.capacity, lineJ.capacity, lineK.capacity, lineL.capacity, lineA.capacity,
                lineB.capacity, lineC.capacity, lineD.capacity, lineE.capacity, lineF.capacity,
                lineG.capacity, lineH.capacity, lineM.capacity};
    }
    double phase() const { return detunePhase; }
    double rate() const { return detuneRate; }

    // What the network holds in flight, each stage weighted by the gain its matrices
    // have applied (x4 per stage), the feedback by the loop's regeneration: lossless
    // mixing keeps this sum.
    double storedEnergy(double regen) const
    {
        double energy = 0.0;
        const auto add = [&energy](const auto& line, double weight)
        {
            for (int32 slot = 0; slot <= line.length; ++slot)
                if (slot != line.position)
                {
                    const double left = line.slots[slot][0];
                    const double right = line.slots[slot][1];
                    energy += weight * (left * left + right * right);
                }
        };
        add(lineI, 1.0), add(lineJ, 1.0), add(lineK, 1.0), add(lineL, 1.0);
        add(lineA, 0.25), add(lineB, 0.25), add(lineC, 0.25), add(lineD, 0.25);
        add(lineE, 0.0625), add(lineF, 0.0625), add(lineG, 0.0625), add(lineH, 0.0625);
        for (int k = 0; k < 4; ++k)
            energy += regen * regen * (feedback[k][0] * feedback[k][0] + feedback[k][1] * feedback[k][1]);
        return energy;
    }
};

enum
{
    kReplace,
    kBrightness,
    kDetune,
    kBigness,
    kDryWet
};

struct LengthsCase
{
    float bigness;
    std::vector<int32> lengths; // I J K L, A B C D, E F G H, M
};

TEST(Dravazz, OneSizeScalesEveryLineAndTheModulationLineStays256)
{
    const LengthsCase cases[] = {
        {1.0f, {6371, 3409, 1606, 618, 8977, 5439, 2156, 862, 14225, 7885, 4243, 2986, 256}},
        {0.0f, {340, 182, 85, 33, 480, 290, 115, 46, 760, 421, 226, 159, 256}},
    };
    for (const LengthsCase& c : cases)
        for (int32 frames : {0, -3, 1})
        {
            auto fx = makeAt<DravazzProbe>(44100.0f);
            fx->setParameter(kBigness, c.bigness);
            double l = 0.1, r = 0.1;
            double* channels[2] = {&l, &r};
            // The lengths come from the per-call mapping, which runs even without frames.
            fx->processDoubleReplacing(channels, channels, frames);
            EXPECT_EQ(fx->lengths(), c.lengths) << c.bigness << " frames " << frames;
        }
}

TEST(Dravazz, ASizeBeyondTheRangeStaysInsideTheLines)
{
    const std::vector<double> input = noise(4000, 3u);
    for (float bigness : {1.5f, 40.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()})
    {
        auto fx = makeAt<DravazzProbe>(44100.0f);
        Stereo<double> buffers = filled<double>(input.size());
        buffers.left = buffers.right = input;
        processInPlace(*fx, buffers);
        fx->setParameter(kBigness, bigness);
        processInPlace(*fx, buffers);
        const std::vector<int32> lengths = fx->lengths(), capacities = fx->capacities();
        for (std::size_t i = 0; i < lengths.size(); ++i)
        {
            EXPECT_GE(lengths[i], 0) << bigness << " line " << i;
            EXPECT_LT(lengths[i], capacities[i]) << bigness << " line " << i;
        }
    }
}

// An impulse at 44.1 kHz with Detune 0 (the phase stays at 3.0), Brightness 1 and the
// shortest lines. The left channel reads the detune line 127 (sin 3 + 1) slots ahead of
// its write position, so the impulse leaves it 111 and 112 frames later with weights
// f and 1 - f; the right reads 127 (cos 3 + 1) slots ahead, so 254 and 255 frames.
// Through the network the shortest way is L (33), D (46), H (159): 238 runs, each mix
// passing it with +1, and a run gives 0.125 of it; the left's H, fed back, reaches the
// right's first stage one run later, weighted by regen.
struct ToneCase
{
    float sampleRate;
    double tone; // Brightness 1: 1.00001 squared over the root of the rate factor
};

TEST(Dravazz, AnImpulseTakesTheShortestWayThroughDetuneAndNetwork)
{
    const ToneCase cases[] = {
        {44100.0f, 1.00001 * 1.00001},
        {48000.0f, 1.00001 * 1.00001 / std::sqrt(48000.0 / 44100.0)},
        {22050.0f, 1.00001 * 1.00001 * std::sqrt(2.0)},
    };
    for (const ToneCase& c : cases)
    {
        auto fx = makeAt<DravazzProbe>(
            c.sampleRate,
            {{kReplace, 0.5f}, {kBrightness, 1.0f}, {kDetune, 0.0f}, {kBigness, 0.0f}, {kDryWet, 1.0f}});
        Stereo<double> buffers = filled<double>(700, kQuiet);
        buffers.left[0] = 1.0;
        buffers.right[0] = 0.5;
        processInPlace(*fx, buffers);

        const double regen = 0.0625 + 0.5 * 0.0625;             // 0.09375
        const double attenuate = (1.0 - regen / 0.125) * 1.333; // 0.33325
        const double tone = c.tone;
        const double offsetL = (std::sin(3.0) + 1.0) * 127.0; // 144.92...
        const double offsetR = (std::cos(3.0) + 1.0) * 127.0; // 1.27...
        const double fL = offsetL - 144.0;
        const double fR = offsetR - 1.0;

        const double inputL111 = fL * attenuate * tone; // input filter, frame 111
        const double inputL112 = inputL111 * (1.0 - tone) + (1.0 - fL) * attenuate * tone; // frame 112
        const double inputR254 = fR * 0.5 * attenuate * tone;
        const double outL349 = 0.125 * inputL111 * tone;
        const double outL350 = outL349 * (1.0 - tone) + 0.125 * inputL112 * tone;
        const double outR492 = 0.125 * inputR254 * tone;
        const double outR588 = 0.125 * inputL111 * regen * tone;

        constexpr double tolerance = 1e-14;
        for (std::size_t i = 0; i < 349; ++i) ASSERT_NEAR(buffers.left[i], 0.0, tolerance) << i;
        EXPECT_NEAR(buffers.left[349], outL349, tolerance) << c.sampleRate;
        EXPECT_NEAR(buffers.left[350], outL350, tolerance) << c.sampleRate;
        for (std::size_t i = 0; i < 492; ++i) ASSERT_NEAR(buffers.right[i], 0.0, tolerance) << i;
        EXPECT_NEAR(buffers.right[492], outR492, tolerance) << c.sampleRate;
        // At 22.05 kHz the filters overshoot (1 - tone is -0.41), and the right channel's own
        // response still rings at about 1e-10 when the left's arrives.
        EXPECT_NEAR(buffers.right[588], outR588, 1e-9) << c.sampleRate;
        EXPECT_GT(std::fabs(outR588), 1e-4);
        EXPECT_EQ(fx->phase(), 3.0);
    }
}

struct MixCase
{
    float dryWet;
    double wet;
};

TEST(Dravazz, DryWetMixesTheGuardedInputWithTheOutputFilter)
{
    const MixCase cases[] = {
        {1.0f, 1.0}, {0.5f, 0.875}, {0.0f, 0.0}, {0.25f, 1.0 - 0.75 * 0.75 * 0.75}, {0.6f, 0.936}};
    for (const MixCase& c : cases)
    {
        auto fx = makeAt<DravazzProbe>(
            44100.0f, {{kBrightness, 1.0f}, {kDetune, 0.0f}, {kBigness, 0.0f}, {kDryWet, c.dryWet}});
        Stereo<double> buffers = filled<double>(400, kQuiet);
        buffers.left[0] = 1.0;
        processInPlace(*fx, buffers);
        const double attenuate = (1.0 - 0.09375 / 0.125) * 1.333;
        const double tone = 1.00001 * 1.00001;
        const double wetAt349 = 0.125 * ((std::sin(3.0) + 1.0) * 127.0 - 144.0) * attenuate * tone * tone;
        // 0.6 as a float lies a little below 0.6.
        const double tolerance = c.dryWet == 0.6f ? 1e-7 : 1e-15;
        EXPECT_NEAR(buffers.left[0], 1.0 - c.wet, tolerance) << c.dryWet;
        EXPECT_NEAR(buffers.left[349], c.wet * wetAt349 + (1.0 - c.wet) * kQuiet, tolerance) << c.dryWet;
    }
}

struct SilenceCase
{
    int32 index;
    float value;
    double bound; // the largest output magnitude allowed
};

TEST(Dravazz, ReplaceZeroAdmitsNothingAndBrightnessZeroIsAlmostSilent)
{
    // Replace 0: attenuate 0, so no input reaches the network at all.
    // Brightness 0: both filters move by 1e-10 of the way per frame.
    const SilenceCase cases[] = {{kReplace, 0.0f, 0.0}, {kBrightness, 0.0f, 1e-12}};
    const std::vector<double> left = noise(6000, 41u), right = noise(6000, 42u);
    for (const SilenceCase& c : cases)
    {
        auto fx = makeAt<DravazzProbe>(44100.0f);
        fx->setParameter(c.index, c.value);
        Stereo<double> buffers = filled<double>(left.size());
        buffers.left = left;
        buffers.right = right;
        processInPlace(*fx, buffers);
        double largest = 0.0;
        for (std::size_t i = 0; i < left.size(); ++i)
            largest = std::max({largest, std::fabs(buffers.left[i]), std::fabs(buffers.right[i])});
        EXPECT_LE(largest, c.bound) << c.index;
    }
}

struct LoopCase
{
    float replace;
    double regen;
    bool sustains;
};

TEST(Dravazz, AtReplaceZeroTheLoopNeitherDecaysNorGrows)
{
    const LoopCase cases[] = {{0.0f, 0.125, true}, {1.0f, 0.0625, false}};
    const std::vector<double> left = noise(3000, 51u), right = noise(3000, 52u);
    for (const LoopCase& c : cases)
    {
        auto fx = makeAt<DravazzProbe>(44100.0f, {{kBrightness, 1.0f}, {kBigness, 0.0f}});
        Stereo<double> filling = filled<double>(left.size());
        filling.left = left;
        filling.right = right;
        processInPlace(*fx, filling);

        // No more input from here: the detune line and the input filter drain to zero.
        fx->setParameter(kReplace, 0.0f);
        Stereo<double> silence = filled<double>(1000, 0.0);
        processInPlace(*fx, silence);
        fx->setParameter(kReplace, c.replace);
        const double before = fx->storedEnergy(c.regen);
        Stereo<double> tail = filled<double>(20000, 0.0);
        processInPlace(*fx, tail);
        const double after = fx->storedEnergy(c.regen);

        ASSERT_GT(before, 1e-3);
        if (c.sustains)
            EXPECT_NEAR(after / before, 1.0, 1e-9);
        else
            EXPECT_LT(after / before, 1e-6);
    }
}

TEST(Dravazz, TheDetuneClockRestartsWithARateDrawnFromTheLeftSeed)
{
    auto fx = makeAt<DravazzProbe>(44100.0f);
    const uint32 seedL = 0x9e3779b9u;
    fx->setSeeds(seedL, 0x7f4a7c15u);
    double l = 0.25, r = 0.25;
    double* channels[2] = {&l, &r};
    // Detune 0.5 on a fresh instance: 429496.7295 x 0.000125 carries the phase past 2 pi at once.
    fx->processDoubleReplacing(channels, channels, 1);
    EXPECT_EQ(fx->phase(), 0.0);
    const double rate = 0.4294967295 + static_cast<double>(seedL) * 6.18e-11;
    EXPECT_EQ(fx->rate(), rate);
    EXPECT_GT(rate, 0.4294967295);
    EXPECT_LT(rate, 0.6950);
    fx->processDoubleReplacing(channels, channels, 1);
    EXPECT_EQ(fx->phase(), rate * (std::pow(0.5, 3) * 0.001));
}

TEST(Dravazz, WithoutDetuneThePhaseStays)
{
    auto fx = makeAt<DravazzProbe>(44100.0f);
    fx->setParameter(kDetune, 0.0f);
    Stereo<double> buffers = filled<double>(1000, 0.5);
    processInPlace(*fx, buffers);
    EXPECT_EQ(fx->phase(), 3.0);
    EXPECT_EQ(fx->rate(), 429496.7295);
}

TEST(Dravazz, AnUndefinedDetuneReadsNoWhereOutsideTheLine)
{
    auto fx = makeAt<DravazzProbe>(44100.0f);
    fx->setParameter(kDetune, std::numeric_limits<float>::quiet_NaN());
    Stereo<double> buffers = filled<double>(2000, 0.5);
    processInPlace(*fx, buffers);
    for (std::size_t i = 0; i < buffers.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(buffers.left[i])) << i;
        ASSERT_TRUE(std::isfinite(buffers.right[i])) << i;
    }
}
} // namespace
} // namespace taviromnivar::testing
