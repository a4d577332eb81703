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
    destroy(fPending.exchange(nullptr));
    destroy(fRetired.exchange(nullptr));
    destroy(fCurrent);
}

// A request is the key in the low 54 bits and a serial number above them: asking again for the
// same key is a new request (it rebuilds), and an engine built for an older request is never taken.
uint64_t ConvolutionSwitch::pack(const ConvolutionKey& k) noexcept
{
    return (uint64_t(k.preset & 0xF) << 0) | (uint64_t(k.elevation & 0x3F) << 4) |
           (uint64_t(k.azimuth & 0x1F) << 10) | (uint64_t(k.sampleRate & 0xFFFFFF) << 15) |
           (uint64_t(k.partition & 0x7FFF) << 39);
}

ConvolutionKey ConvolutionSwitch::unpack(uint64_t v) noexcept
{
    ConvolutionKey k;
    k.preset = int(v & 0xF);
    k.elevation = int((v >> 4) & 0x3F);
    k.azimuth = int((v >> 10) & 0x1F);
    k.sampleRate = uint32_t((v >> 15) & 0xFFFFFF);
    k.partition = uint32_t((v >> 39) & 0x7FFF);
    return k;
}

uint64_t ConvolutionSwitch::nextRequest(const ConvolutionKey& key) noexcept
{
    const uint64_t serial = (fSerial.fetch_add(1, std::memory_order_relaxed) + 1) & 0x3FF;
    return pack(key) | (serial << 54);
}

ConvolutionSwitch::Built* ConvolutionSwitch::build(uint64_t packed)
{
    const ConvolutionKey key = unpack(packed);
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
    return new Built{e, packed};
}

void ConvolutionSwitch::destroy(Built* built) noexcept
{
    if (built == nullptr) return;
    delete built->engine;
    delete built;
}

void ConvolutionSwitch::prepare(const ConvolutionKey& key)
{
    // Always a fresh engine: nothing of what played before the host stopped carries over.
    const uint64_t packed = nextRequest(key);
    Built* next = build(packed);
    // Whatever the set-up thread has ready or is building now is for an older request: the audio
    // thread drops it when it arrives (acquire) and the set-up thread frees it, the only thread that
    // frees a published engine (it reads the waiting one). It is told of the new engine only once
    // that is current.
    destroy(fCurrent);
    fCurrent = next;
    fCurrentKey.store(packed);
    fWanted.store(packed);
}

void ConvolutionSwitch::request(const ConvolutionKey& key) noexcept
{
    fWanted.store(nextRequest(key));
}

ConvolutionEngine* ConvolutionSwitch::acquire() noexcept
{
    // The single hand-back slot must be empty before another engine can be taken over; until the
    // set-up thread has freed the previous one, the current engine keeps playing.
    if (fRetired.load(std::memory_order_acquire) == nullptr)
    {
        if (Built* next = fPending.exchange(nullptr, std::memory_order_acq_rel))
        {
            // An engine for a key asked for since, or for the key already playing, is not taken.
            const bool wanted = next->key == fWanted.load(std::memory_order_acquire);
            if (wanted && (fCurrent == nullptr || next->key != fCurrent->key))
            {
                fRetired.store(fCurrent, std::memory_order_release);
                fCurrent = next;
                fCurrentKey.store(next->key, std::memory_order_release);
            }
            else
            {
                fRetired.store(next, std::memory_order_release);
                fBuiltKey.store(kNoKey, std::memory_order_release);
            }
        }
    }
    return fCurrent != nullptr ? fCurrent->engine : nullptr;
}

void ConvolutionSwitch::workerLoop()
{
    while (!fQuit.load())
    {
        destroy(fRetired.exchange(nullptr, std::memory_order_acq_rel));
        const uint64_t wanted = fWanted.load();
        // Nothing to do when the key asked for plays already or waits to be taken over. (Only this
        // thread frees a published engine, so the one waiting can be read here.)
        const Built* waiting = fPending.load(std::memory_order_acquire);
        if (wanted != kNoKey && wanted != fCurrentKey.load() &&
            (waiting == nullptr || waiting->key != wanted))
        {
            fBusy.store(true);
            // An engine the audio thread never took over is freed here.
            destroy(fPending.exchange(build(wanted), std::memory_order_acq_rel));
            fBuiltKey.store(wanted);
            fBusy.store(false);
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ConvolutionSwitch::waitIdle() const
{
    for (;;)
    {
        const uint64_t wanted = fWanted.load();
        const bool ready = wanted == fCurrentKey.load() || wanted == fBuiltKey.load();
        if (ready && !fBusy.load() && fRetired.load() == nullptr) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace kesh
