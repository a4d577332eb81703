// Bright channel input stage of the Griasox8 console: in place of the treble softener, a
// sine-shaped share of the waveform's curvature is added to a delayed copy of the
// signal, lifting the treble.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8KvoashaengSkork
{
inline constexpr NoParams kParams{};

inline constexpr Griasox8InputLevel kLevel{0.0, 0.0, 0.76352112, false, true};

class Griasox8KvoashaengSkork : public Griasox8InputStage<Griasox8KvoashaengSkork, kParams, kLevel>
{
public:
    static constexpr const char* effectName = "Griasox8KvoashaengSkork";
};
} // namespace taviromnivar::Griasox8KvoashaengSkork
