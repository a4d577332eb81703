#include "PizzPlam.h"

#include "SharedCabinetKernels.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::PizzPlam
{
TAVIR_REGISTER_EFFECT(PizzPlam, amplifiers::kAmpSimsCategory, 38, true,
                      "PizzPlam is a very flexible amplike thing with a taste for the bizarre.", "2022-11-21",
                      {"Latest"})

template <typename T> void PizzPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    const double rate = sampleRate;
    const double gain = param[kGain];
    const double tone = param[kTone];
    const double output = param[kOutput];
    const double dryWet = param[kDryWet];

    TailSettings settings;
    settings.rateDivisor = divisorForRate(rate);
    limitCounter(tail.rateCounter, settings.rateDivisor);
    settings.dryWet = dryWet;
    settings.output = output;
    settings.cabinetSeedScaleL = 0.05;
    settings.cabinetSeedScaleR = 0.05;

    const double preGain = gain * 3.0;
    const double toneCoef = tone / rate * 22050.0;
    const double halfTone = tone * 0.5;
    const double quarterTone = halfTone * 0.5;
    const double bodyLevel = output * 0.0625;
    const double bodyCoef = bodyLevel / rate * 22050.0;
    const BodyTaps taps = bodyTapsFor(rate);
    lowpassBank.setCorner(LowpassBank::fraction(tone * 10000.0 + 15000.0, rate));

    runAmpFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, tail, settings,
        amplifiers::kBrightCabinetKernel,
        [&](const double* dry, const double* r, double* a)
        {
            double c5[2];
            for (int c = 0; c < 2; ++c)
            {
                Channel& ch = channel[c];
                // Skew: the bias of the gain stages.
                double y = lowpassBank.apply(1, dry[c], c);
                const double d = y - ch.skewLast;
                ch.skewLast = y;
                const double sp = skewSine(d) * y;
                const double skew = (sp * tone + sp) * 0.5;
                // Tone trim.
                y = lowpassBank.apply(2, y * tone, c);
                // Gain stage 1, between level-following low cuts.
                double aa = y * preGain;
                const double lim = unitRange(std::fabs(aa) * toneCoef + (1.0 - toneCoef));
                const double c1 = lim * toneCoef;
                onePole(ch.lowCutIn, aa, c1);
                const double k1 = skew;
                double v = nestedSineShape(aa - ch.lowCutIn * tone, k1);
                onePole(ch.lowCutOut, v, c1);
                y = v - ch.lowCutOut * tone;
                // Gain stage 2.
                y = lowpassBank.apply(3, y, c);
                aa = preGain * y;
                const double k2 = k1 * 0.5;
                const double lim2 = (lim + 1.0) * 0.5;
                const double c2 = lim2 * toneCoef;
                v = nestedSineShape(aa, k2);
                onePole(ch.stageTwoLow, v, c2);
                ch.stageTwoOut = (v - halfTone * ch.stageTwoLow) * c2 + (1.0 - c2) * ch.stageTwoOut;
                // Gain stage 3.
                y = lowpassBank.apply(4, ch.stageTwoOut, c);
                aa = y * preGain;
                const double k3 = k2 * 0.5;
                const double lim3 = (lim2 + 1.0) * 0.5;
                const double c3 = lim3 * toneCoef;
                v = nestedSineShape(aa, k3);
                onePole(ch.stageThreeLow, v, c3);
                ch.stageThreeOut = (v - quarterTone * ch.stageThreeLow) * c3 + (1.0 - c3) * ch.stageThreeOut;
                // Gain stage 4 and the feed of the body delay.
                y = lowpassBank.apply(5, ch.stageThreeOut, c);
                aa = y * preGain;
                const double k4 = k3 * 0.5;
                const double lim4 = (lim3 + 1.0) * 0.5;
                const double c4 = lim4 * toneCoef;
                onePole(ch.stageFourOut, singleSineShape(aa, k4), c4);
                c5[c] = lim4 * bodyCoef;
                onePole(ch.bodyFeed, ch.stageFourOut, c5[c]);
            }
            // Body delay, one position for both channels.
            const int32 p = body.claim();
            double sum[2];
            for (int c = 0; c < 2; ++c)
            {
                body.write(c, p, channel[c].bodyFeed);
                sum[c] = body.sumThree(c, p, taps);
            }
            body.step(p);
            for (int c = 0; c < 2; ++c)
            {
                Channel& ch = channel[c];
                // Body mix and low boost.
                onePole(ch.bodyLow, sum[c], c5[c]);
                const double m = ch.bodyLow * bodyLevel + ch.stageFourOut;
                onePole(ch.boostLow, m, c5[c]);
                // Output sine and the seed-weighted one-pole.
                finalLowStep(ch.finalLow, std::sin((ch.boostLow * gain + m) * output), r[c], 0.04, output);
                a[c] = lowpassBank.apply(6, ch.finalLow, c);
            }
            body.toggle();
        });
}

template void PizzPlam::processSamples<float>(float**, float**, int32);
template void PizzPlam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PizzPlam
