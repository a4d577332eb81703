// The registration rows of the unlisted effects: what each row holds, that only the two
// rows with a description reach the registry, and that the pruning of every processor
// construction drops those two again.
#include "UnlistedEffects.h"

#include <algorithm>

namespace taviromnivar::testing
{
namespace
{
// The fifth value is paramCount, which drives the boundary checks below, so a change to an
// effect's parameters needs a change here. Only RKiafolt and Fopeix carry a description, the last
// value.
const RecordCase kRows[] = {
    {"FyltBT4", "Unclassified", -1, true, 8, "2026-06-20", {}, ""},
    {"RKiafolt", "Unclassified", -1, true, 12, "2023-04-12", {}, "RKiafolt is an Tavirro channel strip."},
    {"Poamoark", "Unclassified", -1, false, 4, "2026-10-17", {}, ""},
    {"Fopeix",
     "Unclassified",
     -1,
     true,
     13,
     "2022-11-21",
     {},
     "Fopeix is a Chebyshev filter, that adds harmonics."},
    {"ZhenaendSaejoazz", "Unclassified", -1, true, 10, "2026-08-16", {}, ""},
    {"ZhenaendZheshis", "Unclassified", -1, true, 10, "2026-08-16", {}, ""},
    {"DugiakGriasox4Krizz", "Unclassified", -1, false, 3, "2026-06-20", {}, ""},
    {"DugiakGriasox4Kvoashaeng", "Unclassified", -1, false, 3, "2026-06-20", {}, ""},
    {"Joasvyr3", "Unclassified", -1, true, 3, "2026-08-16", {}, ""},
    {"Brupon", "Unclassified", -1, true, 3, "2026-08-16", {}, ""},
    {"GlaeflaelmBoboas", "Unclassified", -1, false, 3, "2026-10-17", {}, ""},
};
} // namespace

TEST(UnlistedRecords, EachRowHoldsItsFieldsAndBuildsItsEffect)
{
    for (const RecordCase& c : kRows)
    {
        SCOPED_TRACE(c.name);
        const TavirRegistry::tqReg* row = rowOf(c.name);
        ASSERT_NE(row, nullptr);
        expectRecordFields(*row, c);
        // The row keeps -1; an alphabetical position is given only to the copy held by the
        // registry, which the next test finds at 0 or more.
        EXPECT_EQ(row->alphaIndex, -1);
        auto effect = row->factory();
        ASSERT_NE(effect, nullptr);
        char name[32] = "";
        EXPECT_TRUE(effect->getEffectName(name));
        EXPECT_STREQ(name, c.name);
        // Every index below the count answers; the one at the count is ignored.
        char text[32] = "untouched";
        effect->getParameterName(c.paramCount - 1, text);
        EXPECT_STRNE(text, "untouched");
        // The sentinel is written again, because the call before has replaced it with a name.
        std::strcpy(text, "untouched");
        effect->getParameterName(c.paramCount, text);
        EXPECT_STREQ(text, "untouched");
        // An index equal to the count must not reach beyond the last parameter: the set is ignored
        // and the get returns 0.
        effect->setParameter(c.paramCount, 0.75f);
        EXPECT_EQ(effect->getParameter(c.paramCount), 0.0f);
        EXPECT_FALSE(effect->canConvertParameterTextToValue(c.paramCount));
        EXPECT_TRUE(effect->canConvertParameterTextToValue(c.paramCount - 1));
    }
}

TEST(UnlistedRecords, OnlyTheTwoWithADescriptionEnterTheRegistryAtLoad)
{
    const auto& reg = TavirRegistry::registry();
    for (const std::string& name : kUnlistedNames)
    {
        const bool described = name == "RKiafolt" || name == "Fopeix";
        EXPECT_EQ(reg.find(name).has_value(), described) << name;
    }
    // ASSERT stops before the at() below, which would throw on a missing category.
    ASSERT_EQ(reg.fxByCategoryAlpha.count("Unclassified"), 1u);
    EXPECT_EQ(reg.fxByCategoryAlpha.at("Unclassified"), (std::vector<std::string>{"Fopeix", "RKiafolt"}));
    for (const char* name : {"RKiafolt", "Fopeix"})
        EXPECT_GE(reg.registry[static_cast<std::size_t>(*reg.find(name))].alphaIndex, 0) << name;
}

TEST(UnlistedRecords, ThePruningOfAProcessorDropsThemAndASecondChangesNothing)
{
    // Works on a copy, so the shared registry keeps both records for the other tests.
    TavirRegistry::Registry pruned = TavirRegistry::registry();
    const int32 before = pruned.size();
    pruned.pruneRegistry();
    EXPECT_EQ(pruned.size(), before - 2);
    for (const std::string& name : kUnlistedNames) EXPECT_FALSE(pruned.find(name).has_value()) << name;
    // The category key itself goes; an empty list must not stay behind.
    EXPECT_EQ(pruned.fxByCategoryAlpha.count("Unclassified"), 0u);
    // Both order lists must shrink with the registry, or they would still list records that are
    // gone.
    EXPECT_EQ(pruned.fxAlphaOrder.size(), pruned.registry.size());
    EXPECT_EQ(pruned.fxQualityOrder.size(), pruned.registry.size());

    TavirRegistry::Registry again = pruned;
    // Pruning runs with every processor construction, so a repeat must leave the names, indices
    // and orders as they are.
    again.pruneRegistry();
    EXPECT_EQ(again.nameToIndex, pruned.nameToIndex);
    EXPECT_EQ(again.fxAlphaOrder, pruned.fxAlphaOrder);
    EXPECT_EQ(again.fxQualityOrder, pruned.fxQualityOrder);
    EXPECT_EQ(again.fxByCategoryAlpha, pruned.fxByCategoryAlpha);
}

TEST(UnlistedRecords, TheAppendTestIsOnTheLengthOfTheDescription)
{
    TavirRegistry::Registry reg;
    // A copy, so the changed description does not reach the stored row.
    TavirRegistry::tqReg row = *rowOf("Joasvyr3");
    reg.registerEffect(row);
    EXPECT_EQ(reg.size(), 0);
    // A single space is enough: the text is neither trimmed nor judged by its content.
    row.description = " ";
    reg.registerEffect(row);
    EXPECT_EQ(reg.size(), 1);
}
} // namespace taviromnivar::testing
