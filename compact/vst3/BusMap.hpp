// Which of the host's buffers each audio port of a compact plug-in reads or writes. The host passes
// its buses (the main one, a sidechain, ...) each with its channels; the plug-in's ports each belong
// to one bus, the ports of a bus in their order taking its channels one by one. A port whose bus is
// inactive or missing, or whose channel the host leaves out, gets a scratch buffer instead: silence
// for an input, somewhere to write for an output. Called on the audio thread: nothing here allocates.
#pragma once

#include "travesty/audio_processor.h"

#include <cstdint>

namespace kesh::vst3
{

// The channel of its bus that a port takes: how many ports of the same bus come before it.
// busOf(i) is the bus of port i.
template <class BusOf> uint32_t channelOfPort(uint32_t port, BusOf&& busOf) noexcept
{
    const uint32_t bus = busOf(port);
    uint32_t channel = 0;
    for (uint32_t before = 0; before < port; ++before)
        if (busOf(before) == bus) ++channel;
    return channel;
}

// The host's buffer for a channel of a bus, or null: the port is not enabled, the host passes no
// such bus or no buffers for it, or fewer channels than that.
float* busChannel(const v3_audio_bus_buffers* buses, int32_t numBuses, uint32_t bus, uint32_t channel,
                  bool enabled) noexcept;

// Points each of the numPorts ports at its channel of the host's buses, or at scratch. T is
// `const float` for inputs, `float` for outputs.
template <class T, class BusOf>
void connectPortsToBuses(const v3_audio_bus_buffers* buses, int32_t numBuses, uint32_t numPorts,
                         BusOf&& busOf, const bool* enabled, T** ports, float* scratch) noexcept
{
    for (uint32_t i = 0; i < numPorts; ++i)
    {
        float* const buffer = busChannel(buses, numBuses, busOf(i), channelOfPort(i, busOf), enabled[i]);
        ports[i] = buffer != nullptr ? buffer : scratch;
    }
}

// A block the plug-in cannot take: silence on every output channel the host passes.
void silenceOutputs(v3_audio_bus_buffers* outputs, int32_t numBuses, int32_t frames) noexcept;

} // namespace kesh::vst3
