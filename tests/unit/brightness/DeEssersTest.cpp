// The de-essers, the hiss gate and the slew-sensitive gain cascade.
#include "AllBrightnessEffects.h"
#include "BrightnessTestSupport.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// This is a plain sum of squares, not divided by the length, so two results compare only when they
// cover the same range. A start at or past the end gives 0.
double energy(const std::vector<double>& x, std::size_t from = 0)
{
    double e = 0.0;
    for (std::size_t i = from; i < x.size(); ++i) e += x[i] * x[i];
    return e;
}

// The phase starts at i + 1, so the first sample is already one step into the wave and not zero.
std::vector<double> sine(std::size_t frames, double hertz, double rate, double amplitude)
{
    std::vector<double> x(frames);
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = amplitude * std::sin(2.0 * kPi * hertz / rate * static_cast<double>(i + 1));
    return x;
}

// ---- PoarkTwu --------------------------------------------------------------------------

// The tiny noise of one counter value, written out with wrapping 32-bit products.
double twuNoise(int32 n)
{
    auto squareMod = [](int32 r, int32 m)
    {
        // The product is formed in 64 bits because a signed 32-bit overflow would be undefined,
        // and then only the low 32 bits are kept. The result can turn negative: 46341 squared is
        // 2147488281, which wraps to -2147479015, and the remainder then keeps the minus sign.
        const auto square = static_cast<int32>(static_cast<uint32>(static_cast<int64_t>(r) * r));
        return square % m;
    };
    int32 r = squareMod(n, 170003);
    // From the modulus 1709 on, the squares fit in 32 bits, so the last remainder lies between 0
    // and 16 whatever the sign was before. For n = 2 the values run 4, 16, 256, 142, 2, which
    // gives a noise of 2e-16.
    for (const int32 m : {17011, 1709, 173, 17}) r = squareMod(r, m);
    return static_cast<double>(r) * 1e-08 * 1e-08;
}

TEST(PoarkTwu, AtItsDefaultsSilenceBecomesTheCountersNoise)
{
    auto fx = fresh<PoarkTwu::PoarkTwu>(44100.0f);
    const auto out = runDouble(fx, constant(2000, 0.0, 0.0));
    bool someNoise = false;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        // The counter is advanced before it is used, so the first frame takes the value 1 on the
        // left and 850011 on the right.
        const double expectedL = twuNoise(static_cast<int32>(i + 1));
        const double expectedR = twuNoise(static_cast<int32>(850010 + i + 1));
        EXPECT_NEAR(out.left[i], expectedL, 1e-30) << i;
        EXPECT_NEAR(out.right[i], expectedR, 1e-30) << i;
        EXPECT_GE(out.left[i], 0.0);
        // The largest remainder is 16, so the noise peaks at 1.6e-15, just under this bound.
        EXPECT_LE(out.left[i], 1.7e-15);
        someNoise = someNoise || out.left[i] != 0.0;
    }
    EXPECT_TRUE(someNoise);
}

TEST(PoarkTwu, AtItsDefaultsTheSignalPasses)
{
    const auto in = noise(500, 51u);
    auto fx = fresh<PoarkTwu::PoarkTwu>(44100.0f);
    const auto out = runMono(fx, in);
    // The tolerance leaves room for the added noise of up to 1.6e-15 and for rounding, so an exact
    // comparison would be wrong here.
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(out[i], in[i], 1e-14) << i;
}

