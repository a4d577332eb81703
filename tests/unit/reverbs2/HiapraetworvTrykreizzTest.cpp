#include "unit/EffectTestSupport.h"
#include "unit/MoveTails.h"

#include "host/effects/reverbs2/HiapraetworvTrykreizz.h"

#include <gtest/gtest.h>

#include <vector>

namespace taviromnivar::testing
{
namespace
{
class HiapraetworvProbe : public Probe<HiapraetworvTrykreizz::HiapraetworvTrykreizz>
{
public:
    std::vector<int32> stageLengths() const
    {
        return {preDelay.length, mid.length, side.length, left.length, right.length};
    }
    int32 tankLength(int k) const { return tanks[k].length; }
    // Whether tank line k's three taps stand one place apart, in order, within its line.
    bool tapsTogether(int k) const
    {
        const auto& t = tanks[k];
        const auto next = [&t](int32 pos) { return pos >= t.length ? 0 : pos + 1; };
        return t.pos1 >= 0 && t.pos1 <= t.length && t.pos2 == next(t.pos1) && t.pos3 == next(t.pos2);
    }
    double level() const { return activity; }
};

TEST(HiapraetworvTrykreizz, RateTextsAndOutOfRangeValues)
{
    auto fx = makeEffect("HiapraetworvTrykreizz");
    const std::pair<float, const char*> cases[] = {{0.0f, "16K"},  {0.15f, "32K"},      {0.3f, "44.1K"},
                                                   {0.45f, "48K"}, {0.6f, "64K"},       {0.75f, "88.2K"},
                                                   {1.0f, "96K"},  {1.5f, "untouched"}, {-0.5f, "untouched"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(displayOf(*fx, 0, value), text) << value;
    EXPECT_FALSE(fx->canConvertParameterTextToValue(0));
    EXPECT_TRUE(fx->canConvertParameterTextToValue(4));
}

TEST(HiapraetworvTrykreizz, LengthsFollowTheChosenRate)
{
    struct Case
    {
        float smpRate;
        std::vector<int32> stages; // pre-delay, mid, side, left, right
        int32 tank1;
        int32 tank26;
    };
    const Case cases[] = {
        {0.3f, {1681, 476, 270, 1202, 1202}, 1537, 423},
        {1.0f, {3659, 1036, 588, 2616, 2617}, 3346, 922},
        {7.0f, {1681, 476, 270, 1202, 1202}, 1537, 423}, // no rate: the 44.1 kHz ratio
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.smpRate);
        auto fx = makeAt<HiapraetworvProbe>(44100.0f, {{0, c.smpRate}});
        runEmpty(*fx);
        EXPECT_EQ(fx->stageLengths(), c.stages);
        EXPECT_EQ(fx->tankLength(0), c.tank1);
        EXPECT_EQ(fx->tankLength(25), c.tank26);
    }
}

TEST(HiapraetworvTrykreizz, NoTrebleLeavesOnlyTheDrySignal)
{
    // With the treble filter closed a fresh instance never lets the tank through.
    auto fx = makeAt<HiapraetworvProbe>(44100.0f, {{2, 0.0f}, {5, 0.5f}});
    const auto in = testSignal(4000);
    const auto out = runDouble(*fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i] * 0.5) << i;
}

TEST(HiapraetworvTrykreizz, DryWetZeroPassesAndFullWetCarriesTheReverb)
{
    const auto in = testSignal(6000);
    auto dry = makeAt<HiapraetworvProbe>(44100.0f, {{5, 0.0f}});
    const auto passed = runDouble(*dry, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(passed.right[i], in[i]) << i;

    auto wet = makeAt<HiapraetworvProbe>(44100.0f);
    const auto out = runDouble(*wet, in);
    double energy = 0.0;
    for (std::size_t i = 3000; i < out.left.size(); ++i) energy += out.left[i] * out.left[i];
    EXPECT_GT(energy, 1e-3);
}

TEST(HiapraetworvTrykreizz, ActivitySpansOneBlockAndAZeroBlockClearsIt)
{
    auto fx = makeAt<HiapraetworvProbe>(44100.0f);
    runDouble(*fx, testSignal(3000));
    EXPECT_GT(fx->level(), 0.0);
    runEmpty(*fx);
    EXPECT_EQ(fx->level(), 0.0);
}

TEST(HiapraetworvTrykreizz, LevelDependenceMovesTheDecayBothWays)
{
    // "Nonlin" above the middle lengthens the tail after a loud block, below shortens it.
    const auto tailEnergy = [](float nonlin)
    {
        auto fx = makeAt<HiapraetworvProbe>(44100.0f, {{4, nonlin}});
        runDouble(*fx, testSignal(4096));
        const auto tail = runDouble(*fx, constant(8192, kQuiet));
        double energy = 0.0;
        for (double v : tail.left) energy += v * v;
        return energy;
    };
    const double low = tailEnergy(0.0f);
    const double middle = tailEnergy(0.5f);
    const double high = tailEnergy(1.0f);
    EXPECT_LT(low, middle);
    EXPECT_LT(middle, high);
}
TEST(HiapraetworvTrykreizz, ARateChangeKeepsEachLinesTapsTogether)
{
    // A shorter line used to pile the three taps onto its new end, a longer one to leave a
    // tap behind past the old end, for good.
    const std::pair<float, float> changes[] = {{0.3f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.15f}, {0.6f, 0.3f}};
    for (const auto& [from, to] : changes)
    {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        auto fx = makeAt<HiapraetworvProbe>(44100.0f, {{0, from}});
        runDouble(*fx, testSignal(3001));
        fx->setParameter(0, to);
        runDouble(*fx, testSignal(2000));
        for (int k = 0; k < HiapraetworvTrykreizz::kTanks; ++k) EXPECT_TRUE(fx->tapsTogether(k)) << k;
    }
}

TEST(HiapraetworvTrykreizz, ARateChangeWhileNoisePlaysGoesOnAtTheNewRatesLevel)
{
    // From 44.1K to 16K the lines rang 9 dB louder than at 16K chosen from the start, for
    // as long as the input went on.
    const MovedRenderSetup setup{
        .rate = 48000.0f, .noiseSeconds = 1.5, .silenceSeconds = 0.5, .peakFrom = 1.0};
    const std::vector<float> others = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const MovedRender moved = renderMoved("HiapraetworvTrykreizz", others, {{1.0, 0, 0.0f}}, setup);
    std::vector<float> held = others;
    held[0] = 0.0f;
    const MovedRender fresh = renderMoved("HiapraetworvTrykreizz", held, {}, setup);
    EXPECT_LT(moved.peakDb, fresh.peakDb + 6.0) << "held at 16K from the start: " << fresh.peakDb << " dBFS";
}

TEST(HiapraetworvTrykreizz, TrebleTurnedToZeroLeavesNoOffset)
{
    // At Treble 0 the treble stages stop; moved there they held the wet signal's last
    // value as a constant for ever.
    for (const float rate : {44100.0f, 96000.0f})
        expectMoveEndsAsHeld({"HiapraetworvTrykreizz", {0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f}, 2, 1.0f, 0.0f},
                             {.rate = rate});
}
} // namespace
} // namespace taviromnivar::testing
