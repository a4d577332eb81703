/*
 * Scales both channels by one shared gain, worked out per frame from a peak envelope. The envelope
 * is averaged over blocks of attackSamples, and a curve through the last three averages, taken
 * from 1, becomes gainValue. On the upper half of Inv/Wet the previous frame's gain also scales
 * the detector's input; on the lower half the signal is divided by the gain instead.
 */
#include "Shodwael3.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taviromnivar::Shodwael3
{
TAVIR_REGISTER_EFFECT(Shodwael3, dynamics::kDynamicsCategory, 179, false,
                      "Shodwael3 morphs between vari-mu and expander!", "2026-06-20", {"Latest"})

namespace
{
constexpr double kPhi = 1.618033988749895;
constexpr double kInversePhi = 0.6180339887498949;
constexpr double kDriveLimit = 2.305929007734908;

double saturate(double s)
{
    // The polynomial has flattened near 1.08 by this limit; without the clamp the higher powers
    // would carry large inputs off.
    s = std::clamp(s, -kDriveLimit, kDriveLimit);
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double s5 = s3 * s2;
    const double s7 = s5 * s2;
    const double s9 = s7 * s2;
    const double s11 = s9 * s2;
    return s - s3 / 6.0 + s5 / 69.0 - s7 / 2530.08 + s9 / 224985.6 - s11 / 9979200.0;
}
} // namespace

template <typename T> void Shodwael3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    // Thresh 0 gives about 0.618 and Thresh 1 about 4.23607, just over the 4.236 at which bypass
    // starts.
    const double d = std::pow(static_cast<double>(param[kThresh]) + kInversePhi, 2) * kPhi;
    const double e = std::sqrt(d);
    const double rateScale = std::pow(os, 0.5 - (os - 1.0) * 0.0375);
    const double h = 2.0 / rateScale;
    const double attackRatio =
        std::max(0.0001, std::pow((1.0 - static_cast<double>(param[kAttack])) * 0.4, 4) / os) / h;
    // A block of at least one sample: a typed Attack far below 0 would give none.
    const int32 attackSamples =
        attackRatio > 0.000001 ? std::max(1, truncateToInt(1.0 / attackRatio)) : 999999;
    const double phaseStep = 0.99999999 / attackSamples;
    // The limit lies between a block's last two steps, so rounding can't add or drop a sample:
    // with 4 samples the phase reaches 0.75, then 1, and the limit is 0.8.
    const double phaseLimit =
        1.0 - (static_cast<double>(attackSamples) / (static_cast<double>(attackSamples) + 1.0)) * phaseStep;
    const double releaseStep =
        std::max(0.00001, std::pow((1.0 - static_cast<double>(param[kRelease])) * 0.4, 4) / os) / h;
    const double invWet = static_cast<double>(param[kInvWet]);
    // Typed values beyond 0..1 would raise a negative base to a fractional power.
    const double dryMix = std::pow(std::max(0.0, 1.0 - std::fabs(invWet - 0.5) * 2.0), kPhi);
    const bool wetSide = invWet > 0.499999;
    const bool bypass = d > 4.236;

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (bypass) return;
            const double xL = wetSide ? sampleL * (gainValue / d) : sampleL / d;
            const double xR = wetSide ? sampleR * (gainValue / d) : sampleR / d;
            const double k = std::min(std::max(std::fabs(xL), std::fabs(xR)), e * gainValue * kInversePhi);
            envelope = std::max(envelope - releaseStep, k);
            curvePhase += phaseStep;
            peakAccumulator += envelope * phaseStep;
            if (curvePhase > phaseLimit)
            {
                controlOldest = controlMiddle;
                controlMiddle = controlNewest;
                controlNewest = peakAccumulator;
                curvePhase = 0.0;
                peakAccumulator = 0.0;
            }
            const double t = curvePhase;
            // Three equal averages c give 2c, so a steady average of 0.25 halves the gain.
            const double curve = (1.0 - t) * controlOldest * (1.0 - t) + controlMiddle +
                                 controlMiddle * 2.0 * (1.0 - t) * t + t * controlNewest * t;
            // The gain stays at 0.0001 or more, which keeps the division by g finite.
            gainValue = 1.0 - std::min(curve, 0.9999);
            const double g = gainValue;
            for (auto [sample, x] : {std::pair{&sampleL, xL}, std::pair{&sampleR, xR}})
            {
                // With Inv/Wet at 1 the sample is scaled by the previous gain, through x, and by
                // the new one here, while d cancels; at 0.5 dryMix is 1 and the sample passes
                // unchanged.
                const double s = wetSide ? (1.0 - dryMix) * x * g * d : x / (d + 0.1) * (1.0 - dryMix) / g;
                *sample = saturate(s) + (1.0 - g * (1.0 - dryMix)) * (*sample * dryMix);
            }
        },
        kSpreadFineSilencingFrame);
}

template void Shodwael3::processSamples<float>(float**, float**, int32);
template void Shodwael3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Shodwael3
