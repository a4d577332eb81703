// The catalogue's categories against the counts the library is made of: a category whose
// effects are all present must have exactly its offered effects, its mono-capable share
// and its contiguous range of quality ranks. Categories still being filled are listed.
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>

namespace taviromnivar::TavirRegistry
{
namespace
{
// Groups the pruned registry by category and holds each group against a row of the table: its
// size, its mono-capable effects and its set of ranks. A group that is too small is only named in
// the printed list at the end, while one that is too large stops the test. The last loop then
// looks the other way, for effects whose category has no row.
struct CategoryCounts
{
    const char* category;
    int offered;
    int firstRank;
    int lastRank;
    int mono;
};

// Ranks are inclusive, so Ambience has 0 to 24 for 25 effects. Clipping spans ten ranks, 87 to 96,
// for nine effects because kUnusedRank lies inside it.
const CategoryCounts kCategories[] = {
    {"Ambience", 25, 0, 24, 14},       {"Amp Sims", 17, 25, 41, 16},     {"Bass", 10, 42, 51, 5},
    {"Biquads", 9, 52, 60, 9},         {"Brightness", 26, 61, 86, 26},   {"Clipping", 9, 87, 96, 9},
    {"Consoles", 45, 97, 141, 35},     {"Distortion", 14, 142, 155, 14}, {"Dithers", 23, 156, 178, 21},
    {"Dynamics", 35, 179, 213, 15},    {"Effects", 28, 214, 241, 24},    {"Filter", 53, 242, 294, 50},
    {"Lo-Fi", 21, 295, 315, 20},       {"Noise", 9, 316, 324, 8},        {"Reverb", 42, 325, 366, 9},
    {"Saturation", 18, 367, 384, 18},  {"Stereo", 12, 385, 396, 0},      {"Subtlety", 20, 397, 416, 18},
    {"Tape", 12, 417, 428, 10},        {"Tone Color", 17, 429, 445, 16}, {"Utility", 38, 446, 483, 9},
    {"XYZ Filters", 24, 484, 507, 24},
};

// The one rank that no offered effect holds.
constexpr int kUnusedRank = 95;
} // namespace

TEST(CategoryCounts, CompleteCategoriesMatchTheirCounts)
{
    Registry offered = registry();
    offered.pruneRegistry();
    std::map<std::string, std::vector<const tqReg*>> byCategory;
    // The map points into offered.registry, so pruning has to come first; removing records
    // afterwards would leave the pointers stale.
    for (const tqReg& record : offered.registry) byCategory[record.category].push_back(&record);

    std::set<std::string> known;
    std::string incomplete;
    for (const CategoryCounts& c : kCategories)
    {
        known.insert(c.category);
        // A category without effects gets an empty entry here and so counts as incomplete.
        const auto& records = byCategory[c.category];
        ASSERT_LE(static_cast<int>(records.size()), c.offered) << c.category;
        if (static_cast<int>(records.size()) < c.offered)
        {
            incomplete += std::string(" ") + c.category;
            continue;
        }
        int mono = 0;
        std::set<int> ranks;
        for (const tqReg* r : records)
        {
            mono += r->monoCapable ? 1 : 0;
            EXPECT_TRUE(ranks.insert(r->qualityOrder).second)
                << c.category << ": rank " << r->qualityOrder << " twice";
        }
        EXPECT_EQ(mono, c.mono) << c.category;
        std::set<int> expected;
        for (int rank = c.firstRank; rank <= c.lastRank; ++rank)
            if (rank != kUnusedRank) expected.insert(rank);
        // Comparing whole sets reports a missing rank as well as one from outside the range.
        EXPECT_EQ(ranks, expected) << c.category;
    }
    for (const auto& [category, records] : byCategory)
        EXPECT_TRUE(known.count(category) > 0 || records.empty())
            << "an offered effect in \"" << category << "\"";
    if (!incomplete.empty()) std::cout << "categories still being filled:" << incomplete << "\n";
}
} // namespace taviromnivar::TavirRegistry
