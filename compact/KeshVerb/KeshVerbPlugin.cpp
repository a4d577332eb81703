#include "KeshVerbPlugin.hpp"

#include <algorithm>
#include <cmath>

START_NAMESPACE_DISTRHO

KeshVerbPlugin::KeshVerbPlugin() : MemberPlugin(kParameterCount, 1, 0)
{
    // No room is built here: the rate known now is only the framework's guess, and the framework
    // makes instances that never process (one to read the descriptor, one for the edit
    // controller). Resampling a room at that guess cost each of them tens of milliseconds, thrown
    // away once the host named its rate. The room is built when the host starts the plug-in
    // (activate), at the host's rate, before the first block.
    setLatency(kPartition);
    fReady.store(true);
}

kesh::ConvolutionKey KeshVerbPlugin::roomKey() const noexcept
{
    kesh::ConvolutionKey key;
    key.preset = std::clamp(int(fRoom), 0, kesh::kRoomCount - 1);
    key.sampleRate = uint32_t(getSampleRate());
    key.partition = kPartition;
    return key;
}

void KeshVerbPlugin::reloadConvolution() noexcept
{
    // A change while audio may run: the new room is built away from the audio thread, and the
    // current one keeps playing until it is ready.
    fConvolution.request(roomKey());
}

void KeshVerbPlugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Default";
}

float KeshVerbPlugin::getParameterValue(uint32_t index) const
{
    switch (index)
    {
    case kMaster:
        return fMaster;
    case kWetDry:
        return fWetDry;
    case kRoom:
        return fRoom;
    default:
        return 0.0f;
    }
}

void KeshVerbPlugin::setParameterValue(uint32_t index, float value)
{
    switch (index)
    {
    case kMaster:
        fMaster = value;
        break;
    case kWetDry:
        fWetDry = value;
        break;
    case kRoom:
        fRoom = value;
        reloadConvolution();
        break;
    default:
        break;
    }
}

void KeshVerbPlugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    fRoom = 0.0f;
    fMaster = 0.0f;
    fWetDry = 50.0f;
    // A program may be loaded between blocks on the audio thread: the room follows as a room change
    // does, never built there.
    reloadConvolution();
    setLatency(kPartition);
    fReady.store(true);
}

void KeshVerbPlugin::activate()
{
    // The host starts the plug-in (no audio runs yet): the room is built now, in this thread, so
    // that the first block is already wet, live or offline.
    fConvolution.prepare(roomKey());
    // The partition being gathered and the one being played out start empty: a restart plays as a
    // fresh instance does.
    fPosition = 0;
    for (auto* buffers : {&fInput, &fEngineIn, &fWet, &fMixed})
        for (auto& channel : *buffers) std::fill(std::begin(channel), std::end(channel), 0.0f);
    setLatency(kPartition);
    fReady.store(true);
}

void KeshVerbPlugin::deactivate()
{
    fReady.store(false);
}

// The framework changes the rate or the block size only while the plug-in is stopped, or stops it
// around the change: activate follows before any audio and builds the room for the new values. A
// request here would only build one more room on the set-up thread, to be thrown away.
void KeshVerbPlugin::bufferSizeChanged(uint32_t) {}

void KeshVerbPlugin::sampleRateChanged(double) {}

void KeshVerbPlugin::processPartition(kesh::ConvolutionEngine* engine) noexcept
{
    int processed = 0;
    if (engine != nullptr && fReady.load(std::memory_order_relaxed))
    {
        // A NaN or infinity would stay in the convolver's memory for the whole length of the room.
        for (int c = 0; c < 2; ++c)
            for (uint32_t i = 0; i < kPartition; ++i)
                fEngineIn[c][i] = std::isfinite(fInput[c][i]) ? fInput[c][i] : 0.0f;
        const float* in[2] = {fEngineIn[0], fEngineIn[1]};
        float* out[2] = {fWet[0], fWet[1]};
        processed = engine->process(in, out, 2, 2, kPartition, kWetGain);
    }
    if (processed > 0)
    {
        const float w = fWetDry * 0.01f;
        const float g = std::exp(fMaster * kesh::kDbToLn);
        for (int c = 0; c < 2; ++c)
            for (uint32_t i = 0; i < kPartition; ++i)
                fMixed[c][i] = (fWet[c][i] * w + fInput[c][i] * (1.0f - w)) * g;
    }
    else
    {
        // No room to convolve with: the input passes unchanged (no master gain), still one
        // partition late so that the reported latency holds.
        for (int c = 0; c < 2; ++c) std::copy(fInput[c], fInput[c] + kPartition, fMixed[c]);
    }
}

void KeshVerbPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    kesh::ConvolutionEngine* engine = fConvolution.acquire();
    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];
    for (uint32_t i = 0; i < frames; ++i)
    {
        // Read the input first: the host may hand the same buffer in and out.
        const float l = inL[i];
        const float r = inR[i];
        outL[i] = fMixed[0][fPosition];
        outR[i] = fMixed[1][fPosition];
        fInput[0][fPosition] = l;
        fInput[1][fPosition] = r;
        if (++fPosition == kPartition)
        {
            processPartition(engine);
            fPosition = 0;
        }
    }
}

END_NAMESPACE_DISTRHO
