/*
 * Sums the filtered input over a period of several frames, runs the shared delay network at the
 * period's end and draws the output from its last three results. Each frame passes through
 * detuneAndFilter, which leaves its result in the pre-filter members, then the sums, the curve and
 * filterAndMix. Phase, sums and past outputs outlive the call, so a period may span two blocks.
 */
#include "Dravazz3.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Dravazz3
{
TAVIR_REGISTER_EFFECT(Dravazz3, kReverbCategory, 339, false,
                      "Dravazz3 is exactly Dravazz again, but with better undersampling.", "2024-10-13",
                      {"Latest"})

double Dravazz3::periodStep(float poarkviark, double overallScale)
{
    double d = static_cast<double>(poarkviark) / overallScale;
    // The negated test also catches a NaN, and the lower bound keeps the divisions finite. A
    // control of 0.3 at scale 1 gives 3.33, cut to 3, hence a step of 1/3.
    if (!(d >= 0.0005)) d = 0.0005;
    if (d > 1.0) d = 1.0;
    return 1.0 / static_cast<double>(truncateToInt(1.0 / d));
}

template <typename T> void Dravazz3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const dravazz::Settings settings = dravazz::mapControls(param[kReplace], param[kBrightns], param[kDetune],
                                                            param[kBigness], param[kDryWet], overallscale);
    const double step = periodStep(param[kPoarkviark], overallscale);
    setLengths(settings.size);

    const auto frameSteps = [&](double& sampleL, double& sampleR)
    {
        detuneAndFilter(sampleL, sampleR, settings, ditherSeedL);

        // Each sum adds pairs of neighbouring inputs, so a steady input sums to twice itself.
        bezierSumL += (preFilterL + bezierInL) * step;
        bezierInL = preFilterL;
        bezierSumR += (preFilterR + bezierInR) * step;
        bezierInR = preFilterR;
        bezierPhase += step;

        // With a step of 1/4 the phase reads 0.25, 0.5, 0.75, 1.0 and then 1.25, so the run falls
        // on the fifth frame.
        if (bezierPhase > 1.0)
        {
            // Restarting at 0 rather than at the excess makes a period k or k + 1 frames.
            bezierPhase = 0.0;
            double runL = bezierSumL + bezierPrevSumL;
            double runR = bezierSumR + bezierPrevSumR;
            runNetwork(runL, runR, settings.regen);
            // Replaced only after the run has used it: each run hears two periods, so neighbouring
            // runs overlap by one.
            bezierPrevSumL = bezierSumL;
            bezierPrevSumR = bezierSumR;
            bezierSumL = 0.0;
            bezierSumR = 0.0;

            bezierOldL = bezierMidL;
            bezierMidL = bezierNewL;
            bezierNewL = runL;
            bezierOldR = bezierMidR;
            bezierMidR = bezierNewR;
            bezierNewR = runR;
        }

        // The curve divides by four what the doubled pair sums and the two summed
        // periods multiplied.
        const double g = bezierPhase;
        const auto curve = [g](double oldValue, double mid, double newValue)
        {
            // At g = 1 the result is (mid + new) / 8; after the shift, g = 0 gives that same pair
            // as (old + mid) / 8, so the segments join without a jump.
            const double cb = (oldValue * (1.0 - g)) + (mid * g);
            const double ba = (mid * (1.0 - g)) + (newValue * g);
            return (mid + (cb * (1.0 - g)) + (ba * g)) * 0.125;
        };
        const double curveL = curve(bezierOldL, bezierMidL, bezierNewL);
        const double curveR = curve(bezierOldR, bezierMidR, bezierNewR);

        filterAndMix(sampleL, sampleR, curveL, curveR, settings);
    };
    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, frameSteps);
}

template void Dravazz3::processSamples<float>(float**, float**, int32);
template void Dravazz3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dravazz3
