/*
 * Checks the effect registry on a small hand-made sample, whose contents fix the expected orders
 * and counts, and then on the registry the module itself fills. The sample goes through
 * registration, index building and, in some tests, pruning. Its indices refer to records by
 * position or by name, so the tests check them again after pruning has moved records.
 */
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace taviromnivar::TavirRegistry
{
namespace
{
// The description defaults to a non-empty text because a record with an empty one is not
// registered.
tqReg record(const char* name, const char* category, int32 quality, int32 params,
             const char* description = "d", std::vector<std::string> collections = {})
{
    tqReg r;
    r.name = name;
    r.category = category;
    r.qualityOrder = quality;
    r.description = description;
    r.paramCount = params;
    r.releaseDate = "2024-01-01";
    r.collections = std::move(collections);
    return r;
}

// A registry as the module would hold it after load: records in name order.
Registry synthetic()
{
    // The records carry the edge cases: an empty description, a collection listed twice, 12 and
    // exactly 10 parameters, a negative quality, and names starting with a lower-case or a
    // non-ASCII letter.
    Registry registry;
    const tqReg records[] = {
        record("Alpha", "Dynamics", 3, 2, "d", {"Basic", "Latest"}),
        record("Alpha2", "Dynamics", 1, 2, "d", {"Latest", "Latest"}),
        record("Beta", "Ambience", 0, 4, "d", {"Recommended"}),
        record("Empty", "Dynamics", 9, 1, ""),
        record("Wide", "Unclassified", -1, 12),
        record("Zed", "Dynamics", 2, 10, "d", {"Latest", "Recommended"}),
        record("aLower", "Dynamics", 4, 0),
        record("\xc3\x89lan", "Utility", 5, 3, "\xe2\x80\x9cquoted\xe2\x80\x9d\xe2\x80\xa6"),
    };
    for (const tqReg& r : records) registry.registerEffect(r);
    // Positions are only known once the last record is in, so the indices are built after the
    // loop.
    registry.buildRegistryIndices();
    return registry;
}

std::vector<std::string> names(const Registry& registry, const std::vector<int32>& order)
{
    std::vector<std::string> out;
    for (int32 p : order) out.push_back(registry.registry[static_cast<std::size_t>(p)].name);
    return out;
}
} // namespace

TEST(Registry, EmptyDescriptionsAddNothing)
{
    const Registry registry = synthetic();
    // Eight records go in and "Empty" is dropped, which leaves seven.
    EXPECT_EQ(registry.size(), 7);
    EXPECT_FALSE(registry.find("Empty").has_value());
}

TEST(Registry, IndexInvariants)
{
    for (bool pruned : {false, true})
    {
        Registry registry = synthetic();
        if (pruned) registry.pruneRegistry();
        const int32 n = registry.size();
        EXPECT_EQ(static_cast<int32>(registry.nameToIndex.size()), n);
        for (int32 i = 0; i < n; ++i)
            EXPECT_EQ(registry.nameToIndex.at(registry.registry[static_cast<std::size_t>(i)].name), i);
        for (const auto* order : {&registry.fxAlphaOrder, &registry.fxQualityOrder})
        {
            // Sorting a copy and finding i at place i proves that the order is a permutation: no
            // position is missing, repeated or out of range.
            std::vector<int32> sorted = *order;
            std::sort(sorted.begin(), sorted.end());
            for (int32 i = 0; i < n; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
        }
        // alphaIndex is the inverse of fxAlphaOrder. Before pruning Beta is record 2 and comes
        // first in the order, so fxAlphaOrder[0] is 2 and record 2 has alphaIndex 0.
        for (int32 k = 0; k < n; ++k)
            EXPECT_EQ(
                registry
                    .registry[static_cast<std::size_t>(registry.fxAlphaOrder[static_cast<std::size_t>(k)])]
                    .alphaIndex,
                k);
        EXPECT_EQ(registry.fxByCategoryAlpha.size(), registry.fxByCategoryQuality.size());
        for (const auto& [category, list] : registry.fxByCategoryAlpha)
            EXPECT_EQ(list.size(), registry.fxByCategoryQuality.at(category).size());
    }
}

TEST(Registry, ByteWiseOrders)
{
    const Registry registry = synthetic();
    // Categories byte-wise; inside one, upper case before lower case, a prefix first.
    EXPECT_EQ(names(registry, registry.fxAlphaOrder),
              (std::vector<std::string>{"Beta", "Alpha", "Alpha2", "Zed", "aLower", "Wide", "\xc3\x89lan"}));
    // Category decides before quality: Wide has the lowest quality, -1, yet follows the whole of
    // Dynamics because "Unclassified" sorts later.
    EXPECT_EQ(names(registry, registry.fxQualityOrder),
              (std::vector<std::string>{"Beta", "Alpha2", "Zed", "Alpha", "aLower", "Wide", "\xc3\x89lan"}));
    EXPECT_EQ(registry.fxByCategoryQuality.at("Dynamics"),
              (std::vector<std::string>{"Alpha2", "Zed", "Alpha", "aLower"}));
}

TEST(Registry, CollectionsHoldEachNameOnce)
{
    const Registry registry = synthetic();
    // Alpha, Alpha2 and Zed; the second "Latest" of Alpha2 adds nothing.
    EXPECT_EQ(registry.fxByCollection.at("Latest").size(), 3u);
    EXPECT_EQ(registry.fxByCollection.at("Basic").size(), 1u);
    EXPECT_EQ(registry.fxByCollection.at("Recommended").count("Zed"), 1u);
    EXPECT_EQ(registry.fxByCollection.count("All"), 0u);
}

TEST(Registry, PruningDropsRecordsOfMoreThanTenParametersOnly)
{
    Registry registry = synthetic();
    registry.pruneRegistry();
    EXPECT_EQ(registry.size(), 6);
    EXPECT_FALSE(registry.find("Wide").has_value());
    EXPECT_TRUE(registry.find("Zed").has_value()); // exactly ten stays
    EXPECT_EQ(registry.fxByCategoryAlpha.count("Unclassified"), 0u);
    // Copies taken after the first pruning show that a second one changes neither index.
    const auto positions = registry.nameToIndex;
    const auto alpha = registry.fxAlphaOrder;
    registry.pruneRegistry();
    EXPECT_EQ(registry.nameToIndex, positions);
    EXPECT_EQ(registry.fxAlphaOrder, alpha);
}

TEST(Registry, LookupsNeverInsert)
{
    const Registry registry = synthetic();
    EXPECT_FALSE(registry.find("Missing").has_value());
    EXPECT_FALSE(registry.find("").has_value());
    EXPECT_EQ(registry.nameToIndex.size(), 7u);
}

TEST(Registry, TheModuleRegistryIsInNameOrderWhateverTheLinkOrder)
{
    const Registry& module = registry();
    // The strict comparison also rules out two records of the same name.
    for (int32 i = 1; i < module.size(); ++i)
        EXPECT_LT(module.registry[static_cast<std::size_t>(i - 1)].name,
                  module.registry[static_cast<std::size_t>(i)].name);
    for (const tqReg& r : module.registry)
    {
        EXPECT_FALSE(r.description.empty()) << r.name;
        // A null factory ends the test here, since the next lines call through it.
        ASSERT_NE(r.factory, nullptr) << r.name;
        auto a = r.factory();
        auto b = r.factory();
        // Both objects are still alive, so differing addresses prove that each call makes its own
        // instance.
        EXPECT_NE(a.get(), b.get());
        const tqReg copy = r;
        EXPECT_EQ(typeid(*copy.factory()), typeid(*a));
    }
}
} // namespace taviromnivar::TavirRegistry
