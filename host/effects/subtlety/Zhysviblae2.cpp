/*
 * Removes low frequencies from the left-right difference before running each channel through the
 * tone chain and both through the word-length stage. The coefficients are fixed per block, while
 * the three low-pass states and the flip flag carry over between blocks. The low-passes must be
 * updated before their output is subtracted, and the pair rebuilt before the tone chain runs.
 */
#include "Zhysviblae2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/StoppedMemory.h"

#include <cmath>

namespace taviromnivar::Zhysviblae2
{
TAVIR_REGISTER_EFFECT(Zhysviblae2, subtlety::kSubtletyCategory, 398, false,
                      "Zhysviblae2 is Tavirro style, and can do elliptical EQ now!", "2025-03-17",
                      {"Recommended", "Latest"})

template <typename T> void Zhysviblae2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const ToneChainBlock block(os, param[kGlue], param[kScope], param[kSkronk], param[kGirth], param[kDrive],
                               param[kDither]);
    // The cube gives fine control near 0: with os at 1, a setting of 0.5 yields 0.0125 and 1
    // yields 0.1.
    const double sideCoef = std::pow(static_cast<double>(param[kSideCut]), 3) * (0.1 / os);
    const double sideKeep = 1.0 - sideCoef;
    // With "Gaesvou" at 0 the low-passes no longer move: what they held would stay taken out
    // of the difference as an offset for good, so they let go of it instead.
    const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(sideCoef, sampleRate);

    subtlety::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            double xL = sampleL * block.inputGain;
            double xR = sampleR * block.inputGain;

            const double mid = xR + xL;
            double side = xL - xR;
            const double t = side * sideCoef;
            if (release.releases())
            {
                release.apply(sideFlip ? sideLowA : sideLowB);
                release.apply(sideLowC);
            }
            else
            {
                // The two first-stage states take turns, each moving on every other sample, while
                // sideLowC smooths whichever one was just updated.
                double& low = sideFlip ? sideLowA : sideLowB;
                low = sideKeep * low + t;
                sideLowC = sideKeep * sideLowC + low * sideCoef;
            }
            // For a steady difference of 0.2, sideLowC settles at 0.2 and about 0.0013 remains, so
            // left and right nearly coincide.
            side = side - std::sin(sideLowC);
            sideFlip = !sideFlip;
            // A non-finite sample would hold the low-passes at NaN for good.
            subtlety::restartIfNotFinite(sideLowA);
            subtlety::restartIfNotFinite(sideLowB);
            subtlety::restartIfNotFinite(sideLowC);
            xL = (side + mid) * 0.5;
            xR = (mid - side) * 0.5;

            sampleL = tone.run(0, xL, block);
            sampleR = tone.run(1, xR, block);
            wordLength.finish<T>(sampleL, sampleR, ditherSeedL, ditherSeedR, block);
        },
        kGuardOnlyFrame);
}

template void Zhysviblae2::processSamples<float>(float**, float**, int32);
template void Zhysviblae2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Zhysviblae2
