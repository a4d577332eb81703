// What a host would read of the unlisted strips: they stay out of the registry, answer
// their parameters by index, and show and take texts as their tables say.
#include "StripsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;

// Looks for each strip in two ways: through the registry's own lookup by name, and by walking the
// raw records. A strip that got into the list but that the lookup failed to find would still be
// caught by the walk.
TEST(ConsoleStrips, NoneEntersTheRegistry)
{
    for (const StripCase& c : kStrips)
    {
        EXPECT_FALSE(TavirRegistry::registry().find(c.name).has_value()) << c.name;
        for (const auto& record : TavirRegistry::registry().registry) EXPECT_NE(record.name, c.name);
    }
}

// Probes each strip one past its last parameter and at -1. The helpers give back "untouched" for
// an index that has no entry, so that word here means the effect offered no text.
TEST(ConsoleStrips, NamesAndIndicesOutsideTheTable)
{
    for (const StripCase& c : kStrips)
    {
        SCOPED_TRACE(c.name);
        auto fx = c.factory();
        char text[64] = "";
        EXPECT_TRUE(fx->getEffectName(text));
        EXPECT_EQ(std::string(text), c.name);
        EXPECT_EQ(fx->getParameter(c.paramCount), 0.0f);
        // A write past the end has to be dropped: the read that follows must still give 0, not
        // 0.7.
        fx->setParameter(c.paramCount, 0.7f);
        EXPECT_EQ(fx->getParameter(c.paramCount), 0.0f);
        EXPECT_EQ(nameOf(*fx, c.paramCount), "untouched");
        EXPECT_EQ(labelOf(*fx, c.paramCount), "untouched");
        EXPECT_EQ(displayOf(*fx, c.paramCount), "untouched");
        EXPECT_EQ(nameOf(*fx, -1), "untouched");
        // Starts at a value the text "0.5" cannot produce, so that a refused conversion which
        // still wrote its result would show.
        float value = -3.0f;
        EXPECT_FALSE(fx->parameterTextToValue(c.paramCount, "0.5", &value));
        EXPECT_FALSE(fx->canConvertParameterTextToValue(c.paramCount));
        EXPECT_EQ(value, -3.0f);
        // The last valid index must have a name. Together with the check at paramCount itself this
        // pins the count to the exact table size: one too many fails here, one too few fails
        // above.
        EXPECT_NE(nameOf(*fx, c.paramCount - 1), "untouched");
    }
}

// Builds the effect from its type rather than through the strip table, then checks its texts and
// two capability queries. In VST 2 an answer of 1 means yes, -1 means no and 0 means unknown, so
// the second query demands a definite no.
template <class Effect> void expectTemplate(const std::string& product)
{
    Effect fx;
    expectTemplateTexts(fx, product);
    char yes[] = "x2in2out";
    char no[] = "receiveVstEvents";
    EXPECT_EQ(fx.canDo(yes), 1);
    EXPECT_EQ(fx.canDo(no), -1);
}

TEST(ConsoleStrips, ProductStringsAndCapabilities)
{
    expectTemplate<GKrizz>("tavirro GriasoxGKrizz");
    expectTemplate<GKvoashaeng>("tavirro GriasoxGKvoashaeng");
    expectTemplate<GVeind>("tavirro GriasoxGVeind");
    expectTemplate<T2Krizz>("tavirro GriasoxT2Krizz");
    expectTemplate<T2Kvoashaeng>("tavirro GriasoxT2Kvoashaeng");
    expectTemplate<T2Veind>("tavirro GriasoxT2Veind");
    expectTemplate<T3>("tavirro GriasoxT3");
    expectTemplate<TKrizz>("tavirro GriasoxTKrizz");
    expectTemplate<TKvoashaeng>("tavirro GriasoxTKvoashaeng");
    expectTemplate<TVeind>("tavirro GriasoxTVeind");
}

