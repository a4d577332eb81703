/*
 * Pins the host-facing side of the effect parameters: names, unit labels, defaults, display texts
 * and the conversion of typed text into stored values. Three tables feed shared checking helpers,
 * and two further tests search for edges that a fixed table would cover poorly. Stored values
 * normally run from 0 to 1, and each effect maps them to its own range for display and back again
 * for typed input. A change to one of these mappings therefore needs matching changes in both the
 * display and the typed table.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace taviromnivar::testing
{
namespace
{
// Each row gives the effect, parameter index, name, label and default. The closing flag tells
// whether the parameter accepts typed text; it is false for the mode selectors, and the typed
// table expects those to refuse numbers.
const ParamCase kParamCases[] = {
    {"DugiakHeir", 0, "Gain", "dB", 0.5f, nullptr, true},
    {"DugiakHeir", 1, "Slow Fade", " ", 1.0f, nullptr, true},
    {"DugiakGik", 0, "Gain", "dB", 0.5f, nullptr, true},
    {"DugiakGik", 1, "Fade", " ", 1.0f, nullptr, true},
    {"PlozezzPrialm", 0, "Left", "dB", 0.5f, nullptr, true},
    {"PlozezzPrialm", 1, "Right", "dB", 0.5f, nullptr, true},
    {"PlozezzPrialm", 2, "Mid", "dB", 0.5f, nullptr, true},
    {"PlozezzPrialm", 3, "Side", "dB", 0.5f, nullptr, true},
    {"PlozezzPrialm", 4, "Master", "dB", 0.5f, nullptr, true},
    {"FikaelmPrialm", 0, "Left", "dB", 0.5f, nullptr, true},
    {"FikaelmPrialm", 4, "Master", "dB", 0.5f, nullptr, true},
    {"SniskDroaroulHeir", 0, "SniskDroaroul", "bits", 0.5f, nullptr, true},
    {"Trudeilt", 0, "SniskDroaroul", "bits", 0.0f, nullptr, true},
    {"SniskDroaroulSveing", 0, "Vol", "", 0.5f, nullptr, true},
    {"SniskDroaroulSveing", 1, "Pan", "", 0.5f, nullptr, true},
    {"SniskBronSveing", 0, "L Vol", "", 0.5f, nullptr, true},
    {"SniskBronSveing", 1, "L Pan", "", 0.0f, nullptr, true},
    {"SniskBronSveing", 2, "R Vol", "", 0.5f, nullptr, true},
    {"SniskBronSveing", 3, "R Pan", "", 1.0f, nullptr, true},
    {"DugiakBronSveing", 0, "L Vol", "", 0.5f, nullptr, true},
    {"DugiakBronSveing", 1, "L Pan", "", 0.0f, nullptr, true},
    {"DugiakBronSveing", 2, "R Vol", "", 0.5f, nullptr, true},
    {"DugiakBronSveing", 3, "R Pan", "", 1.0f, nullptr, true},
    {"GTTriasvaend", 0, "Voltage", " ", 0.5f, nullptr, true},
    {"FaelmLyl", 0, "Mid/Side", " ", 0.5f, nullptr, true},
    {"SvialtKvouxZaex", 0, "ediS/diM", " ", 0.5f, nullptr, true},
    {"TerBaem", 0, "Monotor", "", 0.0f, nullptr, false},
    {"Shukus", 0, "Shukus", "", 0.0f, nullptr, false},
    {"Bleproax", 0, "Balance", "", 0.5f, nullptr, true},
    {"Bleproax", 1, "Offset", "", 0.5f, nullptr, true},
    {"Bleproax", 2, "Phase", "", 0.0f, nullptr, false},
    {"ShianeskFoavrei", 0, "Tone", "", 1.0f, nullptr, true},
    {"Treisynurk", 0, "Monitor", "", 0.0f, nullptr, false},
    {"Treisynurk2", 0, "Monitor", "", 0.0f, nullptr, false},
    {"Treisynurk3", 0, "Monitor", "", 0.0f, nullptr, false},
};

// Numeric texts are eight characters wide with four decimals, so the leading spaces are part of
// the expected result. DugiakHeir's gain shows value * 80 - 40, PlozezzPrialm's trims value * 24 -
// 12 and FikaelmPrialm's value * 3 - 1.5. Mode selectors multiply by slightly less than the number
// of modes and truncate: Shukus uses 7.999, so 1.0 gives mode 7 and not 8. For mode values outside
// 0 to 1, such as 1.2 or -0.1, no mode name is expected.
const DisplayCase kDisplayCases[] = {
    {"DugiakHeir", 0, 0.0f, "-40.0000"},
    {"DugiakHeir", 0, 0.5f, "  0.0000"},
    {"DugiakHeir", 0, 1.0f, " 40.0000"},
    {"DugiakHeir", 1, 0.25f, "  0.2500"},
    {"PlozezzPrialm", 2, 0.0f, "-12.0000"},
    {"PlozezzPrialm", 4, 0.75f, "  6.0000"},
    {"FikaelmPrialm", 0, 0.0f, " -1.5000"},
    {"FikaelmPrialm", 3, 1.0f, "  1.5000"},
    {"SniskDroaroulHeir", 0, 0.45f, "-1"},
    {"SniskDroaroulHeir", 0, 0.52f, "0"},
    {"SniskDroaroulHeir", 0, 0.0f, "-16"},
    {"SniskDroaroulHeir", 0, 1.0f, "16"},
    {"SniskDroaroulHeir", 0, 0.46875f, "-1"}, // exactly 15/32: the first value of -1
    {"SniskDroaroulHeir", 0, 0.47f, "0"},     // above 15/32: inside the wide 0 step
    {"SniskDroaroulHeir", 0, 0.53125f, "1"},  // exactly 17/32
    {"Trudeilt", 0, 0.0f, "0"},
    {"Trudeilt", 0, 0.125f, "1"},
    {"Trudeilt", 0, 1.0f, "8"},
    {"SniskDroaroulSveing", 1, 0.5f, "  0.5000"},
    {"DugiakBronSveing", 3, 1.0f, "  1.0000"},
    {"GTTriasvaend", 0, 0.25f, " -0.5000"},
    {"GTTriasvaend", 0, 1.0f, "  1.0000"},
    {"FaelmLyl", 0, 0.5f, "  0.5000"},
    {"TerBaem", 0, 0.0f, "Bypass"},
    {"TerBaem", 0, 0.5f, "MonoL"},
    {"TerBaem", 0, 1.0f, "SideL"},
    {"TerBaem", 0, 1.2f, "untouched"},
    {"Shukus", 0, 0.125f, "Dry"}, // 0.999875 truncates to 0
    {"Shukus", 0, 0.126f, "Flip L"},
    {"Shukus", 0, 1.0f, "Swip LR"},
    {"Bleproax", 0, 0.0f, " -1.0000"},
    {"Bleproax", 1, 0.75f, "  0.5000"},
    {"Bleproax", 2, 0.0f, "In/Mic"},
    {"Bleproax", 2, 0.5f, "In/DI"},
    {"Bleproax", 2, 1.0f, "DefGain"},
    {"ShianeskFoavrei", 0, 1.0f, "  1.0000"},
    {"Treisynurk", 0, 0.0f, "Out24"},
    {"Treisynurk", 0, 0.5f, "Aurat"},
    {"Treisynurk2", 0, 1.0f, "S Foavrei"},
    {"Treisynurk3", 0, 0.75f, "Gluzz A"},
    {"Treisynurk3", 0, -0.1f, "untouched"},
};

// Typed text runs the display mapping backwards: -6 dB in DugiakHeir is (-6 + 40) / 80 = 0.425.
// The bit shifts add a tenth away from zero so that the value lands inside its step: 3 in
// SniskDroaroulHeir is (3.1 + 16) / 32 = 0.596875, and 3 in Trudeilt is 3.1 / 8 = 0.3875. Only
// SniskDroaroulHeir rounds and limits here; 20 becomes 1.0, whereas 12 in Trudeilt passes through
// as 1.5125.
const TypedCase kTypedCases[] = {
    {"DugiakHeir", 0, "-6", true, 0.425f},
    {"DugiakHeir", 0, "40", true, 1.0f},
    {"DugiakHeir", 0, "60", true, 1.25f}, // nothing clamps
    {"DugiakHeir", 1, "0.3", true, 0.3f},
    {"DugiakHeir", 0, "abc", false, -7.0f},
    {"DugiakGik", 0, "20", true, 0.75f},
    {"PlozezzPrialm", 0, "6", true, 0.75f},
    {"PlozezzPrialm", 3, "-12", true, 0.0f},
    {"FikaelmPrialm", 2, "0.75", true, 0.75f},
    {"FikaelmPrialm", 1, "-1.5", true, 0.0f},
    {"SniskDroaroulHeir", 0, "-3", true, 0.403125f},
    {"SniskDroaroulHeir", 0, "3", true, 0.596875f},
    {"SniskDroaroulHeir", 0, "2.5", true, 0.596875f}, // halves away from zero
    {"SniskDroaroulHeir", 0, "-2.5", true, 0.403125f},
    {"SniskDroaroulHeir", 0, "20", true, 1.0f},
    {"SniskDroaroulHeir", 0, "-20", true, 0.0f},
    {"SniskDroaroulHeir", 0, "x", false, -7.0f},
    {"Trudeilt", 0, "3", true, 0.3875f},
    {"Trudeilt", 0, "12", true, 1.5125f}, // neither rounded nor clamped
    {"SniskDroaroulSveing", 0, "0.8", true, 0.8f},
    {"SniskBronSveing", 3, "0.25", true, 0.25f},
    {"DugiakBronSveing", 1, "2", true, 2.0f},
    {"GTTriasvaend", 0, "0.2", true, 0.6f},
    {"GTTriasvaend", 0, "-3", true, -1.0f},
    {"FaelmLyl", 0, "0.7", true, 0.7f},
    {"SvialtKvouxZaex", 0, "1.5", true, 1.5f},
    {"TerBaem", 0, "0.5", false, -7.0f},
    {"Shukus", 0, "1", false, -7.0f},
    {"Bleproax", 0, "0.5", true, 0.75f},
    {"Bleproax", 1, "-1", true, 0.0f},
    {"Bleproax", 2, "0.5", false, -7.0f},
    {"ShianeskFoavrei", 0, "0.5", true, 0.5f},
    {"Treisynurk", 0, "0.5", false, -7.0f},
    {"Treisynurk3", 0, "1", false, -7.0f},
};
} // namespace

TEST(UtilityParameters, NamesLabelsDefaultsAndTypeability)
{
    expectParameters(kParamCases);
}

TEST(UtilityParameters, DisplayTexts)
{
    expectDisplays(kDisplayCases);
}

TEST(UtilityParameters, TypedTextConversions)
{
    // The -7 matches the value column of the refused rows and is not the result of an accepted
    // one, so a refused text that still wrote a number would stand out.
    expectTypedTexts(kTypedCases, -7.0f);
}

// Every whole number typed into the power-of-two gain reads back as itself.
TEST(UtilityParameters, TypedShiftsReadBackAsTyped)
{
    auto fx = makeEffect("SniskDroaroulHeir");
    ASSERT_NE(fx, nullptr);
    // Covers the whole range of the shift. Typing 3 stores 0.596875, which displays as 3.1 cut to
    // 3; typing -16 stores 0.0, which is again -16.
    for (int n = -16; n <= 16; ++n)
    {
        SCOPED_TRACE(n);
        float value = 0.0f;
        // A refused text ends the test here, since the value would say nothing about the display.
        ASSERT_TRUE(fx->parameterTextToValue(0, std::to_string(n).c_str(), &value));
        EXPECT_EQ(displayOf(*fx, 0, value), std::to_string(n));
    }
}

// The last monitoring mode begins exactly where the stored value times 16.999 reaches 16.
TEST(UtilityParameters, MonitorModeBoundary)
{
    auto fx = makeEffect("Treisynurk");
    ASSERT_NE(fx, nullptr);
    // 0.94 lies just below the boundary, as 0.94 * 16.999 is about 15.98. The search then climbs
    // one representable float at a time, roughly 20,700 steps, and stops at the first value that
    // selects mode 16.
    float first = 0.94f;
    while (static_cast<double>(first) * 16.999 < 16.0) first = std::nextafter(first, 1.0f);
    // Neighbouring floats here are about 6e-8 apart, so the tolerance leaves room for little more
    // than one step.
    EXPECT_NEAR(first, 16.0 / 16.999, 1e-7);
    EXPECT_EQ(displayOf(*fx, 0, first), "S Foavrei");
    // The float just below the boundary must still show the mode before, which proves that the
    // switch falls between two adjacent values.
    EXPECT_EQ(displayOf(*fx, 0, std::nextafter(first, 0.0f)), "Gluzz D");
}
} // namespace taviromnivar::testing
