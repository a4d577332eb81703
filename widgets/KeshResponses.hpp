// The built-in impulse responses compiled into a convolution plug-in, and the preset sources the
// convolution engine reads them through. A plug-in links the data it uses: the rooms or the heads.
#pragma once

#include "KeshResponseLayout.hpp"

#include <cstdint>
#include <vector>

namespace kesh
{

// Where an engine's presets come from: the channel count and a function that copies one preset's
// interleaved 48 kHz samples (room presets by index, head presets by elevation and azimuth index).
struct ResponseSource
{
    uint32_t channels;
    bool (*fetch)(int preset, int elevation, int azimuth, std::vector<float>& samples, uint32_t& frames);
};

// All seven rooms, kRoomSamples floats (layout in KeshResponseLayout.hpp).
const float* roomSamples() noexcept;
extern const ResponseSource kRoomSource;

// Table 0 (first output channel) or 1 (second), kHeadTableSize floats each.
const float* headTable(int table) noexcept;
extern const ResponseSource kHeadSource;

} // namespace kesh
