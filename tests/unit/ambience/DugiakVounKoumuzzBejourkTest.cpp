#include "host/effects/ambience/DugiakVoun.h"
#include "host/effects/ambience/KoumuzzBejourk.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
using Echo = DugiakVoun::DugiakVoun;
using Tripler = KoumuzzBejourk::KoumuzzBejourk;

TEST(DugiakVoun, NoTapsGiveTheInput)
{
    auto fx = makeAt<Probe<Echo>>(44100.0f, {{1, 0.0f}});
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(DugiakVoun, DefaultEchoComesAtAQuarterOfTheTime)
{
    // A quarter of 32668.3 is 8167.07: weights 0.93 at 8166, 1 at 8167 and 0.07 at 8168,
    // each times the write gain, half the norm of 0.5.
    auto fx = makeAt<Probe<Echo>>(44100.0f);
    std::vector<double> x(9000, kQuiet);
    x[10] = 1.0;
    const std::vector<double> y = runMono(*fx, x);
    const double d = 32701.0 * 0.999 * 0.25;
    const double f = d - 8167.0;
    EXPECT_NEAR(y[10], 0.5, 1e-12);
    EXPECT_NEAR(y[10 + 8166], 0.25 * (1.0 - f), 1e-12);
    EXPECT_NEAR(y[10 + 8167], 0.25, 1e-12);
    EXPECT_NEAR(y[10 + 8168], 0.25 * f, 1e-12);
    EXPECT_NEAR(y[10 + 8100], 0.0, 1e-12);
}

TEST(DugiakVoun, TimeZeroGivesTheInputWhateverTheLevels)
{
    auto fx = makeAt<Probe<Echo>>(44100.0f, {{0, 0.0f}, {2, 1.0f}, {3, 0.5f}, {4, 0.25f}});
    const std::vector<double> x = testSignal(300);
    const std::vector<double> y = runMono(*fx, x);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-12);
}

TEST(DugiakVoun, LevelsThatWouldCancelTheNormStayFinite)
{
    auto fx = makeAt<Probe<Echo>>(44100.0f, {{0, 3.0f}, {1, -1.0f}, {2, -0.5f}});
    for (double s : runMono(*fx, testSignal(40000))) ASSERT_TRUE(std::isfinite(s));
}

TEST(KoumuzzBejourk, CentredSpreadReadsAtTheWritePosition)
{
    // Step 0: the delays stay at 0 and no splice ever happens. The read takes the value
    // just written and its neighbour, the oldest in the ring, which is still silent here:
    // the wet part is about half the input.
    auto fx = makeAt<Probe<Tripler>>(44100.0f, {{2, 1.0f}});
    std::vector<double> x(4000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.5 * std::sin(0.01 * static_cast<double>(i));
    const std::vector<double> y = runMono(*fx, x);
    for (std::size_t i = 100; i < x.size(); ++i) EXPECT_NEAR(y[i], 0.5 * x[i], 0.03) << i;
}

TEST(KoumuzzBejourk, DryWetZeroIsTheInput)
{
    auto fx = makeAt<Probe<Tripler>>(44100.0f, {{2, 0.0f}, {0, 1.0f}});
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(KoumuzzBejourk, SplicesKeepTheOutputBounded)
{
    for (float tighten : {1.0f, 0.5f, 0.0f, 7.0f, -2.0f})
        for (float spread : {0.0f, 1.0f, 40.0f})
        {
            auto fx = makeAt<Probe<Tripler>>(44100.0f, {{0, spread}, {1, tighten}, {2, 1.0f}});
            std::vector<double> x = testSignal(20000);
            for (std::size_t i = 5000; i < 6000; ++i) x[i] *= 400.0;
            for (double s : runMono(*fx, x)) ASSERT_LE(std::fabs(s), 4.0);
        }
}

// Quiet noise comes out of the treble stage some 20 dB louder near half the rate, beyond
// full scale for runs of reads: each read past full scale is taken on from the last two
// outputs, within full scale, so the wet signal never passes it (it ran out to the output's
// limit of 4).
TEST(KoumuzzBejourk, ReadsPastFullScaleAreContinuedWithinIt)
{
    for (const float spread : {0.5f, 0.0f, 1.0f})
        for (const float tighten : {0.5f, 0.0f})
        {
            auto fx = makeAt<Probe<Tripler>>(48000.0f, {{0, spread}, {1, tighten}, {2, 1.0f}});
            std::vector<double> x = noise(48000, 5u);
            for (double& v : x) v *= 0.1;
            double peak = 0.0;
            for (double s : runMono(*fx, x)) peak = std::fmax(peak, std::fabs(s));
            EXPECT_LE(peak, 1.0) << "Spread " << spread << ", Tighten " << tighten;
        }
}

TEST(DugiakVounKoumuzzBejourk, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<Echo>(testSignal(2000));
    expectFloatIsTheDoubleDitheredOnHeap<Tripler>(testSignal(2000));
    expectSeedsStepOncePerFrameOnHeap<Tripler>(300);
}
} // namespace
} // namespace taviromnivar::testing
