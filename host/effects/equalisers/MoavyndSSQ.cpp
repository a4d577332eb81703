/*
 * Derives a FIR kernel from the controls at the start of a block, then convolves each frame with
 * it over the sample history in rings, which carries on from block to block. Building and summing
 * have to agree on where the taps lie, so both pick the prime table or plain indices by
 * kernel.primeTaps.
 */
#include "MoavyndSSQ.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::MoavyndSSQ
{
void buildKernel(Kernel& kernel, double freq, double window, double prime, double scale)
{
    const double cutoff = firCutoff(freq);
    // At scale 1 a window of 0.5 gives 128 taps, at scale 2 it gives 256; the upper bound is the
    // size of the coefficient array.
    kernel.length = std::clamp(truncateToInt(window * 256.0 * scale), 2, kLongestKernel);
    kernel.centre = kernelCentre(kernel.length, kernel.length * (std::sin(cutoff) * 0.5));
    // Twice the scale halves omega while the length above doubles, up to its cap.
    const double omega = cutoff / scale;
    kernel.primeTaps = !(prime < 0.5);
    // Offsets may be negative, so the table is read by their absolute value.
    if (kernel.primeTaps)
        buildSincKernel(kernel.coefficient, kernel.length, kernel.centre, omega,
                        [](int32 n) { return kOddPrimeTable[static_cast<std::size_t>(std::abs(n))]; });
    else
        buildSincKernel(kernel.coefficient, kernel.length, kernel.centre, omega, [](int32 n) { return n; });
    kernel.gain = std::sqrt(omega);
}

template <typename T> void MoavyndSSQ::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Working storage of this call only.
    Kernel kernel;
    buildKernel(kernel, param[kFreq], param[kWindow], param[kPrime], overallScale(sampleRate));
    const double share = kernel.primeTaps ? 0.5 : 0.25;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const int32 p = rings.write(sampleL, sampleR);
            double sumL = 0.0, sumR = 0.0;
            if (kernel.primeTaps)
                rings.sum(
                    kernel.coefficient, kernel.length, p,
                    [](int32 k) { return kOddPrimeTable[static_cast<std::size_t>(k)]; }, sumL, sumR);
            else
                rings.sum(
                    kernel.coefficient, kernel.length, p, [](int32 k) { return k; }, sumL, sumR);
            // Stepping down only after both sums keeps p valid for them and stores the history
            // backwards in time.
            --rings.position;
            sampleL = kernel.gain * (sumL * share);
            sampleR = kernel.gain * (sumR * share);
        },
        kSilencingFrame);
}

template void MoavyndSSQ::processSamples<float>(float**, float**, int32);
template void MoavyndSSQ::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(MoavyndSSQ, kFilterCategory, 275, true,
                      "MoavyndSSQ is a mostly linear-phase brickwall with a taste for the bizarre!",
                      "2025-04-12", {"Latest"})
} // namespace taviromnivar::MoavyndSSQ
