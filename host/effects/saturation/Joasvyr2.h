// The folding sine curve with an input gain, a highpass before it, a presence blend (a
// second curve whose steepness follows the previous input sample), an output level and
// a dry/wet mix.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::Joasvyr2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.5f),  numberParam("Highpass", "", 0.0f), numberParam("Presence", "", 0.5f),
    numberParam("Output", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};

class Joasvyr2 : public EffectFrame<Joasvyr2, kParams>
{
public:
    static constexpr const char* effectName = "Joasvyr2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        const double doubled = static_cast<double>(param[kInput]) * 2.0;
        const double gain = doubled * doubled;
        const double iirAmount =
            highpassAmount(static_cast<double>(param[kHighpass]), overallScale(sampleRate));
        const double presence = static_cast<double>(param[kPresence]);
        const double output = static_cast<double>(param[kOutput]);
        const double dryWet = static_cast<double>(param[kDryWet]);

        // The curve sin(q h) / q with q the previous input's magnitude.
        const auto presenceCurve = [](double h, double previous)
        {
            const double q = std::fabs(previous);
            return std::sin(q * h) / (previous == 0.0 ? 1.0 : q);
        };
        const auto blend = [&](double h, double previous, double dry)
        {
            double pres = presenceCurve(h, previous);
            double main = foldingSine(h);
            if (output < 1.0)
            {
                main *= output;
                pres *= output;
            }
            double y = presence > 0.0 ? main * (1.0 - presence) + pres * presence : main;
            if (dryWet < 1.0) y = dry * (1.0 - dryWet) + y * dryWet;
            return y;
        };

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& sampleL, double& sampleR)
                         {
                             const double dryL = sampleL;
                             const double dryR = sampleR;
                             if (gain != 1.0)
                             {
                                 previousSampleL *= gain;
                                 previousSampleR *= gain;
                                 sampleL *= gain;
                                 sampleR *= gain;
                             }
                             highpass.apply(sampleL, sampleR, iirAmount);
                             sampleL = blend(sampleL, previousSampleL, dryL);
                             sampleR = blend(sampleR, previousSampleR, dryR);
                             highpass.toggle();
                             previousSampleL = dryL;
                             previousSampleR = dryR;
                         });
    }

protected:
    enum
    {
        kInput,
        kHighpass,
        kPresence,
        kOutput,
        kDryWet,
        kParamCount
    };

    saturation::AlternatingHighpass highpass;
    double previousSampleL = 0.0;
    double previousSampleR = 0.0;
};
} // namespace taviromnivar::Joasvyr2
