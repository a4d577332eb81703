#include "Gluzz.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar
{
namespace Gluzz
{
template <typename T> void Gluzz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The room is chosen per block; a new room starts from empty lines, while the loop's
    // feedback, the filters and the taps carry over into it.
    int32 roomIndex = modeIndex(param[kRoom], GluzzCommon::kRoomCount);
    if (roomIndex < 0 || roomIndex >= GluzzCommon::kRoomCount) roomIndex = GluzzCommon::kStudioE;
    if (roomIndex != prevRoom)
    {
        engine.loadRoom(roomIndex);
        prevRoom = roomIndex;
    }
    const GluzzCommon::RoomSettings settings = GluzzCommon::roomSettings(
        overallScale(sampleRate), param[kDiffuse], param[kDamping], param[kCrossfd], param[kDryWet]);
    inWideLanesWherePresent(
        [&] { engine.process(inputs, outputs, sampleFrames, settings, ditherSeedL, ditherSeedR); });
}

template void Gluzz::processSamples<float>(float**, float**, int32);
template void Gluzz::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Gluzz, "Utility", 463, false, "Gluzz is a room simulator for headphone mixers.",
                      "2024-08-18", {"Recommended", "Latest"})
} // namespace Gluzz
} // namespace taviromnivar
