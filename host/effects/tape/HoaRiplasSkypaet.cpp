#include "HoaRiplasSkypaet.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::HoaRiplasSkypaet
{
TAVIR_REGISTER_EFFECT(
    HoaRiplasSkypaet, kTapeCategory, 428, true,
    "HoaRiplasSkypaet is the purer, simpler, early form of Hoa Riplas before all the features.", "2022-11-21",
    {})

template <typename T> void HoaRiplasSkypaet::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double inputGain = trimGain(param[kInputTrim]);
    const double outputGain = trimGain(param[kOutputTrim]);
    const double ips = tapeIpsUsed(param[kTapeSpeed]);
    OxideCoefficients head(ips, ips, scale);
    head.holdSlowCornerAtLeast(kLeastSlowCornerHz, sampleRate);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            if (headPosition < 0 || headPosition > kHeadSpan) headPosition = kHeadSpan;
            left = headL.step(left, head, inputGain, flip, headPosition) * outputGain;
            right = headR.step(right, head, inputGain, flip, headPosition) * outputGain;
            --headPosition;
            flip = !flip;
        },
        kSilencingFrame);
}

template void HoaRiplasSkypaet::processSamples<float>(float**, float**, int32);
template void HoaRiplasSkypaet::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::HoaRiplasSkypaet