TEST(PoarkTwu, JaggedTrebleIsReducedAndSlowMaterialIsNot)
{
    auto fx = fresh<PoarkTwu::PoarkTwu>(44100.0f, {{0, 1.0f}});
    const auto in = noise(4000, 52u);
    const auto out = runMono(fx, in);
    // Both energies skip the same first 100 frames, which keeps the start-up out of the ratio.
    EXPECT_LT(energy(out, 100), 0.7 * energy(in, 100));
    auto slowFx = fresh<PoarkTwu::PoarkTwu>(44100.0f, {{0, 1.0f}});
    EXPECT_NEAR(sineGain(slowFx, 100.0, 44100.0, 20000), 1.0, 0.01);
    // With "Max DS" at 0 dB there is nothing it may take away.
    auto capped = fresh<PoarkTwu::PoarkTwu>(44100.0f, {{0, 1.0f}, {1, 1.0f}});
    const auto same = runMono(capped, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(same[i], in[i], 1e-14) << i;
}

// ---- PoarkPlyrk ------------------------------------------------------------------------

TEST(PoarkPlyrk, AtItsDefaultsAndAtFullDepthTheSignalPassesExactly)
{
    // Three separate settings must each give the input back bit for bit: "Intense" at 0, "Depth"
    // at 1 and "Filter" at 1. The last two are tried with "Intense" at full, since at its default
    // of 0 the signal would pass anyway and prove nothing.
    const auto in = noise(500, 53u);
    auto defaults = fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f);
    EXPECT_EQ(runMono(defaults, in), in);
    auto noDepth = fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{0, 1.0f}, {2, 1.0f}});
    EXPECT_EQ(runMono(noDepth, in), in);
    auto followed = fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{0, 1.0f}, {3, 1.0f}});
    EXPECT_EQ(runMono(followed, in), in);
}

TEST(PoarkPlyrk, SustainedJaggedMaterialIsReducedOrSoloed)
{
    const auto in = noise(4000, 54u);
    auto fx = fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{0, 1.0f}, {1, 0.1f}, {2, 0.0f}, {3, 0.0f}});
    const auto out = runMono(fx, in);
    EXPECT_LT(energy(out, 100), 0.5 * energy(in, 100));
    // "Sense" above the middle: only what was removed.
    auto solo =
        fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{0, 1.0f}, {1, 0.1f}, {2, 0.0f}, {3, 0.0f}, {4, 1.0f}});
    const auto removed = runMono(solo, in);
    // The solo output has to be the exact complement of the normal one, so both instances get the
    // same settings apart from "Sense".
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_DOUBLE_EQ(removed[i], in[i] - out[i]) << i;
    // Nothing removed: silence, for inputs above the denormal threshold.
    auto idle = fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{4, 1.0f}});
    for (double v : runMono(idle, in)) EXPECT_EQ(v, 0.0);
}

// Within a block the slope products move along the history instead of being worked out
// again; frame by frame, every frame starts a block and works them all out. The two must
// agree to the bit, also across a change of sharpness that changes the history length.
TEST(PoarkPlyrk, BlockSizeDoesNotChangeTheOutput)
{
    const auto jagged = noise(1200, 57u);
    // Quieter material and a gentler intensity leave the reduction following the slopes
    // rather than held at its limit, so a wrong product shows in the output.
    for (const double level : {1.0, 0.05})
        for (const float intensity : {1.0f, 0.5f})
            for (const auto& [before, after] :
                 {std::pair{0.1f, 0.1f}, {0.5f, 0.9f}, {1.0f, 0.3f}, {0.0f, 0.6f}})
            {
                std::vector<double> in = jagged;
                for (double& v : in) v *= level;
                // Each run builds a fresh effect and plays two halves of 600 frames, with silence
                // on the right. Only the left channel is returned and compared.
                const auto run = [&](const std::vector<int32>& blockSizes)
                {
                    auto fx =
                        fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{0, intensity}, {1, before}, {2, 0.0f}});
                    Stereo<double> first{std::vector<double>(in.begin(), in.begin() + 600),
                                         std::vector<double>(600, 0.0)};
                    Stereo<double> second{std::vector<double>(in.begin() + 600, in.end()),
                                          std::vector<double>(in.size() - 600, 0.0)};
                    processInBlocks(fx, first, blockSizes);
                    // The sharpness changes between the halves on the same instance, so the second
                    // half starts with history gathered under the old value. The pairs cover no
                    // change, a rise, a fall and a start from the lowest end.
                    fx.setParameter(1, after);
                    processInBlocks(fx, second, blockSizes);
                    first.left.insert(first.left.end(), second.left.begin(), second.left.end());
                    return first.left;
                };
                // Here each half is a single block, the case where the products are carried along
                // furthest. It serves as the reference for the other block sizes.
                const auto whole = run({600});
                EXPECT_EQ(run({1}), whole)
                    << level << ", " << intensity << ": " << before << " then " << after;
                EXPECT_EQ(run({7, 64, 1}), whole)
                    << level << ", " << intensity << ": " << before << " then " << after;
            }
}

