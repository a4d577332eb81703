#include "HoaRiplasSkypaet.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::HoaRiplasSkypaet
{
TAVIR_REGISTER_EFFECT(
    HoaRiplasSkypaet, tape::kTapeCategory, 428, true,
    "HoaRiplasSkypaet is the purer, simpler, early form of Hoa Riplas before all the features.", "2022-11-21",
    {})

template <typename T> void HoaRiplasSkypaet::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double inputGain = tape::trimGain(param[tape::kInputTrim]);
    const double outputGain = tape::trimGain(param[tape::kOutputTrim]);
    const double ips = tape::tapeIpsUsed(param[tape::kTapeSpeed]);
    const tape::OxideCoefficients head(ips, ips, scale);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            if (headPosition < 0 || headPosition > tape::kHeadSpan) headPosition = tape::kHeadSpan;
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
