/*
 * Echoes one channel through a ring buffer: each input sample is stored with a share of the last
 * output added, and the output is read 300 ms back. Two tap lengths take turns: run fades from the
 * last block's to the current one, then swaps them, so a new sample rate is blended in. activate
 * zeroes both, so the first block fades from the direct signal into the delay.
 */
#include "KeshEchoPlugin.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

START_NAMESPACE_DISTRHO

KeshEchoPlugin::KeshEchoPlugin() : Plugin(kParameterCount, 1, 0), fRing(new float[kRingSize])
{
    loadProgram(0);
}

KeshEchoPlugin::~KeshEchoPlugin()
{
    delete[] fRing;
}

void KeshEchoPlugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Zero";
}

float KeshEchoPlugin::getParameterValue(uint32_t index) const
{
    return index == kEcho ? fEcho : 0.0f;
}

void KeshEchoPlugin::setParameterValue(uint32_t index, float value)
{
    if (index == kEcho) fEcho = value;
}

void KeshEchoPlugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    fEcho = 0.5f;
    activate();
}

void KeshEchoPlugin::activate()
{
    std::memset(fRing, 0, sizeof(float) * kRingSize);
    fWrite = 0;
    fTapLength[0] = fTapLength[1] = 0;
    fActiveTap = 0;
    fNextTap = 1;
    fPrevious = 0.0f;
}

int32_t KeshEchoPlugin::tapLength(float fs) noexcept
{
    // Above 2.56 MHz the tap would outgrow the ring: it keeps to the ring's size.
    const auto n = static_cast<int64_t>(std::trunc(static_cast<double>(fs * 300.0f))) / 1000;
    // At most kRingSize - 1, so one addition brings a negative read position back into the ring.
    return static_cast<int32_t>(std::clamp<int64_t>(n, 0, kRingSize - 1));
}

void KeshEchoPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    // 1. This block's tap, faded in from the previous block's.
    const int32_t n = tapLength(static_cast<float>(getSampleRate()));
    fTapLength[fNextTap] = n;
    const int32_t active = fTapLength[fActiveTap];
    const float step = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    const auto tap = [this](int32_t w, int32_t length)
    {
        int32_t r = w - length;
        if (r < 0) r += kRingSize;
        return fRing[r];
    };
    float f = 0.0f;
    for (uint32_t i = 0; i < frames; ++i)
    {
        // A non-finite sample would circulate in the ring: it enters as silence.
        const float x = std::isfinite(inputs[0][i]) ? inputs[0][i] : 0.0f;
        // Written before the taps are read, since a tap of length 0 reads this very sample. The
        // previous output feeds it, so repeats lie n + 1 apart: at 48 kHz, after 14400 samples,
        // then 28801.
        fRing[fWrite] = fEcho * fPrevious + x;
        f += step;
        const float y = tap(fWrite, active) * (1.0f - f) + tap(fWrite, n) * f;
        outputs[0][i] = y;
        fPrevious = y;
        if (++fWrite >= kRingSize) fWrite = 0;
    }
    // 3.
    std::swap(fActiveTap, fNextTap);
}

END_NAMESPACE_DISTRHO
