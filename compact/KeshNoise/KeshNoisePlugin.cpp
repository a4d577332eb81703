/*
 * Runs a mono noise reducer by passing each block to a NoiseReductionEngine, along with a capture
 * ring that this class owns. The ring's activeLength doubles as the on/off state: activate() sets
 * it to the capacity, deactivate() sets it to zero, and run() then only copies input to output.
 * The parameters are plain floats that run() reads once per block. A change of sample rate
 * replaces both the engine and the ring.
 */
#include "KeshNoisePlugin.hpp"

#include <algorithm>
#include <cstring>

START_NAMESPACE_DISTRHO

KeshNoisePlugin::KeshNoisePlugin() : MemberPlugin(kParameterCount, 1, 0)
{
    fEngine = std::make_unique<NoiseReductionEngine>(int(getSampleRate()));
    allocateCapture();
    fCapture = 0.0f;
    fAmount = 50.0f;
    activate();
    // Inactive until the host activates.
    fCaptureBuffer.activeLength = 0;
}

void KeshNoisePlugin::allocateCapture()
{
    fCaptureBuffer.samples = std::make_unique<float[]>(kCaptureCapacity);
    std::fill(fCaptureBuffer.samples.get(), fCaptureBuffer.samples.get() + kCaptureCapacity, 0.0f);
    fCaptureBuffer.capacity = kCaptureCapacity;
    fCaptureBuffer.activeLength = kCaptureCapacity;
}

void KeshNoisePlugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Default";
}

float KeshNoisePlugin::getParameterValue(uint32_t index) const
{
    switch (index)
    {
    case kCapture:
        return fCapture;
    case kAmount:
        return fAmount;
    default:
        return 0.0f;
    }
}

void KeshNoisePlugin::setParameterValue(uint32_t index, float value)
{
    switch (index)
    {
    case kCapture:
        // Starting a capture clears the ring (its write position is kept).
        if (value == 1.0f)
            std::fill(fCaptureBuffer.samples.get(),
                      fCaptureBuffer.samples.get() + fCaptureBuffer.activeLength, 0.0f);
        // run() truncates this with int(), so within the 0 to 1 range only exactly 1 records; 0.9
        // still filters.
        fCapture = value;
        break;
    case kAmount:
        fAmount = value;
        break;
    default:
        break;
    }
}

void KeshNoisePlugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    fCapture = 0.0f;
    fAmount = 50.0f;
    activate();
}

void KeshNoisePlugin::activate()
{
    // A capacity of 0 means there is no ring yet, and the length then stays 0 so that run() cannot
    // reach a null buffer.
    if (fCaptureBuffer.capacity != 0) fCaptureBuffer.activeLength = fCaptureBuffer.capacity;
}

void KeshNoisePlugin::deactivate()
{
    fCaptureBuffer.activeLength = 0;
}

void KeshNoisePlugin::sampleRateChanged(double newSampleRate)
{
    fCaptureBuffer.activeLength = 0;
    fEngine.reset();
    fCaptureBuffer.samples.reset();
    // The new engine starts with an empty noise profile, so noise has to be captured again before
    // filtering changes the signal.
    fEngine = std::make_unique<NoiseReductionEngine>(int(newSampleRate));
    allocateCapture();
}

void KeshNoisePlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    // The engine expects the amount as a fraction, so 50 % becomes 0.5. The copy branch uses
    // memmove because the host's buffers may overlap.
    if (fCaptureBuffer.activeLength != 0)
        fEngine->process(inputs[0], outputs[0], fCaptureBuffer.samples.get(), frames, int(fCapture),
                         fAmount * 0.01f);
    else if (outputs[0] != inputs[0])
        std::memmove(outputs[0], inputs[0], sizeof(float) * frames);
}

END_NAMESPACE_DISTRHO
