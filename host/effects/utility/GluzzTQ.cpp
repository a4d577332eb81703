#include "GluzzTQ.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar
{
namespace GluzzTQ
{
// Everything the block calls is inlined into it, in the AVX forms where the processor has
// them and in the plain ones otherwise, so that the fixed diffusion makes every line's kind
// a constant.
template <typename T>
[[gnu::flatten]] void GluzzTQ::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    int seatIndex = modeIndex(param[kSeatPos], 4);
    if (seatIndex < 0 || seatIndex > 2) seatIndex = kHallway;
    const Seat& seat = kSeatValues[seatIndex];
    const GluzzCommon::RoomSettings settings = GluzzCommon::roomSettings(
        overallScale(sampleRate), kFixedDiffuse, seat.damping, seat.crossfeed, seat.dryWet);
    inWideLanesWherePresent(
        [&] { engine.process(inputs, outputs, sampleFrames, settings, ditherSeedL, ditherSeedR); });
}

template void GluzzTQ::processSamples<float>(float**, float**, int32);
template void GluzzTQ::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(GluzzTQ, "Utility", 462, false,
                      "GluzzTQ is Dorvan's Tavirro room, in a plugin, for headphone mixers.", "2025-02-09",
                      {"Recommended", "Latest"})
} // namespace GluzzTQ
} // namespace taviromnivar
