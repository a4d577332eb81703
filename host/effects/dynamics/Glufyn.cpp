/*
 * Scales each channel by its own gain, which a two-limit switch drives up or down sample by
 * sample. The controls become limits and rates once per block, and attackStep then moves a
 * channel's flag and gain, which stay in the object so that a phase can span blocks. The result is
 * blended with the input last.
 */
#include "Glufyn.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Glufyn
{
TAVIR_REGISTER_EFFECT(Glufyn, dynamics::kDynamicsCategory, 209, true,
                      "Glufyn is Dial-an-attack, like sidechaining.", "2022-11-21", {"Latest"})

namespace
{
double attackStep(double x, bool& above, double& gain, double upper, double lower, double rise, double fall)
{
    // At the defaults upper is 0.405 and lower 0.2025, so a sample of 0.3 keeps whichever phase it
    // finds.
    if (std::fabs(x) > upper && !above) above = true;
    if (std::fabs(x) < lower && above) above = false;
    gain = above ? gain * (1.0 - rise) + rise : gain * (1.0 - fall);
    return x * gain;
}
} // namespace

template <typename T> void Glufyn::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double thresh = static_cast<double>(param[kThresh]);
    const double glufyn = static_cast<double>(param[kGlufyn]);
    const double upper = thresh * thresh * glufyn;
    const double lower = thresh * thresh * glufyn * glufyn;
    // With Glufyn at 0.5 and os at 1, rise is 0.00025 and fall about 0.0048, some 19 times larger.
    const double rise = glufyn * glufyn * 0.001 / os;
    const double fall = static_cast<double>(std::sin(param[kGlufyn])) * 0.01 / os;
    const double wet = static_cast<double>(param[kDryWet]);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double wetL = attackStep(sampleL, aboveL, attackGainL, upper, lower, rise, fall);
            const double wetR = attackStep(sampleR, aboveR, attackGainR, upper, lower, rise, fall);
            if (wet != 1.0)
            {
                sampleL = (1.0 - wet) * sampleL + wetL * wet;
                sampleR = (1.0 - wet) * sampleR + wetR * wet;
            }
            else
            {
                sampleL = wetL;
                sampleR = wetR;
            }
        },
        kSilencingFrame);
}

template void Glufyn::processSamples<float>(float**, float**, int32);
template void Glufyn::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Glufyn
