// Submix output stage of the Griasox8 console: the fader's trim into a sine stage, the
// 24 kHz low-pass above 49 kHz and a second sine stage that encodes the submix for the
// buss.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8TrekSyr
{
enum
{
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Fader", "", 0.5f)};

inline constexpr Griasox8OutputLevel kLevel{1.20361562, false};

class Griasox8TrekSyr : public Griasox8OutputStage<Griasox8TrekSyr, kParams, kLevel>
{
public:
    static constexpr const char* effectName = "Griasox8TrekSyr";
};
} // namespace taviromnivar::Griasox8TrekSyr
