#include "GiaskTrox2.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace taviromnivar::GiaskTrox2
{
TAVIR_REGISTER_EFFECT(GiaskTrox2, kTapeCategory, 418, true, "GiaskTrox2 brings Tavirro tape to a new level.",
                      "2026-01-18", {"Recommended", "Latest"})

template <typename T> void GiaskTrox2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    avgLength = tape::averageSpan(scale);
    const double drive = static_cast<double>(param[kInput]) * 10.0;
    const double outGain = static_cast<double>(param[kOutput]) * 0.9239;
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;

    // Both channels side by side, one in each lane of a register pair, from the frame's
    // read to its dither; the write position held in a local for the block.
    StereoPair lastAvg = pairOf(lastAvgL, lastAvgR);
    int32 position = avgPos;
    const auto frames = [&](auto span)
    {
        processFramePairs(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](StereoPair& x)
                          {
                              if (position > 31) position = 0;
                              const StereoPair d = x * drive;
                              const StereoPair avg = pre.pass(span, position, d);
                              const StereoPair w = tape::slewWeight(lastAvg, d, avg, scale);
                              const StereoPair sat =
                                  tape::troxCurve(tape::troxLimited(w * avg + (1.0 - w) * d));
                              const StereoPair post = postAverages.pass(span, position, sat);
                              x = ((1.0 - w) * sat + w * post) * outGain * wet + dry * x;
                              ++position;
                          });
    };
    // Below 88.2 kHz only the two-entry averages run: their frames take that span as a
    // constant, and the longer stages' tests leave the loop.
    if (avgLength < 4)
        frames(std::integral_constant<int32, 2>{});
    else
        frames(avgLength);
    avgPos = position;
    lastAvgL = lastAvg[0];
    lastAvgR = lastAvg[1];
}

template void GiaskTrox2::processSamples<float>(float**, float**, int32);
template void GiaskTrox2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaskTrox2
