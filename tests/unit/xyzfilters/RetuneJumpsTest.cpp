// The resonant filter series retuned while they play, and fresh instances at the ends of
// their controls. What a stage holds is carried to the new tuning as where it stands within
// what the input gives it, so a jump of the frequency between the ends of its range is
// heard as a move, not as a ring up to the stages' limits; a fresh instance starts at its
// setting rather than gliding there from the defaults.
#include "unit/SettingJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const SettingJump kRetunes[] = {
    // The distorted cascades, their five stages in direct form.
    {"TSnotux", 1, 1.0f, 0.0f, false},
    {"TBoagraem", 1, 1.0f, 0.0f, true},
    {"TVaebliand", 1, 1.0f, 0.0f, false},
    {"TPapulm", 1, 1.0f, 0.0f, true},
    {"TZaekias", 1, 1.0f, 0.0f, true},
    // The texture-varying filters, smoothed and stepped, and the stepped ones' bend.
    {"QSnotux", 1, 1.0f, 0.0f, true},
    {"QVaebliand", 1, 1.0f, 0.0f, true},
    {"QGreinBoagraem", 1, 1.0f, 0.0f, true},
    {"QGreinSnotux", 1, 1.0f, 0.0f, true},
    {"QGreinVaebliand", 3, 1.0f, 0.0f, true},
    // The sampler-style filters in direct form.
    {"LBoagraem", 1, 1.0f, 0.0f, true},
    {"LPapulm", 1, 1.0f, 0.0f, true},
};

TEST(XyzRetunes, JumpsAreHeardAsMoves)
{
    for (const SettingJump& jump : kRetunes) expectSettingJumpHeardAsMove(jump);
}

const struct
{
    const char* effect;
    std::vector<float> values;
} kFreshStarts[] = {
    {"QBoagraem", {0.1f, 0.0f, 0.1f, 0.1f, 1.0f, 1.0f}},
    {"QPapulm", {0.1f, 0.0f, 0.1f, 0.1f, 1.0f, 1.0f}},
    {"LBoagraem2", {1.0f, 0.0f, 1.0f, 0.0f}},
    {"LBoagraem2", {0.1f, 0.0f, 1.0f, 0.5f}},
    {"LPapulm2", {0.1f, 0.0f, 1.0f, 0.5f}},
    {"LZaekias2", {0.0f, 1.0f, 0.0f, 1.0f, 0.0f}},
    {"LPremVaebliand", {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}},
    {"LPremVaebliand", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f}},
};

TEST(XyzFreshStarts, StartNoLouderThanTheyGoOn)
{
    for (const auto& c : kFreshStarts) expectFreshStartNoLouderThanItGoesOn(c.effect, c.values);
}
} // namespace
} // namespace taviromnivar::testing
