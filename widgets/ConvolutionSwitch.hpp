// Hands convolution engines from a set-up thread to the audio thread. A parameter change on the
// audio thread only posts a request (atomics); the set-up thread builds a new engine (loading,
// resampling, planning) and publishes it; the audio thread takes it over at the start of a block
// and hands the old one back to be freed. The audio thread never sees an engine before it is fully
// built, never frees one and never waits. Before audio starts, the owner builds the engine it needs
// in its own thread (prepare), so that the first block is already convolved.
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

    // Makes a new engine for the key current, built in the calling thread; what earlier requests
    // build is then dropped. Only while no audio runs.
    void prepare(const ConvolutionKey& key);
    // Asks for an engine for the key (a new one also when the current one is for that key); safe on
    // the audio thread (no lock, no allocation).
    void request(const ConvolutionKey& key) noexcept;
    // Audio thread, start of a block: takes over a newly built engine if one waits (and is still the
    // one asked for), and returns the engine to use (null before the first one exists).
    ConvolutionEngine* acquire() noexcept;

    // Waits until the engine last asked for is current or ready to be taken over and the set-up
    // thread rests (for tests and tools).
    void waitIdle() const;
    // Number of engines built since construction.
    uint32_t builds() const noexcept { return fBuilds.load(); }

private:
    struct Built
    {
        ConvolutionEngine* engine;
        uint64_t key; // the request it was built for
    };

    static constexpr uint64_t kNoKey = ~uint64_t(0);
    static uint64_t pack(const ConvolutionKey& key) noexcept;
    uint64_t nextRequest(const ConvolutionKey& key) noexcept;
    static ConvolutionKey unpack(uint64_t packed) noexcept;
    Built* build(uint64_t key);
    static void destroy(Built* built) noexcept;
    void workerLoop();

    const ResponseSource& fSource;
    Built* fCurrent = nullptr;                 // owned by the audio thread once audio runs
    std::atomic<uint64_t> fCurrentKey{kNoKey}; // fCurrent's key, for the set-up thread to read
    std::atomic<uint64_t> fWanted{kNoKey};     // the key last asked for
    std::atomic<uint64_t> fBuiltKey{kNoKey};   // the key the set-up thread last published
    std::atomic<Built*> fPending{nullptr};
    std::atomic<Built*> fRetired{nullptr};
    std::atomic<uint32_t> fBuilds{0};
    std::atomic<uint64_t> fSerial{0};
    std::atomic<bool> fBusy{false}; // the set-up thread is building
    std::atomic<bool> fQuit{false};
    std::thread fWorker;
};

} // namespace kesh
