/*
 * Checks two related effects against sample values worked out by hand. A stage's expected output
 * is the previous input plus a weighted average of the latest sample-to-sample differences; the
 * first control lengthens that average and the second sets how far the stages are blended in.
 * Where weights or stage history matter, a derived class exposes them and they are read after a
 * run.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/SheshongBos.h"
#include "host/effects/lofi/SnitwulmSheshongBos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Stylus = SheshongBos::SheshongBos;
using Edgy = SnitwulmSheshongBos::SnitwulmSheshongBos;

std::vector<double> impulseResponse(TavirOmnivarBase& fx, std::size_t frames)
{
    std::vector<double> in = constant(frames, kQuiet);
    in[0] = 1.0;
    return runMono(fx, in);
}

TEST(SheshongBos, AnImpulseThroughOneStageAtFullWear)
{
    // Stage A alone: at half strength 0.525, 0.5, zeros, -0.025 twenty samples on; at full
    // strength 0.05, 1.0, zeros, -0.05.
    for (const auto& [edgy, first, second, last] :
         {std::tuple{false, 0.525, 0.5, -0.025}, std::tuple{true, 0.05, 1.0, -0.05}})
    {
        SCOPED_TRACE(edgy);
        std::unique_ptr<TavirOmnivarBase> fx;
        if (edgy)
            fx = makeAt<Edgy>(44100.0f, {{0, 1.0f}, {1, 0.25f}});
        else
            fx = makeAt<Stylus>(44100.0f, {{0, 1.0f}, {1, 0.25f}});
        const std::vector<double> out = impulseResponse(*fx, 40);
        // At wear 1 each of 20 differences weighs 0.05, and the impulse makes them +1, then -1.
        // Full strength gives 0 + 0.05 at frame 0, 1.0 + 0.05 - 0.05 at frame 1, and -0.05 at
        // frame 20, where only the -1 is still in the window. Half strength averages this with the
        // input: (1 + 0.05) / 2 = 0.525.
        EXPECT_NEAR(out[0], first, 1e-15);
        EXPECT_NEAR(out[1], second, 1e-15);
        for (std::size_t i = 2; i < 20; ++i) EXPECT_NEAR(out[i], 0.0, 1e-15) << i;
        EXPECT_NEAR(out[20], last, 1e-15);
        for (std::size_t i = 21; i < 40; ++i) EXPECT_NEAR(out[i], 0.0, 1e-15) << i;
    }
}

TEST(SheshongBos, ApplyAnEighthIsSheshongBosAtAQuarter)
{
    const std::vector<double> in = noise(3000, 6u);
    auto stylus = makeAt<Stylus>(44100.0f, {{0, 0.4f}, {1, 0.25f}});
    auto edgy = makeAt<Edgy>(44100.0f, {{0, 0.4f}, {1, 0.125f}});
    EXPECT_EQ(runMono(*stylus, in), runMono(*edgy, in));
}

class Open : public Stylus
{
public:
    using Stylus::stagesL;
    using Stylus::tapRazoda;
};

TEST(SheshongBos, TheRazodasAreABoxAverageWithAFractionalLastTap)
{
    for (const auto& [wear, taps] : {std::pair{0.0f, 1}, std::pair{1.0f, 20}, std::pair{0.5f, 6}})
    {
        SCOPED_TRACE(wear);
        auto fx = makeAt<Open>(44100.0f, {{0, wear}});
        runEmpty(*fx);
        // Wear 0.5 gives 0.25 * 19 + 1 = 5.75: taps 0 to 4 weigh 1 / 5.75, tap 5 weighs 0.75 /
        // 5.75 and later ones nothing. Dividing by the span keeps the sum at 1.
        const double span = std::pow(static_cast<double>(wear), 2.0) * 19.0 + 1.0;
        double sum = 0.0;
        for (int k = 0; k < 20; ++k)
        {
            EXPECT_DOUBLE_EQ(fx->tapRazoda[k], std::min(std::max(span - k, 0.0), 1.0) / span) << k;
            sum += fx->tapRazoda[k];
        }
        EXPECT_NEAR(sum, 1.0, 1e-15);
        EXPECT_GT(fx->tapRazoda[taps - 1], 0.0);
        if (taps < 20)
        {
            EXPECT_EQ(fx->tapRazoda[taps], 0.0);
        }
    }
}

TEST(SheshongBos, DryOnlySkipsEveryStageAndKeepsItsHistory)
{
    auto fx = makeAt<Open>(44100.0f, {{1, 0.0f}});
    const std::vector<double> in = noise(500, 2u);
    EXPECT_EQ(runMono(*fx, in), in);
    // The instance is fresh, so zeros here show that 500 frames of noise never reached the stages.
    for (const auto& stage : fx->stagesL)
    {
        EXPECT_EQ(stage.prev, 0.0);
        EXPECT_EQ(stage.delta[0], 0.0);
    }
}

TEST(SheshongBos, ZeroWearPassesTheInput)
{
    auto fx = makeAt<Stylus>(44100.0f, {{0, 0.0f}});
    const std::vector<double> in = noise(500, 2u);
    const std::vector<double> out = runMono(*fx, in);
    // With a span of 1 the output is prev + (x - prev), which can differ from x by rounding, hence
    // a tolerance instead of equality.
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i], 1e-15) << i;
}

TEST(SheshongBos, TheRateDoesNotMatter)
{
    const std::vector<double> in = noise(500, 2u);
    auto a = makeAt<Edgy>(44100.0f, {{0, 0.7f}});
    auto b = makeAt<Edgy>(192000.0f, {{0, 0.7f}});
    EXPECT_EQ(runMono(*a, in), runMono(*b, in));
}

TEST(SheshongBos, FrameConventions)
{
    expectSeedsStepOncePerFrame<Stylus>(noise(64, 2u));
    expectNoFramesChangeNothing<Stylus>();
    expectInPlaceMatchesSeparate<Stylus>(noise(64, 2u));
    expectSeedsStepOncePerFrame<Edgy>(noise(64, 2u));
    expectNoFramesChangeNothing<Edgy>();
    expectFloatIsTheDoubleDithered<Edgy>(noise(64, 3u), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
