// How each effect uses the shared frame: which ones guard against denormals, how their
// seeds move, and what the float operation adds over the double one.
#include "AllSaturationEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using saturation::FinalDither;
using saturation::SeedStep;

// One effect together with two closures that reach its seeds. The closures hold a plain pointer to
// the object that `effect` owns, so they may be called only while `effect` lives. Moving an
// Instance keeps them valid, because the object itself stays where it is on the heap.
struct Instance
{
    std::unique_ptr<TavirOmnivarBase> effect;
    std::function<void(uint32, uint32)> setSeeds;
    std::function<std::pair<uint32, uint32>()> seeds;
};

// What one effect is expected to do with the frame. `make` builds a new object on each call, so
// neither seeds nor other state carry over from one check to the next.
struct DepartureCase
{
    const char* name;
    bool guard;
    SeedStep seeds;
    FinalDither dither;
    std::function<Instance()> make;
};

// The closures keep the concrete Probe type, which the table and the Instance give up by holding
// only a base class pointer.
template <class Effect> std::function<Instance()> maker()
{
    return []
    {
        auto probe = std::make_unique<Probe<Effect>>();
        // Taken before `probe` is moved into the Instance, which leaves `probe` null.
        Probe<Effect>* raw = probe.get();
        raw->sampleRate = 44100.0f;
        return Instance{std::move(probe), [raw](uint32 l, uint32 r) { raw->setSeeds(l, r); },
                        [raw] { return std::make_pair(raw->seedL(), raw->seedR()); }};
    };
}

constexpr SeedStep kPlain = SeedStep::Plain;
constexpr FinalDither kFloat = FinalDither::Float;

// Each test below loops over all rows, so the columns of a new row have to match the frame style
// its effect really runs with. Three rows have no guard, two use the spread, and only Raetweing3
// expects the fine dither.
const DepartureCase kCases[] = {
    {"HorkTus2", false, SeedStep::Hold, FinalDither::None, maker<HorkTus2::HorkTus2>()},
    {"TragryltHork", false, SeedStep::Hold, FinalDither::None, maker<TragryltHork::TragryltHork>()},
    {"HorkTus3", false, kPlain, FinalDither::None, maker<HorkTus3::HorkTus3>()},
    {"MQHork9", true, SeedStep::Spread, FinalDither::None, maker<MQHork9::MQHork9>()},
    {"Raetweing3", true, SeedStep::Spread, FinalDither::FloatFine, maker<Raetweing3::Raetweing3>()},
    {"MQHork7", true, kPlain, kFloat, maker<MQHork7::MQHork7>()},
    {"HorkMouskor", true, kPlain, kFloat, maker<HorkMouskor::HorkMouskor>()},
    {"MQHork8", true, kPlain, kFloat, maker<MQHork8::MQHork8>()},
    {"BlerGroubeskHork", true, kPlain, kFloat, maker<BlerGroubeskHork::BlerGroubeskHork>()},
    {"Raetweing", true, kPlain, kFloat, maker<Raetweing::Raetweing>()},
    {"Raetweing2", true, kPlain, kFloat, maker<Raetweing2::Raetweing2>()},
    {"Kaegrong", true, kPlain, kFloat, maker<Kaegrong::Kaegrong>()},
    {"Joasvyr", true, kPlain, kFloat, maker<Joasvyr::Joasvyr>()},
    {"Joasvyr2", true, kPlain, kFloat, maker<Joasvyr2::Joasvyr2>()},
    {"Flyn", true, kPlain, kFloat, maker<Flyn::Flyn>()},
    {"Zhusk", true, kPlain, kFloat, maker<Zhusk::Zhusk>()},
    {"Skysnelym", true, kPlain, kFloat, maker<Skysnelym::Skysnelym>()},
    {"Shiabran", true, kPlain, kFloat, maker<Shiabran::Shiabran>()},
    {"Glu", true, kPlain, kFloat, maker<Glu::Glu>()},
    {"Shyr", true, kPlain, kFloat, maker<Shyr::Shyr>()},
    {"TyskKvyvind", true, kPlain, kFloat, maker<TyskKvyvind::TyskKvyvind>()},
    {"KourkSheiflok", true, kPlain, kFloat, maker<KourkSheiflok::KourkSheiflok>()},
    {"Floark", true, kPlain, kFloat, maker<Floark::Floark>()},
};

// Seeds after each frame, as the case's seed step moves them.
std::vector<std::pair<uint32, uint32>> seedWalk(const DepartureCase& c, uint32 l, uint32 r,
                                                std::size_t frames)
{
    std::vector<std::pair<uint32, uint32>> walk;
    for (std::size_t i = 0; i < frames; ++i)
    {
        if (c.seeds != SeedStep::Hold)
        {
            // Both seeds move first and the spread then compares the moved values. The
            // subtractions wrap modulo 2^32, so one of them catches a gap below 2^30 in either
            // direction: l = 5 and r = 3 give 2 and 4294967294, and the 2 is enough to move r
            // again.
            l = xorshift32(l);
            r = xorshift32(r);
            if (c.seeds == SeedStep::Spread && (l - r < 0x40000000u || r - l < 0x40000000u))
                r = xorshift32(r);
        }
        // Entry i holds the seeds after frame i. Under Hold every entry repeats the starting pair.
        walk.emplace_back(l, r);
    }
    return walk;
}

