// The registry records of the tone colour effects, their parameter tables, the texts
// they show and the typed texts they take.
#include "unit/EffectTestSupport.h"
#include "host/effects/tonecolor/Kvoashaeng4.h"
#include "host/effects/tonecolor/Kvoashaeng9.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
// The expected registry entry of each effect. The small number after the flag is the parameter
// count: KrizzHirourv4 has 4, and kTyped below expects its index 4 to be refused. The descriptions
// are also checked against the documentation, so a wording changed here, even a spelling, has to
// change there and in the registry too.
const RecordCase kRecords[] = {
    {"Kvoashaeng4",
     "Tone Color",
     445,
     true,
     2,
     "2022-11-21",
     {},
     "Kvoashaeng4 is a tone coloring plugin that gives more of an analog feel."},
    {"Kvoashaeng5",
     "Tone Color",
     444,
     true,
     3,
     "2022-11-21",
     {},
     "Kvoashaeng5 is Kvoashaeng for 2018, with new subtleties."},
    {"Kvoashaeng6", "Tone Color", 443, true, 3, "2022-11-21", {}, "Kvoashaeng6 uses the Joasvyr algorithm."},
    {"Kvoashaeng7",
     "Tone Color",
     442,
     true,
     3,
     "2022-11-21",
     {},
     "Kvoashaeng7 improves slew clipping and lets you blend Kvoashaeng 6 and 5."},
    {"Kvoashaeng8",
     "Tone Color",
     441,
     true,
     3,
     "2022-11-21",
     {},
     "Kvoashaeng8 is Kvoashaeng7 with updates from Gaegrobialm2 and Kwelm3. More and better of what "
     "Kvoashaeng is."},
    {"Kvoashaeng9",
     "Tone Color",
     432,
     true,
     3,
     "2022-11-21",
     {},
     "Kvoashaeng9 is Kvoashaeng8 with ultrasonic filtering, and new Teac and Mackie 'low end' settings."},
    {"KvoashaengT",
     "Tone Color",
     429,
     true,
     3,
     "2026-08-23",
     {"Latest"},
     "KvoashaengT translates Kvoashaeng9 into a profusion of wild experiments."},
    {"KrizzHirourv4",
     "Tone Color",
     431,
     true,
     4,
     "2022-11-21",
     {"Latest"},
     "KrizzHirourv4 is the Tavirro console emulations, now working up to 192K correctly."},
    {"Blysvaedrysk",
     "Tone Color",
     433,
     true,
     4,
     "2022-11-21",
     {},
     "Blysvaedrysk is a re-release of my old API-style color adder, exacly as it was."},
    {"Twehoagizz",
     "Tone Color",
     434,
     true,
     4,
     "2022-11-21",
     {},
     "Twehoagizz is a re-release of my old Neve-style color adder, exacly as it was."},
    {"Skoudwalm",
     "Tone Color",
     436,
     true,
     4,
     "2022-11-21",
     {},
     "Skoudwalm is a re-release of another old Brelvin plugin."},
    {"Loutwoarv",
     "Tone Color",
     437,
     true,
     4,
     "2022-11-21",
     {},
     "Loutwoarv is a re-release of another old Brelvin plugin."},
    {"Kymos",
     "Tone Color",
     439,
     true,
     4,
     "2022-11-21",
     {},
     "Kymos is a re-release of another old Brelvin plugin."},
    {"Diavraelt",
     "Tone Color",
     440,
     true,
     4,
     "2022-11-21",
     {"Latest"},
     "Diavraelt is a re-release of another old Brelvin plugin."},
    {"Zikviam",
     "Tone Color",
     438,
     true,
     4,
     "2022-11-21",
     {},
     "Zikviam is a tone shaper and buss soft-clipper."},
    {"Keprult",
     "Tone Color",
     435,
     true,
     4,
     "2022-11-21",
     {"Latest"},
     "Keprult is a re-release of another old Brelvin plugin."},
    {"GlaeflaelmNim",
     "Tone Color",
     430,
     false,
     3,
     "2026-03-14",
     {"Latest"},
     "GlaeflaelmNim is like a miniature reverb for converting DI to acoustic."},
};

TEST(ToneColorRecords, EveryRecordHoldsItsFieldsAndBuildsItsEffect)
{
    expectRecords(kRecords);
}

