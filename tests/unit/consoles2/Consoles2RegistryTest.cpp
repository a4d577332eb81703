// The second group of console effects as the host core sees them: their registry
// records, the counts of the whole "Consoles" category, their parameter tables, their
// documentation texts and the per-sample frame they share.
#include "Consoles2Effects.h"
#include "unit/EffectTestSupport.h"

#include "host/Resources.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;

// The punctuation outside ASCII is written as UTF-8 bytes in hex escapes. A hex escape takes in
// every hex digit that follows it, so the space after each sequence matters: a letter such as a or
// e directly behind it would become part of the last byte.
const char* const kWKKrizz =
    "WKKrizz is Griasox5 and DugiakKaegrong, sittin\xE2\x80\x99 in a tree\xE2\x80\xA6 (i.e. both "
    "at once, on channels and buss)";
// Spelled out in full because the effect's own name opens the sentence; apart from that name the
// text matches the one above, and a change to one belongs in the other.
const char* const kWKKvoashaeng = "WKKvoashaeng is Griasox5 and DugiakKaegrong, sittin\xE2\x80\x99 in a "
                                  "tree\xE2\x80\xA6 (i.e. both at once, on channels and buss)";

// One row per effect, 21 in all. The number after the category is the place in the quality order,
// so Griasox9Krizz with 97 leads the list, and the number after the flag equals that effect's
// count of rows in kParamRows, for example 5 for GriasoxTNKvoashaeng. A new effect of this group
// needs a row here, its rows in kParamRows and an entry in Consoles2EffectTypes.
const std::vector<RecordCase> kRecords = {
    {"Griasox0Krizz",
     "Consoles",
     117,
     false,
     2,
     "2023-05-13",
     {"Recommended"},
     "Griasox0Krizz is a radical, minimalist Griasox system."},
    {"Griasox0Kvoashaeng",
     "Consoles",
     116,
     false,
     2,
     "2023-05-13",
     {"Recommended"},
     "Griasox0Kvoashaeng is a radical, minimalist Griasox system."},
    {"Griasox4Krizz",
     "Consoles",
     139,
     true,
     1,
     "2022-11-21",
     {},
     "Griasox4Krizz is the original Tavirro ITB mixing system, a two-plugin mix buss replacement for DAWs."},
    {"Griasox4Kvoashaeng",
     "Consoles",
     140,
     true,
     1,
     "2022-11-21",
     {},
     "Griasox4Kvoashaeng is the original Tavirro ITB mixing system, a two-plugin mix buss replacement for "
     "DAWs."},
    {"Griasox9Krizz",
     "Consoles",
     97,
     false,
     2,
     "2024-03-30",
     {"Recommended", "Latest"},
     "Griasox9Krizz is just the summing from GriasoxT."},
    {"Griasox9Kvoashaeng",
     "Consoles",
     98,
     false,
     2,
     "2024-05-19",
     {"Recommended", "Latest"},
     "Griasox9Kvoashaeng is just the summing from GriasoxT."},
    {"GriasoxTNKrizz",
     "Consoles",
     99,
     false,
     1,
     "2025-03-17",
     {"Recommended"},
     "GriasoxTNKrizz is the Tavirro take on the Quad Eight console."},
    {"GriasoxTNKvoashaeng",
     "Consoles",
     100,
     false,
     5,
     "2023-12-16",
     {"Recommended"},
     "GriasoxTNKvoashaeng is the Tavirro take on the Quad Eight console."},
    {"GriasoxRPKrizz",
     "Consoles",
     101,
     false,
     1,
     "2023-11-26",
     {"Recommended"},
     "GriasoxRPKrizz is the initial, bright take on the MCI console."},
    {"GriasoxRPKvoashaeng",
     "Consoles",
     102,
     false,
     6,
     "2023-11-26",
     {"Recommended"},
     "GriasoxRPKvoashaeng is the initial, bright take on the MCI console."},
    {"GriasoxGFKrizz",
     "Consoles",
     103,
     false,
     1,
     "2023-10-30",
     {},
     "GriasoxGFKrizz goes for the tone shaping of the classic MCI console!"},
    {"GriasoxGFKvoashaeng",
     "Consoles",
     104,
     false,
     6,
     "2023-10-30",
     {},
     "GriasoxGFKvoashaeng goes for the tone shaping of the classic MCI console!"},
    {"Griasox5Krizz",
     "Consoles",
     132,
     true,
     1,
     "2022-11-21",
     {},
     "Griasox5Krizz is a richer, warmer Griasox system."},
    {"Griasox5Kvoashaeng",
     "Consoles",
     133,
     true,
     1,
     "2022-11-21",
     {},
     "Griasox5Kvoashaeng is a richer, warmer Griasox system."},
    {"Griasox5SnoumBind",
     "Consoles",
     134,
     true,
     1,
     "2022-11-21",
     {},
     "Griasox5SnoumBind is a richer, warmer Griasox system."},
    {"R5PryrkKrizz",
     "Consoles",
     135,
     true,
     1,
     "2022-11-21",
     {},
     "R5PryrkKrizz is the original Griasox5 algorithm, with optional very gentle DC suppression."},
    {"R5PryrkKvoashaeng",
     "Consoles",
     136,
     true,
     1,
     "2022-11-21",
     {},
     "R5PryrkKvoashaeng is the original Griasox5 algorithm, with optional very gentle DC suppression."},
    {"GuzokvomKrizz",
     "Consoles",
     137,
     true,
     1,
     "2022-11-21",
     {},
     "GuzokvomKrizz is Griasox5 processing with powerful new acoustic distance effects."},
    {"GuzokvomKvoashaeng",
     "Consoles",
     138,
     true,
     1,
     "2022-11-21",
     {},
     "GuzokvomKvoashaeng is Griasox5 processing with powerful new acoustic distance effects."},
    {"WKKrizz", "Consoles", 130, true, 2, "2022-11-21", {}, kWKKrizz},
    {"WKKvoashaeng", "Consoles", 131, true, 2, "2022-11-21", {}, kWKKvoashaeng},
};

