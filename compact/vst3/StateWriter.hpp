// Hands a saved state to the host's stream. A stream may take less than it is offered in one write
// (a host that writes its project file in pieces): each write offers the bytes from where the host
// stopped, until the host has all of them. The caller makes the writes, and stops at one that fails
// or takes nothing.
#pragma once

#include <cstdint>

namespace kesh::vst3
{

class StateWriter
{
public:
    StateWriter(const char* bytes, int32_t size) noexcept;

    bool done() const noexcept { return fWritten >= fSize; }
    // The bytes still to go.
    const char* rest() const noexcept { return fBytes + fWritten; }
    int32_t restSize() const noexcept { return fSize - fWritten; }
    // The host took `count` of the bytes offered (more than offered counts as all of them).
    void wrote(int32_t count) noexcept;

private:
    const char* fBytes;
    int32_t fSize;
    int32_t fWritten = 0;
};

} // namespace kesh::vst3
