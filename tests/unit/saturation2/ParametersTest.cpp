// The parameters of the saturators, distortions and clipper: names, labels, defaults
// and their texts, the display mappings and the typed-text conversions.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace taviromnivar::testing
{
namespace
{
// Pins how these effects' parameters translate between stored values and text, using tables of
// literal expectations. The three tests see the same parameters from three sides: the default with
// its text, the text shown for a chosen stored value, and the stored value that a typed text
// becomes. The last two are inverses, so a changed mapping needs both tables edited:
// TreikviarkPysSkysnelym's Output shows 0.75 as -12.0000 and takes a typed -12 back to 0.75. Rows
// address a parameter by registry name and index, so reordering an effect's parameters breaks
// them.
const ParamCase kParamCases[] = {
    {"Geidrouk", 0, "In Trim", "", 0.1f, "  0.1000", true},
    {"Geidrouk", 1, "Out Pad", "", 1.0f, "  1.0000", true},
    {"LKoryltPletein", 0, "Input", "", 0.1f, "  0.1000", true},
    {"LKoryltPletein", 1, "Output", "", 1.0f, "  1.0000", true},
    {"TreikviarkPysSkysnelym", 0, "Freqcy", "", 0.5f, "  0.5000", true},
    {"TreikviarkPysSkysnelym", 1, "H Gain", "dB", 0.0f, "  0.0000", true},
    {"TreikviarkPysSkysnelym", 2, "L Gain", "dB", 0.0f, "  0.0000", true},
    {"TreikviarkPysSkysnelym", 3, "H Hard", "", 0.0f, "  0.0000", true},
    {"TreikviarkPysSkysnelym", 4, "L Hard", "", 0.0f, "  0.0000", true},
    {"TreikviarkPysSkysnelym", 5, "H Mtrx", "", 1.0f, "  1.0000", true},
    {"TreikviarkPysSkysnelym", 6, "L Mtrx", "", 1.0f, "  1.0000", true},
    {"TreikviarkPysSkysnelym", 7, "Stable", "", 1.0f, "  1.0000", true},
    {"TreikviarkPysSkysnelym", 8, "Output", "dB", 0.75f, "-12.0000", true},
    {"Snufokrialm4", 0, "LTarget", "dB", 0.0f, "-28.0000", true},
    {"Snufokrialm4", 1, "BtDepth", "bit", 0.0f, "16", false},
    {"XZDygreizoark", 0, "LOUDER", "dB", 0.0f, "  0.0000", true},
    {"XZDygreizoark", 1, "Output", " ", 1.0f, "  1.0000", true},
    {"Kreng", 0, "Kreng", "", 0.2f, "  0.2000", true},
    {"Kreng", 1, "Nasty", "", 0.2f, "  0.2000", true},
    {"Svaelt4", 0, "Overdrive", "", 0.27f, "  0.2700", true},
    {"Svaelt4", 1, "Hi Choke", "", 0.18f, "  0.1800", true},
    {"Svaelt4", 2, "Power Sag", "", 0.26f, "  0.2600", true},
    {"Svaelt4", 3, "Frequency", "", 0.54f, "  0.5400", true},
    {"Svaelt4", 4, "Output Trim", "", 0.84f, "  0.8400", true},
    {"Svaelt4", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Dwelm", 0, "Dwelm", "", 0.5f, "  0.5000", true},
    {"JLudwarkShianeskHork", 0, "Highpass", "hz", 0.42f, "183.3621", true},
    {"DugiakKaegrong", 0, "Drive", "", 0.0f, "  0.0000", true},
    {"DugiakKveidwoatrand", 0, "Input", "", 0.1f, "  0.1000", true},
    {"DugiakKveidwoatrand", 1, "Output", "", 1.0f, "  1.0000", true},
    {"Mialt", 0, "MIALT", "", 0.0f, "  0.0000", true},
    {"Mialt2", 0, "Input", "", 0.5f, "  0.5000", true},
    {"Mialt2", 1, "Mialt", "", 0.5f, "  0.5000", true},
    {"Hoamyn", 0, "Drive", "", 0.26f, "  0.2600", true},
    {"Hoamyn", 1, "Depth", "", 0.26f, "  0.2600", true},
    {"Hoamyn", 2, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"Tupiaveilm", 0, "Input", "", 0.5f, "  0.5000", true},
    {"Tupiaveilm", 1, "Depth", "", 0.5f, "  0.5000", true},
    {"Tupiaveilm", 2, "Bright", "", 0.5f, "  0.5000", true},
    {"Tupiaveilm", 3, "Output", "", 0.5f, "  0.5000", true},
    {"TwisnondKik", 0, "In", "", 0.5f, "  0.5000", true},
    {"TwisnondKik", 1, "Soar", "", 0.0f, "  0.0000", true},
    {"TwisnondKik", 2, "Out", "", 0.5f, "  0.5000", true},
    {"TwisnondKik", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Shubloalt", 0, "Input", "", 0.445f, "  0.4450", true},
    {"Shubloalt", 1, "Output", "", 1.0f, "  1.0000", true},
    {"Shubloalt", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"TialtNim", 0, "Input", "", 0.5f, "  1.0000", true},
    {"TialtNim", 1, "TialtNim", "", 0.0f, "  0.0000", true},
    {"TialtNim", 2, "Output", "", 0.5f, "  1.0000", true},
};

// A default is a stored value, and its text is what that value displays as, so the two differ
// where a mapping lies between: TialtNim's Input holds 0.5 and shows 1.0000, and the Highpass
// holds 0.42 and shows 0.42³ × 2070 + 30 = 183.3621. Numbers carry four decimals and are padded to
// eight characters, so the leading blanks belong to the expectation. BtDepth shows a bare 16 and
// is the one row whose last flag is false.
TEST(SaturationParameters, NamesLabelsDefaultsAndTheirTexts)
{
    expectParameters(kParamCases);
}

// Ends alone would not tell a straight mapping from a curved one, so several parameters also get a
// point in between. LTarget is straight, 0.5 × 24 − 28 = -16, while the Highpass is cubic, 0.5³ ×
// 2070 + 30 = 288.75 rather than the 1065 a straight line would give.
TEST(SaturationParameters, ShownValues)
{
    // The BtDepth rows close in on its switching points: 0.6668 lies just above two thirds yet
    // still shows 24, and 0.667 shows 32, so scaling by exactly 3 and truncating would fail here.
    // The value 1.0 must stay on the last entry. 2100.0000 takes nine characters, so the padding
    // is a minimum width and not a cut, and Kreng at 1.5 shows that a stored value above 1 is
    // displayed unclamped.
    const DisplayCase cases[] = {
        {"TreikviarkPysSkysnelym", 1, 1.0f, " 48.0000"},
        {"TreikviarkPysSkysnelym", 2, 0.25f, " 12.0000"},
        {"TreikviarkPysSkysnelym", 8, 0.0f, "-48.0000"},
        {"TreikviarkPysSkysnelym", 8, 1.0f, "  0.0000"},
        {"Snufokrialm4", 0, 1.0f, " -4.0000"},
        {"Snufokrialm4", 0, 0.5f, "-16.0000"},
        {"Snufokrialm4", 1, 0.33f, "16"},
        {"Snufokrialm4", 1, 0.34f, "24"},
        {"Snufokrialm4", 1, 0.6668f, "24"},
        {"Snufokrialm4", 1, 0.667f, "32"},
        {"Snufokrialm4", 1, 1.0f, "32"},
        {"XZDygreizoark", 0, 1.0f, " 24.0000"},
        {"XZDygreizoark", 0, 0.5f, " 12.0000"},
        {"JLudwarkShianeskHork", 0, 0.0f, " 30.0000"},
        {"JLudwarkShianeskHork", 0, 1.0f, "2100.0000"},
        {"JLudwarkShianeskHork", 0, 0.5f, "288.7500"},
        {"TialtNim", 0, 1.0f, "  2.0000"},
        {"TialtNim", 2, 0.25f, "  0.5000"},
        {"Kreng", 0, 1.5f, "  1.5000"},
    };
    expectDisplays(cases);
    // A word-length value whose mode lies beyond the list leaves the text as it was.
    auto last = makeEffect("Snufokrialm4");
    // The value 1.0 already sits on the third and last entry, so 1.5 counts past 16, 24 and 32.
    // The expected word is a marker that no mapping produces, which tells "nothing written" apart
    // from a wrong entry.
    EXPECT_EQ(displayOf(*last, 1, 1.5f), "untouched");
}

// Each accepted text runs through the inverse of the display mapping: LTarget computes (value +
// 28) / 24, so -16 gives 0.5, and the Highpass takes the cube root of (288.75 − 30) / 2070 =
// 0.125, which is 0.5 again.
TEST(SaturationParameters, TypedValuesAreMappedBack)
{
    // Range handling differs between effects. The Highpass clamps, so 10 gives 0 and 5000 gives 1,
    // while others let the result leave 0 to 1: a typed 6 on TreikviarkPysSkysnelym's Output gives
    // 54 / 48 = 1.125 and -1 on Mialt stays -1. A unit after the number does no harm ("24 dB"),
    // but text without a number is refused, and so is a plain 24 for BtDepth. No accepted row may
    // expect 0.125, since that is the value that marks a refusal.
    const TypedCase cases[] = {
        {"Geidrouk", 0, "0.25", true, 0.25f},
        {"Geidrouk", 1, "1.5", true, 1.5f},
        {"LKoryltPletein", 0, "loud", false, 0.125f},
        {"TreikviarkPysSkysnelym", 0, "0.3", true, 0.3f},
        {"TreikviarkPysSkysnelym", 1, "48", true, 1.0f},
        {"TreikviarkPysSkysnelym", 2, "24 dB", true, 0.5f},
        {"TreikviarkPysSkysnelym", 8, "0", true, 1.0f},
        {"TreikviarkPysSkysnelym", 8, "-48", true, 0.0f},
        {"TreikviarkPysSkysnelym", 8, "-12", true, 0.75f},
        {"TreikviarkPysSkysnelym", 8, "6", true, 1.125f},
        {"Snufokrialm4", 0, "-4", true, 1.0f},
        {"Snufokrialm4", 0, "-28", true, 0.0f},
        {"Snufokrialm4", 0, "-16", true, 0.5f},
        {"Snufokrialm4", 0, "0", true, static_cast<float>(28.0 / 24.0)},
        {"Snufokrialm4", 1, "24", false, 0.125f},
        {"XZDygreizoark", 0, "12", true, 0.5f},
        {"XZDygreizoark", 1, "2", true, 2.0f},
        {"Kreng", 0, "2", true, 2.0f},
        {"Dwelm", 0, "", false, 0.125f},
        {"JLudwarkShianeskHork", 0, "2100", true, 1.0f},
        {"JLudwarkShianeskHork", 0, "30", true, 0.0f},
        {"JLudwarkShianeskHork", 0, "10", true, 0.0f},
        {"JLudwarkShianeskHork", 0, "5000", true, 1.0f},
        {"JLudwarkShianeskHork", 0, "288.75", true, 0.5f},
        {"JLudwarkShianeskHork", 0, "hz", false, 0.125f},
        {"Mialt", 0, "-1", true, -1.0f},
        {"TialtNim", 0, "1", true, 0.5f},
        {"TialtNim", 0, "2", true, 1.0f},
        {"TialtNim", 1, "0.7", true, 0.7f},
        {"TialtNim", 2, "0.5", true, 0.25f},
        {"Shubloalt", 2, "0.25", true, 0.25f},
    };
    // A refused text leaves the prior 0.125.
    expectTypedTexts(cases, 0.125f);
}
} // namespace
} // namespace taviromnivar::testing