// One expected table row. The default is compared exactly, and the label is empty where a
// parameter has none.
struct TableCase
{
    const char* effect;
    int32 index;
    const char* name;
    const char* label;
    float defaultValue;
    // Compared with its padding: plain numbers carry leading spaces to a width of eight
    // characters, while the trim step is a bare digit.
    const char* display;
};

TEST(ConsoleStrips, ParameterTables)
{
    // Two displays are not the stored value. Trim shows its step, so 0.25 × 4 gives "1". Top dB
    // runs from 70 at 0 to 140 at 1, so 0.5 gives 70 + 0.5 × 70 = 105.
    const TableCase cases[] = {
        {"GriasoxGKrizz", 0, "High", "eq", 0.5f, "  0.5000"},
        {"GriasoxGKrizz", 3, "Thresh", "dyn", 1.0f, "  1.0000"},
        {"GriasoxGKrizz", 4, "Lowpass", "fltr", 1.0f, "  1.0000"},
        {"GriasoxGKrizz", 7, "Fader", "", 0.5f, "  0.5000"},
        {"GriasoxGKvoashaeng", 0, "Trim", "", 0.25f, "1"},
        {"GriasoxGKvoashaeng", 2, "High", "eq", 0.5f, "  0.5000"},
        {"GriasoxGKvoashaeng", 6, "Tr Freq", "crush", 0.5f, "  0.5000"},
        {"GriasoxGKvoashaeng", 7, "Treble", "", 0.0f, "  0.0000"},
        {"GriasoxGKvoashaeng", 17, "BsCrush", "", 0.5f, "  0.5000"},
        {"GriasoxGKvoashaeng", 18, "Thresh", "dyn", 1.0f, "  1.0000"},
        {"GriasoxGKvoashaeng", 22, "Lowpass", "fltr", 1.0f, "  1.0000"},
        {"GriasoxGKvoashaeng", 24, "Pan", "", 0.5f, "  0.5000"},
        {"GriasoxGKvoashaeng", 25, "Fader", "", 0.5f, "  0.5000"},
        {"GriasoxGVeind", 23, "Hipass", "", 0.0f, "  0.0000"},
        {"GriasoxGVeind", 24, "Fader", "", 0.5f, "  0.5000"},
        {"GriasoxT2Krizz", 4, "HighF", "freq", 0.5f, "  0.5000"},
        {"GriasoxT2Krizz", 8, "Thresh", "dyn", 1.0f, "  1.0000"},
        {"GriasoxT2Krizz", 10, "Fader", "", 0.5f, "  0.5000"},
        {"GriasoxT2Kvoashaeng", 0, "Trim", "", 0.25f, "1"},
        {"GriasoxT2Kvoashaeng", 6, "HighF", "freq", 0.5f, "  0.5000"},
        {"GriasoxT2Kvoashaeng", 13, "Gate", "", 0.0f, "  0.0000"},
        {"GriasoxT2Kvoashaeng", 14, "Lowpass", "fltr", 1.0f, "  1.0000"},
        {"GriasoxT2Kvoashaeng", 17, "Fader", "", 0.5f, "  0.5000"},
        {"GriasoxT2Veind", 16, "Fader", "", 0.5f, "  0.5000"},
        {"GriasoxT3", 8, "Thresh", "comp", 1.0f, "  1.0000"},
        {"GriasoxT3", 9, "Attack", "", 0.382f, "  0.3820"},
        {"GriasoxT3", 10, "Release", "", 0.618f, "  0.6180"},
        {"GriasoxT3", 11, "Inv/Wet", "", 1.0f, "  1.0000"},
        {"GriasoxT3", 12, "Input", "trim", 0.5f, "  0.5000"},
        {"GriasoxT3", 13, "Cha/Bus", "mode", 0.0f, "  0.0000"},
        {"GriasoxT3", 14, "Smooth", "", 0.5f, "  0.5000"},
        {"GriasoxT3", 15, "More", "tape", 0.0f, "  0.0000"},
        {"GriasoxT3", 20, "Pan", "pan", 0.5f, "  0.5000"},
        {"GriasoxT3", 21, "Fader", "fader", 1.0f, "  1.0000"},
        {"GriasoxTKrizz", 0, "Highpas", "", 0.0f, "  0.0000"},
        {"GriasoxTKvoashaeng", 6, "FC Thrs", "", 1.0f, "  1.0000"},
        {"GriasoxTVeind", 33, "Bs Reso", "", 0.5f, "  0.5000"},
        {"GriasoxTVeind", 34, "Top dB", "dB", 0.5f, "105.0000"},
        {"GriasoxTKrizz", 36, "Fader", "", 0.5f, "  0.5000"},
    };
    for (const TableCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " #" + std::to_string(c.index));
        auto fx = makeStrip(c.effect);
        // Must come before the first use of fx. A failed ASSERT leaves the whole test, so the
        // remaining rows are then not run.
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(nameOf(*fx, c.index), c.name);
        EXPECT_EQ(labelOf(*fx, c.index), c.label);
        EXPECT_EQ(fx->getParameter(c.index), c.defaultValue);
        EXPECT_EQ(displayOf(*fx, c.index), c.display);
    }
}

