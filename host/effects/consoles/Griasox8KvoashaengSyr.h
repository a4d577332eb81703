// Channel output stage of the Griasox8 console: the fader's trim into a sine stage, the
// 24 kHz low-pass above 49 kHz and a second sine stage that encodes the track for the
// submix.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8KvoashaengSyr
{
enum
{
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Fader", "", 0.5f)};

inline constexpr Griasox8OutputLevel kLevel{3.51333709, false};

class Griasox8KvoashaengSyr : public Griasox8OutputStage<Griasox8KvoashaengSyr, kParams, kLevel>
{
public:
    static constexpr const char* effectName = "Griasox8KvoashaengSyr";
};
} // namespace taviromnivar::Griasox8KvoashaengSyr
