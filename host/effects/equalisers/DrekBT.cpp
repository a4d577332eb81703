#include "DrekBT.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::DrekBT
{
using ::taviromnivar::bentClamp;

double sectionCorner(double sampleRate)
{
    return std::min(kCorner / sampleRate, kHighestStageFrequency);
}

template <typename T> void DrekBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double trim = static_cast<double>(param[kTrim]) * 10.0;
    const double trimGain = trim * trim;
    const double scale = overallScale(sampleRate);
    const double hiGain = std::pow(static_cast<double>(param[kHi]), 2) * 4.0;
    const double hiLevel = static_cast<double>(std::sqrt(param[kHi]));
    const double loGain = std::pow(static_cast<double>(param[kLo]), 2) * 4.0;
    const double loLevel = static_cast<double>(std::sqrt(param[kLo]));
    const double outGain = param[kGain];
    const double wet = param[kDryWet];
    const double corner = sectionCorner(sampleRate);
    const double K = bilinearK(corner);
    for (int k = 0; k < 4; ++k) biquad[k].set(corner, kSectionQ[k], bilinearLowpass(K, kSectionQ[k]));
    const double cInput = 0.001860867 / scale;
    const double cBand = 0.000287496 / scale;
    const double cLow = 0.159 / scale;
    const double cHigh = 0.236 / scale;

    auto channel = [&](int ch, double x)
    {
        ToneMemories& m = memories[ch];
        const double dry = x;
        x = x - flushedOnePoleToward(m.input, x, cInput);
        if (trimGain != 1.0) x = x * trimGain;
        x = biquad[1].step(ch, bentClamp(biquad[0].step(ch, x)));
        x = x - flushedOnePoleToward(m.band, x, cBand);
        double low = flushedOnePoleToward(m.low, x, cLow);
        const double rest = x - low;
        if (loGain != 1.0) low = low * loGain;
        flushedOnePoleToward(m.lowSmooth, bentClamp(low), cLow);
        const double mid = flushedOnePoleToward(m.high, rest, cHigh);
        double high = rest - mid;
        high = high - flushedOnePoleToward(m.high2, high, cHigh);
        if (hiGain != 1.0) high = high * hiGain;
        high = bentClamp(high);
        x = (high * hiLevel + (m.lowSmooth * loLevel + mid)) * 4.0;
        x = biquad[3].step(ch, bentClamp(biquad[2].step(ch, x)));
        if (outGain != 1.0) x = x * outGain;
        if (wet != 1.0) x = (1.0 - wet) * dry + x * wet;
        return x;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = channel(0, sampleL);
            sampleR = channel(1, sampleR);
        },
        kSilencingFrame);
}

template void DrekBT::processSamples<float>(float**, float**, int32);
template void DrekBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(DrekBT, kFilterCategory, 281, true,
                      "DrekBT is the Mackie distortion but with treble and bass controls added.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::DrekBT
