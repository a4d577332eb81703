#include "Hybros.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Hybros
{
TAVIR_REGISTER_EFFECT(Hybros, brightness::kBrightnessCategory, 67, true,
                      "Hybros combines sines and slew clipping for a tape bias effect!", "2025-03-17",
                      {"Basic", "Recommended", "Latest"})

namespace
{
double step(double x, double& last, double clamp)
{
    const double t = std::cos(last * last) * clamp;
    const double y = brightness::slewClip(x, x - last, last, t);
    // The reference is held to full scale; the sample itself is passed as computed.
    last = std::clamp(y, -1.0, 1.0);
    return y;
}
} // namespace

template <typename T> void Hybros::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double clamp = std::pow(1.0 - static_cast<double>(param[kAmount]), 4.0) / overallScale(sampleRate);

    // The frame's plumbing for both channels side by side (in the AVX build where the
    // processor has it); each channel's step on its own, so that neither waits for the
    // other's cosine. The previous outputs in locals for the block.
    double lastL = lastSampleL;
    double lastR = lastSampleR;
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        const double sampleL = step(frame[0], lastL, clamp);
                                        const double sampleR = step(frame[1], lastR, clamp);
                                        frame = pairOf(sampleL, sampleR);
                                    });
    lastSampleL = lastL;
    lastSampleR = lastR;
}

template void Hybros::processSamples<float>(float**, float**, int32);
template void Hybros::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Hybros
