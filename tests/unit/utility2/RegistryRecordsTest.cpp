/*
 * Looks up thirteen effects by name in the registry and compares each entry with a row of
 * constants. It then builds the effect through the entry's factory and asks that instance for its
 * name and parameter names, so the metadata and the real object are held to the same row. One loop
 * covers the whole table, so a new row is tested without further code.
 */
#include "UtilityTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar
{
namespace
{
struct ExpectedRecord
{
    // Serves as lookup key, as the expected record name and as the name the built instance
    // reports, where it must fit 32 bytes with its terminator.
    const char* name;
    int32 qualityOrder;
    bool monoCapable;
    const char* description;
    // Also the first index past the parameters: 5 means indices 0 to 4 are valid and 5 is not.
    int32 paramCount;
    const char* releaseDate;
    std::vector<std::string> collections;
};

const ExpectedRecord kRecords[] = {
    {"Gluzz",
     463,
     false,
     "Gluzz is a room simulator for headphone mixers.",
     5,
     "2024-08-18",
     {"Recommended", "Latest"}},
    {"GluzzTQ",
     462,
     false,
     "GluzzTQ is Dorvan's Tavirro room, in a plugin, for headphone mixers.",
     1,
     "2025-02-09",
     {"Recommended", "Latest"}},
    {"PoarkSoazhaelt",
     482,
     false,
     "PoarkSoazhaelt isolates clicks and vinyl crackles to remove them.",
     5,
     "2025-03-30",
     {"Latest"}},
    {"BolBriadreing", 448, false, "BolBriadreing is a groove-oriented time reference.", 8, "2025-03-17", {}},
    {"BolBriadreing2",
     447,
     false,
     "BolBriadreing2 is a groove-oriented time reference.",
     9,
     "2025-10-24",
     {}},
    {"BolBriadreing3",
     446,
     false,
     "BolBriadreing3 is a groove-oriented time reference.",
     5,
     "2026-05-09",
     {"Recommended", "Latest"}},
    {"GeinGavroalm",
     461,
     false,
     "GeinGavroalm is ruthless dubplate mastering for electronic music.",
     0,
     "2025-03-17",
     {"Basic"}},
    {"GeinGavroalm2",
     460,
     false,
     "GeinGavroalm2 is like an ITB mastering house for electronic music.",
     3,
     "2025-03-30",
     {"Recommended", "Latest"}},
    {"gZiangGezourv",
     474,
     true,
     "gZiangGezourv is a Griasox-like encode/decode pair, but much more extreme.",
     2,
     "2022-11-21",
     {"Latest"}},
    {"gZiangSedyk",
     475,
     true,
     "gZiangSedyk is a Griasox-like encode/decode pair, but much more extreme.",
     2,
     "2022-11-21",
     {"Latest"}},
    {"NTSvofloam", 471, false, "NTSvofloam multiplies each channel by the other!", 0, "2025-01-26", {}},
    {"NTSvofloam2",
     470,
     false,
     "NTSvofloam2 multiplies each channel by the other, plus Soar!",
     1,
     "2025-02-16",
     {}},
    {"NTSvofloam3",
     469,
     false,
     "NTSvofloam3 gates one channel by the other, roughly or cleanly.",
     2,
     "2026-05-09",
     {"Latest"}},
};

TEST(UtilityRecords, EachEffectIsRegisteredWithItsRecord)
{
    TavirRegistry::Registry& reg = TavirRegistry::registry();
    for (const ExpectedRecord& expected : kRecords)
    {
        SCOPED_TRACE(expected.name);
        const auto position = reg.find(expected.name);
        // A failed lookup ends the whole test, leaving later rows unchecked, because the next line
        // dereferences the position.
        ASSERT_TRUE(position.has_value());
        const TavirRegistry::tqReg& record = reg.registry[static_cast<std::size_t>(*position)];
        EXPECT_EQ(record.name, expected.name);
        EXPECT_EQ(record.category, "Utility");
        EXPECT_EQ(record.qualityOrder, expected.qualityOrder);
        EXPECT_EQ(record.monoCapable, expected.monoCapable);
        EXPECT_EQ(record.description, expected.description);
        EXPECT_EQ(record.paramCount, expected.paramCount);
        EXPECT_EQ(record.releaseDate, expected.releaseDate);
        EXPECT_EQ(record.collections, expected.collections);

        // The factory builds the effect the record names, with that many parameters.
        std::unique_ptr<TavirOmnivarBase> fx = record.factory();
        ASSERT_NE(fx, nullptr);
        // Zero filled, so the comparison reads a terminated string even if the effect writes
        // nothing.
        char name[32] = {};
        EXPECT_TRUE(fx->getEffectName(name));
        EXPECT_STREQ(name, expected.name);
        // The marker shows whether a call wrote anything. Index paramCount must leave it alone;
        // for GeinGavroalm, with no parameters, that is already index 0.
        char text[32] = "untouched";
        fx->getParameterName(expected.paramCount, text);
        EXPECT_STREQ(text, "untouched");
        // Avoids asking for index -1 when there are no parameters. Together with the check above
        // this pins the count from both sides: for Gluzz, index 5 must leave the marker and index
        // 4 must replace it.
        if (expected.paramCount > 0)
        {
            fx->getParameterName(expected.paramCount - 1, text);
            EXPECT_STRNE(text, "untouched");
        }
    }
}
} // namespace
} // namespace taviromnivar
