// What every console effect of this group shares: its registry record, the template
// texts, and the per-sample frame (seeds, zero-length blocks, processing in place).
#include "unit/EffectTestSupport.h"

#include "host/effects/consoles/DugiakGriasox2Krizz.h"
#include "host/effects/consoles/DugiakGriasox2Kvoashaeng.h"
#include "host/effects/consoles/DugiakGriasox3Krizz.h"
#include "host/effects/consoles/DugiakGriasox3Kvoashaeng.h"
#include "host/effects/consoles/DugiakGriasoxKrizz.h"
#include "host/effects/consoles/DugiakGriasoxKvoashaeng.h"
#include "host/effects/consoles/Griasox6Krizz.h"
#include "host/effects/consoles/Griasox6Kvoashaeng.h"
#include "host/effects/consoles/Griasox7Bryfask.h"
#include "host/effects/consoles/Griasox7Krizz.h"
#include "host/effects/consoles/Griasox7Kvoashaeng.h"
#include "host/effects/consoles/Griasox7Routeizz.h"
#include "host/effects/consoles/Griasox8KrizzDwo.h"
#include "host/effects/consoles/Griasox8KrizzSkork.h"
#include "host/effects/consoles/Griasox8KrizzSyr.h"
#include "host/effects/consoles/Griasox8KvoashaengDwo.h"
#include "host/effects/consoles/Griasox8KvoashaengSkork.h"
#include "host/effects/consoles/Griasox8KvoashaengSyr.h"
#include "host/effects/consoles/Griasox8TrekDwo.h"
#include "host/effects/consoles/Griasox8TrekSkork.h"
#include "host/effects/consoles/Griasox8TrekSyr.h"
#include "host/effects/consoles/Griasox8TroukKrizz.h"
#include "host/effects/consoles/Griasox8TroukKvoashaeng.h"
#include "host/effects/consoles/PlozezzGriasox.h"

#include "host/Resources.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;

// Holds 24 console effects to one shared contract. A table of expected records drives the registry
// and documentation tests, while a type list runs the frame and template-text tests once for each
// effect class. The signal checks themselves live in shared helpers that receive the class as a
// template argument. A last test stands apart and compares the two-lane limiter with the scalar
// one bit by bit. A new effect is entered both in the table and in the type list.
const char* const kTopology = " moves to a channel/submix/buss topology and adds analog simulation.";

// The suffix starts with its own space, so the name can be put in front of it unchanged.
std::string topology(const char* name)
{
    return std::string(name) + kTopology;
}