TEST(PoarkPlyrk, ATypedSharpnessBeyondTheRangeStaysInsideTheHistory)
{
    const auto in = noise(600, 55u);
    auto full = fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{0, 1.0f}, {1, 1.0f}, {2, 0.0f}});
    auto beyond = fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{0, 1.0f}, {1, 5.0f}, {2, 0.0f}});
    // A sharpness of 5 must act as 1 and one of -1 as 0. Without that limit the value would select
    // a length outside the stored history.
    EXPECT_EQ(runMono(beyond, in), runMono(full, in));
    auto none = fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{0, 1.0f}, {1, -1.0f}, {2, 0.0f}});
    auto least = fresh<PoarkPlyrk::PoarkPlyrk>(44100.0f, {{0, 1.0f}, {1, 0.0f}, {2, 0.0f}});
    EXPECT_EQ(runMono(none, in), runMono(least, in));
}

// ---- PoarkDezz -------------------------------------------------------------------------

TEST(PoarkDezz, WithoutThresholdTheInputPasses)
{
    const auto in = noise(500, 56u);
    auto fx = fresh<PoarkDezz::PoarkDezz>(44100.0f);
    EXPECT_EQ(runMono(fx, in), in);
}

TEST(PoarkDezz, AQuietStretchFadesToTheReconstructionAfterTheHold)
{
    // Thresh 0.9 gives a threshold of about 0.387: the quiet signal stays below it.
    const auto quiet = sine(3000, 5000.0, 44100.0, 0.01);
    auto fx = fresh<PoarkDezz::PoarkDezz>(44100.0f, {{0, 0.9f}});
    const auto out = runMono(fx, quiet);
    // The gate holds for the first thousand frames, during which the output has to equal the input
    // exactly.
    for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(out[i], quiet[i]) << i;
    double drift = 0.0;
    for (std::size_t i = 2100; i < out.size(); ++i) drift += std::fabs(out[i] - quiet[i]);
    // The sum covers 900 frames, so the mean difference must exceed about 0.0011, roughly a tenth
    // of the sine's amplitude of 0.01.
    EXPECT_GT(drift, 1.0);
    // One loud sample opens the gate again: the next thousand pass unchanged.
    std::vector<double> again = quiet;
    // The effect instance is reused on purpose, because its gate has already faded. A fresh one
    // would pass the first thousand frames even without the loud sample.
    again[0] = 0.9;
    const auto reopened = runMono(fx, again);
    for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(reopened[i], again[i]) << i;
}

TEST(PoarkDezz, AConstantStaysConstant)
{
    auto fx = fresh<PoarkDezz::PoarkDezz>(44100.0f, {{0, 0.95f}});
    const auto out = runMono(fx, constant(3000, 0.05));
    // The check skips frame 0, where the constant enters from silence. The 3000 frames run well
    // past the thousand-frame hold.
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_NEAR(out[i], 0.05, 1e-15) << i;
}

TEST(DeEssersAndHissGate, ANonFiniteSampleInOneChannelLeavesTheOtherAsItWas)
{
    checkOneChannelFault<PoarkTwu::PoarkTwu>({{0, 1.0f}}, "PoarkTwu");
    checkOneChannelFault<PoarkTwu::PoarkTwu>({{0, 0.3f}, {1, 0.2f}, {2, 0.9f}}, "PoarkTwu light");
    checkOneChannelFault<PoarkDezz::PoarkDezz>({{0, 0.8f}}, "PoarkDezz");
    checkOneChannelFault<PoarkDezz::PoarkDezz>({{0, 0.9f}, {1, 0.6f}}, "PoarkDezz half wet");
}

