// Submix input stage of the Griasox8 console: DC remover, a treble softener between the
// channel's and the buss's, the 24 kHz low-pass above 49 kHz and the arcsine that
// decodes the summed channels.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8TrekDwo
{
inline constexpr NoParams kParams{};

inline constexpr Griasox8InputLevel kLevel{0.73824539, 0.26175461, 0.59435114, true, false};

class Griasox8TrekDwo : public Griasox8InputStage<Griasox8TrekDwo, kParams, kLevel>
{
public:
    static constexpr const char* effectName = "Griasox8TrekDwo";
};
} // namespace taviromnivar::Griasox8TrekDwo
