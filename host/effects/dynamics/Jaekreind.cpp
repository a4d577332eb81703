#include "Jaekreind.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Jaekreind
{
TAVIR_REGISTER_EFFECT(Jaekreind, dynamics::kDynamicsCategory, 200, false,
                      "Jaekreind is a compressor that retains or exaggerates subsonic bass when you push it.",
                      "2022-11-21", {"Latest"})

void trimText(float value, char* text)
{
    if (value <= 0.00001f)
    {
        copyText(text, "-inf", 32);
        return;
    }
    const float db = 20.0f * std::log10(value);
    printFixed(text, 32, static_cast<double>(db), 8, 4);
}

namespace
{
// A saturating one-pole bass filter held within the envelope's magnitude.
void bassStep(double x, double& envelope, double& filter, double& smooth, double a, double h, double l,
              double m, double o)
{
    if (std::fabs(x) > envelope)
        envelope = x;
    else
        envelope -= l;
    filter = x * h * a + filter;
    filter -= filter * filter * filter * h;
    if (filter > envelope) filter -= l;
    if (-envelope > filter) filter += l;
    smooth = filter * m * h + o * smooth;
}
} // namespace

template <typename T> void Jaekreind::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = static_cast<double>(param[kJaekreind]) * 0.4;
    const double b = std::max(0.01, 1.0 - a * 2.0);
    const double c = 1.0 / b;
    const double f = std::pow(1.28 - a, 5) * 32768.0 / overallScale(sampleRate);
    const double g = std::sqrt(f);
    const double h = 0.0275 / static_cast<double>(sampleRate) * 32000.0;
    const double l = h / 300.0;
    const double m = 0.01 / h + 1.0;
    const double o = 1.0 - h;
    const double trim = static_cast<double>(param[kOutputTrim]);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL *= c;
            sampleR *= c;
            bassStep(sampleL, envelopeL, bassFilterL, bassSmoothL, a, h, l, m, o);
            bassStep(sampleR, envelopeR, bassFilterR, bassSmoothR, a, h, l, m, o);
            double mid = (sampleR + sampleL) * h * a + bassFilterMid;
            mid -= mid * mid * mid * h;
            bassFilterMid = mid;
            midSmooth1 = mid * m * h + o * midSmooth1;
            midSmooth2 = midSmooth1 * h + o * midSmooth2;
            const double bass = std::fabs(midSmooth2);
            sampleL -= bassSmoothL * a;
            sampleR -= bassSmoothR * a;
            const double peak = std::max(std::fabs(sampleR), std::fabs(sampleL));
            if (peak > b)
            {
                const double n = std::sqrt(std::fabs(gainSpeed));
                gainValue = ((n - 1.0) * gainValue + std::max(b, b / peak)) / n;
            }
            else
            {
                const double n = gainSpeed * gainSpeed;
                gainValue = ((n - 1.0) * gainValue + 1.0) / n;
            }
            gainSpeed = (std::fabs(peak * f) + (gainSpeed - 1.0) * gainSpeed + g) / gainSpeed;
            const double gain = gainValue * gainValue;
            sampleL = gain * sampleL + bassSmoothL * bass;
            sampleR = gain * sampleR + bassSmoothR * bass;
            if (trim != 1.0)
            {
                sampleL *= trim;
                sampleR *= trim;
            }
        },
        kSilencingFrame);
}

template void Jaekreind::processSamples<float>(float**, float**, int32);
template void Jaekreind::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Jaekreind
