// Hands convolution engines from a set-up thread to the audio thread. A parameter change on the
// audio thread only posts a request (atomics); the set-up thread builds a new engine (loading,
// resampling, planning) and publishes it; the audio thread takes it over at the start of a block
// and hands the old one back to be freed. The audio thread never sees an engine before it is fully
// built, never frees one and never waits.
#pragma once

#include "ConvolutionEngine.hpp"

#include <atomic>
#include <cstdint>
#include <thread>

namespace kesh
{

// What an engine is built from.
struct ConvolutionKey
{
    int preset = 0;    // room build
    int elevation = 0; // head build
    int azimuth = 0;   // head build
    uint32_t sampleRate = 48000;
    uint32_t partition = 512;

    bool operator==(const ConvolutionKey&) const = default;
};

class ConvolutionSwitch
{
public:
    explicit ConvolutionSwitch(const ResponseSource& source);
    ~ConvolutionSwitch();
    ConvolutionSwitch(const ConvolutionSwitch&) = delete;
    ConvolutionSwitch& operator=(const ConvolutionSwitch&) = delete;

    // Builds an engine in the calling thread and makes it current. Only before audio runs.
    void buildNow(const ConvolutionKey& key);
    // Asks for a new engine; safe on the audio thread (no lock, no allocation).
    void request(const ConvolutionKey& key) noexcept;
    // Audio thread, start of a block: takes over a newly built engine if one waits, and returns the
    // engine to use (null before the first one exists).
    ConvolutionEngine* acquire() noexcept;

    // Waits until every request so far is built and ready to be taken over (for tests and tools).
    void waitIdle() const;
    // Number of engines built since construction.
    uint32_t builds() const noexcept { return fBuilds.load(); }

private:
    static uint64_t pack(const ConvolutionKey& key) noexcept;
    static ConvolutionKey unpack(uint64_t packed) noexcept;
    ConvolutionEngine* build(const ConvolutionKey& key);
    void collectRetired() noexcept;
    void workerLoop();

    const ResponseSource& fSource;
    ConvolutionEngine* fCurrent = nullptr; // owned by the audio thread once audio runs
    std::atomic<ConvolutionEngine*> fPending{nullptr};
    std::atomic<ConvolutionEngine*> fRetired{nullptr};
    std::atomic<uint64_t> fRequestKey{0};
    std::atomic<uint32_t> fRequested{0};
    std::atomic<uint32_t> fBuilt{0};
    std::atomic<uint32_t> fBuilds{0};
    std::atomic<bool> fQuit{false};
    std::thread fWorker;
};

} // namespace kesh
