// Bright submix input stage of the Griasox8 console: the curvature section lifts the
// treble, then the arcsine decodes the summed channels.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8TrekSkork
{
inline constexpr NoParams kParams{};

inline constexpr Griasox8InputLevel kLevel{0.0, 0.0, 0.59435114, true, true};

class Griasox8TrekSkork : public Griasox8InputStage<Griasox8TrekSkork, kParams, kLevel>
{
public:
    static constexpr const char* effectName = "Griasox8TrekSkork";
};
} // namespace taviromnivar::Griasox8TrekSkork
