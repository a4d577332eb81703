// Channel half of the lite Griasox8 pair: the channel input and output stages in one
// effect, the track passed through the sine stage twice with the fader's trim.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8TroukKvoashaeng
{
enum
{
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Fader", "", 0.5f)};

inline constexpr Griasox8InputLevel kInputLevel{0.91416342, 0.08583658, 2.2469796, false, false};
inline constexpr Griasox8OutputLevel kOutputLevel{0.80193774, false};

class Griasox8TroukKvoashaeng
    : public Griasox8LiteStage<Griasox8TroukKvoashaeng, kParams, kInputLevel, kOutputLevel>
{
public:
    static constexpr const char* effectName = "Griasox8TroukKvoashaeng";
};
} // namespace taviromnivar::Griasox8TroukKvoashaeng