// Takes the names and descriptions from kRecords, so the registry and the documentation are held
// to one text. An effect without a row there is not looked at.
TEST(ToneColorRecords, EveryEffectHasItsDocumentation)
{
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// Builds two of the effects directly from their classes rather than through the registry.
TEST(ToneColorRecords, TemplateTextsAndCapabilities)
{
    Kvoashaeng4::Kvoashaeng4 k4;
    expectTemplateTexts(k4, "tavirro Kvoashaeng4");
    Kvoashaeng9::Kvoashaeng9 k9;
    expectTemplateTexts(k9, "tavirro Kvoashaeng9");
    // A writable array, which also suits a function that takes a plain char pointer.
    char word[] = "x2in2out";
    EXPECT_EQ(k9.canDo(word), 1);
    char other[] = "sendVstEvents";
    // In the VST interface -1 is a definite no, while 0 would mean that the host gets no clear
    // answer.
    EXPECT_EQ(k9.canDo(other), -1);
}

// Index, name, unit, default value and the text shown at that default. The last field is false for
// the parameters here that show a name such as "Neve" or "Dark", and true for those that show a
// number. Decimal texts have four places and are padded to eight characters, so the leading blanks
// count. Some controls show three times their value: 0.3333333 appears as 1.0000 and 0.333 as
// 0.9990.
const ParamCase kParamCases[] = {
    {"Kvoashaeng4", 0, "Console Type", "", 0.0f, "Neve", false},
    {"Kvoashaeng4", 1, "Drive", "%", 0.0f, "0", true},
    {"Kvoashaeng5", 2, "Output", "", 1.0f, "  1.0000", true},
    {"Kvoashaeng7", 1, "Drive", "%", 0.0f, "0", true},
    {"Kvoashaeng9", 0, "Console Type", "", 0.0f, "Neve", false},
    {"KvoashaengT", 2, "Output", "", 1.0f, "  1.0000", true},
    {"KrizzHirourv4", 0, "Color", "", 0.0f, "Dark", false},
    {"KrizzHirourv4", 1, "Input Trim", "dB", 0.5f, "  0.0000", true},
    {"KrizzHirourv4", 2, "Output Trim", "dB", 0.5f, "  0.0000", true},
    {"KrizzHirourv4", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Blysvaedrysk", 0, "Hardns", "", 0.7f, "  0.7000", true},
    {"Skoudwalm", 0, "Hardns", "", 0.74f, "  0.7400", true},
    {"Twehoagizz", 0, "Hardns", "", 0.74f, "  0.7400", true},
    {"Diavraelt", 1, "Persnlty", "", 0.3333333f, "  1.0000", true},
    {"Kymos", 2, "Drive", "", 0.3333333f, "  1.0000", true},
    {"Loutwoarv", 3, "Output", "", 1.0f, "  1.0000", true},
    {"Zikviam", 0, "Hardnss", "", 0.7f, "  0.7000", true},
    {"Zikviam", 1, "Personl", "", 1.0f, "  1.0000", true},
    {"Zikviam", 2, "Drive", "", 0.333f, "  0.9990", true},
    {"Keprult", 0, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Keprult", 1, "Persnlty", "", 0.3333333f, "  1.0000", true},
    {"GlaeflaelmNim", 0, "Select", "", 0.5f, "8", true},
    {"GlaeflaelmNim", 1, "Reso", "", 0.5f, "  0.5000", true},
    {"GlaeflaelmNim", 2, "Depth", "", 0.5f, "  0.5000", true},
};

TEST(ToneColorRecords, ParameterTables)
{
    expectParameters(kParamCases);
}

// Values are chosen close to both sides of a step, where a small change in scaling or rounding
// shows. With three types, 0.3334 * 2.999 is 0.99989 and stays on the first, while 0.3335 gives
// 1.00017 and moves to the second. For the drive, 0.29f * 100 rounds to 29 in float; in double it
// would be just under 29 and truncate to 28. The text "untouched" stands for cases where the
// effect writes nothing: a value below the first type, or an index past the last parameter.
const DisplayCase kDisplays[] = {
    // Three console types: the boundaries lie at k / 2.999.
    {"Kvoashaeng4", 0, 0.3334f, "Neve"},
    {"Kvoashaeng4", 0, 0.3335f, "API"},
    {"Kvoashaeng6", 0, 0.6668f, "API"},
    {"Kvoashaeng6", 0, 0.6669f, "SSL"},
    {"Kvoashaeng8", 0, 1.0f, "SSL"},
    {"Kvoashaeng8", 0, -0.5f, "untouched"},
    // Five console types: the boundaries lie at k / 4.999.
    {"Kvoashaeng9", 0, 0.2f, "Neve"},
    {"Kvoashaeng9", 0, 0.2001f, "API"},
    {"Kvoashaeng9", 0, 0.7f, "Teac"},
    {"Kvoashaeng9", 0, 1.0f, "Mackie"},
    {"KvoashaengT", 0, 1.0f, "Mackie"},
    // The drive in whole percent, truncated from the float product.
    {"Kvoashaeng4", 1, 0.29f, "29"},
    {"Kvoashaeng6", 1, 0.29f, "29"},
    {"Kvoashaeng7", 1, 0.29f, "58"},
    {"Kvoashaeng9", 1, 1.0f, "200"},
    {"KvoashaengT", 1, 0.29f, "58"},
    // Eight colour models: the boundary lies at 1 / 7.999.
    {"KrizzHirourv4", 0, 0.125f, "Dark"},
    {"KrizzHirourv4", 0, 0.12502f, "Rock"},
    {"KrizzHirourv4", 0, 1.0f, "Tube"},
    {"KrizzHirourv4", 1, 0.0f, "-18.0000"},
    {"KrizzHirourv4", 1, 1.0f, " 18.0000"},
    {"Blysvaedrysk", 1, 1.0f, "  3.0000"},
    {"Keprult", 2, 0.5f, "  1.5000"},
    {"GlaeflaelmNim", 0, 1.0f, "16"},
    {"GlaeflaelmNim", 0, 0.0f, "0"},
    {"GlaeflaelmNim", 0, 0.94f, "15"},
    {"GlaeflaelmNim", 0, 0.9413f, "16"},
    {"GlaeflaelmNim", 3, 0.5f, "untouched"},
};

TEST(ToneColorRecords, Displays)
{
    expectDisplays(kDisplays);
}

const TypedCase kTyped[] = {
    {"Kvoashaeng4", 0, "1", false, 0.0f},
    {"Kvoashaeng4", 1, "29", true, 0.291f},
    {"Kvoashaeng4", 1, "100", true, 1.001f},
    {"Kvoashaeng5", 1, "drive", false, 0.0f},
    {"Kvoashaeng7", 1, "29", true, 0.1455f},
    {"Kvoashaeng8", 1, "200", true, 1.0005f},
    {"Kvoashaeng9", 2, "0.25", true, 0.25f},
    {"KvoashaengT", 1, "58", true, 0.2905f},
    {"KvoashaengT", 0, "2", false, 0.0f},
    {"KrizzHirourv4", 0, "3", false, 0.0f},
    {"KrizzHirourv4", 1, "6", true, 0.6666667f},
    {"KrizzHirourv4", 2, "-18", true, 0.0f},
    {"KrizzHirourv4", 3, "0.3", true, 0.3f},
    {"KrizzHirourv4", 4, "0.3", false, 0.0f},
    {"Twehoagizz", 0, "0.9", true, 0.9f},
    {"Kymos", 1, "1.5", true, 0.5f},
    {"Diavraelt", 2, "3", true, 1.0f},
    {"Loutwoarv", 3, "2", true, 2.0f},
    {"Skoudwalm", 4, "1", false, 0.0f},
    {"Zikviam", 1, "0.5", true, 0.5f},
    {"Zikviam", 2, "1.5", true, 0.5f},
    {"Keprult", 1, "x", false, 0.0f},
    {"Keprult", 2, "3", true, 1.0f},
    {"GlaeflaelmNim", 0, "7", true, 7.1f / 16.999f},
    {"GlaeflaelmNim", 1, "0.2", true, 0.2f},
    {"GlaeflaelmNim", 3, "0.2", false, 0.0f},
};

TEST(ToneColorRecords, TypedTexts)
{
    // The value -3 matches no expected result in the table, so it cannot be mistaken for a parsed
    // one.
    expectTypedTexts(kTyped, -3.0f);
}

// A typed whole voicing number survives the float store and selects that voicing.
TEST(ToneColorRecords, TypedVoicingsShowAgain)
{
    auto fx = makeEffect("GlaeflaelmNim");
    // Covers the 17 voicings from end to end. Typing 16 gives 16.1 / 16.999, about 0.947, which
    // shows as 16 again. Without the added 0.1, a quotient rounded down in the float store could
    // come back just under n and show n - 1.
    for (int n = 0; n <= 16; ++n)
    {
        float value = 0.0f;
        // Stops at a refused text, because value would still be 0 and the display check would then
        // report the wrong cause.
        ASSERT_TRUE(fx->parameterTextToValue(0, std::to_string(n).c_str(), &value));
        EXPECT_EQ(displayOf(*fx, 0, value), std::to_string(n));
    }
}
} // namespace
} // namespace taviromnivar::testing
