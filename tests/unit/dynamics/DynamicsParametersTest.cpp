/*
 * Holds the expected parameter tables of the dynamics effects and hands them to shared checking
 * helpers. One table fixes name, label, default and the text shown at the default; a second checks
 * displays at other values and at indices outside the range; a third checks how typed text turns
 * back into a parameter value. Rows identify an effect by its string name and a parameter by its
 * index, so renaming an effect or reordering its parameters means changing the rows here as well.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
// The columns run effect, index, name, label, default and the text shown at that default. Texts
// have four decimals and are padded to at least eight characters, so 0.5 reads "  0.5000" while
// "1250.0000" takes nine. The text is not always the raw default: Shiavryzesk shows 0.5 as 50 for
// Clamp and as 1250 for Expand, and PikreimVa2 shows an Output of 0.5 as 1. Names can repeat
// within an effect, such as Thresld at 0 and 4 in Nelm3, so only the index tells them apart.
// Skiakiam4 Speed gives nullptr in place of a text.
const ParamCase kParams[] = {
    {"Blaglilt4", 0, "Pressure", " ", 0.0f, "  0.0000", true},
    {"Blaglilt4", 1, "Speed", " ", 0.2f, "  0.2000", true},
    {"Blaglilt4", 2, "Mewiness", " ", 1.0f, "  1.0000", true},
    {"Blaglilt4", 3, "Output Gain", " ", 1.0f, "  1.0000", true},
    {"Blaglilt5", 0, "Pressre", "", 0.0f, "  0.0000", true},
    {"Blaglilt5", 1, "Speed", "", 0.25f, "  0.2500", true},
    {"Blaglilt5", 2, "Mewines", "", 1.0f, "  1.0000", true},
    {"Blaglilt5", 3, "PawClaw", "", 0.5f, "  0.5000", true},
    {"Blaglilt5", 4, "Output", "", 0.5f, "  0.5000", true},
    {"Blaglilt5", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Blaglilt6", 0, "Compres", "", 0.0f, "  0.0000", true},
    {"Blaglilt6", 1, "Ratio", "", 1.0f, "  1.0000", true},
    {"HytSvaerk", 0, "Intensty", "", 0.0f, "  0.0000", true},
    {"HytSvaerk", 1, "Speed", "", 0.5f, "  0.5000", true},
    {"HytSvaerk", 2, "Output", "", 1.0f, "  1.0000", true},
    {"HytSvaerk", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Nelm", 0, "Intenst", "", 0.3f, "  0.3000", true},
    {"Nelm", 1, "Output", "", 1.0f, "  1.0000", true},
    {"Nelm", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Nelm2", 0, "Compres", "", 0.5f, "  0.5000", true},
    {"Nelm2", 1, "Attack", "", 0.5f, "  0.5000", true},
    {"Nelm2", 2, "Release", "", 0.5f, "  0.5000", true},
    {"Nelm2", 3, "Drive", "", 0.5f, "  0.5000", true},
    {"Nelm2", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Nelm3", 0, "Thresld", "", 1.0f, "  1.0000", true},
    {"Nelm3", 1, "C Ratio", "", 0.5f, "  0.5000", true},
    {"Nelm3", 2, "C Atk", "", 0.5f, "  0.5000", true},
    {"Nelm3", 3, "C Rls", "", 0.5f, "  0.5000", true},
    {"Nelm3", 4, "Thresld", "", 0.0f, "  0.0000", true},
    {"Nelm3", 5, "G Ratio", "", 0.5f, "  0.5000", true},
    {"Nelm3", 6, "G Sust", "", 0.5f, "  0.5000", true},
    {"Nelm3", 7, "G Rls", "", 0.5f, "  0.5000", true},
    {"Shodwael", 0, "Comp", "", 0.0f, "  0.0000", true},
    {"Shodwael", 1, "Speed", "", 0.5f, "  0.5000", true},
    {"Shodwael", 2, "Gate", "", 0.0f, "  0.0000", true},
    {"Shodwael", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Shodwael2", 0, "Thresh", "", 1.0f, "  1.0000", true},
    {"Shodwael2", 1, "Attack", "", 0.5f, "  0.5000", true},
    {"Shodwael2", 2, "Release", "", 0.5f, "  0.5000", true},
    {"Shodwael2", 3, "Gate", "", 0.0f, "  0.0000", true},
    {"Shodwael3", 0, "Thresh", "", 1.0f, "  1.0000", true},
    {"Shodwael3", 1, "Attack", "", 0.382f, "  0.3820", true},
    {"Shodwael3", 2, "Release", "", 0.618f, "  0.6180", true},
    {"Shodwael3", 3, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"BretrinGiaVa", 0, "Fire Th", "", 1.0f, "  1.0000", true},
    {"BretrinGiaVa", 1, "Attack", "", 0.5f, "  0.5000", true},
    {"BretrinGiaVa", 2, "Release", "", 0.5f, "  0.5000", true},
    {"BretrinGiaVa", 3, "Fire", "", 0.5f, "  0.5000", true},
    {"BretrinGiaVa", 4, "StoneTh", "", 1.0f, "  1.0000", true},
    {"BretrinGiaVa", 5, "Attack", "", 0.5f, "  0.5000", true},
    {"BretrinGiaVa", 6, "Release", "", 0.5f, "  0.5000", true},
    {"BretrinGiaVa", 7, "Stone", "", 0.5f, "  0.5000", true},
    {"BretrinGiaVa", 8, "Range", "", 0.5f, "  0.5000", true},
    {"BretrinGiaVa", 9, "Ratio", "", 1.0f, "  1.0000", true},
    {"Jaekreind", 0, "Jaekreind", " ", 0.0f, "  0.0000", true},
    {"Jaekreind", 1, "Output Trim", "dB", 1.0f, "  0.0000", true},
    {"T2Krizz", 0, "High", "eq", 0.5f, "  0.5000", true},
    {"T2Krizz", 1, "HMid", "", 0.5f, "  0.5000", true},
    {"T2Krizz", 2, "LMid", "", 0.5f, "  0.5000", true},
    {"T2Krizz", 3, "Bass", "", 0.5f, "  0.5000", true},
    {"T2Krizz", 4, "HighF", "freq", 0.5f, "  0.5000", true},
    {"T2Krizz", 5, "HMidF", "", 0.5f, "  0.5000", true},
    {"T2Krizz", 6, "LMidF", "", 0.5f, "  0.5000", true},
    {"T2Krizz", 7, "BassF", "", 0.5f, "  0.5000", true},
    {"T2Krizz", 8, "Thresh", "dyn", 1.0f, "  1.0000", true},
    {"T2Krizz", 9, "Fader", "", 0.5f, "  0.5000", true},
    {"Treidwulm", 0, "Boost", "", 0.5f, "  0.5000", true},
    {"Treidwulm", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"TreidwulmSaejoazz", 0, "Boost", "", 0.5f, "  0.5000", true},
    {"Glufyn", 0, "Thresh", "", 0.9f, "  0.9000", true},
    {"Glufyn", 1, "Glufyn", "", 0.5f, "  0.5000", true},
    {"Glufyn", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"DoamVa", 0, "Comp", "", 0.5f, "  0.5000", true},
    {"DoamVa", 1, "Speed", "", 0.5f, "  0.5000", true},
    {"DoamVa", 2, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"PikreimVa", 0, "Compress", "", 0.0f, "  0.0000", true},
    {"PikreimVa", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"PikreimVa2", 0, "Compress", "", 0.0f, "  0.0000", true},
    {"PikreimVa2", 1, "Output", "", 0.5f, "  1.0000", true},
    {"PikreimVa2", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"PufeirShoujyl", 0, "Pound", "", 0.0f, "  0.0000", true},
    {"PufeirShoujyl", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"DugiakToaflum", 0, "Squish", "", 0.0f, "  0.0000", true},
    {"DugiakToaflum", 1, "BassBlm", "", 0.0f, "  0.0000", true},
    {"DugiakToaflum", 2, "Output", "", 1.0f, "  1.0000", true},
    {"DugiakToaflum", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Shiavryzesk", 0, "Drive", "dB", 0.5f, "  0.0000", true},
    {"Shiavryzesk", 1, "Clamp", "%", 0.5f, " 50.0000", true},
    {"Shiavryzesk", 2, "Expand", "sa", 0.5f, "1250.0000", true},
    {"Shiavryzesk", 3, "Output", "", 1.0f, "  1.0000", true},
    {"Shiavryzesk", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"TiskiandZhaeny", 0, "Thresh", "", 0.0f, "  0.0000", true},
    {"TiskiandZhaeny", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"BolVrork", 0, "Thresh", "", 0.5f, "  0.5000", true},
    {"BolVrork", 1, "Darken", "", 0.5f, "  0.5000", true},
    {"BolVrork", 2, "Silence", "", 0.0f, "  0.0000", true},
    {"Vikriand", 0, "Thresh", "", 0.0f, "  0.0000", true},
    {"Vikriand", 1, "TrebSus", "", 1.0f, "  1.0000", true},
    {"Vikriand", 2, "BassSus", "", 0.5f, "  0.5000", true},
    {"Vikriand", 3, "AttackS", "", 0.0f, "  0.0000", true},
    {"Vikriand", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Skiakiam4", 0, "Threshold", "dB", 0.5f, "  0.0000", true},
    {"Skiakiam4", 1, "Ratio", "/1", 0.2f, "  1.6000", true},
    {"Skiakiam4", 2, "Speed", "ms", 0.19202021f, nullptr, true},
    {"Skiakiam4", 3, "MakeupGn", "dB", 0.5f, "  0.0000", true},
    {"Skiakiam4", 4, "Dry/Wet", " ", 1.0f, "  1.0000", true},
};

// Blaglilt4 shows Mewiness as twice the value less 1: 0 gives -1 and 0.25 gives -0.5. The row for
// its default can't prove this, because 1 maps to 1 with or without the scaling. The last two rows
// use indices outside the range, 4 where the last index is 3, and -1, and there the expected text
// is "untouched" and not a number.
const DisplayCase kDisplays[] = {
    {"Blaglilt4", 2, 0.0f, " -1.0000"},
    {"Blaglilt4", 2, 0.25f, " -0.5000"},
    {"Blaglilt4", 4, 0.5f, "untouched"},
    {"HytSvaerk", -1, 0.5f, "untouched"},
};

// The columns run effect, index, typed text, whether it is accepted, and the value expected. For
// Mewiness in Blaglilt4 the display formula is inverted as (typed + 1) / 2, so "0" becomes 0.5 and
// "-1" becomes 0. Pressure has no scaling and takes the number as typed: 1.5 stays 1.5 and is not
// clamped to 1. Text that is no number is refused, and so is a valid number at index 6 of
// Blaglilt5, whose last index is 5.
const TypedCase kTyped[] = {
    {"Blaglilt4", 2, "0", true, 0.5f},    {"Blaglilt4", 2, "-1", true, 0.0f},
    {"Blaglilt4", 0, "1.5", true, 1.5f},  {"Blaglilt6", 1, "garbage", false, 0.0f},
    {"Blaglilt5", 6, "0.5", false, 0.0f},
};

TEST(DynamicsParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParams);
    expectDisplays(kDisplays);
}

// Display and typed text are two directions of one formula, so a change to a parameter's scaling
// needs matching rows in kDisplays and in kTyped.
TEST(DynamicsParameters, TypedTextsUndoTheDisplayScaling)
{
    expectTypedTexts(kTyped, -3.0f);
}
} // namespace
} // namespace taviromnivar::testing
