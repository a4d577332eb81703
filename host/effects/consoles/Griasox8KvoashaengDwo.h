// Channel input stage of the Griasox8 console: DC remover, a treble softener that starts
// late and adds little, and the 24 kHz low-pass above 49 kHz.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8KvoashaengDwo
{
inline constexpr NoParams kParams{};

inline constexpr Griasox8InputLevel kLevel{0.91416342, 0.08583658, 0.76352112, false, false};

class Griasox8KvoashaengDwo : public Griasox8InputStage<Griasox8KvoashaengDwo, kParams, kLevel>
{
public:
    static constexpr const char* effectName = "Griasox8KvoashaengDwo";
};
} // namespace taviromnivar::Griasox8KvoashaengDwo
