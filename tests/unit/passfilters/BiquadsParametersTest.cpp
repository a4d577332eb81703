/*
 * Three tables pin down how the biquad effects present their parameters: name, default and default
 * display, the text shown for a given value, and the value a typed text gives. Rows name an effect
 * by its string and a parameter by its index, so the tests need no effect header and go through
 * the shared helpers. Display and typed text run in opposite directions, so a change to a
 * parameter's scale has to be carried into both tables as well as into its default display.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
// The displayed default follows the effect's own curve. Jesoult cubes its Freq, 0.125 * 0.9999 +
// 0.0001 = 0.1251, where Jesoult2 squares it, 0.25 * 0.9999 + 0.0001 = 0.2501. Texts are padded to
// eight characters, so the leading blanks are part of the match.
const ParamCase kParameters[] = {
    {"Jesoult", 0, "Type", "", 1.0f, "  4.0000", true},
    {"Jesoult", 1, "Freq", "", 0.5f, "  0.1251", true},
    {"Jesoult", 2, "Q", "", 0.5f, "  3.7587", true},
    {"Jesoult", 3, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"Jesoult2", 0, "Type", "", 1.0f, "  4.0000", true},
    {"Jesoult2", 1, "Freq", "", 0.5f, "  0.2501", true},
    {"Jesoult2", 2, "Q", "", 0.5f, " 12.5075", true},
    {"Jesoult2", 3, "Output", "", 1.0f, "  1.0000", true},
    {"Jesoult2", 4, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"JesoultBranat", 0, "Type", "", 1.0f, "  4.0000", true},
    {"JesoultBranat", 3, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"JesoultKoumuzz", 0, "Type", "", 1.0f, "  4.0000", true},
    {"JesoultKoumuzz", 2, "Q", "", 0.5f, "  3.7587", true},
    {"JesoultRaerkGrork", 0, "Highpas", "", 0.0f, "  0.0000", true},
    {"JesoultRaerkGrork", 1, "Lowpass", "", 0.0f, "  0.0000", true},
    {"JesoultGynGreik", 0, "Type", "", 0.0f, "  0.0000", true},
    {"JesoultGynGreik", 1, "Freq", "", 0.5f, "  0.1251", true},
    {"JesoultGynGreik", 2, "Q", "", 0.7071f, " 10.6128", true},
    {"JesoultGynGreik", 3, "NonLin", "", 0.0f, "  0.0000", true},
    {"JesoultGynGreik", 4, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"JesoultBlerTelm", 0, "Type", "", 0.0f, "  1.0000", true},
    {"JesoultBlerTelm", 1, "Freq", "", 0.0f, "  0.0001", true},
    {"JesoultBlerTelm", 2, "Q", "", 0.0f, "  0.0100", true},
    {"JesoultBlerTelm", 3, "Inv/Wet", "", 0.0f, " -1.0000", true},
    {"JesoultSylt", 0, "Type", "", 1.0f, "  4.0000", true},
    {"JesoultSylt", 1, "Freq", "", 0.5f, "  0.1251", true},
    {"JesoultPledol", 0, "Freq", "", 0.5f, "  0.5000", true},
    {"JesoultPledol", 1, "Level", "", 0.5f, "  0.5000", true},
    {"JesoultPledol", 2, "Reso", "", 0.5f, "  0.5000", true},
};

TEST(BiquadsParameters, NamesDefaultsAndDefaultDisplays)
{
    expectParameters(kParameters);
}

// The type boundaries lie just above a quarter, a half and three quarters.
const DisplayCase kDisplays[] = {
    {"Jesoult", 0, 0.0f, "  1.0000"},
    {"Jesoult", 0, 0.25f, "  1.0000"},
    {"Jesoult", 0, 0.2501f, "  2.0000"},
    {"Jesoult", 0, 0.5f, "  2.0000"},
    {"Jesoult", 0, 0.5002f, "  3.0000"},
    {"Jesoult", 0, 0.75f, "  3.0000"},
    {"Jesoult", 0, 0.7503f, "  4.0000"},
    {"Jesoult", 1, 1.0f, "  1.0000"},
    {"Jesoult", 2, 1.0f, " 30.0000"},
    {"Jesoult", 3, 0.0f, " -1.0000"},
    {"Jesoult", 4, 0.5f, "untouched"},
    {"Jesoult2", 1, 1.0f, "  1.0000"},
    {"Jesoult2", 2, 0.0f, "  0.0100"},
    {"Jesoult2", 5, 0.5f, "untouched"},
    {"JesoultRaerkGrork", 1, 0.25f, "  0.2500"},
};

// The "untouched" rows use an index one past the effect's last parameter, for which no text may be
// written.
TEST(BiquadsParameters, Displays)
{
    expectDisplays(kDisplays);
}

// Typed texts invert the display curves: 0.2501 for Jesoult2's Freq gives sqrt((0.2501 - 0.0001) /
// 0.9999) = 0.500025. A type lands 0.005 above the start of its quarter, so 2 gives 0.255 and
// stays clear of the boundary. The false rows hold a text that is no number or an index one past
// the last parameter.
const TypedCase kTyped[] = {
    {"Jesoult", 0, "1", true, 0.005f},
    {"Jesoult", 0, "2", true, 0.255f},
    {"Jesoult", 0, "3", true, 0.505f},
    {"Jesoult", 0, "4", true, 0.755f},
    {"Jesoult", 0, "2.5", true, 0.505f}, // halves go away from zero: bandpass
    {"Jesoult", 0, "-3", true, 0.0f},
    {"Jesoult", 0, "7", true, 1.0f},
    {"Jesoult", 0, "notch", false, 0.0f},
    {"Jesoult", 1, "1", true, 1.0f},
    {"Jesoult", 2, "30", true, 1.0f},
    {"Jesoult", 3, "0", true, 0.5f},
    {"Jesoult", 3, "3", true, 2.0f}, // only the type is held to 0..1
    {"Jesoult", 4, "0.5", false, 0.0f},
    {"Jesoult2", 1, "0.2501", true, 0.500025f},
    {"Jesoult2", 1, "-1", true, 0.0f},
    {"Jesoult2", 2, "50", true, 1.0f},
    {"Jesoult2", 3, "0.25", true, 0.25f},
    {"JesoultRaerkGrork", 0, "2", true, 2.0f},
    {"JesoultGynGreik", 0, "0.75", true, 0.75f},
    {"JesoultPledol", 1, "-0.5", true, -0.5f},
    {"JesoultPledol", 3, "0.5", false, 0.0f},
};

TEST(BiquadsParameters, TypedTexts)
{
    expectTypedTexts(kTyped, 0.3f);
}
} // namespace
} // namespace taviromnivar::testing
