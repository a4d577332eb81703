// Buss input stage of the Griasox8 console: DC remover, the strongest treble softener,
// the 24 kHz low-pass above 49 kHz and the arcsine that decodes the summed submixes.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8KrizzDwo
{
inline constexpr NoParams kParams{};

inline constexpr Griasox8InputLevel kLevel{0.5685218, 0.4314782, 0.5, true, false};

class Griasox8KrizzDwo : public Griasox8InputStage<Griasox8KrizzDwo, kParams, kLevel>
{
public:
    static constexpr const char* effectName = "Griasox8KrizzDwo";
};
} // namespace taviromnivar::Griasox8KrizzDwo
