#include "ConvolutionSwitch.hpp"

#include <chrono>
#include <cstdio>

namespace kesh
{

ConvolutionSwitch::ConvolutionSwitch(const ResponseSource& source) : fSource(source)
{
    fWorker = std::thread([this] { workerLoop(); });
}

ConvolutionSwitch::~ConvolutionSwitch()
{
    fQuit.store(true);
    if (fWorker.joinable()) fWorker.join();
    delete fPending.exchange(nullptr);
    delete fRetired.exchange(nullptr);
    delete fCurrent;
}

uint64_t ConvolutionSwitch::pack(const ConvolutionKey& k) noexcept
{
    return (uint64_t(uint8_t(k.preset)) << 0) | (uint64_t(uint8_t(k.elevation)) << 8) |
           (uint64_t(uint8_t(k.azimuth)) << 16) | (uint64_t(k.sampleRate & 0xFFFFFF) << 24) |
           (uint64_t(k.partition & 0xFFFF) << 48);
}

ConvolutionKey ConvolutionSwitch::unpack(uint64_t v) noexcept
{
    ConvolutionKey k;
    k.preset = int(int8_t(v & 0xFF));
    k.elevation = int(int8_t((v >> 8) & 0xFF));
    k.azimuth = int(int8_t((v >> 16) & 0xFF));
    k.sampleRate = uint32_t((v >> 24) & 0xFFFFFF);
    k.partition = uint32_t((v >> 48) & 0xFFFF);
    return k;
}

ConvolutionEngine* ConvolutionSwitch::build(const ConvolutionKey& key)
{
    auto* e = new ConvolutionEngine(fSource);
    char a[16], b[16];
    if (fSource.channels == 2)
    {
        std::snprintf(a, sizeof a, "%d", key.elevation);
        std::snprintf(b, sizeof b, "%d", key.azimuth);
        e->setPreset("convolution.ir.preset", a, b);
    }
    else
    {
        std::snprintf(a, sizeof a, "%d", key.preset);
        e->configure("convolution.ir.preset", a);
    }
    // A failed set-up leaves an engine without a processor: it outputs nothing and the owner
    // passes its input through dry.
    e->initialize(int(key.sampleRate), 2, 2, key.partition);
    fBuilds.fetch_add(1);
    return e;
}

void ConvolutionSwitch::buildNow(const ConvolutionKey& key)
{
    ConvolutionEngine* e = build(key);
    delete fCurrent;
    fCurrent = e;
}

void ConvolutionSwitch::request(const ConvolutionKey& key) noexcept
{
    fRequestKey.store(pack(key));
    fRequested.fetch_add(1);
}

ConvolutionEngine* ConvolutionSwitch::acquire() noexcept
{
    // The single hand-back slot must be empty before another engine can be taken over; until the
    // set-up thread has freed the previous one, the current engine keeps playing.
    if (fRetired.load(std::memory_order_acquire) == nullptr)
    {
        if (ConvolutionEngine* next = fPending.exchange(nullptr, std::memory_order_acq_rel))
        {
            fRetired.store(fCurrent, std::memory_order_release);
            fCurrent = next;
        }
    }
    return fCurrent;
}

void ConvolutionSwitch::collectRetired() noexcept
{
    delete fRetired.exchange(nullptr, std::memory_order_acq_rel);
}

void ConvolutionSwitch::workerLoop()
{
    uint32_t handled = 0;
    while (!fQuit.load())
    {
        collectRetired();
        const uint32_t wanted = fRequested.load();
        if (wanted != handled)
        {
            ConvolutionEngine* e = build(unpack(fRequestKey.load()));
            // An engine the audio thread never took over is freed here.
            delete fPending.exchange(e, std::memory_order_acq_rel);
            handled = wanted;
            fBuilt.store(handled);
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ConvolutionSwitch::waitIdle() const
{
    while (fBuilt.load() != fRequested.load() || fRetired.load() != nullptr)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace kesh
