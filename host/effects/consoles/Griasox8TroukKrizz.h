// Buss half of the lite Griasox8 pair: the buss input and output stages in one effect,
// the summed tracks decoded by the arcsine, encoded by the sine stage with the fader's
// trim and caught by the soft clipper.
#pragma once

#include "Griasox8Common.h"

namespace taviromnivar::Griasox8TroukKrizz
{
enum
{
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Fader", "", 0.5f)};

inline constexpr Griasox8InputLevel kInputLevel{0.5685218, 0.4314782, 0.55495813, true, false};
inline constexpr Griasox8OutputLevel kOutputLevel{0.5, true};

class Griasox8TroukKrizz : public Griasox8LiteStage<Griasox8TroukKrizz, kParams, kInputLevel, kOutputLevel>
{
public:
    static constexpr const char* effectName = "Griasox8TroukKrizz";
};
} // namespace taviromnivar::Griasox8TroukKrizz