// Built on the first call and shared by reference afterwards, so the registry tests all read the
// same rows.
const std::vector<RecordCase>& expectedRecords()
{
    // These strings come before the rows because the rows take c_str() pointers from them. As
    // statics they are initialised in this order and outlive the rows, which keeps the pointers
    // valid. The number in each name is the quality order of its row.
    static const std::string t111 = topology("Griasox8KvoashaengDwo");
    static const std::string t114 = topology("Griasox8TrekDwo");
    static const std::string t108 = topology("Griasox8KrizzDwo");
    static const std::string t112 = topology("Griasox8KvoashaengSyr");
    static const std::string t115 = topology("Griasox8TrekSyr");
    static const std::string t109 = topology("Griasox8KrizzSyr");
    // The first column is the effect name, the third the quality order and the last the
    // description. Names and descriptions are compared as text, so a change of wording in an
    // effect has to be repeated here.
    static const std::vector<RecordCase> rows = {
        {"DugiakGriasoxKrizz",
         "Consoles",
         126,
         true,
         0,
         "2022-11-21",
         {"Recommended"},
         "DugiakGriasoxKrizz is the most free from coloration Griasox system."},
        {"DugiakGriasoxKvoashaeng",
         "Consoles",
         127,
         true,
         0,
         "2022-11-21",
         {"Recommended"},
         "DugiakGriasoxKvoashaeng is the most free from coloration Griasox system."},
        {"DugiakGriasox2Krizz",
         "Consoles",
         120,
         true,
         0,
         "2022-11-21",
         {},
         "DugiakGriasox2Krizz is the distributed filter version of DugiakGriasox."},
        {"DugiakGriasox2Kvoashaeng",
         "Consoles",
         121,
         true,
         0,
         "2022-11-21",
         {},
         "DugiakGriasox2Kvoashaeng is the distributed filter version of DugiakGriasox."},
        {"DugiakGriasox3Krizz",
         "Consoles",
         118,
         true,
         0,
         "2023-06-25",
         {"Latest"},
         "DugiakGriasox3Krizz is an alternate algorithm for minimalist Griasox."},
        {"DugiakGriasox3Kvoashaeng",
         "Consoles",
         119,
         true,
         0,
         "2023-06-25",
         {"Latest"},
         "DugiakGriasox3Kvoashaeng is an alternate algorithm for minimalist Griasox."},
        {"PlozezzGriasox",
         "Consoles",
         141,
         true,
         3,
         "2023-07-29",
         {},
         "PlozezzGriasox is mix-and-match Tavirro Griasox."},
        {"Griasox7Krizz",
         "Consoles",
         122,
         true,
         1,
         "2022-11-21",
         {},
         "Griasox7Krizz adds anti-alias filtering and special saturation curves."},
        {"Griasox7Kvoashaeng",
         "Consoles",
         123,
         true,
         1,
         "2022-11-21",
         {},
         "Griasox7Kvoashaeng adds anti-alias filtering and special saturation curves."},
        {"Griasox7Routeizz",
         "Consoles",
         124,
         true,
         1,
         "2022-11-21",
         {},
         "Griasox7Routeizz is a drop-in replacement for Griasox7Kvoashaeng that allows for MUCH higher "
         "gain."},
        {"Griasox7Bryfask",
         "Consoles",
         125,
         true,
         1,
         "2022-11-21",
         {},
         "Griasox7Bryfask shows you Routeizz but with its EQ razodaed for more edge and grit."},
        {"Griasox6Krizz",
         "Consoles",
         128,
         true,
         1,
         "2024-03-30",
         {},
         "Griasox6Krizz is a new more intense Griasox that peaks at lower dB."},
        {"Griasox6Kvoashaeng",
         "Consoles",
         129,
         true,
         1,
         "2024-03-30",
         {},
         "Griasox6Kvoashaeng is a new more intense Griasox that peaks at lower dB."},
        {"Griasox8KvoashaengDwo", "Consoles", 111, true, 0, "2022-11-21", {}, t111.c_str()},
        {"Griasox8TrekDwo", "Consoles", 114, true, 0, "2022-11-21", {}, t114.c_str()},
        {"Griasox8KrizzDwo", "Consoles", 108, true, 0, "2022-11-21", {}, t108.c_str()},
        {"Griasox8KvoashaengSkork",
         "Consoles",
         110,
         true,
         0,
         "2022-11-21",
         {},
         "Griasox8KvoashaengSkork swaps out just the In section of Griasox8KvoashaengDwo, for a brighter "
         "sparklier "
         "circuit."},
        {"Griasox8TrekSkork",
         "Consoles",
         113,
         true,
         0,
         "2022-11-21",
         {},
         "Griasox8TrekSkork swaps out just the In section of Griasox8TrekDwo, for a brighter sparklier "
         "circuit."},
        {"Griasox8KrizzSkork",
         "Consoles",
         107,
         true,
         0,
         "2022-11-21",
         {},
         "Griasox8KrizzSkork swaps out just the In section of Griasox8KrizzDwo, for a brighter sparklier "
         "circuit."},
        {"Griasox8KvoashaengSyr", "Consoles", 112, true, 1, "2022-11-21", {}, t112.c_str()},
        {"Griasox8TrekSyr", "Consoles", 115, true, 1, "2022-11-21", {}, t115.c_str()},
        {"Griasox8KrizzSyr", "Consoles", 109, true, 1, "2022-11-21", {}, t109.c_str()},
        {"Griasox8TroukKrizz",
         "Consoles",
         106,
         true,
         1,
         "2023-02-10",
         {},
         "Griasox8TroukKrizz is simplified Griasox8, working with just a single mix buss."},
        {"Griasox8TroukKvoashaeng",
         "Consoles",
         105,
         true,
         1,
         "2023-02-10",
         {},
         "Griasox8TroukKvoashaeng is simplified Griasox8, working with just a single mix buss."},
    };
    return rows;
}

TEST(ConsoleRegistry, EveryRecordIsRegisteredExactly)
{
    // The factory builds the named class, with the template's texts; the parameter
    // counts of the record and of the instance agree.
    for (const RecordCase& row : expectedRecords())
    {
        // The record is checked first and the construction from it second, both against the same
        // row, so the two cannot be tested against different expectations.
        expectRegistered(row);
        expectFactoryBuilds(row);
    }
}

