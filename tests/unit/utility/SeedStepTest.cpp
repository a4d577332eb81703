/*
 * Checks how the two channel seeds move in a table of effects, with one run in float and one in
 * double for each. Every run builds a new instance with known seeds, processes one constant block
 * and reads the seeds back. The expected values come from stepping the same starting seeds by
 * hand, once per frame. An effect whose float and double code step differently, or that steps per
 * block rather than per sample, fails.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/utility/Bleproax.h"
#include "host/effects/utility/DakenZhiarvM.h"
#include "host/effects/utility/DugiakBronSveing.h"
#include "host/effects/utility/DugiakGik.h"
#include "host/effects/utility/DugiakHeir.h"
#include "host/effects/utility/DwovisTus.h"
#include "host/effects/utility/FaelmLyl.h"
#include "host/effects/utility/FikaelmPrialm.h"
#include "host/effects/utility/GTTriasvaend.h"
#include "host/effects/utility/GraemTus.h"
#include "host/effects/utility/KwelmTus.h"
#include "host/effects/utility/MyroxTras.h"
#include "host/effects/utility/PlozezzPrialm.h"
#include "host/effects/utility/ShianeskFoavrei.h"
#include "host/effects/utility/Shukus.h"
#include "host/effects/utility/SkeibralTras.h"
#include "host/effects/utility/SniskBronSveing.h"
#include "host/effects/utility/SniskDroaroulHeir.h"
#include "host/effects/utility/SniskDroaroulSveing.h"
#include "host/effects/utility/SvialtKvouxZaex.h"
#include "host/effects/utility/TerBaem.h"
#include "host/effects/utility/Treisynurk.h"
#include "host/effects/utility/Treisynurk2.h"
#include "host/effects/utility/Treisynurk3.h"
#include "host/effects/utility/Trudeilt.h"

#include <gtest/gtest.h>

#include <memory>

namespace taviromnivar::testing
{
namespace
{
// The pair of seeds read back after a run, returned by value because the effect itself is gone by
// then.
struct SeedState
{
    uint32 left;
    uint32 right;
};

// The seeds after one block of the given precision, from known starting seeds.
template <class Effect, typename T> SeedState seedsAfterBlock(int frames)
{
    // A new instance per call keeps runs independent, so the float run cannot shift the starting
    // point of the double run.
    auto fx = std::make_unique<Seeded<Effect>>(44100.0f, kSeedL, kSeedR);
    // The inputs are well away from zero, so silence handling plays no part in the result.
    runConstant<T>(*fx, static_cast<std::size_t>(frames), static_cast<T>(0.3), static_cast<T>(-0.2));
    return {fx->seedL(), fx->seedR()};
}

// Plain function pointers hide the effect type, which lets effects of unrelated classes share one
// array and one loop. The flag says whether the seeds are expected to move at the default
// settings.
struct SeedCase
{
    const char* name;
    SeedState (*afterFloat)(int);
    SeedState (*afterDouble)(int);
    bool advances;
};

// Binds the float and double runs of one effect type to a row. Both instantiations are made here,
// so an effect has to support both sample types to be listed.
template <class Effect> SeedCase seedCase(const char* name, bool advances)
{
    return {name, &seedsAfterBlock<Effect, float>, &seedsAfterBlock<Effect, double>, advances};
}
} // namespace

// Each sample moves both seeds one step, in the float and the double operation alike,
// or never moves them at all.
TEST(UtilitySeeds, StepOncePerSampleInBothPrecisionsOrNever)
{
    // The rows describe default settings only. DugiakHeir keeps its seeds at unity, for instance,
    // but steps them in float once Slow Fade is at 0.5. A new effect needs its header included
    // above and a row with the right flag.
    const SeedCase cases[] = {
        seedCase<DugiakHeir::DugiakHeir>("DugiakHeir at unity", false),
        seedCase<DugiakGik::DugiakGik>("DugiakGik at unity", false),
        seedCase<PlozezzPrialm::PlozezzPrialm>("PlozezzPrialm", true),
        seedCase<FikaelmPrialm::FikaelmPrialm>("FikaelmPrialm", true),
        seedCase<SniskDroaroulHeir::SniskDroaroulHeir>("SniskDroaroulHeir", false),
        seedCase<Trudeilt::Trudeilt>("Trudeilt", true),
        seedCase<SniskDroaroulSveing::SniskDroaroulSveing>("SniskDroaroulSveing", false),
        seedCase<SniskBronSveing::SniskBronSveing>("SniskBronSveing", false),
        seedCase<DugiakBronSveing::DugiakBronSveing>("DugiakBronSveing", true),
        seedCase<GTTriasvaend::GTTriasvaend>("GTTriasvaend", false),
        seedCase<DakenZhiarvM::DakenZhiarvM>("DakenZhiarvM", false),
        seedCase<MyroxTras::MyroxTras>("MyroxTras", false),
        seedCase<SkeibralTras::SkeibralTras>("SkeibralTras", false),
        seedCase<FaelmLyl::FaelmLyl>("FaelmLyl", true),
        seedCase<SvialtKvouxZaex::SvialtKvouxZaex>("SvialtKvouxZaex", true),
        seedCase<TerBaem::TerBaem>("TerBaem", true),
        seedCase<Shukus::Shukus>("Shukus", false),
        seedCase<Bleproax::Bleproax>("Bleproax", true),
        seedCase<ShianeskFoavrei::ShianeskFoavrei>("ShianeskFoavrei", true),
        seedCase<Treisynurk::Treisynurk>("Treisynurk", false),
        seedCase<Treisynurk2::Treisynurk2>("Treisynurk2", true),
        seedCase<Treisynurk3::Treisynurk3>("Treisynurk3", true),
        seedCase<DwovisTus::DwovisTus>("DwovisTus", true),
        seedCase<KwelmTus::KwelmTus>("KwelmTus", false),
        seedCase<GraemTus::GraemTus>("GraemTus", false),
    };
    // With five frames, stepping once per sample gives a different result from stepping once per
    // block or twice per sample.
    constexpr int kFrames = 5;
    uint32 expectL = kSeedL;
    uint32 expectR = kSeedR;
    for (int i = 0; i < kFrames; ++i) advanceSeeds(expectL, expectR);
    for (const SeedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SeedState f = c.afterFloat(kFrames);
        const SeedState d = c.afterDouble(kFrames);
        // Float is compared with double, and double with the expected value, so the two checks
        // together pin down both precisions. A mismatch only in the first pair points to one
        // operation stepping differently.
        EXPECT_EQ(f.left, d.left);
        EXPECT_EQ(f.right, d.right);
        EXPECT_EQ(d.left, c.advances ? expectL : kSeedL);
        EXPECT_EQ(d.right, c.advances ? expectR : kSeedR);
        // A block without frames must leave the seed alone even in effects that advance, which
        // shows that the stepping belongs to the sample loop and not to the start of a block.
        const SeedState none = c.afterDouble(0);
        EXPECT_EQ(none.left, kSeedL);
    }
}
} // namespace taviromnivar::testing
