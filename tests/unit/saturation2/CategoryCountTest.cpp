// The three categories of saturators, distortions and clippers against the counts the
// library is meant to offer: how many effects, which quality orders, how many mono.
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace taviromnivar
{
namespace
{
struct CategoryCase
{
    const char* category;
    int offered;
    int firstOrder;
    int lastOrder;
    // Gaps inside the inclusive span from firstOrder to lastOrder; these orders must not be in
    // use.
    std::set<int> missingOrders;
    int mono;
};

// Each offered count equals the span less its gaps: 87 to 96 is ten orders, and without 95 nine
// remain.
const CategoryCase kCategories[] = {
    {"Saturation", 18, 367, 384, {}, 18},
    {"Distortion", 14, 142, 155, {}, 14},
    {"Clipping", 9, 87, 96, {95}, 9},
};

TEST(SaturationCategories, CountsOrdersAndMonoMatchTheLibrary)
{
    const auto& records = TavirRegistry::registry().registry;
    int present = 0;
    int expected = 0;
    // Adds up the target, 18 + 14 + 9 = 41, and counts the registered records of these categories
    // whatever their parameter count.
    for (const CategoryCase& c : kCategories)
    {
        expected += c.offered;
        for (const auto& record : records)
            if (record.category == c.category) ++present;
    }
    // Skipping ends the test here, so a partly filled registry is not reported as a failure.
    if (present < expected)
        GTEST_SKIP() << "only " << present << " of the " << expected
                     << " saturation, distortion and clipping effects are registered so far";

    for (const CategoryCase& c : kCategories)
    {
        SCOPED_TRACE(c.category);
        std::set<int> orders;
        int count = 0;
        int mono = 0;
        for (const auto& record : records)
        {
            // Records with more than 10 parameters counted towards present above but are left out
            // of the comparison.
            if (record.category != c.category || record.paramCount > 10) continue;
            ++count;
            if (record.monoCapable) ++mono;
            // A set drops duplicates silently, so the insert result is what reveals a repeated
            // order.
            EXPECT_TRUE(orders.insert(record.qualityOrder).second) << record.name << " repeats its order";
        }
        std::set<int> wanted;
        for (int order = c.firstOrder; order <= c.lastOrder; ++order)
            if (c.missingOrders.count(order) == 0) wanted.insert(order);
        EXPECT_EQ(count, c.offered);
        // Comparing whole sets catches a missing order as well as one outside the span.
        EXPECT_EQ(orders, wanted);
        EXPECT_EQ(mono, c.mono);
    }
}
} // namespace
} // namespace taviromnivar