TEST(ConsoleRegistry, EveryEffectHasItsDocumentation)
{
    // Uses the description of the registry row, so the wording expected of the documentation is
    // kept in one place.
    for (const RecordCase& row : expectedRecords()) expectDocumentation(row.name, row.description);
}

TEST(ConsoleRegistry, QualityOrdersOfThisGroupAreDistinct)
{
    // Orders met so far. Each row is compared with the earlier ones and added afterwards, so it
    // never meets itself; 24 rows make 276 comparisons.
    std::vector<int32> seen;
    for (const RecordCase& row : expectedRecords())
    {
        // Both ends are allowed. The rows now run from 105 to 141, so the upper end is in use
        // while the lower one leaves room.
        EXPECT_GE(row.qualityOrder, 97);
        EXPECT_LE(row.qualityOrder, 141);
        // A clash names the later of the two rows; the other is found by its order number.
        for (int32 other : seen) EXPECT_NE(other, row.qualityOrder) << row.name;
        seen.push_back(row.qualityOrder);
    }
}

// The frame properties, checked on every effect of the group.
template <class Effect> class ConsoleFrame : public ::testing::Test
{
};

using ConsoleEffects = ::testing::Types<
    DugiakGriasoxKrizz::DugiakGriasoxKrizz, DugiakGriasoxKvoashaeng::DugiakGriasoxKvoashaeng,
    DugiakGriasox2Krizz::DugiakGriasox2Krizz, DugiakGriasox2Kvoashaeng::DugiakGriasox2Kvoashaeng,
    DugiakGriasox3Krizz::DugiakGriasox3Krizz, DugiakGriasox3Kvoashaeng::DugiakGriasox3Kvoashaeng,
    PlozezzGriasox::PlozezzGriasox, Griasox7Krizz::Griasox7Krizz, Griasox7Kvoashaeng::Griasox7Kvoashaeng,
    Griasox7Routeizz::Griasox7Routeizz, Griasox7Bryfask::Griasox7Bryfask, Griasox6Krizz::Griasox6Krizz,
    Griasox6Kvoashaeng::Griasox6Kvoashaeng, Griasox8KvoashaengDwo::Griasox8KvoashaengDwo,
    Griasox8TrekDwo::Griasox8TrekDwo, Griasox8KrizzDwo::Griasox8KrizzDwo,
    Griasox8KvoashaengSkork::Griasox8KvoashaengSkork, Griasox8TrekSkork::Griasox8TrekSkork,
    Griasox8KrizzSkork::Griasox8KrizzSkork, Griasox8KvoashaengSyr::Griasox8KvoashaengSyr,
    Griasox8TrekSyr::Griasox8TrekSyr, Griasox8KrizzSyr::Griasox8KrizzSyr,
    Griasox8TroukKrizz::Griasox8TroukKrizz, Griasox8TroukKvoashaeng::Griasox8TroukKvoashaeng>;
// Has to stand after the fixture and before the first typed test. Each of the five typed tests
// below is then instantiated for each of the 24 classes, making 120 tests, and a class missing
// from the list would be left out without an error.
TYPED_TEST_SUITE(ConsoleFrame, ConsoleEffects);

TYPED_TEST(ConsoleFrame, SeedsAdvanceOncePerFrameInBothOperations)
{
    // The seeds are state that lasts from one block to the next, so stepping them twice in a
    // frame, or skipping a frame, would change all the noise that follows.
    expectSeedsStepOncePerFrame<TypeParam>(testSignal(37));
}

TYPED_TEST(ConsoleFrame, ABlockOfNoFramesWritesNothingAndKeepsTheSeeds)
{
    // No signal is passed because there are no frames to feed. An effect that advanced its seeds
    // at the start of a block rather than inside the frame loop would fail here.
    expectNoFramesChangeNothing<TypeParam>();
}

TYPED_TEST(ConsoleFrame, InPlaceMatchesSeparateBuffers)
{
    // With shared buffers a frame's input is gone once its output is written. An effect that read
    // an input sample again after writing would differ from the run with separate buffers.
    expectInPlaceMatchesSeparate<TypeParam>(testSignal(64));
}

