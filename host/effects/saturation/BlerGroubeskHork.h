// A full-bandwidth clipper with separate positive and negative thresholds whose corner
// is rounded: an overshooting sample lands between the previous output and the
// threshold, and each further one moves closer to the threshold.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::BlerGroubeskHork
{
inline constexpr EffectParam kParams[] = {
    numberParam(
        "Input", "", 0.33333334f, [](double v) { return v * 36.0 - 12.0; },
        [](double x) { return (x + 12.0) / 36.0; }),
    decibelGainParam("Pos Thr", "", 0.966f, saturation::gainToDbText),
    decibelGainParam("Neg Thr", "", 0.966f, saturation::gainToDbText),
    numberParam("Voicing", "", 0.618f),
    numberParam("Dry/Wet", "", 1.0f),
};

class BlerGroubeskHork : public EffectFrame<BlerGroubeskHork, kParams>
{
public:
    static constexpr const char* effectName = "BlerGroubeskHork";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        const double inputGain = dbToGain(static_cast<double>(param[kInput]) * 36.0 - 12.0);
        const double positive = static_cast<double>(param[kPosThr]);
        const double negative = -static_cast<double>(param[kNegThr]);
        const double scale = overallScale(sampleRate);
        const double voicing = static_cast<double>(param[kVoicing]);
        // At a blend of 1 an overshooting sample keeps the previous output, so that while
        // every sample overshoots (a loud input) the output holds still where it was: at
        // 0, silence. Voicing / rate factor reaches 1 at the top of Voicing at 44.1 kHz and
        // from 0.5 up at 22.05 kHz; the blend stops at what the top gives at 48 kHz, 0.919,
        // where a run of clipped samples still closes its distance to the threshold a
        // thousandfold in 82 frames. From 48 kHz up, and at 44.1 kHz below Voicing 0.919, nothing changes.
        const double cornerBlend = std::clamp(scale > 0.0 ? voicing / scale : voicing, 0.0, kTopShareAt48k);
        const double dryWet = static_cast<double>(param[kDryWet]);
        // The carried limits start at the thresholds with every call.
        double posLimitL = positive, posLimitR = positive;
        double negLimitL = negative, negLimitR = negative;

        const auto positiveSide = [&](double& x, double& limit, double previous)
        {
            if (x > limit)
            {
                limit = cornerBlend * previous + (1.0 - cornerBlend) * positive;
                x = limit;
            }
            else
                limit = positive;
        };
        const auto negativeSide = [&](double& x, double& limit, double previous)
        {
            if (x < limit)
            {
                limit = cornerBlend * previous + (1.0 - cornerBlend) * negative;
                x = limit;
            }
            else
                limit = negative;
        };

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& sampleL, double& sampleR)
                         {
                             const double dryL = sampleL;
                             const double dryR = sampleR;
                             sampleL *= inputGain;
                             sampleR *= inputGain;
                             positiveSide(sampleL, posLimitL, previousL);
                             positiveSide(sampleR, posLimitR, previousR);
                             negativeSide(sampleL, negLimitL, previousL);
                             negativeSide(sampleR, negLimitR, previousR);
                             previousL = sampleL;
                             previousR = sampleR;
                             if (dryWet != 1.0)
                             {
                                 sampleL = (1.0 - dryWet) * dryL + sampleL * dryWet;
                                 sampleR = (1.0 - dryWet) * dryR + sampleR * dryWet;
                             }
                         });
    }

protected:
    enum
    {
        kInput,
        kPosThr,
        kNegThr,
        kVoicing,
        kDryWet,
        kParamCount
    };

    double previousL = 0.0;
    double previousR = 0.0;
};
} // namespace taviromnivar::BlerGroubeskHork
