/*
 * Adds treble by subtracting a softened lowpass from a delayed copy of the input. Each block
 * derives a kernel shape from the controls and rebuilds the kernel; each frame writes the rings,
 * sums the taps, then mixes. distanceOf serves the kernel build, the tap sum and the dry delay
 * alike, which keeps the three aligned.
 */
#include "Beizerv.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Beizerv
{
KernelShape kernelShape(double freq, double window, double scale)
{
    const double cutoff = firCutoff(freq);
    KernelShape s;
    // The limit of 998 applies before truncation, so the integer conversion stays in range. Window
    // 0.5 at scale 1 gives 0.25 * 256 + 2 = 66 taps.
    s.length = std::clamp(truncateToInt(std::min(floatSquare(window) * 256.0 * scale + 2.0, 998.0)), 2,
                          kLongestKernel);
    s.omega = cutoff / scale;
    s.centre = kernelCentre(s.length, std::sin(cutoff) * 0.5 * s.length);
    return s;
}

namespace
{
int32 distanceOf(int32 n)
{
    // Negative and positive n share one entry, so the distances are symmetric.
    return kNonOddPrimeTable[static_cast<std::size_t>(std::abs(n))];
}
} // namespace

double sineStage(double s, double last)
{
    // Testing the magnitude first avoids dividing by zero. For s = 2, m is 0.5: half the scaled
    // sine plus half of last.
    const double m = std::fabs(s) < 1.0 ? 1.0 : 1.0 / std::fabs(s);
    return (std::sin(s) * 0.9549925859) * m + (1.0 - m) * last;
}

template <typename T> void Beizerv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const KernelShape shape = kernelShape(param[kFreq], param[kWindow], overallScale(sampleRate));
    buildSincKernel(firKernel, shape.length, shape.centre, shape.omega, distanceOf);
    const double gain = std::sqrt(shape.omega * 0.6180339887498949);
    const int32 dryOffset = distanceOf(shape.centre);
    const double amount = param[kBeizerv];

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const int32 p = rings.write(sampleL, sampleR);
            double sumL = 0.0, sumR = 0.0;
            rings.sum(firKernel, shape.length, p, distanceOf, sumL, sumR);
            --rings.position;
            const double yL = sineStage(sumL * gain, lastBlendL);
            const double yR = sineStage(sumR * gain, lastBlendR);
            // Uses lastBlendL before it is replaced below. With amount 0.5, delayed input 0.4 and
            // last blend 0.2 this gives 0.6 - 0.1 = 0.5; amount 0 leaves the delayed input alone.
            sampleL = (amount + 1.0) * rings.backL(p, dryOffset) - amount * lastBlendL;
            sampleR = (amount + 1.0) * rings.backR(p, dryOffset) - amount * lastBlendR;
            lastBlendL = yL;
            lastBlendR = yR;
        },
        kSilencingFrame);
}

template void Beizerv::processSamples<float>(float**, float**, int32);
template void Beizerv::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Beizerv, kFilterCategory, 256, true,
                      "Beizerv is a high frequency boost that gives ambience and texture.", "2025-08-03",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Beizerv
