// The biquad filters and the resonant lowpasses retuned while they play. What a section
// holds is carried to the new tuning as where it stands within what the input gives it, and
// a glide of the frequency passes through the sections between the two settings: a jump of
// "Freq" between the ends of its range is heard as a move, not as a ring up to the wrap's
// limit or far beyond full scale.
#include "unit/SettingJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const SettingJump kRetunes[] = {
    // Stepped at each block, one to three sections inside the sine wrap.
    {"Jesoult", 1, 1.0f, 0.0f, true},
    {"JesoultBranat", 1, 1.0f, 0.0f, true},
    {"JesoultKoumuzz", 1, 1.0f, 0.0f, true},
    {"JesoultBlerTelm", 1, 1.0f, 0.0f, true},
    // Gliding across each block.
    {"JesoultSylt", 1, 1.0f, 0.0f, true},
    {"JesoultGynGreik", 1, 1.0f, 0.0f, true},
    {"JesoultGynGreik", 1, 0.5f, 1.0f, true},
    // The type of the sweepable one, which does not glide.
    {"Jesoult2", 0, 1.0f, 0.0f, true},
    // The steep split's three sections in direct form.
    {"Keflork", 0, 1.0f, 0.0f, true},
    // The level-and-trend stages of the bass lowpasses.
    {"Tang", 0, 1.0f, 0.0f, false},
    {"Tang2", 0, 1.0f, 0.0f, false},
    {"Tang2", 0, 1.0f, 0.0f, true},
};

TEST(BiquadRetunes, JumpsAreHeardAsMoves)
{
    for (const SettingJump& jump : kRetunes) expectSettingJumpHeardAsMove(jump);
}
} // namespace
} // namespace taviromnivar::testing
