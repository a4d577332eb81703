// Bright buss input stage of the Griasox8 console: the curvature section lifts the
// treble, then the arcsine decodes the summed submixes.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8KrizzSkork
{
inline constexpr NoParams kParams{};

inline constexpr Griasox8InputLevel kLevel{0.0, 0.0, 0.5, true, true};

class Griasox8KrizzSkork : public Griasox8InputStage<Griasox8KrizzSkork, kParams, kLevel>
{
public:
    static constexpr const char* effectName = "Griasox8KrizzSkork";
};
} // namespace taviromnivar::Griasox8KrizzSkork
