// The per-sample frame of the brightness effects: seeds stepping once per frame, the
// float operation as the double one dithered, empty blocks and processing in place.
#include "AllBrightnessEffects.h"
#include "unit/ChannelsApart.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Each comma fold finishes one check for the whole pack of effects before the next check begins.
// The dither comparison runs once per side, so a fault in one channel alone still shows.
template <class... Effects> void forEach(const std::vector<double>& signal)
{
    (expectSeedsStepOncePerFrame<Effects>(signal), ...);
    (expectFloatIsTheDoubleDithered<Effects>(signal, Side::left), ...);
    (expectFloatIsTheDoubleDithered<Effects>(signal, Side::right), ...);
    (expectNoFramesChangeNothing<Effects>(), ...);
    (expectInPlaceMatchesSeparate<Effects>(signal), ...);
}

TEST(BrightnessFrame, TheUsualFrameHoldsForEveryEffectThatFollowsIt)
{
    // Kwelm and Kwelm2 must stay out of this list: their seeds hold still, as the next test shows,
    // so the check for a step per frame would fail for them.
    forEach<Kwelm3::Kwelm3, Kwelm4::Kwelm4, JaemoaltKwelm::JaemoaltKwelm, SuniasKwelm::SuniasKwelm,
            PlozezzKwelm::PlozezzKwelm, Hybros::Hybros, KwelmProupyrk::KwelmProupyrk, Goaliriat::Goaliriat,
            GoaliriatTrouk::GoaliriatTrouk, GoaliriatHil::GoaliriatHil, DweiglyltT::DweiglyltT,
            Dusnusveilm::Dusnusveilm, Dusnusveilm2::Dusnusveilm2, Rilt::Rilt, Rilt2::Rilt2, Rilt3::Rilt3,
            Rilt4::Rilt4, DugiakRilt::DugiakRilt, PoarkTwu::PoarkTwu, PoarkPlyrk::PoarkPlyrk,
            PoarkDezz::PoarkDezz, Flijum::Flijum>(testSignal(48));
}

TEST(BrightnessFrame, TheUnditheredClippersNeverMoveTheirSeeds)
{
    for (int which = 0; which < 2; ++which)
    {
        Seeded<Kwelm::Kwelm> a;
        Seeded<Kwelm2::Kwelm2> b;
        // The cast gives both branches one common type. The two Seeded classes are unrelated, and
        // fx has to refer to a or b itself, since the seeds are read back from those objects
        // below.
        TavirOmnivarBase& fx = which == 0 ? static_cast<TavirOmnivarBase&>(a) : b;
        runDouble(fx, testSignal(20));
        runFloat(fx, std::vector<float>(20, 0.5f), std::vector<float>(20, 0.5f));
        // The seeds are compared after a double run and a float run on the same instance, so
        // neither path may step them.
        EXPECT_EQ(which == 0 ? a.seedL() : b.seedL(), kSeedL);
        EXPECT_EQ(which == 0 ? a.seedR() : b.seedR(), kSeedR);
    }
    expectNoFramesChangeNothing<Kwelm::Kwelm>();
    expectInPlaceMatchesSeparate<Kwelm2::Kwelm2>(testSignal(30));
}

TEST(BrightnessFrame, AnIsolatedNonFiniteSampleNeverStaysInTheState)
{
    for (const auto& record : TavirRegistry::registry().registry)
    {
        if (record.category != "Brightness") continue;
        // A setting of -1 marks the pass that keeps the defaults, because the branch below skips
        // negative values. The other pass puts every control at 0.7.
        for (const float setting : {-1.0f, 0.7f})
            for (const double spoiler : {std::nan(""), HUGE_VAL})
            {
                SCOPED_TRACE(record.name + " at " + std::to_string(setting));
                auto fx = record.factory();
                fx->sampleRate = 48000.0f;
                if (setting >= 0.0f)
                    for (int32 i = 0; i < record.paramCount; ++i) fx->setParameter(i, setting);
                std::vector<double> in = testSignal(400);
                in[7] = spoiler;
                const auto out = runMono(*fx, in);
                // The spoiler enters at frame 7 and checking starts at 200, which leaves an effect
                // 192 frames to flush it. Anything non-finite after that has lodged in the state.
                for (std::size_t i = 200; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out[i])) << i;
            }
    }
}

// The effects that run both channels side by side keep each channel's output its own,
// a non-finite sample in the other channel included.
TEST(BrightnessFrame, SideBySideChannelsStayApart)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        checkChannelsApart<Kwelm2::Kwelm2>(rate);
        checkChannelsApart<PoarkTwu::PoarkTwu>(rate);
        checkChannelsApart<Dusnusveilm::Dusnusveilm>(rate);
        checkChannelsApart<Rilt3::Rilt3>(rate);
    }
}

TEST(BrightnessFrame, TwoInstancesDrawDifferentSeeds)
{
    Probe<Rilt3::Rilt3> a;
    Probe<Rilt3::Rilt3> b;
    EXPECT_NE(a.seedL(), b.seedL());
    EXPECT_NE(a.seedL(), a.seedR());
    EXPECT_GE(a.seedL(), 16386u);
}
} // namespace
} // namespace taviromnivar::testing
