#include "KeshHeadX2Plugin.hpp"

#include <algorithm>
#include <cmath>

START_NAMESPACE_DISTRHO

int KeshHeadX2Plugin::elevationIndex(float elevation) noexcept
{
    const double v = (double(elevation) + 30.0) * 0.4083333333333333;
    if (!(v > 0.0)) return 0; // also NaN
    return std::min(int(v), kesh::kHeadElevations - 1);
}

int KeshHeadX2Plugin::azimuthIndex(float azimuth) noexcept
{
    const double v = (double(azimuth) + 120.0) * 0.1;
    if (!(v > 0.0)) return 0;
    return std::min(int(v), kesh::kHeadAzimuths - 1);
}

KeshHeadX2Plugin::KeshHeadX2Plugin() : MemberPlugin(kParameterCount, 1, 0)
{
    // The direction is built when the host starts the plug-in (activate), at the host's rate, before
    // the first block; the rate known now is only the framework's guess.
    fLastAzimuthIndex = azimuthIndex(fAzimuth);
    fLastElevationIndex = elevationIndex(fElevation);
    setLatency(kPartition);
    fReady.store(true);
}

kesh::ConvolutionKey KeshHeadX2Plugin::directionKey() const noexcept
{
    kesh::ConvolutionKey key;
    key.elevation = elevationIndex(fElevation);
    key.azimuth = azimuthIndex(fAzimuth);
    key.sampleRate = uint32_t(getSampleRate());
    key.partition = kPartition;
    return key;
}

void KeshHeadX2Plugin::reloadConvolution() noexcept
{
    const int az = azimuthIndex(fAzimuth);
    const int el = elevationIndex(fElevation);
    if (az != fLastAzimuthIndex || el != fLastElevationIndex) fConvolution.request(directionKey());
    fLastAzimuthIndex = az;
    fLastElevationIndex = el;
}

void KeshHeadX2Plugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Zero";
}

float KeshHeadX2Plugin::getParameterValue(uint32_t index) const
{
    switch (index)
    {
    case kAzimuth:
        return fAzimuth;
    case kElevation:
        return fElevation;
    case kWidth:
        return fWidth;
    default:
        return 0.0f;
    }
}

void KeshHeadX2Plugin::setParameterValue(uint32_t index, float value)
{
    switch (index)
    {
    case kAzimuth:
        fAzimuth = value;
        reloadConvolution();
        break;
    case kElevation:
        fElevation = value;
        reloadConvolution();
        break;
    case kWidth:
        fWidth = value;
        break;
    default:
        break;
    }
}

void KeshHeadX2Plugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    fElevation = 0.0f;
    fAzimuth = 0.0f;
    fWidth = 1.0f;
    // A program may be loaded between blocks on the audio thread: the direction follows as a
    // direction change does, never built there.
    reloadConvolution();
    setLatency(kPartition);
    fReady.store(true);
}

void KeshHeadX2Plugin::activate()
{
    // The host starts the plug-in (no audio runs yet): the direction is built now, in this thread,
    // so that the first block is already convolved, live or offline.
    fLastAzimuthIndex = azimuthIndex(fAzimuth);
    fLastElevationIndex = elevationIndex(fElevation);
    fConvolution.prepare(directionKey());
    // The partition being gathered and the one being played out start empty: a restart plays as a
    // fresh instance does.
    fPosition = 0;
    for (auto* buffers : {&fInput, &fEngineIn, &fWet, &fOut})
        for (auto& channel : *buffers) std::fill(std::begin(channel), std::end(channel), 0.0f);
    setLatency(kPartition);
    fReady.store(true);
}

void KeshHeadX2Plugin::deactivate()
{
    fReady.store(false);
}

// The framework changes the rate or the block size only while the plug-in is stopped, or stops it
// around the change: activate follows before any audio and builds the direction for the new values.
// A request here would only build one more on the set-up thread, to be thrown away.
void KeshHeadX2Plugin::bufferSizeChanged(uint32_t) {}

void KeshHeadX2Plugin::sampleRateChanged(double) {}

void KeshHeadX2Plugin::processPartition(kesh::ConvolutionEngine* engine) noexcept
{
    int processed = 0;
    if (engine != nullptr && fReady.load(std::memory_order_relaxed))
    {
        const float* in[2] = {fEngineIn[0], fEngineIn[1]};
        float* out[2] = {fWet[0], fWet[1]};
        processed = engine->process(in, out, 2, 2, kPartition, kOutputGain);
    }
    for (int c = 0; c < 2; ++c)
        std::copy(processed > 0 ? fWet[c] : fInput[c], (processed > 0 ? fWet[c] : fInput[c]) + kPartition,
                  fOut[c]);
}

void KeshHeadX2Plugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    kesh::ConvolutionEngine* engine = fConvolution.acquire();
    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];
    const float width = fWidth;
    for (uint32_t i = 0; i < frames; ++i)
    {
        const float l = inL[i];
        const float r = inR[i];
        outL[i] = fOut[0][fPosition];
        outR[i] = fOut[1][fPosition];
        fInput[0][fPosition] = l;
        fInput[1][fPosition] = r;
        // Width stage; a NaN or infinity is kept out of the convolver's memory. The first engine input
        // is convolved with the left ear's responses and plays on the left output: at width 1 it
        // carries the left input.
        const float m = (l + r) * 0.5f;
        const float s = width * 0.5f * (l - r);
        const float a = m + s;
        const float b = m - s;
        fEngineIn[0][fPosition] = std::isfinite(a) ? a : 0.0f;
        fEngineIn[1][fPosition] = std::isfinite(b) ? b : 0.0f;
        if (++fPosition == kPartition)
        {
            processPartition(engine);
            fPosition = 0;
        }
    }
}

END_NAMESPACE_DISTRHO
