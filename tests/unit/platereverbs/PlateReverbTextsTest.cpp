// The registry records, parameter names, defaults, value texts and typed values of the
// plate and cathedral reverbs.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace taviromnivar::testing
{
namespace
{
// Checks a family of reverb effects against tables of expected values. Each test hands a whole
// array to a shared check, so a new case is a new row rather than new code. Rows pick an effect by
// its registry name and, for parameters, by index. The three parameter tables view the same scales
// from different sides: the default with its text, a value turned into text, and text turned back
// into a value. A changed scale therefore usually needs matching edits in more than one table.
const char* const kPlateDescription = " is a plate reverb, not unlike its namesake atop Abbey Road.";

// Joins the name directly to the shared sentence, whose leading space separates the two:
// "dGavroalmJ" gives "dGavroalmJ is a plate reverb, ...".
std::string plate(const char* name)
{
    // One operand has to be a std::string, because two plain character pointers cannot be added.
    return std::string(name) + kPlateDescription;
}

// These four must stay above kRecords: objects at namespace scope in one source file are
// initialized in order of definition, and kRecords calls c_str() on them during its own
// initialization. Being static, they also keep that text alive while the tests run.
const std::string kPlateJ = plate("dGavroalmJ");
const std::string kPlateC = plate("dGavroalmC");
const std::string kPlateR = plate("dGavroalmR");
const std::string kPlateM = plate("dGavroalmM");

const RecordCase kRecords[] = {
    {"dReibykres", "Reverb", 361, false, 1, "2023-10-28", {}, "dReibykres is a giant reverby space."},
    {"dReibykres2",
     "Reverb",
     351,
     false,
     1,
     "2024-02-10",
     {},
     "dReibykres2 is a giant reverby space modeled after the Bricasti Cathedral."},
    {"dReibykres3",
     "Reverb",
     340,
     false,
     5,
     "2024-06-23",
     {},
     "dReibykres3 is a giant cathedral-like space using Bezier undersampling."},
    {"dReibykres4",
     "Reverb",
     335,
     false,
     6,
     "2025-07-19",
     {},
     "dReibykres4 is the Cathedral sound expressed as distant space."},
    {"dReibykres5",
     "Reverb",
     331,
     false,
     6,
     "2025-08-09",
     {"Recommended", "Latest"},
     "dReibykres5 lets you place yourself anywhere you like in the space."},
    {"dGavroalm140",
     "Reverb",
     341,
     false,
     5,
     "2024-06-23",
     {"Recommended", "Latest"},
     "dGavroalm140 is a next-generation Tavirro plate reverb."},
    {"dGavroalm240",
     "Reverb",
     342,
     false,
     5,
     "2024-06-23",
     {"Recommended", "Latest"},
     "dGavroalm240 is for the texture of smaller, gold foil reverb."},
    {"dGavroalmJ", "Reverb", 348, false, 5, "2023-03-31", {"Latest"}, kPlateJ.c_str()},
    {"dGavroalmC", "Reverb", 347, false, 5, "2023-04-09", {"Latest"}, kPlateC.c_str()},
    {"dGavroalmR", "Reverb", 349, false, 5, "2023-04-09", {"Latest"}, kPlateR.c_str()},
    {"dGavroalmM", "Reverb", 346, false, 5, "2023-04-09", {"Latest"}, kPlateM.c_str()},
};

TEST(PlateReverbRecords, EachEffectIsRegisteredAndDocumented)
{
    expectRecords(kRecords);
    // The description in a record row serves a second time here, as the text expected from the
    // documentation.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// Names are compared as spelled for each effect, so "PoarkViark" and "Poarkviark" are both
// intended. The text shows the scaled value, not the stored one: Top dB at 0.5 reads 70 + 0.5 * 70
// = 105, and Damping at 0.5 reads 5.
const ParamCase kParams[] = {
    {"dReibykres", 0, "Wetness", "", 1.0f, "  1.0000", true},
    {"dReibykres2", 0, "Wetness", "", 1.0f, "  1.0000", true},
    {"dReibykres3", 0, "Top dB", "dB", 0.5f, "105.0000", true},
    {"dReibykres3", 1, "Regen", "", 0.5f, "  0.5000", true},
    {"dReibykres3", 2, "PoarkViark", "", 1.0f, "  1.0000", true},
    {"dReibykres3", 3, "Predlay", "", 0.0f, "  0.0000", true},
    {"dReibykres3", 4, "Wetness", "", 0.25f, "  0.2500", true},
    {"dReibykres4", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dReibykres4", 1, "Poarkviark", "", 1.0f, "  1.0000", true},
    {"dReibykres4", 2, "Filter", "", 0.5f, "  0.5000", true},
    {"dReibykres4", 3, "EarlyRF", "", 0.5f, "  0.5000", true},
    {"dReibykres4", 4, "Predlay", "", 0.0f, "  0.0000", true},
    {"dReibykres4", 5, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dReibykres5", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dReibykres5", 1, "Poarkviark", "", 0.5f, "  0.5000", true},
    {"dReibykres5", 2, "Filter", "", 0.24f, "  0.2400", true},
    {"dReibykres5", 3, "EarlyRF", "", 0.5f, "  0.5000", true},
    {"dReibykres5", 4, "Positin", "", 0.5f, "  0.5000", true},
    {"dReibykres5", 5, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dGavroalm140", 0, "Input", "", 1.0f, "  1.0000", true},
    {"dGavroalm140", 1, "Regen", "", 0.5f, "  0.5000", true},
    {"dGavroalm140", 2, "PoarkViark", "", 1.0f, "  1.0000", true},
    {"dGavroalm140", 3, "Predlay", "", 0.0f, "  0.0000", true},
    {"dGavroalm140", 4, "Wetness", "", 0.25f, "  0.2500", true},
    {"dGavroalm240", 0, "Input", "", 1.0f, "  1.0000", true},
    {"dGavroalm240", 4, "Wetness", "", 0.25f, "  0.2500", true},
    {"dGavroalmJ", 0, "InputPad", "", 1.0f, "  1.0000", true},
    {"dGavroalmJ", 1, "Damping", "", 0.5f, "  5.0000", true},
    {"dGavroalmJ", 2, "Low Cut", "", 1.0f, "  3.0000", true},
    {"dGavroalmJ", 3, "Predelay", "sec", 0.0f, "  0.0000", true},
    {"dGavroalmJ", 4, "Wetness", "", 0.25f, "  0.2500", true},
    {"dGavroalmC", 3, "Predelay", "sec", 0.0f, "  0.0000", true},
    {"dGavroalmR", 1, "Damping", "", 0.5f, "  5.0000", true},
    {"dGavroalmM", 2, "Low Cut", "", 1.0f, "  3.0000", true},
};

TEST(PlateReverbParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParams);
}

// Predelay is quadratic, 0.5 * v * v, so 0.5 shows 0.125; Damping shows 10 * v and Low Cut 3 * v.
// The rows expecting "untouched" use an index just past the effect's last parameter, for example 1
// on dReibykres.
const DisplayCase kDisplays[] = {
    {"dReibykres3", 0, 0.0f, " 70.0000"},   {"dReibykres3", 0, 1.0f, "140.0000"},
    {"dGavroalmJ", 3, 1.0f, "  0.5000"},    {"dGavroalmJ", 3, 0.5f, "  0.1250"},
    {"dGavroalmC", 1, 0.25f, "  2.5000"},   {"dGavroalmM", 2, 0.5f, "  1.5000"},
    {"dReibykres", 1, 0.5f, "untouched"},   {"dReibykres5", 6, 0.5f, "untouched"},
    {"dGavroalm240", 5, 0.5f, "untouched"},
};

TEST(PlateReverbParameters, ValueTextsFollowEachScale)
{
    expectDisplays(kDisplays);
}

const TypedCase kTyped[] = {
    {"dReibykres", 0, "0.3", true, 0.3f},
    {"dReibykres", 0, "2.5", true, 2.5f}, // stored as typed, no clamp
    {"dReibykres", 0, "wet", false, 0.0f},
    {"dReibykres3", 0, "140", true, 1.0f},
    {"dReibykres3", 0, "70 dB", true, 0.0f},
    {"dReibykres3", 0, "105", true, 0.5f},
    {"dReibykres4", 4, "0.75", true, 0.75f},
    {"dReibykres5", 4, "-3", true, -3.0f},
    {"dGavroalm140", 3, "0.5", true, 0.5f},
    {"dGavroalmJ", 1, "5", true, 0.5f},
    {"dGavroalmJ", 2, "1.5", true, 0.5f},
    {"dGavroalmJ", 3, "0.5", true, 1.0f},
    {"dGavroalmJ", 3, "0.125", true, 0.5f},
    {"dGavroalmR", 3, "-1", true, 0.0f},
    {"dGavroalmM", 4, "x", false, 0.0f},
    {"dGavroalmC", 5, "0.5", false, 0.0f},
};

TEST(PlateReverbParameters, TypedValuesMapBackThroughEachScale)
{
    // No row of kTyped expects -9, so it cannot be mistaken for a converted value; keep that true
    // when adding rows.
    expectTypedTexts(kTyped, -9.0f);
}
} // namespace
} // namespace taviromnivar::testing
