// A room simulator for mixing on headphones: the room engine with its five rooms and
// all of its controls.
#pragma once

#include "GluzzCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar
{
namespace Gluzz
{
enum
{
    kRoom,
    kDiffuse,
    kDamping,
    kCrossfd,
    kDryWet,
    kParamCount
};

inline const char* const kRooms[] = {"StudioA", "StudioB", "StudioC", "StudioD", "StudioE"};

inline constexpr EffectParam kParams[] = {
    modeParam("Room", 0.5f, kRooms),  numberParam("Diffuse", "", 0.5f), numberParam("Damping", "", 0.5f),
    numberParam("Crossfd", "", 0.5f), numberParam("Dry/Wet", "", 0.5f),
};

inline constexpr GluzzCommon::LineSizes kLineSizes = {198, 593, 556, 330, 171, 432,  318, 580,
                                                      106, 799, 794, 390, 17,  1014, 69,  549};

class Gluzz : public EffectFrame<Gluzz, kParams>
{
public:
    static constexpr const char* effectName = "Gluzz";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

private:
    GluzzCommon::RoomEngine<kLineSizes, 0, GluzzCommon::kStudioE> engine{GluzzCommon::kStudioC};
    int32 prevRoom = -1;
};
} // namespace Gluzz
} // namespace taviromnivar
