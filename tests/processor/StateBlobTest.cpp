/*
 * Checks, pair by pair, how withNumbersInRange rewrites numbers inside a text and what it leaves
 * untouched.
 */
#include "framework/StateBlob.h"

#include <gtest/gtest.h>

namespace tavirro
{
TEST(StateBlob, NumbersTheFrameworkCannotReadAreBroughtIntoRange)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Long exponents shrink to 999 and whole numbers below -2147483647 rise to it. A fraction such
    // as -2147483648.5 stays, as does name-e12345, where no digit precedes the e.
    const Case cases[] = {
        {"0.300000011920929", "0.300000011920929"},
        {"0.3e0000011920929", "0.3e999"},
        {"1.5E-12345678901", "1.5E-999"},
        {"2e+308", "2e+308"},
        {"-2147483648", "-2147483647"},
        {"-2147483647", "-2147483647"},
        {"-99999999999", "-2147483647"},
        {"-0000000001", "-0000000001"},
        {"-2147483648.5", "-2147483648.5"},
        {"12 -4294967296 7", "12 -2147483647 7"},
        {"Krikvoul-2147483648", "Krikvoul-2147483647"},
        {"name-e12345", "name-e12345"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(withNumbersInRange(c.in), c.out) << c.in;
}
} // namespace tavirro
