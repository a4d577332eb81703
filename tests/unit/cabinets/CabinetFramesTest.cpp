// What every effect of the family does alike: the product string, one seed step per
// frame, processing in place, channels of their own, the float operation as the double
// one dithered, blocks of no frames, and recovery from a NaN or an infinity in the audio.
#include "unit/EffectTestSupport.h"

#include "host/effects/cabinets/KveimalSaejoazz.h"
#include "host/effects/cabinets/KveimalZheshis.h"
#include "host/effects/cabinets/MaesiamSaejoazz.h"
#include "host/effects/cabinets/MaesiamZheshis.h"
#include "host/effects/cabinets/MaesiamZheshis2.h"
#include "host/effects/cabinets/Treiroar.h"
#include "host/effects/cabinets/Troam.h"
#include "host/effects/cabinets/Troam2.h"
#include "host/effects/cabinets/ZhosKaegrong.h"
#include "host/effects/cabinets/ZhosPlam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
template <class Effect> void expectCommonFrame(bool floatIsDoubleDithered)
{
    const std::string name = Effect::effectName;
    SCOPED_TRACE(name);
    Effect fx;
    expectTemplateTexts(fx, "tavirro " + name);
    const std::vector<double> signal = testSignal(300);
    expectSeedsStepOncePerFrame<Effect>(signal);
    expectInPlaceMatchesSeparate<Effect>(signal);
    expectNoFramesChangeNothing<Effect>();
    // Each channel runs on its own: the left output does not depend on the right input.
    Seeded<Effect> a;
    Seeded<Effect> b;
    const std::vector<double> left = testSignal(2000);
    const std::vector<double> outA = runDouble(a, left, noise(2000, 3u)).left;
    const std::vector<double> outB = runDouble(b, left, noise(2000, 99u)).left;
    EXPECT_EQ(outA, outB);
    if (floatIsDoubleDithered)
    {
        expectFloatIsTheDoubleDithered<Effect>(signal, Side::left);
        expectFloatIsTheDoubleDithered<Effect>(signal, Side::right);
    }
}

TEST(CabinetFrames, EveryEffectFollowsTheFrame)
{
    expectCommonFrame<Troam::Troam>(true);
    expectCommonFrame<Troam2::Troam2>(true);
    expectCommonFrame<Treiroar::Treiroar>(true);
    expectCommonFrame<ZhosKaegrong::ZhosKaegrong>(true);
    // ZhosPlam's float operation has a guard and a cross weight of its own.
    expectCommonFrame<ZhosPlam::ZhosPlam>(false);
    expectCommonFrame<MaesiamSaejoazz::MaesiamSaejoazz>(true);
    expectCommonFrame<KveimalSaejoazz::KveimalSaejoazz>(true);
    expectCommonFrame<MaesiamZheshis::MaesiamZheshis>(true);
    expectCommonFrame<MaesiamZheshis2::MaesiamZheshis2>(true);
    expectCommonFrame<KveimalZheshis::KveimalZheshis>(true);
}

struct RecoveryCase
{
    const char* name;
    std::vector<std::pair<int32, float>> params;
};

void expectRecovery(const RecoveryCase& c, double bad, float rate);

// A NaN or an infinity in the input costs a sample or so, never the rest of the
// instance's life: the output is finite again soon after and stays so.
TEST(CabinetFrames, ANonFiniteSampleDoesNotStayInTheState)
{
    const RecoveryCase cases[] = {
        {"Troam", {}},
        {"Troam", {{0, 1.0f}, {1, 1.0f}}},
        {"Troam2", {{0, 0.3f}, {1, 0.5f}}},
        {"Treiroar", {}},
        {"ZhosKaegrong", {}},
        {"ZhosKaegrong", {{2, 0.0f}, {3, 0.0f}}},
        {"ZhosPlam", {{1, 0.5f}, {3, 0.8f}}},
        {"MaesiamSaejoazz", {}},
        {"KveimalSaejoazz", {}},
        {"MaesiamZheshis", {}},
        {"MaesiamZheshis2", {}},
        {"KveimalZheshis", {{8, 0.5f}}},
    };
    for (const RecoveryCase& c : cases)
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
            for (float rate : {44100.0f, 96000.0f}) expectRecovery(c, bad, rate);
}

void expectRecovery(const RecoveryCase& c, double bad, float rate)
{
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bad) + " " + std::to_string(rate));
    auto make = [&]
    {
        auto fx = makeEffect(c.name);
        fx->sampleRate = rate;
        for (const auto& [index, value] : c.params) fx->setParameter(index, value);
        return fx;
    };
    std::vector<double> signal = testSignal(4000);
    // Begin negative, so that a gate opens at once.
    signal[0] = -0.5;
    auto clean = make();
    const Stereo<double> reference = runDouble(*clean, signal, signal);
    signal[100] = bad;
    auto hit = make();
    const Stereo<double> out = runDouble(*hit, signal, signal);
    for (std::size_t i = 120; i < signal.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(out.left[i])) << i;
        ASSERT_TRUE(std::isfinite(out.right[i])) << i;
    }
    // And the effect still responds to its input about as it did.
    double energy = 0.0, expected = 0.0;
    for (std::size_t i = 3000; i < signal.size(); ++i)
    {
        energy += out.left[i] * out.left[i];
        expected += reference.left[i] * reference.left[i];
    }
    EXPECT_GT(expected, 0.0);
    EXPECT_GT(energy, expected * 0.25);
    EXPECT_LT(energy, expected * 4.0);
}
} // namespace
} // namespace taviromnivar::testing
