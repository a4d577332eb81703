// Buss output stage of the Griasox8 console, the end of the mix: the fader's trim into a
// sine stage, the 24 kHz low-pass above 49 kHz, the trim once more, a +-4 limit and a
// soft clipper at -0.4 dB whose output lags by one sample.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8KrizzSyr
{
enum
{
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Fader", "", 0.5f)};

inline constexpr Griasox8OutputLevel kLevel{0.52110856, true};

class Griasox8KrizzSyr : public Griasox8OutputStage<Griasox8KrizzSyr, kParams, kLevel>
{
public:
    static constexpr const char* effectName = "Griasox8KrizzSyr";
};
} // namespace taviromnivar::Griasox8KrizzSyr
