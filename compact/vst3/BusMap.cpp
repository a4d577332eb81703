/*
 * Looks up one channel buffer among the host's buses, and clears whole blocks of output,
 * tolerating buses and channels that come without buffers.
 */
#include "BusMap.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kesh::vst3
{

float* busChannel(const v3_audio_bus_buffers* const buses, const int32_t numBuses, const uint32_t bus,
                  const uint32_t channel, const bool enabled) noexcept
{
    // A negative bus count is raised to 0 before the cast; -1 would otherwise become a huge
    // unsigned number and let every bus index through.
    if (!enabled || buses == nullptr || bus >= static_cast<uint32_t>(std::max(0, numBuses))) return nullptr;
    const v3_audio_bus_buffers& buffers = buses[bus];
    // On a mono bus, channel 1 gives 1 >= 1, hence null.
    if (buffers.channel_buffers_32 == nullptr || static_cast<int32_t>(channel) >= buffers.num_channels)
        return nullptr;
    return buffers.channel_buffers_32[channel];
}

void silenceOutputs(v3_audio_bus_buffers* const outputs, const int32_t numBuses,
                    const int32_t frames) noexcept
{
    if (outputs == nullptr || frames <= 0) return;
    for (int32_t b = 0; b < numBuses; ++b)
    {
        const v3_audio_bus_buffers& bus = outputs[b];
        if (bus.channel_buffers_32 == nullptr) continue;
        for (int32_t c = 0; c < bus.num_channels; ++c)
            if (bus.channel_buffers_32[c] != nullptr)
                std::memset(bus.channel_buffers_32[c], 0, sizeof(float) * static_cast<size_t>(frames));
    }
}

} // namespace kesh::vst3