// Checks both directions: each listed index must carry a label, and each other index of that strip
// must have an empty one.
TEST(ConsoleStrips, SectionLabelsOnlyWhereTheSectionsStart)
{
    const struct
    {
        const char* effect;
        std::vector<int32> labelled;
    } cases[] = {
        {"GriasoxGKrizz", {0, 3, 4}},
        {"GriasoxGKvoashaeng", {2, 6, 18, 22}},
        {"GriasoxT2Krizz", {0, 4, 8}},
        {"GriasoxT2Kvoashaeng", {2, 6, 10, 14}},
        {"GriasoxT3", {0, 4, 8, 12, 13, 15, 20, 21}},
        {"GriasoxTKrizz", {34}},
    };
    for (const auto& c : cases)
    {
        auto fx = makeStrip(c.effect);
        // 40 is only an upper bound; the loop normally ends at the first index without a name.
        for (int32 i = 0; i < 40; ++i)
        {
            if (nameOf(*fx, i) == "untouched") break;
            const bool expected = std::find(c.labelled.begin(), c.labelled.end(), i) != c.labelled.end();
            EXPECT_EQ(!labelOf(*fx, i).empty(), expected) << c.effect << " #" << i;
        }
    }
}

// Uses the last parameter of each strip, which displays its plain number. 1.7 lies above the usual
// 0 to 1 range and must come back unchanged both as value and as text.
TEST(ConsoleStrips, ValuesAreStoredUnclampedAndShownAsStored)
{
    for (const StripCase& c : kStrips)
    {
        auto fx = c.factory();
        fx->setParameter(c.paramCount - 1, 1.7f);
        EXPECT_EQ(fx->getParameter(c.paramCount - 1), 1.7f) << c.name;
        EXPECT_EQ(displayOf(*fx, c.paramCount - 1), "  1.7000") << c.name;
    }
}

// The step is the value times four, cut down to a whole number: 0.49 × 4 = 1.96 shows "1", where
// rounding would show "2".
TEST(ConsoleStrips, TrimShowsItsStep)
{
    for (const char* effect :
         {"GriasoxGKvoashaeng", "GriasoxGVeind", "GriasoxT2Kvoashaeng", "GriasoxT2Veind"})
    {
        auto fx = makeStrip(effect);
        const std::pair<float, const char*> steps[] = {
            {0.0f, "0"}, {0.49f, "1"}, {0.5f, "2"}, {0.75f, "3"}, {1.0f, "4"}};
        for (const auto& [value, text] : steps) EXPECT_EQ(displayOf(*fx, 0, value), text) << effect;
    }
}

