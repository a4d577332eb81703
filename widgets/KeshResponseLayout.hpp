// Sizes and layout of the built-in impulse responses, shared by the program that makes them and
// the convolution engine that reads them. All responses are stored at 48 kHz.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kesh
{

constexpr double kResponseRate = 48000.0;

// Rooms: seven four-channel responses, interleaved, stored one after another.
constexpr int kRoomCount = 7;
constexpr int kRoomChannels = 4;
constexpr uint32_t kRoomFrames[kRoomCount] = {50000, 85000, 85000, 120000, 85000, 85000, 142000};

constexpr size_t roomOffset(int room) noexcept
{
    size_t offset = 0;
    for (int r = 0; r < room; ++r) offset += size_t(kRoomFrames[r]) * kRoomChannels;
    return offset;
}
constexpr size_t kRoomSamples = roomOffset(kRoomCount);

// Heads: two tables (first and second output channel), elevation-major, 200 taps per direction.
constexpr int kHeadElevations = 50;
constexpr int kHeadAzimuths = 25;
constexpr size_t kHeadTaps = 200;
constexpr size_t kHeadElevationStride = kHeadAzimuths * kHeadTaps;        // 5000
constexpr size_t kHeadTableSize = kHeadElevations * kHeadElevationStride; // 250000

// The direction each cell of the table holds: the lowest direction that maps to the cell.
constexpr double headCellElevation(int index) noexcept
{
    return -30.0 + index * 120.0 / 49.0;
}
constexpr double headCellAzimuth(int index) noexcept
{
    return -120.0 + index * 10.0;
}

} // namespace kesh
