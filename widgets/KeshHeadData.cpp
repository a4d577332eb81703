// The two head-related tables, made by responses/kesh_make_responses at build time and assembled
// into the library's read-only data.
#include "KeshResponses.hpp"

#ifndef KESH_HEADS_BIN
#error "KESH_HEADS_BIN names the generated head responses"
#endif

__asm__(".section .rodata\n"
        ".balign 16\n"
        ".hidden kesh_head_samples\n"
        ".globl kesh_head_samples\n"
        "kesh_head_samples:\n"
        ".incbin \"" KESH_HEADS_BIN "\"\n"
        ".previous\n");

extern "C" const float kesh_head_samples[];

namespace kesh
{

const float* headTable(int table) noexcept
{
    return kesh_head_samples + (table == 0 ? 0 : kHeadTableSize);
}

namespace
{
// The 200 taps of one direction, interleaved as 200 two-channel frames (first table, second table).
bool fetchHead(int, int elevation, int azimuth, std::vector<float>& samples, uint32_t& frames)
{
    if (elevation < 0 || elevation >= kHeadElevations || azimuth < 0 || azimuth >= kHeadAzimuths)
        return false;
    const size_t offset = size_t(elevation) * kHeadElevationStride + size_t(azimuth) * kHeadTaps;
    frames = uint32_t(kHeadTaps);
    samples.resize(kHeadTaps * 2);
    for (size_t i = 0; i < kHeadTaps; ++i)
    {
        samples[2 * i] = headTable(0)[offset + i];
        samples[2 * i + 1] = headTable(1)[offset + i];
    }
    return true;
}
} // namespace

const ResponseSource kHeadSource = {2, fetchHead};

} // namespace kesh