TEST(Consoles2Registry, EveryRecordIsRegisteredExactly)
{
    // The record's count and the instance's agree: the last index answers, the next not.
    for (const RecordCase& row : kRecords)
    {
        expectRegistered(row);
        expectFactoryBuilds(row);
    }
}

// Looks at the whole category, not just at the 21 effects in kRecords, so adding or removing any
// console effect means changing the totals and the range of orders below.
TEST(Consoles2Registry, TheConsolesCategoryIsComplete)
{
    auto& reg = TavirRegistry::registry();
    std::vector<int32> orders;
    int mono = 0;
    // The registry list holds records of all categories, so it is filtered by name and the quality
    // orders are gathered for the check of their sequence further down.
    for (const auto& record : reg.registry)
        if (record.category == "Consoles")
        {
            orders.push_back(record.qualityOrder);
            if (record.monoCapable) ++mono;
            EXPECT_LE(record.paramCount, 10) << record.name; // so all of them are offered
        }
    // A wrong total ends the test here, before the later checks report the same cause again for
    // one order after another.
    ASSERT_EQ(orders.size(), 45u);
    EXPECT_EQ(mono, 35);
    // Once sorted, the orders must be exactly 97, 98 and so on up to 97 + 44 = 141. A gap shifts
    // each later entry up by one and a duplicate shifts it down, so either one shows at the first
    // index where it occurs.
    std::sort(orders.begin(), orders.end());
    for (std::size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(orders[i], 97 + static_cast<int32>(i));
    // Asserted before the lookup because at() throws on a missing key, which would end the test
    // with an exception instead of a readable failure.
    ASSERT_EQ(reg.fxByCategoryAlpha.count("Consoles"), 1u);
    EXPECT_EQ(reg.fxByCategoryAlpha.at("Consoles").size(), 45u);
    const std::vector<std::string>& byQuality = reg.fxByCategoryQuality.at("Consoles");
    ASSERT_EQ(byQuality.size(), 45u);
    // The list by quality runs from the lowest order to the highest: Griasox9Krizz has 97. The
    // highest order in kRecords is 140, so the last place, 141, belongs to an effect outside this
    // group.
    EXPECT_EQ(byQuality.front(), "Griasox9Krizz");
    EXPECT_EQ(byQuality.back(), "PlozezzGriasox");
}

TEST(Consoles2Registry, DocumentationTextsInTheirForm)
{
    const ResourceFilesystem docs = getDocResources();
    for (const RecordCase& row : kRecords)
    {
        // The exception is checked as well, not just skipped: if a text is added for this effect,
        // the expectation fails and the branch has to go.
        if (std::string(row.name) == "R5PryrkKvoashaeng")
        {
            // the one offered effect without a text
            EXPECT_FALSE(isResourceFile(docs, std::string("res/tqpdoc/") + row.name + ".txt"));
            continue;
        }
        expectDocumentation(row.name, row.description);
    }
}

// One row per parameter: what a host reads and types.
const ParamCase kParamRows[] = {
    {"Griasox0Krizz", 0, "Vol", "", 0.5f, "  0.5000", true},
    {"Griasox0Krizz", 1, "Pan", "", 0.5f, "  0.5000", true},
    {"Griasox0Kvoashaeng", 0, "Vol", "", 0.5f, "  0.5000", true},
    {"Griasox0Kvoashaeng", 1, "Pan", "", 0.5f, "  0.5000", true},
    {"Griasox4Krizz", 0, "Trim", " ", 1.0f, "  1.0000", false},
    {"Griasox4Kvoashaeng", 0, "Trim", " ", 1.0f, "  1.0000", false},
    {"Griasox9Krizz", 0, "Pan", "", 0.5f, "  0.5000", true},
    {"Griasox9Krizz", 1, "Fader", "", 0.5f, "  0.5000", true},
    {"Griasox9Kvoashaeng", 0, "Pan", "", 0.5f, "  0.5000", true},
    {"Griasox9Kvoashaeng", 1, "Fader", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKrizz", 0, "Master", "", 1.0f, "  1.0000", true},
    {"GriasoxTNKvoashaeng", 0, "Treble", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKvoashaeng", 1, "Mid", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKvoashaeng", 2, "Bass", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKvoashaeng", 3, "Pan", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKvoashaeng", 4, "Fader", "", 0.5f, "  0.5000", true},
    {"GriasoxRPKrizz", 0, "Master", "", 1.0f, "  1.0000", true},
    {"GriasoxRPKvoashaeng", 0, "Treble", "", 0.5f, "  0.5000", true},
    {"GriasoxRPKvoashaeng", 1, "MidFreq", "", 0.25f, "  0.2500", true},
    {"GriasoxRPKvoashaeng", 2, "MidPeak", "", 0.0f, "  0.0000", true},
    {"GriasoxRPKvoashaeng", 3, "Bass", "", 0.5f, "  0.5000", true},
    {"GriasoxRPKvoashaeng", 4, "Pan", "", 0.5f, "  0.5000", true},
    {"GriasoxRPKvoashaeng", 5, "Fader", "", 0.5f, "  0.5000", true},
    {"GriasoxGFKrizz", 0, "Master", "", 1.0f, "  1.0000", true},
    {"GriasoxGFKvoashaeng", 0, "Treble", "", 0.5f, "  0.5000", true},
    {"GriasoxGFKvoashaeng", 1, "MidFreq", "", 0.25f, "  0.2500", true},
    {"GriasoxGFKvoashaeng", 2, "MidPeak", "", 0.0f, "  0.0000", true},
    {"GriasoxGFKvoashaeng", 3, "Bass", "", 0.5f, "  0.5000", true},
    {"GriasoxGFKvoashaeng", 4, "Pan", "", 0.5f, "  0.5000", true},
    {"GriasoxGFKvoashaeng", 5, "Fader", "", 0.5f, "  0.5000", true},
    {"Griasox5Krizz", 0, "Input", "", 1.0f, "  1.0000", true},
    {"Griasox5Kvoashaeng", 0, "Input", "", 1.0f, "  1.0000", true},
    {"Griasox5SnoumBind", 0, "Input", "", 1.0f, "  1.0000", true},
    {"R5PryrkKrizz", 0, "Center", "", 0.0f, "  0.0000", true},
    {"R5PryrkKvoashaeng", 0, "Center", "", 0.0f, "  0.0000", true},
    {"GuzokvomKrizz", 0, "Input", "", 1.0f, "  1.0000", true},
    {"GuzokvomKvoashaeng", 0, "Input", "", 1.0f, "  1.0000", true},
    {"WKKrizz", 0, "Gain", "", 1.0f, "  1.0000", true},
    {"WKKrizz", 1, "Drive", "", 1.0f, "  1.0000", true},
    {"WKKvoashaeng", 0, "Gain", "", 1.0f, "  1.0000", true},
    {"WKKvoashaeng", 1, "Drive", "", 1.0f, "  1.0000", true},
};

// Runs the table check first, then works through each row on its own instance: store, read back,
// display, and parse typed text.
TEST(Consoles2Registry, ParameterTables)
{
    expectParameters(kParamRows);
    std::set<std::string> covered;
    for (const ParamCase& row : kParamRows)
    {
        SCOPED_TRACE(std::string(row.effect) + " " + std::to_string(row.index));
        covered.insert(row.effect);
        // A new instance for each row keeps values set for one parameter from reaching the next
        // row.
        auto fx = makeEffect(row.effect);
        ASSERT_NE(fx, nullptr);
        char text[32];
        // Every display is the stored value itself, unscaled.
        fx->setParameter(row.index, 0.8125f);
        // 0.8125 is 13/16, which a float holds exactly and four decimals print without rounding,
        // so both the value and its text can be compared for equality.
        EXPECT_EQ(fx->getParameter(row.index), 0.8125f);
        fx->getParameterDisplay(row.index, text);
        EXPECT_STREQ(text, "  0.8125");
        fx->setParameter(row.index, 1.75f); // stored unclamped
        EXPECT_EQ(fx->getParameter(row.index), 1.75f);

        EXPECT_EQ(fx->canConvertParameterTextToValue(row.index), row.typeable);
        // The starting value 0.125 differs from the typed 0.35, so a refused conversion that still
        // wrote to the output would be noticed.
        float value = 0.125f;
        // The leading blank and the unit behind the number must not disturb the parsing.
        // Parameters that are not typeable, here the two Griasox4 trims, refuse even a valid
        // number.
        EXPECT_EQ(fx->parameterTextToValue(row.index, " 0.35 dB", &value), row.typeable);
        EXPECT_EQ(value, row.typeable ? 0.35f : 0.125f); // typed numbers are stored as they are
        // Text without a number is refused for every parameter, and the value keeps what the
        // previous call left: 0.35 where typing works, 0.125 where it does not.
        EXPECT_FALSE(fx->parameterTextToValue(row.index, "loud", &value));
        EXPECT_EQ(value, row.typeable ? 0.35f : 0.125f);
    }
    // The set folds the 41 rows into one entry per effect, so an effect that has a record but no
    // parameter rows makes the count fall short.
    EXPECT_EQ(covered.size(), kRecords.size());
}

// The frame properties, checked on every effect of the group.
template <class Effect> class Consoles2Frame : public ::testing::Test
{
};

using Consoles2EffectTypes =
    ::testing::Types<Griasox0Krizz::Griasox0Krizz, Griasox0Kvoashaeng::Griasox0Kvoashaeng,
                     Griasox4Krizz::Griasox4Krizz, Griasox4Kvoashaeng::Griasox4Kvoashaeng,
                     Griasox9Krizz::Griasox9Krizz, Griasox9Kvoashaeng::Griasox9Kvoashaeng,
                     GriasoxTNKrizz::GriasoxTNKrizz, GriasoxTNKvoashaeng::GriasoxTNKvoashaeng,
                     GriasoxRPKrizz::GriasoxRPKrizz, GriasoxRPKvoashaeng::GriasoxRPKvoashaeng,
                     GriasoxGFKrizz::GriasoxGFKrizz, GriasoxGFKvoashaeng::GriasoxGFKvoashaeng,
                     Griasox5Krizz::Griasox5Krizz, Griasox5Kvoashaeng::Griasox5Kvoashaeng,
                     Griasox5SnoumBind::Griasox5SnoumBind, R5PryrkKrizz::R5PryrkKrizz,
                     R5PryrkKvoashaeng::R5PryrkKvoashaeng, GuzokvomKrizz::GuzokvomKrizz,
                     GuzokvomKvoashaeng::GuzokvomKvoashaeng, WKKrizz::WKKrizz, WKKvoashaeng::WKKvoashaeng>;
// Each TYPED_TEST below is instantiated once for every type in the list, and this line has to come
// before them. An effect left out of the list gets none of the frame checks.
TYPED_TEST_SUITE(Consoles2Frame, Consoles2EffectTypes);

TYPED_TEST(Consoles2Frame, SeedsAdvanceOncePerFrameInBothOperations)
{
    expectSeedsStepOncePerFrame<TypeParam>(testSignal(37));
}

// The promise covers the output and the seeds, not all state: Griasox4 still takes over its trim
// and Griasox9 still shifts its glide values in an empty block, as their own tests expect.
TYPED_TEST(Consoles2Frame, ABlockOfNoFramesWritesNothingAndKeepsTheSeeds)
{
    expectNoFramesChangeNothing<TypeParam>();
}

// A host may pass the same buffers for input and output, so an effect must have read a frame's
// input before it writes that frame's output.
TYPED_TEST(Consoles2Frame, InPlaceMatchesSeparateBuffers)
{
    expectInPlaceMatchesSeparate<TypeParam>(testSignal(300));
}

TYPED_TEST(Consoles2Frame, FloatOperationIsTheDoubleOneDithered)
{
    expectFloatIsTheDoubleDithered<TypeParam>(testSignal(48), Side::right);
}

TYPED_TEST(Consoles2Frame, LeftAndRightAreIndependent)
{
    // A signal on the left only leaves the right channel as it would be on silence.
    const std::vector<double> signal = testSignal(200);
    // Must be as long as the signal, since the two are passed together as the left and right
    // channel of one block.
    const std::vector<double> silence(200, 0.0);
    Seeded<TypeParam> both;
    const Stereo<double> a = runDouble(both, signal, silence);
    Seeded<TypeParam> quiet;
    const Stereo<double> b = runDouble(quiet, silence, silence);
    // Compared for exact equality, which works because both instances start from the same state
    // and get the same right input. Even the smallest leak from the left channel would show.
    EXPECT_EQ(a.right, b.right);
}

TYPED_TEST(Consoles2Frame, TemplateTexts)
{
    TypeParam fx;
    char name[64] = {};
    char text[64] = {};
    fx.getEffectName(name);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. It is true for the two Griasox4 effects, which report their plain name and answer an
    // unknown capability with 0, where the others use the prefixed name and answer -1.
    const bool bare = std::string(name).rfind("Griasox4", 0) == 0;
    expectTemplateTexts(fx, bare ? std::string(name) : std::string("tavirro ") + name);
    char word[] = "x2in2out";
    // One letter longer than the known word, so a comparison that stops at the known word's length
    // would wrongly accept it.
    char other[] = "x2in2outs";
    EXPECT_EQ(fx.canDo(word), 1);
    EXPECT_EQ(fx.canDo(other), bare ? 0 : -1);
    // The largest effects here have six parameters, 0 to 5, so index 6 is out of range for every
    // type in the list. Reading it gives 0 and writing to it is ignored.
    EXPECT_EQ(fx.getParameter(6), 0.0f);
    fx.setParameter(6, 0.3f);
    EXPECT_EQ(fx.getParameter(6), 0.0f);
    // The marker text shows that display and label leave the caller's buffer alone for an index
    // out of range, rather than clearing it.
    std::strcpy(text, "untouched");
    fx.getParameterDisplay(6, text);
    fx.getParameterLabel(6, text);
    EXPECT_STREQ(text, "untouched");
    float value = 0.125f;
    EXPECT_FALSE(fx.parameterTextToValue(6, "0.5", &value));
    EXPECT_EQ(value, 0.125f);
}
} // namespace
} // namespace taviromnivar
