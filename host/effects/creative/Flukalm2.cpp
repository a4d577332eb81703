/*
 * Works out amounts, corner coefficients and gains once per call, then takes every sample through
 * lift, drive, clipped sine, pad and take-down. The pad sits ahead of the second low-pass, so it
 * also changes the level at which the take-down's logarithmic law works. Two filter states per
 * channel live in the class and carry over between calls.
 */
#include "Flukalm2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

#include <cmath>

namespace taviromnivar::Flukalm2
{
TAVIR_REGISTER_EFFECT(Flukalm2, creative::kEffectsCategory, 217, true,
                      "Flukalm2 is a key part of seventies sonics!", "2024-07-28", {})

namespace
{
struct Settings
{
    double encodeAmount;
    double decodeAmount;
    double encodeC;
    double decodeC;
    // A corner control at 0 stops its low-pass: it lets go of what it holds, which held at
    // 0 from the start it never had, instead of keeping it as an offset in the band.
    StoppedMemoryRelease encodeRelease;
    StoppedMemoryRelease decodeRelease;
    double saturatorGain;
    double padDivisor;
    double wet;
};

double compand(double x, double& encodeFilter, double& decodeFilter, const Settings& s)
{
    const double dry = x;
    // The low-pass steps before the subtraction, so a coefficient of 1 leaves an empty band and no
    // lift.
    stepOrRelease(encodeFilter, x, s.encodeC, s.encodeRelease);
    x = x + creative::compandLog(creative::limitUnit(x - encodeFilter)) * s.encodeAmount;
    if (s.saturatorGain > 1.0) x = x * s.saturatorGain;
    // Held to a quarter turn of the sine either way; past it the curve would fold back, 2.0 giving
    // 0.909 instead of 1.0.
    x = std::sin(std::max(std::min(x, 1.57079633), -1.57079633));
    if (s.padDivisor > 1.0) x = x / s.padDivisor;
    stepOrRelease(decodeFilter, x, s.decodeC, s.decodeRelease);
    x = x - creative::compandLog(creative::limitUnit(x - decodeFilter)) * s.decodeAmount;
    if (s.wet != 1.0) x = (1.0 - s.wet) * dry + x * s.wet;
    return x;
}
} // namespace

template <typename T> void Flukalm2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    Settings s{};
    // The cube keeps low settings gentle: 0.5 gives 0.03125, 1.0 gives 0.25.
    s.encodeAmount = std::pow(static_cast<double>(param[kEncAmnt]), 3.0) * 0.25;
    s.decodeAmount = std::pow(static_cast<double>(param[kDecAmnt]), 3.0) * 0.25;
    s.encodeC = creative::onePoleCoefficient(static_cast<double>(param[kEncFreq]) / scale);
    s.decodeC = creative::onePoleCoefficient(static_cast<double>(param[kDecFreq]) / scale);
    // Needs the finished coefficient; any earlier it would be handed the 0 that s{} put there.
    s.encodeRelease = StoppedMemoryRelease::forCoefficient(s.encodeC, sampleRate);
    s.decodeRelease = StoppedMemoryRelease::forCoefficient(s.decodeC, sampleRate);
    s.saturatorGain = static_cast<double>(param[kTapeDrv]) * 2.0 + 1.0;
    s.padDivisor = static_cast<double>(param[kOutPad]) * 2.0 + 1.0;
    // Must follow both assignments. Tape drive at 0.5 doubles the signal and, with the pad at 0,
    // makes the divisor 1.005, so compand divides even with no pad set.
    if (s.saturatorGain > 1.0) s.padDivisor += 0.005;
    s.wet = static_cast<double>(param[kDryWet]);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            left = compand(left, encodeFilterL, decodeFilterL, s);
            right = compand(right, encodeFilterR, decodeFilterR, s);
        },
        kSilencingFrame);
}

template void Flukalm2::processSamples<float>(float**, float**, int32);
template void Flukalm2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Flukalm2
