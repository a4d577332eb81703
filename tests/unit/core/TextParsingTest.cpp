/*
 * Checks the text helpers of the effect base: reading numbers and decibel levels typed by a user,
 * printing fixed-point numbers and copying into fixed buffers. Failed parses must leave the target
 * untouched, and writers must end their text inside the given size.
 */
#include "host/TavirOmnivarBase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

namespace taviromnivar
{
TEST(ParseFloatText, ReadsTheLeadingNumberOrFailsWithoutTouchingTheValue)
{
    struct Case
    {
        const char* text;
        bool ok;
        float expected;
    };
    const Case cases[] = {
        {"0.25", true, 0.25f},      {"  12abc", true, 12.0f}, {"-3.5e2 dB", true, -350.0f},
        {"0x10", true, 16.0f},      {"abc", false, 0.0f},     {"", false, 0.0f},
        {"1e39", false, 0.0f},      {"-1e39", false, 0.0f},   {"inf", false, 0.0f},
        {"-Infinity", false, 0.0f}, {"nan", false, 0.0f},     {"  ", false, 0.0f},
    };
    for (const Case& c : cases)
    {
        // 7 is no expected result, so finding it again after a failure proves that nothing was
        // written.
        float value = 7.0f;
        EXPECT_EQ(parseFloatText(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.expected : 7.0f) << c.text;
    }
    float value = 7.0f;
    EXPECT_FALSE(parseFloatText(nullptr, &value));
}

TEST(ParseFloatText, IgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the returned string, so the name is copied before the
    // locale changes.
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale here";
    float value = 0.0f;
    EXPECT_TRUE(parseFloatText("0.75", &value));
    EXPECT_EQ(value, 0.75f);
    char text[32];
    printFixed(text, 32, 0.5, 8, 4);
    EXPECT_STREQ(text, "  0.5000");
    // The locale is process-wide and must be restored for later tests; the checks above are
    // EXPECTs so that a failure still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ParseDecibelText, MinusInfinityAndLevels)
{
    struct Case
    {
        const char* text;
        bool ok;
        float expected;
        float tolerance;
    };
    // "-inf" anywhere in the text means a gain of 0, while "-in" fails and leaves 9. Other levels
    // follow 10^(dB/20): -6 gives 0.5011872 and 20 gives 10.
    const Case cases[] = {
        {"-inf", true, 0.0f, 0.0f}, {"-infinite", true, 0.0f, 0.0f}, {"gain -inf", true, 0.0f, 0.0f},
        {"-in", false, 9.0f, 0.0f}, {"0", true, 1.0f, 0.0f},         {"-6", true, 0.5011872f, 1e-7f},
        {"20", true, 10.0f, 0.0f},  {"abc", false, 9.0f, 0.0f},      {"1e39", false, 9.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        float gain = 9.0f;
        EXPECT_EQ(parseDecibelText(c.text, &gain), c.ok) << c.text;
        EXPECT_NEAR(gain, c.expected, c.tolerance) << c.text;
    }
}

TEST(PrintFixed, BehavesLikePercent8Point4f)
{
    struct Case
    {
        double value;
        const char* expected;
    };
    // The width of 8 is a minimum: 12345.678 takes ten characters. A negative value that rounds to
    // zero keeps its sign.
    const Case cases[] = {{0.5, "  0.5000"},         {-1.0, " -1.0000"},
                          {12345.678, "12345.6780"}, {0.00004, "  0.0000"},
                          {-0.00004, " -0.0000"},    {1e20, "100000000000000000000.0000"}};
    for (const Case& c : cases)
    {
        char text[32];
        printFixed(text, 32, c.value, 8, 4);
        EXPECT_STREQ(text, c.expected) << c.value;
    }
    char small[8];
    printFixed(small, 8, 123456.0, 8, 4);
    // The full text would be "123456.0000"; seven characters fit beside the terminator.
    EXPECT_STREQ(small, "123456.");
    char huge[32];
    printFixed(huge, 32, 1e300, 8, 4);
    EXPECT_EQ(std::strlen(huge), 31u);
}

TEST(CopyText, AlwaysTerminates)
{
    char text[32];
    copyText(text, "a text of exactly thirty-two ch.", 32);
    // The source has 32 characters, so the last one gives way to the terminator.
    EXPECT_EQ(std::strlen(text), 31u);
    copyText(text, nullptr, 32);
    EXPECT_STREQ(text, "");
}
} // namespace taviromnivar
