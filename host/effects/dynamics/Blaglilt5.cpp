/*
 * Each block turns the parameters into gain constants, readies both gain sets through
 * startLinkedBlock, then hands processFrames a step to run per frame. That step lifts and
 * low-passes the frame, takes one gain from its louder channel for both sides, and follows with
 * the output boost, second low-pass, dry mix and clippers. The slew found at the end of one frame
 * bends the gain of the next, and the two gain sets take alternate frames.
 */
#include "Blaglilt5.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Blaglilt5
{
TAVIR_REGISTER_EFFECT(Blaglilt5, dynamics::kDynamicsCategory, 186, false,
                      "Blaglilt5 expands Blaglilt4 with after-boost and built-in HorkTus2.", "2022-11-21", {})

template <typename T> void Blaglilt5::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The factor 0.95 keeps the threshold off zero at full Pressre: t is then 0.05 and the make-up
    // 20, while Pressre 0 gives 1 for both.
    const double t = 1.0 - static_cast<double>(param[kPressre]) * 0.95;
    const double makeup = 1.0 / t;
    const double p = std::pow(1.28 - static_cast<double>(param[kSpeed]), 5) * 32768.0;
    const double r = p / overallScale(sampleRate);
    const double f = std::sqrt(p) / overallScale(sampleRate);
    const double w = (static_cast<double>(param[kPawClaw]) - 0.5) * -1.618033988749895;
    const double m0 = static_cast<double>(param[kMewines]);
    const double g0 = std::pow(static_cast<double>(param[kOutput]) * 2.0, 2);
    const double wet = static_cast<double>(param[kDryWet]);
    // The bend follows the output's slew from frame to frame, and a loud output turns it
    // towards the root, the law that gives the most gain: the values are carried under
    // that law, so that whatever bend the slew brings the gain stays within where it was.
    dynamics::startLinkedBlock(
        carried, inputs, sampleFrames, makeup, t, [](double v) { return std::sqrt(v); }, setA, setB);
    // At 48 kHz this is 0.5, so the checks in the frame step skip both filters; at 96 kHz it is
    // 0.25 and both run.
    const double frequency = 24000.0 / static_cast<double>(sampleRate);
    dynamics::setLowpass(lowpassA, frequency, 0.7071);
    dynamics::setLowpass(lowpassB, frequency, 0.7071);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double dryL = sampleL;
            const double dryR = sampleR;
            sampleL *= makeup;
            sampleR *= makeup;
            if (lowpassA[dynamics::kBiqFreq] < 0.4999) dynamics::runBiquadStereo(lowpassA, sampleL, sampleR);
            const double s = std::max(std::fabs(sampleL), std::fabs(sampleR));
            // PawClaw at 0.5 makes w zero and leaves the sine of Mewines, about 0.84 at 1. Its
            // size sets how far the gain bends, its sign which way.
            const double m = mewSine(w * slew + m0);
            const double v = dynamics::gainComputerStep(useSetA ? setA : setB, s, t, r, f);
            const double gain = dynamics::bentGain(v, std::fabs(m), m >= 0.0);
            sampleL *= gain;
            sampleR *= gain;
            if (g0 != 1.0)
            {
                sampleL *= g0;
                sampleR *= g0;
            }
            useSetA = !useSetA;
            if (lowpassB[dynamics::kBiqFreq] < 0.49999) dynamics::runBiquadStereo(lowpassB, sampleL, sampleR);
            if (wet != 1.0)
            {
                sampleL = (1.0 - wet) * dryL + sampleL * wet;
                sampleR = (1.0 - wet) * dryR + sampleR * wet;
            }
            // Measured before the clippers take this frame, while they still hold the samples the
            // slew is compared with.
            slew = std::max(std::fabs(sampleL - clipL.heldSample), std::fabs(sampleR - clipR.heldSample));
            sampleL = clipL.process(sampleL);
            sampleR = clipR.process(sampleR);
        },
        kSilencingFrame);
}

template void Blaglilt5::processSamples<float>(float**, float**, int32);
template void Blaglilt5::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Blaglilt5
