#include "GiaskTrox2.h"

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

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         if (avgPos > 31) avgPos = 0;
                         const double dL = left * drive;
                         const double dR = right * drive;
                         double avgL = dL, avgR = dR;
                         pre.pass(avgLength, avgPos, avgL, avgR);
                         const double wL = tape::slewWeight(lastAvgL, dL, avgL, scale);
                         const double wR = tape::slewWeight(lastAvgR, dR, avgR, scale);
                         const StereoPair sat =
                             tape::troxCurve(pairOf(tape::troxLimited(wL * avgL + (1.0 - wL) * dL),
                                                    tape::troxLimited(wR * avgR + (1.0 - wR) * dR)));
                         const double satL = sat[0];
                         const double satR = sat[1];
                         double postL = satL, postR = satR;
                         post.pass(avgLength, avgPos, postL, postR);
                         left = ((1.0 - wL) * satL + wL * postL) * outGain * wet + dry * left;
                         right = ((1.0 - wR) * satR + wR * postR) * outGain * wet + dry * right;
                         ++avgPos;
                     });
}

template void GiaskTrox2::processSamples<float>(float**, float**, int32);
template void GiaskTrox2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaskTrox2