TYPED_TEST(ConsoleFrame, FloatOperationIsTheDoubleOneDithered)
{
    // Compares the left side of the float output with the double result plus dither, so the two
    // operations cannot drift apart in their processing.
    expectFloatIsTheDoubleDithered<TypeParam>(testSignal(48), Side::left);
}

TYPED_TEST(ConsoleFrame, TemplateTexts)
{
    TypeParam fx;
    char text[64] = {};
    char name[64] = {};
    // Takes the name from the effect itself, which lets one test body serve all the classes.
    fx.getEffectName(name);
    // Within the 32-byte buffer: a name of 24 letters loses the last one.
    expectTemplateTexts(fx, (std::string("tavirro ") + name).substr(0, 31));
    // Writable arrays are used because a string literal does not convert to a plain char pointer
    // in C++.
    char word[] = "plugAsSend";
    char other[] = "plugAsSends";
    EXPECT_EQ(fx.canDo(word), 1);
    // One extra letter is enough for a refusal, so the whole word is compared and not just its
    // beginning.
    EXPECT_EQ(fx.canDo(other), -1);
    // Out-of-range indices are answered with 0, false or an untouched buffer.
    EXPECT_EQ(fx.getParameter(-1), 0.0f);
    EXPECT_EQ(fx.getParameter(6), 0.0f);
    // The write has to be dropped without a trace: reading index 6 afterwards still gives 0 and
    // not 0.3.
    fx.setParameter(6, 0.3f);
    EXPECT_EQ(fx.getParameter(6), 0.0f);
    // Filled beforehand so that any write would show, even one that merely empties the text.
    std::strcpy(text, "untouched");
    fx.getParameterDisplay(6, text);
    fx.getParameterLabel(6, text);
    EXPECT_STREQ(text, "untouched");
    // Differs from the 0.5 in the text and is exact in binary, so a stray conversion would show in
    // the equality check.
    float value = 0.125f;
    EXPECT_FALSE(fx.parameterTextToValue(6, "0.5", &value));
    EXPECT_EQ(value, 0.125f);
    EXPECT_FALSE(fx.canConvertParameterTextToValue(6));
}

// The packed limit gives each lane the bits clampSample gives it: at and beyond both ends,
// for both zeros against a zero end, for infinities and for a NaN beside a number.
TEST(ConsoleLimit, PairGivesEachLaneTheBitsOfTheScalarLimit)
{
    // A NaN compares false with everything, so the result of a limit depends on the order of its
    // comparisons; the packed form must come out the same as the scalar one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Limits
    {
        double lo, hi;
    };
    // The ranges with an end at 0 test the sign of zero, because -0.0 and 0.0 compare equal and
    // either could be returned. In the last range both ends are -4, so each number ends up there.
    const Limits limits[] = {{-1.57079633, 1.57079633}, {-1.0, 1.0}, {0.0, 1.0}, {-1.0, 0.0}, {-4.0, -4.0}};
    // Holds the edges of the ranges, values just past them and far beyond, and both signs of zero,
    // infinity and NaN. The 1e-310 entries are subnormal and would show a flush to zero.
    const double values[] = {0.0,  -0.0, 0.5,       -0.5, 1.0,  -1.0, 1.57079633, -1.57079633, 2.0,    -2.0,
                             -4.0, 4.0,  1.0000001, inf,  -inf, nan,  -nan,       1e-310,      -1e-310};
    // Compares bit patterns because == cannot tell 0.0 from -0.0 and treats a NaN as unequal even
    // to itself.
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const Limits& l : limits)
        for (const double a : values)
            for (const double b : values)
            {
                // Each of the 19 values meets each other and itself in both lanes, 361 pairs for a
                // range, so a lane that picked up something from its neighbour would be caught.
                const StereoPair held = clampSamplePair(pairOf(a, b), l.lo, l.hi);
                // Lane 0 belongs to a and lane 1 to b; checking them separately also catches
                // swapped lanes.
                EXPECT_EQ(bits(held[0]), bits(clampSample(a, l.lo, l.hi)))
                    << a << " in " << l.lo << ".." << l.hi;
                EXPECT_EQ(bits(held[1]), bits(clampSample(b, l.lo, l.hi)))
                    << b << " in " << l.lo << ".." << l.hi;
            }
}
} // namespace
} // namespace taviromnivar
