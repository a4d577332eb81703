/*
 * Tracks how many bytes the host has taken, never past the end.
 */
#include "StateWriter.hpp"

#include <algorithm>

namespace kesh::vst3
{

StateWriter::StateWriter(const char* const bytes, const int32_t size) noexcept
    : fBytes(bytes), fSize(std::max(0, size))
{
}

void StateWriter::wrote(const int32_t count) noexcept
{
    // A zero or negative count changes nothing.
    if (count > 0) fWritten += std::min(count, restSize());
}

} // namespace kesh::vst3
