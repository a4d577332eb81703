#include "GiaskTrox2.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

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

    // Both channels side by side, one in each lane of a register pair.
    StereoPair lastAvg = pairOf(lastAvgL, lastAvgR);
    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         if (avgPos > 31) avgPos = 0;
                         const StereoPair x = pairOf(left, right);
                         const StereoPair d = x * drive;
                         const StereoPair avg = pre.pass(avgLength, avgPos, d);
                         const StereoPair w = tape::slewWeight(lastAvg, d, avg, scale);
                         const StereoPair sat = tape::troxCurve(tape::troxLimited(w * avg + (1.0 - w) * d));
                         const StereoPair post = postAverages.pass(avgLength, avgPos, sat);
                         const StereoPair out = ((1.0 - w) * sat + w * post) * outGain * wet + dry * x;
                         left = out[0];
                         right = out[1];
                         ++avgPos;
                     });
    lastAvgL = lastAvg[0];
    lastAvgR = lastAvg[1];
}

template void GiaskTrox2::processSamples<float>(float**, float**, int32);
template void GiaskTrox2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaskTrox2
