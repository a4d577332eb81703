// Clarity by distortion: each channel is split into a band around 3515.775 Hz and the
// rest; only the boosted band is shaped by one of five curves, and the untouched rest
// is added back.
#pragma once

#include "SaturationCurves.h"
#include "host/effects/shared/BiquadForms.h"

namespace taviromnivar::Shiabran
{
// Boost is stored in twelfths of its decibel display, so a stored 0.5 reads 6 dB; processSamples
// multiplies by the same 12 itself, and the two must change together.
inline constexpr EffectParam kParams[] = {
    numberParam(
        "Boost", "dB", 0.0f, [](double v) { return v * 12.0; }, [](double x) { return x / 12.0; }),
    numberParam("Shiabran", "", 0.5f),
    modeParam("Mode", 0.5f, saturation::kShapeModes, saturation::kShapeModeMultiplier),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Shiabran : public EffectFrame<Shiabran, kParams>
{
public:
    static constexpr const char* effectName = "Shiabran";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBoost,
        kShiabran,
        kMode,
        kOutput,
        kDryWet,
        kParamCount
    };
    // One biquad record per channel.
    enum
    {
        kFrequency,
        kResonance,
        kA0,
        kA1,
        kA2,
        kB1,
        kB2,
        kS1,
        kS2,
        kRecordSize
    };

    // The state slots carry the filter from one block to the next, while its settings are worked
    // out again at the start of each block.
    double bandpassL[kRecordSize] = {};
    double bandpassR[kRecordSize] = {};
};

template <typename T> void Shiabran::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace saturation;
    const double boostGain = dbToGain(static_cast<double>(param[kBoost]) * 12.0);
    // The centre as a fraction of the sample rate, about 0.0797 at 44.1 kHz, so that the band
    // keeps its pitch at other rates.
    const double frequency = 3515.775 / static_cast<double>(sampleRate);
    const double amount = static_cast<double>(param[kShiabran]);
    const double root = 2.0 * amount * amount * amount;
    // At the default 0.5 root is 0.25 and the resonance 0.0626; at 1 it is 4.0001. The small
    // addend keeps it above zero when the control is at 0.
    const double resonance = root * root + 0.0001;
    const int mode = modeIndex(param[kMode], kShapeModeMultiplier);
    const BiquadCoefficients c = bilinearBandpass(bilinearK(frequency), resonance);
    for (double* record : {bandpassL, bandpassR})
    {
        record[kFrequency] = frequency;
        record[kResonance] = resonance;
        c.storeAllButA1To(record + kA0);
    }
    const double output = static_cast<double>(param[kOutput]);
    const double dryWet = static_cast<double>(param[kDryWet]);

    const auto channel = [&](double x, double* r)
    {
        // The filter runs on the sine of the sample and the arcsine below undoes that bend. The
        // clamp is needed because asin gives a non-number outside ±1, so band stays within ±π/2.
        const double y = transposedStepWithoutA1(r + kA0, r[kS1], r[kS2], std::sin(x));
        const double band = std::asin(std::max(-1.0, std::min(1.0, y)));
        const double rest = x - band;
        double z = shapeByMode(band * boostGain, mode, 1.6);
        // Output scales only the shaped band, since the rest is added afterwards: at Output 0 the
        // rest still sounds.
        if (output != 1.0) z *= output;
        z += rest;
        if (dryWet != 1.0) z = x * (1.0 - dryWet) + z * dryWet;
        return z;
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         sampleL = channel(sampleL, bandpassL);
                         sampleR = channel(sampleR, bandpassR);
                     });
}
} // namespace taviromnivar::Shiabran