// ---- Flijum ----------------------------------------------------------------------------

TEST(Flijum, AtZeroItPassesTheInputScaledByTheOutputControl)
{
    const auto in = noise(300, 57u);
    auto plain = fresh<Flijum::Flijum>(44100.0f);
    EXPECT_EQ(runMono(plain, in), in);
    auto half = fresh<Flijum::Flijum>(44100.0f, {{1, 0.5f}});
    const auto h = runMono(half, in);
    // Halving a normal double is exact in binary, so exact equality is a fair demand.
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(h[i], in[i] * 0.5);
}

TEST(Flijum, TheCascadeNeverAmplifiesAndRecoversOnSteadyMaterial)
{
    auto in = noise(2000, 58u);
    // Small steps, whose sines stay below their first peak.
    for (double& v : in) v *= 0.03;
    auto fx = fresh<Flijum::Flijum>(44100.0f, {{0, 1.0f}});
    const auto out = runMono(fx, in);
    // At full setting the ceiling is a gain of 2.6, so the cascade may only lower the signal from
    // there.
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_LE(std::fabs(out[i]), 2.6 * std::fabs(in[i]) + 1e-12);
    // Without any reduction the energy would grow by 2.6 * 2.6 = 6.76. The cascade has to keep it
    // under half of that, 3.38 times the input.
    EXPECT_LT(energy(out, 100), 0.5 * 2.6 * 2.6 * energy(in, 100));
    // The same instance goes on with its gains still pulled down by the noise. Ending at 0.3 * 2.6
    // = 0.78 shows that they have come back up.
    const auto steady = runMono(fx, constant(3000, 0.3));
    EXPECT_NEAR(steady.back(), 0.3 * 2.6, 1e-9);
}

TEST(Flijum, TheGainsMoveHalfAsFastAtTwiceTheRate)
{
    // This is the share by which the first output sample falls short of the full gain of 2.6. A
    // single small step into a fresh effect isolates one move of the gains, which should be half
    // as large at 88200 as at 44100.
    auto deficit = [](float rate)
    {
        auto fx = fresh<Flijum::Flijum>(rate, {{0, 1.0f}});
        const double out = runMono(fx, {0.005})[0];
        return 1.0 - out / (0.005 * 2.6);
    };
    EXPECT_NEAR(deficit(44100.0f) / deficit(88200.0f), 2.0, 0.1);
}

TEST(Flijum, ANonFiniteSampleCostsOnlyItself)
{
    std::vector<double> in = testSignal(200);
    in[3] = std::nan("");
    // The three de-essing effects are given a working setting because their defaults let the
    // signal pass, which would leave little to test.
    PoarkTwu::PoarkTwu twu;
    twu.setParameter(0, 1.0f);
    PoarkPlyrk::PoarkPlyrk plyrk;
    plyrk.setParameter(0, 1.0f);
    PoarkDezz::PoarkDezz dezz;
    dezz.setParameter(0, 0.9f);
    Flijum::Flijum flijum;
    Kwelm2::Kwelm2 kwelm2;
    Kwelm4::Kwelm4 kwelm4;
    // The list type is spelled out because the pointers have different types, and a bare braced
    // list could not settle on one.
    for (TavirOmnivarBase* fx :
         std::initializer_list<TavirOmnivarBase*>{&twu, &plyrk, &dezz, &flijum, &kwelm2, &kwelm4})
    {
        fx->sampleRate = 44100.0f;
        char name[32] = "";
        fx->getEffectName(name);
        const auto out = runMono(*fx, in);
        // The bad sample sits at frame 3, so an effect has 56 frames to recover before the check
        // begins.
        for (std::size_t i = 60; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out[i])) << name << " " << i;
    }
}
} // namespace
} // namespace taviromnivar::testing
