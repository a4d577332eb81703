#include "Troam.h"

#include "host/TavirRegistry.h"

#include <iterator>

namespace taviromnivar::Troam
{
CabinetModel cabinetModel(int32 modelNumber)
{
    switch (modelNumber)
    {
    case 1:
        return {kModel1, static_cast<int>(std::size(kModel1))};
    case 2:
        return {kModel2, static_cast<int>(std::size(kModel2))};
    case 3:
        return {kModel3, static_cast<int>(std::size(kModel3))};
    case 4:
        return {kModel4, static_cast<int>(std::size(kModel4))};
    case 5:
        return {kModel5, static_cast<int>(std::size(kModel5))};
    case 6:
        return {kModel6, static_cast<int>(std::size(kModel6))};
    default:
        return {nullptr, 0};
    }
}

namespace
{
// The result is v unless it moves more than up above the state or more than down below
// it; the second test decides when both hold. The result becomes the state.
double slewLimit(double v, double& s, double up, double down)
{
    double r = v;
    if (v - s > up) r = s + up;
    if (s - v > down) r = s - down;
    s = r;
    return r;
}
} // namespace

Troam::BlockValues Troam::blockValues() const
{
    const double cabType = param[kCabType];
    const double intense = param[kIntense];
    const double rmLoud = param[kRmLoud];
    const double cabSize = param[kCabSize];
    const double offAxis = param[kOffAxis];
    const double output = param[kOutput];

    BlockValues v;
    const int32 modelIndex = floorToInt(cabType * 5.999);
    v.model = modelIndex >= 0 && modelIndex < 6 ? cabinetModel(modelIndex + 1) : cabinetModel(0);
    v.intensity4 = intense * intense * intense * intense;
    v.dryRazoda = 1.0 - v.intensity4;
    v.blendNorm = v.intensity4 * 4.0 + 1.0;
    v.riseLimit = std::pow(1.0 - rmLoud, 5.0) + 0.021;
    v.fallLimit = std::cbrt(v.riseLimit);
    v.outRiseLimit = std::sqrt(v.fallLimit);
    v.outFallLimit = std::cbrt(v.outRiseLimit);
    v.outNorm = std::sqrt(v.outFallLimit);
    v.integRate = (1.0 - cabSize) * 0.125 + 0.0298;
    v.integNorm = v.integRate * 12.0 + 0.12;
    v.deadBand = v.integRate * v.integRate * 0.125;
    v.offAxisMix = offAxis * offAxis * offAxis;
    v.onAxisMix = 1.0 - v.offAxisMix;
    v.outGain = output * output;
    v.loudnessDepth = intense * intense * 5.0 * rmLoud * rmLoud;
    // 4 to 9 steps over the control's range. A typed "CabSize" outside it must neither
    // divide by a window of 0 nor reach further back than the ten-step history.
    const double window = 4.0 - std::trunc(cabSize * -5.0);
    v.levelWindow = !(window >= 1.0)
                        ? 1
                        : (window > kLevelHistorySize - 1.0 ? kLevelHistorySize - 1 : truncateToInt(window));
    return v;
}

// Inline, as the module is built position-independent: a plain definition would stay a
// call every step.
inline double Troam::integrate(const BlockValues& v, CabinetChannel& c, int which, double value) const
{
    double q = c.integrator[which];
    q = q + v.integRate * value;
    q = q - q * q * q * v.integRate;
    // The dead band pulls the state toward rest by its width on every step, and a state
    // already within it comes to rest. Taken as two tests, one after the other, a state
    // within it would stay where it was (or, from below zero, jump above it) for good, so
    // that after the input stopped the integrators held a value that the alternating
    // network turned into a tone at half the step rate, up to -40 dBFS at OffAxis 1.
    if (std::fabs(q) < v.deadBand)
        q = 0.0;
    else if (q > 0.0)
        q = q - v.deadBand;
    else
        q = q + v.deadBand;
    if (std::fabs(q) > 100.0)
    {
        for (double& i : c.integrator) i = 0.0;
        return 0.0;
    }
    c.integrator[which] = q;
    return q;
}

inline double Troam::altUpdate(CabinetChannel& c, double value) const
{
    double& a = c.altState[0];
    double& b = c.altState[1];
    if (altFlag)
    {
        a = a * 0.94 + value;
        b = b * 0.94 - value;
        return a;
    }
    b = b * 0.94 + value;
    a = a * 0.94 - value;
    return b;
}

void Troam::cabinetStep(const BlockValues& v, double& sampleL, double& sampleR)
{
    CabinetChannel* channels[2] = {&channelL, &channelR};
    double* samples[2] = {&sampleL, &sampleR};
    double x[2], smooth[2], limited[2], residual[2], cabLimited[2], blendLimited[2];
    const double window = static_cast<double>(v.levelWindow);
    const int32 backPos = (levelPos - v.levelWindow + kLevelHistorySize) % kLevelHistorySize;

    for (int ch = 0; ch < 2; ++ch)
    {
        CabinetChannel& c = *channels[ch];
        x[ch] = *samples[ch];
        // 1. Smoothing over the last three steps.
        smooth[ch] = ((c.inputHistory[0] - c.inputHistory[1]) * 0.05 + (c.inputHistory[2] + x[ch])) * 0.5;
        c.inputHistory[0] = c.inputHistory[1];
        c.inputHistory[1] = c.inputHistory[2];
        c.inputHistory[2] = x[ch];
        // 2. Slew limits of the input and of the smoothed input.
        limited[ch] = slewLimit(x[ch], c.limitedIn, v.riseLimit, v.fallLimit);
        const double limitedSmooth = slewLimit(smooth[ch], c.limitedSmooth, v.riseLimit, v.fallLimit);
        residual[ch] = limitedSmooth - limited[ch];
        // 3. Level over the window.
        c.levelHistory[levelPos] = std::fabs(limited[ch]);
        c.levelSum = c.levelSum + std::fabs(limited[ch]) / window;
        c.levelSum = c.levelSum - c.levelHistory[backPos] / window - 0.0001;
        if (c.levelSum < 0.0) c.levelSum = 0.0;
        if (c.levelSum > 13.0) c.levelSum = 13.0;
        // 4. History.
        for (int k = kCabHistorySize - 1; k > 0; --k) c.cabHistory[k] = c.cabHistory[k - 1];
        c.cabHistory[0] = limited[ch];
        // 5. and 6. The loudness-dependent kernel.
        const double loudness = c.levelSum / window * v.loudnessDepth;
        const double kernel = cabinetKernel(v.model, c.cabHistory, loudness);
        // 7. and 8. The blend and its slew limits.
        const double cabBlend = (limited[ch] * v.dryRazoda + kernel * v.intensity4) / v.blendNorm;
        cabLimited[ch] = slewLimit(cabBlend, c.limitedCab, v.riseLimit, v.fallLimit);
        blendLimited[ch] = slewLimit(residual[ch] + cabBlend, c.limitedBlend, v.riseLimit, v.fallLimit);
    }
    levelPos = (levelPos + 1) % kLevelHistorySize;

    // 9. Integrators: both cabinet paths, then both blend paths.
    const int cabSlot = altFlag ? 0 : 1;
    const int blendSlot = altFlag ? 2 : 3;
    double cabInteg[2], blendInteg[2];
    for (int ch = 0; ch < 2; ++ch) cabInteg[ch] = integrate(v, *channels[ch], cabSlot, cabLimited[ch]);
    for (int ch = 0; ch < 2; ++ch) blendInteg[ch] = integrate(v, *channels[ch], blendSlot, blendLimited[ch]);

    // 10. The off-axis mix, less what came in.
    double cabPart[2], blendPart[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        cabPart[ch] = cabInteg[ch] / v.integNorm * v.offAxisMix + v.onAxisMix * cabLimited[ch] - x[ch];
        blendPart[ch] =
            blendInteg[ch] / v.integNorm * v.offAxisMix + v.onAxisMix * blendLimited[ch] - smooth[ch];
    }

    // 11. The alternating network: both blend parts, then both cabinet parts.
    for (int ch = 0; ch < 2; ++ch) channels[ch]->firstOut = altUpdate(*channels[ch], blendPart[ch]) * 0.94;
    for (int ch = 0; ch < 2; ++ch) channels[ch]->secondOut = altUpdate(*channels[ch], cabPart[ch]) * 0.94;
    altFlag = !altFlag;

    for (int ch = 0; ch < 2; ++ch)
    {
        CabinetChannel& c = *channels[ch];
        // 12. and 13. The sum and the output limit.
        const double sum = c.secondOut + c.firstOut + c.secondHalf + x[ch];
        c.secondHalf = c.secondOut * 0.5;
        double out = slewLimit(sum, c.limitedOut, v.outRiseLimit, v.outFallLimit) / v.outNorm * v.outGain;
        // A step that a NaN or infinity reached gives silence, and the channel starts
        // again from rest, so that the values handed out between steps stay clean too.
        if (!std::isfinite(out))
        {
            c = CabinetChannel{};
            out = 0.0;
        }
        *samples[ch] = out;
    }
}

TAVIR_REGISTER_EFFECT(Troam, cabinets::kAmpSimsCategory, 39, true,
                      "Troam is an Tavirro guitar speaker cabinet simulator.", "2022-11-21", {})
} // namespace taviromnivar::Troam
