// The seven room responses, made by responses/kesh_make_responses at build time and assembled into
// the library's read-only data.
#include "KeshResponses.hpp"

#include <algorithm>

#ifndef KESH_ROOMS_BIN
#error "KESH_ROOMS_BIN names the generated room responses"
#endif

__asm__(".section .rodata\n"
        ".balign 16\n"
        ".hidden kesh_room_samples\n"
        ".globl kesh_room_samples\n"
        "kesh_room_samples:\n"
        ".incbin \"" KESH_ROOMS_BIN "\"\n"
        ".previous\n");

extern "C" const float kesh_room_samples[];

namespace kesh
{

const float* roomSamples() noexcept
{
    return kesh_room_samples;
}

namespace
{
bool fetchRoom(int preset, int, int, std::vector<float>& samples, uint32_t& frames)
{
    if (preset < 0 || preset >= kRoomCount) return false;
    frames = kRoomFrames[preset];
    const float* begin = roomSamples() + roomOffset(preset);
    samples.assign(begin, begin + size_t(frames) * kRoomChannels);
    return true;
}
} // namespace

const ResponseSource kRoomSource = {kRoomChannels, fetchRoom};

} // namespace kesh
