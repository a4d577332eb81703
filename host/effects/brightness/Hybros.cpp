#include "Hybros.h"

#include "BrightnessCommon.h"
#include "host/LibraryMath.h"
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
// One frame of both channels, each lane with its channel's operations: the limit from the
// cosine of the squared previous output (the right channel's cosine is the left one's
// where both squares have the same bits, as for a centred sound or one that is the
// other's negative), the slew clip and the reference held to full scale. The clip's two
// tests give here what slewClip gives, the limit being never below zero: the cosine of a
// square of at most one is positive and the amount's factor is a fourth power. A clip is
// rare, so its tests are branches, and the next frame's cosine need not wait for them.
StereoPair step(StereoPair x, StereoPair& last, double clamp)
{
    const double squareL = last[0] * last[0];
    const double squareR = last[1] * last[1];
    const double cosineL = std::cos(squareL);
    const double cosineR = cosineSharingArgument(squareR, squareL, cosineL);
    const StereoPair t = pairOf(cosineL, cosineR) * clamp;
    const StereoPair y = brightness::slewClipInTurn(x, last, t);
    // The reference is held to full scale, as std::clamp holds it; the sample itself is
    // passed as computed.
    const StereoPair lo = splat<StereoPair>(-1.0);
    const StereoPair hi = splat<StereoPair>(1.0);
    const StereoPair raised = y < lo ? lo : y;
    last = hi < raised ? hi : raised;
    return y;
}
} // namespace

template <typename T> void Hybros::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double clamp = std::pow(1.0 - static_cast<double>(param[kAmount]), 4.0) / overallScale(sampleRate);
    const StoppedMemoryRelease stopped = brightness::stoppedSlew(clamp, sampleRate);

    // The frame's plumbing for both channels side by side (in the AVX build where the
    // processor has it), the previous outputs in a local pair for the block.
    StereoPair last = pairOf(lastSampleL, lastSampleR);
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        if (stopped.releases())
                                        {
                                            stopped.apply(last);
                                            frame = last;
                                        }
                                        else
                                            frame = step(frame, last, clamp);
                                    });
    lastSampleL = last[0];
    lastSampleR = last[1];
}

template void Hybros::processSamples<float>(float**, float**, int32);
template void Hybros::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Hybros