// Covers indices 0 to 25, enough for the longest of the three. For the shorter strips the loop
// runs past the end, where typed text must be refused as well.
TEST(ConsoleStrips, TheGriasoxGStripsTakeNoTypedText)
{
    for (const char* effect : {"GriasoxGKrizz", "GriasoxGKvoashaeng", "GriasoxGVeind"})
    {
        auto fx = makeStrip(effect);
        for (int32 i = 0; i < 26; ++i)
        {
            float value = -2.0f;
            EXPECT_FALSE(fx->parameterTextToValue(i, "0.5", &value)) << effect << " #" << i;
            EXPECT_FALSE(fx->canConvertParameterTextToValue(i)) << effect << " #" << i;
            EXPECT_EQ(value, -2.0f);
        }
    }
}

// Typed text is turned back into a stored value by the inverse of the display. Trim takes (step +
// 0.1) / 4, so "2" gives 0.525 and "4" gives 1.025, without a clamp at 1. Top dB takes (dB - 70) /
// 70, so "35" gives -0.5. A number with text after it, as in "0.3dB", is accepted; text with no
// number, or none at all, is refused.
TEST(ConsoleStrips, TypedTexts)
{
    const struct
    {
        const char* effect;
        int32 index;
        const char* text;
        bool accepted;
        // Read only for rows whose text is accepted.
        float stored;
    } cases[] = {
        {"GriasoxT2Kvoashaeng", 0, "2", true, 0.525f},
        {"GriasoxT2Kvoashaeng", 0, "0", true, 0.025f},
        {"GriasoxT2Veind", 0, "4", true, 1.025f},
        {"GriasoxT2Veind", 1, "0.3dB", true, 0.3f},
        {"GriasoxT2Krizz", 10, "abc", false, 0.0f},
        {"GriasoxT3", 3, "1.5", true, 1.5f},
        {"GriasoxT3", 21, "", false, 0.0f},
        {"GriasoxTKrizz", 34, "140", true, 1.0f},
        {"GriasoxTKvoashaeng", 34, "70", true, 0.0f},
        {"GriasoxTVeind", 34, "35", true, -0.5f},
        {"GriasoxTVeind", 10, "0.25", true, 0.25f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " '" + c.text + "'");
        auto fx = makeStrip(c.effect);
        // Holds for the refused rows too: the answer depends on the index, not on the text.
        EXPECT_TRUE(fx->canConvertParameterTextToValue(c.index));
        float value = -9.0f;
        EXPECT_EQ(fx->parameterTextToValue(c.index, c.text, &value), c.accepted);
        if (c.accepted)
        {
            EXPECT_FLOAT_EQ(value, c.stored);
            fx->setParameter(c.index, value);
        }
        else
        {
            EXPECT_EQ(value, -9.0f);
        }
    }
    // Round trip through both conversions: "3" becomes 3.1 / 4 = 0.775, and 0.775 × 4 = 3.1 is cut
    // to "3" again. The added 0.1 keeps the value clear of the step's lower edge, where a small
    // rounding error could show the step below.
    auto t2 = makeStrip("GriasoxT2Kvoashaeng");
    float typed = 0.0f;
    ASSERT_TRUE(t2->parameterTextToValue(0, "3", &typed));
    EXPECT_EQ(displayOf(*t2, 0, typed), "3");
}

// Names are compared index by index against the buss, so all three strips agree with one another.
// This lets the parameter table test check a given index on just one of them. Inserting or moving
// a parameter in one strip alone breaks this test.
TEST(ConsoleStrips, TheGriasoxTStripsShareOneControlSurface)
{
    auto buss = makeStrip("GriasoxTKrizz");
    auto channel = makeStrip("GriasoxTKvoashaeng");
    auto pre = makeStrip("GriasoxTVeind");
    for (int32 i = 0; i < 37; ++i)
    {
        EXPECT_EQ(nameOf(*buss, i), nameOf(*channel, i));
        EXPECT_EQ(nameOf(*buss, i), nameOf(*pre, i));
        EXPECT_EQ(buss->getParameter(i), pre->getParameter(i));
    }
}
} // namespace
} // namespace taviromnivar