// Values that floats hold exactly, so both operations start from the same numbers.
std::vector<double> testSignal()
{
    // Every ninth value, from i = 0 to i = 63, is an exact zero, which gives the guard something
    // to replace.
    std::vector<double> s;
    for (int i = 0; i < 64; ++i)
        s.push_back(i % 9 == 0 ? 0.0 : static_cast<double>(static_cast<float>(0.8 * std::sin(i * 0.37))));
    return s;
}

TEST(FrameDepartures, SeedsMoveOncePerFrameAsEachEffectSays)
{
    for (const DepartureCase& c : kCases)
    {
        // Both seeds equal, so that the spread always has something to do.
        for (const auto& start : {std::make_pair(123456789u, 123456789u), std::make_pair(5u, 4000000000u)})
        {
            Instance fx = c.make();
            fx.setSeeds(start.first, start.second);
            const auto signal = testSignal();
            runInPlace<double>(*fx.effect, signal, signal);
            const auto walk = seedWalk(c, start.first, start.second, signal.size());
            // Only the seeds after the last frame are compared. `walk.back()` needs at least one
            // frame, and the signal has 64.
            EXPECT_EQ(fx.seeds(), walk.back()) << c.name;
        }
    }
}

TEST(FrameDepartures, DigitalSilenceStaysSilentOnlyWithoutTheGuard)
{
    for (const DepartureCase& c : kCases)
    {
        Instance fx = c.make();
        fx.setSeeds(3000000000u, 3500000000u);
        // A guard turns zero into a tiny value scaled from the seed, on the left first 3000000000
        // * 1.18e-17, about 3.5e-8. The double operation is used so that the float dither has no
        // part in the result.
        const auto out = runInPlace<double>(*fx.effect, constant(256, 0.0), constant(256, 0.0));
        bool silent = true;
        for (std::size_t i = 0; i < out.left.size(); ++i)
            if (out.left[i] != 0.0 || out.right[i] != 0.0) silent = false;
        // Checks both directions: without a guard all 256 frames must be zero in both channels,
        // with one at least a single sample must not be. A result of -0.0 counts as silent.
        EXPECT_EQ(silent, !c.guard) << c.name;
    }
}

TEST(FrameDepartures, TheFloatOperationAddsOnlyItsFinalDither)
{
    const auto signal = testSignal();
    for (const DepartureCase& c : kCases)
    {
        Instance asDouble = c.make();
        Instance asFloat = c.make();
        // Equal seeds make the guard insert the same values in both runs, so the two can differ
        // only in the last step to float.
        asDouble.setSeeds(2222222222u, 2222222223u);
        asFloat.setSeeds(2222222222u, 2222222223u);
        const auto d = runInPlace<double>(*asDouble.effect, signal, signal);
        const auto f = runInPlace<float>(*asFloat.effect, std::vector<float>(signal.begin(), signal.end()),
                                         std::vector<float>(signal.begin(), signal.end()));
        const auto walk = seedWalk(c, 2222222222u, 2222222223u, signal.size());
        for (std::size_t i = 0; i < signal.size(); ++i)
        {
            float wantL = static_cast<float>(d.left[i]);
            float wantR = static_cast<float>(d.right[i]);
            if (c.dither != FinalDither::None)
            {
                const double amplitude = c.dither == FinalDither::FloatFine ? kFineDither : kStandardDither;
                // Starts from the double result, not from `wantL` as narrowed above, so rounding
                // to float happens once, after the dither is added. The seeds are those after the
                // step of frame i.
                wantL = ditherToFloatKeepingSeed(d.left[i], walk[i].first, amplitude);
                wantR = ditherToFloatKeepingSeed(d.right[i], walk[i].second, amplitude);
            }
            EXPECT_EQ(f.left[i], wantL) << c.name << " frame " << i;
            EXPECT_EQ(f.right[i], wantR) << c.name << " frame " << i;
        }
    }
}

TEST(FrameDepartures, ACallWithoutFramesWritesNothing)
{
    for (const DepartureCase& c : kCases)
    {
        Instance fx = c.make();
        fx.setSeeds(77u, 88u);
        double l[1] = {0.5}, r[1] = {-0.5};
        double* channels[2] = {l, r};
        fx.effect->processDoubleReplacing(channels, channels, 0);
        // A negative count has to act like zero. The arrays hold one sample each, so any loop that
        // took -3 as a large unsigned count would run past them.
        fx.effect->processDoubleReplacing(channels, channels, -3);
        EXPECT_EQ(l[0], 0.5) << c.name;
        EXPECT_EQ(r[0], -0.5) << c.name;
        EXPECT_EQ(fx.seeds(), std::make_pair(77u, 88u)) << c.name;
    }
}
} // namespace
} // namespace taviromnivar::testing
