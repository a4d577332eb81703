/*
 * Checks what the effects of this group present to a host: their records, parameter names,
 * displayed texts and the conversion of typed text into stored values. Most of it is driven by
 * tables, with a new effect made by name for each row, so no row depends on another. The last two
 * tests run each effect in kEffects with a bad sample or with parameter values and sample rates
 * far out of range.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace taviromnivar::testing
{
namespace
{
// The fifth value equals the number of names listed for the same effect in
// ParameterNamesAndDefaultTexts; the two entries with 0 are the ones tested as parameterless. An
// empty brace list means the effect belongs to none of the named groups. A change to a parameter
// list therefore touches both tables.
const RecordCase kRecords[] = {
    {"SkifliaskJoal",
     "Reverb",
     343,
     false,
     5,
     "2024-06-23",
     {"Basic", "Recommended", "Latest"},
     "SkifliaskJoal is a swiss army knife reverb with soft undersampling."},
    {"BryfaskJoal",
     "Reverb",
     350,
     false,
     4,
     "2024-05-25",
     {"Recommended", "Latest"},
     "BryfaskJoal is a cursed retro digital reverb!"},
    {"SkifazzSnaerk",
     "Reverb",
     363,
     true,
     7,
     "2022-11-21",
     {"Latest"},
     "SkifazzSnaerk is a wildly adjustable, strangely colorful reverb for deep and flexible spaces."},
    {"HiapraetworvTrykreizz",
     "Reverb",
     360,
     false,
     6,
     "2022-11-21",
     {"Recommended", "Latest"},
     "HiapraetworvTrykreizz is a flexible reverb plugin."},
    {"Snytwolt",
     "Reverb",
     365,
     true,
     2,
     "2022-11-21",
     {},
     "Snytwolt is simplified and tuned SkifazzSnaerk, adjusting everything for each optimum verb size."},
    {"Svedekon",
     "Reverb",
     366,
     true,
     7,
     "2026-09-18",
     {},
     "Svedekon is the most low-CPU matrix reverb I can make."},
    {"Svedekon2",
     "Reverb",
     355,
     true,
     6,
     "2026-09-18",
     {"Latest"},
     "Svedekon2 is more of the most low-CPU matrix reverb I can make."},
    {"SnaerkReifolm",
     "Reverb",
     325,
     false,
     0,
     "2026-10-17",
     {"Latest"},
     "SnaerkReifolm is a calibrated reference reverb plugin for reverb matrices."},
    {"SnaerkDwagrerv",
     "Reverb",
     337,
     false,
     0,
     "2025-06-14",
     {},
     "SnaerkDwagrerv is a calibrated reference reverb plugin for Householder matrices."},
    {"SnaerkFa",
     "Reverb",
     333,
     false,
     5,
     "2025-11-28",
     {"Latest"},
     "SnaerkFa is a classic artificial reverb for being opaque and textured."},
    {"SnaerkBrex",
     "Reverb",
     332,
     false,
     5,
     "2025-11-28",
     {"Basic", "Recommended", "Latest"},
     "SnaerkBrex is a classic artificial reverb that expands reverb shape."},
};

TEST(Reverbs2, RecordsAndFactories)
{
    expectRecords(kRecords);
}

// The two lists run in parallel by parameter index. The loop counts over names, so defaultTexts
// needs at least as many entries or it is read past its end.
struct ParamNames
{
    const char* effect;
    std::vector<std::string> names;
    std::vector<std::string> defaultTexts;
};

TEST(Reverbs2, ParameterNamesAndDefaultTexts)
{
    // Fractions are compared as eight characters with leading spaces, while stepped parameters
    // show a bare whole number or a word. The texts come from untouched instances, so a changed
    // default shows up here. Nonlin shows 0.0000 for a stored 0.5, because its display runs from
    // -1 to 1.
    const ParamNames cases[] = {
        {"SkifliaskJoal",
         {"Select", "Regen", "PoarkViark", "Predlay", "Wetness"},
         {"8", "  0.5000", "  1.0000", "  0.0000", "  0.2500"}},
        {"BryfaskJoal",
         {"Select", "Regen", "PoarkViark", "Dry/Wet"},
         {"8", "  0.0000", "  1.0000", "  1.0000"}},
        {"SkifazzSnaerk",
         {"Filter", "Damping", "Speed", "Vibrato", "RmSize", "Flavor", "Dry/Wet"},
         {"  1.0000", "  0.0000", "  0.0000", "  0.0000", "  0.5000", "  0.5000", "  1.0000"}},
        {"HiapraetworvTrykreizz",
         {"SmpRate", "Livenes", "Treble", "Bass", "Nonlin", "Dry/Wet"},
         {"44.1K", "  0.5000", "  0.5000", "  0.5000", "  0.0000", "  1.0000"}},
        {"Snytwolt", {"Big", "Wet"}, {"  0.5000", "  0.5000"}},
        {"Svedekon",
         {"RT60", "Furnish", "SolidWl", "ReflcWl", "Predlay", "Dry/Wet", "Distnce"},
         {"6", "3", "3", "3", "1194", "  0.5000", "  0.0000"}},
        {"Svedekon2",
         {"Damping", "UnSolid", "UnReflc", "Predlay", "Dry/Wet", "Distnce"},
         {"6", "3", "3", "538", "  0.5000", "  0.0000"}},
        {"SnaerkFa",
         {"Replace", "Poarkviark", "Filter", "Wider", "Dry/Wet"},
         {"  0.5000", "  1.0000", "  1.0000", "  0.0000", "  1.0000"}},
        {"SnaerkBrex",
         {"Replace", "Poarkviark", "Filter", "Wider", "Dry/Wet"},
         {"  0.5000", "  1.0000", "  1.0000", "  0.0000", "  1.0000"}},
    };
    for (const ParamNames& c : cases)
    {
        SCOPED_TRACE(c.effect);
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        for (std::size_t i = 0; i < c.names.size(); ++i)
        {
            const int32 index = static_cast<int32>(i);
            EXPECT_EQ(nameOf(*fx, index), c.names[i]);
            EXPECT_EQ(labelOf(*fx, index), "");
            EXPECT_EQ(displayOf(*fx, index), c.defaultTexts[i]) << c.names[i];
        }
    }
}

// For a refused text, stored and shown are placeholders that are not compared, which is why shown
// may be null there.
struct TypedCase
{
    const char* effect;
    int32 index;
    const char* text;
    bool accepted;
    float stored;
    const char* shown; // the display of the stored value, when accepted
};

TEST(Reverbs2, TypedValues)
{
    // A whole number n on a stepped parameter is stored as (n + 0.1) / span. For 3 that is 3.1 /
    // 16.999, about 0.1824; times 16.999 it is 3.1 again, which cuts to 3. The added 0.1 keeps
    // float rounding from dropping it to 2, and a span just under 17 keeps a stored 1.0 at 16.
    // Nonlin instead maps -1 to 1 onto 0 to 1, so 0.5 is stored as 0.75.
    const TypedCase cases[] = {
        {"SkifliaskJoal", 0, "3", true, static_cast<float>(3.1 / 16.999), "3"},
        {"SkifliaskJoal", 0, "16", true, static_cast<float>(16.1 / 16.999), "16"},
        {"SkifliaskJoal", 1, "0.25", true, 0.25f, "  0.2500"},
        {"SkifliaskJoal", 4, "wet", false, 0.0f, nullptr},
        {"BryfaskJoal", 0, "0", true, static_cast<float>(0.1 / 16.999), "0"},
        {"HiapraetworvTrykreizz", 0, "0.5", false, 0.0f, nullptr},
        {"HiapraetworvTrykreizz", 4, "-1", true, 0.0f, " -1.0000"},
        {"HiapraetworvTrykreizz", 4, "0.5", true, 0.75f, "  0.5000"},
        {"Svedekon", 0, "9", true, static_cast<float>(9.1 / 9.99), "9"},
        {"Svedekon", 1, "4", true, static_cast<float>(4.1 / 4.99), "4"},
        {"Svedekon", 4, "100", false, 0.0f, nullptr},
        {"Svedekon", 6, "0.3", true, 0.3f, "  0.3000"},
        {"Svedekon2", 3, "538", true, static_cast<float>(538.1 / 998.0), "538"},
        {"Svedekon2", 2, "2", true, static_cast<float>(2.1 / 4.99), "2"},
        {"SnaerkFa", 3, "0.75", true, 0.75f, "  0.7500"},
        {"Snytwolt", 0, "0.1", true, 0.1f, "  0.1000"},
    };
    for (const TypedCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " " + c.text);
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        // Whether a parameter can convert depends on its index, not on the text. "wet" is refused
        // as text although Wetness takes numbers, so that row expects true here and false below.
        // Another unreadable text for a convertible parameter would have to be added to this
        // condition.
        EXPECT_EQ(fx->canConvertParameterTextToValue(c.index), c.accepted || std::string(c.text) == "wet");
        // Lies outside every stored value in the table, so a conversion that reports success
        // without writing fails the comparison below.
        float value = -5.0f;
        EXPECT_EQ(fx->parameterTextToValue(c.index, c.text, &value), c.accepted);
        if (!c.accepted) continue;
        EXPECT_FLOAT_EQ(value, c.stored);
        // Completes the round trip: the stored value has to display as the number that was typed.
        EXPECT_EQ(displayOf(*fx, c.index, value), c.shown);
    }
}

TEST(Reverbs2, ParameterlessReferenceReverbsIgnoreEveryIndex)
{
    for (const char* name : {"SnaerkReifolm", "SnaerkDwagrerv"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        // With no parameters, even index 0 is past the end: the write must leave nothing to read
        // back. "untouched" is what the text helpers return when the effect writes nothing.
        fx->setParameter(0, 0.7f);
        EXPECT_EQ(fx->getParameter(0), 0.0f);
        EXPECT_EQ(nameOf(*fx, 0), "untouched");
        EXPECT_EQ(displayOf(*fx, 0), "untouched");
        EXPECT_FALSE(fx->canConvertParameterTextToValue(0));
    }
}
// The same eleven names as in kRecords. A new effect has to be added here too, or the two tests
// below do not run it.
const char* const kEffects[] = {"SkifliaskJoal",  "BryfaskJoal", "SkifazzSnaerk", "HiapraetworvTrykreizz",
                                "Snytwolt",       "Svedekon",    "Svedekon2",     "SnaerkReifolm",
                                "SnaerkDwagrerv", "SnaerkFa",    "SnaerkBrex"};

TEST(Reverbs2, OneBadInputSampleDoesNotRingForEver)
{
    // NaN and infinity are tried separately because they spread differently: a sum with NaN stays
    // NaN, while an infinity can pass a NaN check and become NaN later, when two infinities are
    // subtracted. In a feedback loop either could circulate without end.
    for (const char* name : kEffects)
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        {
            SCOPED_TRACE(name);
            auto fx = makeEffect(name);
            fx->sampleRate = 44100.0f;
            auto in = noise(20000, 77u);
            for (double& v : in) v *= 0.3;
            // Placed after 100 good samples, so the network already holds sound when the bad one
            // arrives.
            in[100] = bad;
            const auto out = runDouble(*fx, Stereo<double>{in, in});
            // The bad frame itself may carry the bad value on the dry path; the next
            // ticks may still interpolate towards it for a few frames.
            for (std::size_t i = 200; i < out.left.size(); ++i)
            {
                ASSERT_TRUE(std::isfinite(out.left[i])) << i;
                ASSERT_TRUE(std::isfinite(out.right[i])) << i;
            }
        }
}

// There is no expectation on the output: the test passes if all runs return, so an access outside
// a buffer shows only as a crash or in a memory checker.
TEST(Reverbs2, StoredValuesOutsideTheRangeStayInsideTheMemories)
{
    // Each value strains a different guard. NaN makes every ordered comparison false, so it can
    // slip through a clamp built from them; -3 would give negative lengths; 7.5 overshoots
    // moderately; 1e9 times a line length no longer fits an int32.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), -3.0f, 7.5f, 1e9f};
    for (const char* name : kEffects)
        for (const float value : values)
            for (const float rate : {0.0f, 22050.0f, 384000.0f})
            {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(value) + " " + std::to_string(rate));
                auto fx = makeEffect(name);
                fx->sampleRate = rate;
                // Ten indices are more than any effect here has, the largest count being 7, so
                // writes past the last parameter are covered too.
                for (int32 i = 0; i < 10; ++i) fx->setParameter(i, value);
                runDouble(*fx, testSignal(3000));
                // Runs on the same instance, so the float path starts from the state the double
                // path left.
                runFloat(*fx, Stereo<double>{testSignal(500), testSignal(500)});
            }
}
} // namespace
} // namespace taviromnivar::testing
