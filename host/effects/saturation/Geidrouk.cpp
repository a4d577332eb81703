#include "Geidrouk.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar::Geidrouk
{
TAVIR_REGISTER_EFFECT(Geidrouk, saturation::kDistortionCategory, 145, true,
                      "Geidrouk is an emulation of the input stage of a vintage Mackie 1202!", "2022-11-21",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kHighpassIn = 0.001860867;  // near 13 Hz at any rate
constexpr double kHighpassOut = 0.000287496; // near 2 Hz
constexpr double kCorner = 19160.0;
constexpr double kPreQ = 0.431684981684982;
constexpr double kPostQ = 1.1582298;
} // namespace

template <typename T> void Geidrouk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double trim = static_cast<double>(param[kInTrim]) * 10.0;
    const double gain = trim * trim;
    const double pad = static_cast<double>(param[kOutPad]);
    const double hIn = kHighpassIn / overallscale;
    const double hOut = kHighpassOut / overallscale;

    const double frequency = std::min(kCorner / static_cast<double>(sampleRate), kHighestStageFrequency);
    const double K = bilinearK(frequency);
    preFilter.set(frequency, kPreQ, bilinearLowpass(K, kPreQ));
    postFilter.set(frequency, kPostQ, bilinearLowpass(K, kPostQ));

    const auto channel = [&](int ch, double x)
    {
        x = x - flushedOnePoleToward(highpassIn[ch], x, hIn);
        if (gain != 1.0) x = x * gain;

        x = bentClamp(preFilter.step(ch, x));

        double z = postFilter.step(ch, x);
        z = z - flushedOnePoleToward(highpassOut[ch], z, hOut);
        if (pad != 1.0) z = z * pad;
        return z;
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(0, sampleL);
                                     sampleR = channel(1, sampleR);
                                 });
}

template void Geidrouk::processSamples<float>(float**, float**, int32);
template void Geidrouk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Geidrouk
