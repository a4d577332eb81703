/*
 * Checks the text side of the utility effects' parameters: names, unit labels, defaults, displayed
 * values and typed entry. Tables hold the expectations, and shared helpers or short loops create
 * each effect by name and compare. Two kinds of parameter run through all tables: plain ones that
 * show four decimals, and stepped ones that show a whole number or a name. For the stepped
 * numbers, typing and display must invert each other, which the last test checks for every Count
 * position.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{

// Columns: effect, parameter index, name, label, default, text shown at the default, and whether
// typing is accepted. Stepped values are cut to whole numbers: a Count of 0.2 gives 0.2 * 32.99 =
// 6.598, shown as 6, and a Tuple of 0.2 gives 0.2 * 16.99 = 3.398, shown as 3. Tempo runs from 40
// to 240, so 0.2 shows 80.
const ParamCase kParamCases[] = {
    {"Gluzz", 0, "Room", "", 0.5f, "StudioC", false},
    {"Gluzz", 1, "Diffuse", "", 0.5f, "  0.5000", true},
    {"Gluzz", 2, "Damping", "", 0.5f, "  0.5000", true},
    {"Gluzz", 3, "Crossfd", "", 0.5f, "  0.5000", true},
    {"Gluzz", 4, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"GluzzTQ", 0, "seatPos", "", 0.2f, "Bypass", false},
    {"PoarkSoazhaelt", 0, "Filter", "", 0.5f, "  0.5000", true},
    {"PoarkSoazhaelt", 1, "Window", "", 0.5f, "  0.5000", true},
    {"PoarkSoazhaelt", 2, "Thresld", "", 0.5f, "  0.5000", true},
    {"PoarkSoazhaelt", 3, "Surface", "", 0.5f, "  0.5000", true},
    {"PoarkSoazhaelt", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"BolBriadreing", 0, "Tempo", "", 0.2f, "80", false},
    {"BolBriadreing", 1, "Count", "", 0.2f, "6", true},
    {"BolBriadreing", 2, "Tuple", "", 0.2f, "3", true},
    {"BolBriadreing", 3, "Swing", "", 0.0f, "  0.0000", true},
    {"BolBriadreing", 4, "BigBeat", "", 0.0f, "  0.0000", true},
    {"BolBriadreing", 5, "Accents", "", 0.5f, "  0.5000", true},
    {"BolBriadreing", 6, "Boost", "", 0.5f, "  0.5000", true},
    {"BolBriadreing", 7, "Speed", "", 0.5f, "  0.5000", true},
    {"BolBriadreing2", 0, "Tempo", "bpm", 0.2f, "80", false},
    {"BolBriadreing2", 1, "Count", "6", 0.2f, "6", true},
    {"BolBriadreing2", 2, "Tuple", "th note", 0.2f, "3", true},
    {"BolBriadreing2", 3, "Swing", "", 0.0f, "  0.0000", true},
    {"BolBriadreing2", 4, "Peak", "", 0.0f, "  0.0000", true},
    {"BolBriadreing2", 5, "Valley", "", 0.0f, "  0.0000", true},
    {"BolBriadreing2", 6, "Accents", "", 0.5f, "  0.5000", true},
    {"BolBriadreing2", 7, "Boost", "", 0.5f, "  0.5000", true},
    {"BolBriadreing2", 8, "Speed", "", 0.5f, "  0.5000", true},
    {"BolBriadreing3", 0, "Tempo", "bpm", 0.2f, "80", false},
    {"BolBriadreing3", 1, "Count", "6", 0.2f, "6", true},
    {"BolBriadreing3", 2, "Tuple", "th note", 0.2f, "3", true},
    {"BolBriadreing3", 3, "Triplet", "", 0.0f, "0", true},
    {"BolBriadreing3", 4, "Flavor", "", 0.5f, "  0.5000", true},
    {"GeinGavroalm2", 0, "Input", "", 0.5f, "  0.5000", true},
    {"GeinGavroalm2", 1, "Treble", "", 0.5f, "  0.5000", true},
    {"GeinGavroalm2", 2, "Bass", "", 0.5f, "  0.5000", true},
    {"gZiangGezourv", 0, "Gain", "", 1.0f, "  1.0000", true},
    {"gZiangGezourv", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"gZiangSedyk", 0, "Gain", "", 1.0f, "  1.0000", true},
    {"gZiangSedyk", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"NTSvofloam2", 0, "Soar", "", 0.0f, "  0.0000", true},
    {"NTSvofloam3", 0, "Smooth", "", 0.0f, "  0.0000", true},
    {"NTSvofloam3", 1, "Channel", "", 0.0f, "  0.0000", true},
};

TEST(UtilityParameters, NamesLabelsDefaultsAndTypeability)
{
    expectParameters(kParamCases);
}

TEST(UtilityParameters, EffectsWithoutParametersAnswerNothing)
{
    for (const char* effect : {"GeinGavroalm", "NTSvofloam"}) expectNoParameters(effect);
}

// Columns: effect, index, stored value, expected text. Pairs such as 0.2 and 0.2001 sit on either
// side of a step, whose upper end belongs to the lower name. The text "untouched" means the effect
// writes nothing for a value beyond its range. Triplet scales by 1.99, so 0.3 gives 0.597, shown
// as 0, and 0.6 gives 1.194, shown as 1.
const DisplayCase kDisplayCases[] = {
    {"Gluzz", 0, 0.2f, "StudioA"},
    {"Gluzz", 0, 0.2001f, "StudioB"},
    {"Gluzz", 0, 0.7f, "StudioD"},
    {"Gluzz", 0, 1.0f, "StudioE"},
    {"Gluzz", 0, 1.5f, "untouched"},
    {"Gluzz", 3, 0.125f, "  0.1250"},
    {"GluzzTQ", 0, 0.25f, "Bypass"},
    {"GluzzTQ", 0, 0.2501f, "UpFront"},
    {"GluzzTQ", 0, 0.6f, "SitBack"},
    {"GluzzTQ", 0, 1.0f, "Hallway"},
    {"BolBriadreing", 0, 0.0f, "40"},
    {"BolBriadreing", 0, 1.0f, "240"},
    {"BolBriadreing", 1, 1.0f, "32"},
    {"BolBriadreing", 2, 1.0f, "16"},
    {"BolBriadreing", 2, 0.0f, "0"},
    {"BolBriadreing2", 1, 13.1f / 32.99f, "13"},
    {"BolBriadreing3", 3, 0.3f, "0"},
    {"BolBriadreing3", 3, 0.6f, "1"},
    {"PoarkSoazhaelt", 2, 0.25f, "  0.2500"},
    {"NTSvofloam3", 1, 0.75f, "  0.7500"},
};

TEST(UtilityParameters, DisplaysFollowTheStoredValue)
{
    expectDisplays(kDisplayCases);
}

// The count is the stored parameter value, not the position; 13.1f / 32.99f stands for position
// 13.
struct LabelCase
{
    const char* effect;
    float count;
    const char* label;
};

// The Count label of the later groove clocks is the bar length of the shown position.
const LabelCase kCountLabels[] = {
    {"BolBriadreing2", 13.1f / 32.99f, "11"},
    {"BolBriadreing2", 1.0f, "32"},
    {"BolBriadreing2", 0.0f, "0"},
    {"BolBriadreing2", 16.1f / 32.99f, "16"},
    {"BolBriadreing3", 28.1f / 32.99f, "23"},
    {"BolBriadreing3", 1.5f, "untouched"},
    {"BolBriadreing3", -0.5f, "untouched"},
    {"BolBriadreing", 13.1f / 32.99f, ""},
};

TEST(UtilityParameters, CountLabelShowsTheBarLength)
{
    for (const LabelCase& c : kCountLabels)
    {
        SCOPED_TRACE(std::string(c.effect) + " " + std::to_string(c.count));
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        // The label is worked out from the stored Count, so the value has to be set before the
        // label is read. Position 13 reads 11 and position 28 reads 23, so the label can differ
        // from the displayed number.
        fx->setParameter(1, c.count);
        EXPECT_EQ(labelOf(*fx, 1), c.label);
    }
}

// Columns: effect, index, typed text, whether it is accepted, and the value it gives. Leading
// spaces and trailing letters are tolerated, and numbers outside 0 to 1 pass through unchanged, as
// 1.7 and -1 show. Refused are text without a number, an index past the last parameter, parameters
// shown by name, Tempo, and 1e39, which exceeds the largest float. Whole-number parameters add a
// tenth before scaling: 11 becomes 11.1 / 32.99.
const TypedCase kTypedCases[] = {
    {"Gluzz", 0, "0.5", false, 0.0},
    {"Gluzz", 1, "0.3", true, 0.3},
    {"Gluzz", 4, "1.7", true, 1.7},
    {"Gluzz", 5, "0.3", false, 0.0},
    {"Gluzz", 2, "abc", false, 0.0},
    {"GluzzTQ", 0, "0.5", false, 0.0},
    {"PoarkSoazhaelt", 4, "0", true, 0.0},
    {"PoarkSoazhaelt", 1, " 0.75xyz", true, 0.75},
    {"BolBriadreing", 0, "120", false, 0.0},
    {"BolBriadreing", 1, "11", true, 11.1 / 32.99},
    {"BolBriadreing", 2, "8", true, 8.1 / 16.99},
    {"BolBriadreing", 3, "0.25", true, 0.25},
    {"BolBriadreing2", 0, "120", false, 0.0},
    {"BolBriadreing2", 1, "4", true, 4.1 / 32.99},
    {"BolBriadreing2", 8, "0.9", true, 0.9},
    {"BolBriadreing3", 0, "120", false, 0.0},
    {"BolBriadreing3", 3, "1", true, 1.1 / 1.99},
    {"BolBriadreing3", 4, "2", true, 2.0},
    {"GeinGavroalm2", 2, "0.1", true, 0.1},
    {"gZiangGezourv", 0, "0.5", true, 0.5},
    {"gZiangSedyk", 1, "-1", true, -1.0},
    {"gZiangSedyk", 2, "0.5", false, 0.0},
    {"NTSvofloam2", 0, "1", true, 1.0},
    {"NTSvofloam3", 1, "0.6", true, 0.6},
    {"NTSvofloam3", 1, "1e39", false, 0.0},
};

TEST(UtilityParameters, TypedTextMapsToStoredValues)
{
    // The value -123 matches no expected result in the table, so it can be told apart from a
    // converted one.
    expectTypedTexts(kTypedCases, -123.0f);
}

TEST(UtilityParameters, TypedCountReturnsToItsPosition)
{
    // A typed whole number lands a tenth past the position, so the display shows it again.
    auto fx = makeEffect("BolBriadreing2");
    ASSERT_NE(fx, nullptr);
    // Position 32 is the top: 32.1 / 32.99 is 0.973, still inside the range. Without the added
    // tenth, rounding to float could put a position just under its whole number, and the cut would
    // show the one before.
    for (int position = 0; position <= 32; ++position)
    {
        float v = 0.0f;
        ASSERT_TRUE(fx->parameterTextToValue(1, std::to_string(position).c_str(), &v));
        EXPECT_EQ(displayOf(*fx, 1, v), std::to_string(position));
    }
}
} // namespace
} // namespace taviromnivar::testing
