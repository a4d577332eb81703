/*
 * Turns the block's settings into coefficients once, then pushes each stereo frame through the
 * whole chain inside one callback. State that outlives a frame sits in class members, so
 * consecutive blocks join without a break. Left and right share coefficients and the averaging
 * position but keep separate signal state. The two helpers at the top hold the arithmetic for the
 * hysteresis and the final clip, and change the caller's state through references. The order of
 * stages matters: the clip comes last because it sets the output bound.
 */
#include "KvaelGiask9.h"

#include "TapeMachine.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::KvaelGiask9
{
TAVIR_REGISTER_EFFECT(KvaelGiask9, kTapeCategory, 417, false,
                      "KvaelGiask9 is Tavirro tape emulation and brightness compression.", "2026-03-07",
                      {"Basic", "Recommended", "Latest"})

namespace
{
constexpr double kHysteresisLimit = 0.011449;
constexpr double kClipThreshold = 0.9085097;
constexpr double kClipCeiling = 0.94;

// Adds up x * |x|, so loud samples push the memory far more than quiet ones and the sign is kept.
// The share added to x fades to nothing as |x| reaches 1.
void hysteresisStep(double& x, double& hysteresis)
{
    const double a = std::fabs(x);
    hysteresis = std::max(std::min(hysteresis + x * a, kHysteresisLimit), -kHysteresisLimit) * 0.999;
    x = x + hysteresis * (1.0 - a) * (1.0 - a) * 0.012;
}

// The output is the held sample, under a ceiling that falls as the new sample jumps
// away from it; samples beyond the threshold are eased in with a seed-driven softness.
double clipStep(double x, double& lastSample, bool& wasPosClip, bool& wasNegClip, uint32 seed, int32 spacing)
{
    // Share of the threshold in the blends below: a unit value of 0.5 gives 0.962, leaving 0.038
    // for the neighbouring sample.
    const double soft = 1.0 - seedToUnit(seed) * 0.076;
    // The previous sample clipped and has not been output yet, so it can still be reshaped:
    // towards the new sample if the signal is falling, otherwise to the ceiling.
    if (wasPosClip) lastSample = lastSample > x ? (1.0 - soft) * x + soft * kClipThreshold : kClipCeiling;
    wasPosClip = false;
    if (x > kClipThreshold)
    {
        wasPosClip = true;
        x = (1.0 - soft) * lastSample + soft * kClipThreshold;
    }
    if (wasNegClip) lastSample = x > lastSample ? (1.0 - soft) * x - soft * kClipThreshold : -kClipCeiling;
    wasNegClip = false;
    if (x < -kClipThreshold)
    {
        wasNegClip = true;
        x = (1.0 - soft) * lastSample - soft * kClipThreshold;
    }
    const double held = lastSample;
    const double slew = std::fabs(held - x);
    lastSample = x;
    if (wasPosClip || wasNegClip)
    {
        // The sum starts at x and gains spacing more copies, so x = 0.9 with spacing 1 stores 1.8.
        // The flag set above makes the next call replace this value before it is output.
        double sum = x;
        for (int32 n = 0; n < spacing; ++n) sum += x;
        lastSample = sum / static_cast<double>(spacing);
    }
    // With held 0.9 and x 0.2 the slew is 0.7, the bound about 0.475, and 0.475 comes out.
    const double bound = kClipCeiling / (1.0 + slew * 1.3986013);
    return std::max(std::min(held, bound), -bound);
}
} // namespace

template <typename T> void KvaelGiask9::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    // The lower limit of 1 matters below 44.1 kHz, where the floor is 0 and clipStep would divide
    // by it.
    const int32 spacing = std::clamp(floorToInt(scale), 1, 16);
    const int32 avgLength = tape::averageSpan(scale);
    const double inputGain = std::pow(static_cast<double>(param[kInput]) * 2.0, 2.0);
    const double tilt = static_cast<double>(param[kTilt]);
    const double encodeAmount = tilt + tilt;
    // Up to Tilt 0.5 the decode stays at -1 while the encode grows from 0 to 1; beyond that the
    // encode keeps growing and the decode shrinks, to -0.5 at Tilt 0.75.
    const double decodeAmount = std::max(-1.0, (1.0 - tilt) * -2.0);
    const double shape = static_cast<double>(param[kShape]);
    const double encodeFreq = tape::heldOnePoleShare((1.0 - shape) / scale);
    const double decodeFreq = tape::heldOnePoleShare(shape / scale);
    // At either end of Shape one of the two tilt low-passes stops; it lets go of what it holds.
    const StoppedMemoryRelease encodeRelease = StoppedMemoryRelease::forCoefficient(encodeFreq, sampleRate);
    const StoppedMemoryRelease decodeRelease = StoppedMemoryRelease::forCoefficient(decodeFreq, sampleRate);
    const double flutterDepth =
        std::min(498.0, std::pow(static_cast<double>(param[kFlutter]), 6.0) * scale * 50.0);
    const double flutterFreq = std::pow(static_cast<double>(param[kFlutSpd]), 3.0) * 0.02 / scale;
    const double g = static_cast<double>(param[kBias]) * 2.0 - 1.0;
    // Bias is split around its centre. At 0.25, g is -0.5 and underBias is 0.015625 / scale; at
    // 0.75 underBias is 0 and overBias falls to 0.125 / scale.
    const double underBias = g > 0.0 ? 0.0 : std::pow(g, 4.0) * 0.25 / scale;
    const double overBias = g < 0.0 ? 1.0 / scale : std::pow(1.0 - g, 3.0) / scale;
    const double biasGate = std::fabs(g);
    tape::writeBiasLimits(biasSlew + 2, 3, overBias);
    const double headBmp = static_cast<double>(param[kHeadBmp]);
    const double headBumpMix = headBmp * 0.5;
    const double headBumpDrive = headBmp * 0.1 / scale;
    const double h = static_cast<double>(param[kHeadFrq] * param[kHeadFrq]);
    // HeadFrq is squared for finer control at the low end and spans 25 to 200 Hz; 0.5 gives 68.75
    // Hz. Dividing by the sample rate gives cycles per sample.
    const double bumpFreq = (h * 175.0 + 25.0) / static_cast<double>(sampleRate);
    tape::retuneBandPass(headBumpFilterA, bumpFreq, 0.6180339887498949);
    tape::retuneBandPass(headBumpFilterB, bumpFreq * 0.9375, 0.6180339887498949);
    const double outputGain = static_cast<double>(param[kOutput]) * 2.0;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            if (inputGain != 1.0)
            {
                xL *= inputGain;
                xR *= inputGain;
            }
            tape::tiltStep(xL, encL, encodeFreq, encodeAmount, 2.848, 1.152, encodeRelease);
            tape::tiltStep(xR, encR, encodeFreq, encodeAmount, 2.848, 1.152, encodeRelease);

            if (flutterDepth > 0.0) flutter.run(xL, xR, ditherSeedL, ditherSeedR, flutterDepth, flutterFreq);

            // Close to the centre of Bias the slew stages are bypassed and their state stays as it
            // was.
            if (biasGate > 0.001) tape::biasSlewPair(biasSlew, xL, xR, underBias);
            hysteresisStep(xL, hysteresisL);
            hysteresisStep(xR, hysteresisR);

            // Both average cascades use this position in the same frame, so it wraps before the
            // first pass and advances only after the second.
            if (avgPos > 31) avgPos = 0;
            const double preL = xL;
            const double preR = xR;
            double avgL = preL, avgR = preR;
            pre.pass(avgLength, avgPos, avgL, avgR);
            const double wL = tape::slewWeight(lastAvgL, preL, avgL, scale);
            const double wR = tape::slewWeight(lastAvgR, preR, avgR, scale);
            // The weight blends the plain sample with its average: 0.25 with 0.8 and 0.4 sends 0.7
            // to the saturator. The same weight then blends the saturated sample with its own
            // average.
            const double yL = tape::troxCurve(tape::troxLimited((1.0 - wL) * preL + wL * avgL));
            const double yR = tape::troxCurve(tape::troxLimited((1.0 - wR) * preR + wR * avgR));
            double postL = yL, postR = yR;
            post.pass(avgLength, avgPos, postL, postR);
            ++avgPos;
            xL = (1.0 - wL) * yL + wL * postL;
            xR = (1.0 - wR) * yR + wR * postR;

            if (headBumpMix > 0.0)
            {
                const double headBumpShape = 0.0618 / std::sqrt(scale);
                double hL = xL * headBumpDrive + headBumpL;
                // The cubic term pulls harder as the accumulator grows, which keeps a steady input
                // from building up without end. At scale 1, a value of 2 drops to about 1.506.
                headBumpL = hL - hL * hL * hL * headBumpShape;
                double hR = xR * headBumpDrive + headBumpR;
                headBumpR = hR - hR * hR * hR * headBumpShape;
                double* a = headBumpFilterA;
                double* b = headBumpFilterB;
                const double oL = runBiquadStage(b, b[kBqS1L], b[kBqS2L],
                                                 runBiquadStage(a, a[kBqS1L], a[kBqS2L], headBumpL));
                const double oR = runBiquadStage(b, b[kBqS1R], b[kBqS2R],
                                                 runBiquadStage(a, a[kBqS1R], a[kBqS2R], headBumpR));
                xL += oL * headBumpMix;
                xR += oR * headBumpMix;
            }

            // Same step as the encode, but with a negative amount, so the highs are taken off; it
            // has its own state and follows the head bump.
            tape::tiltStep(xL, decL, decodeFreq, decodeAmount, 2.628, 1.372, decodeRelease);
            tape::tiltStep(xR, decR, decodeFreq, decodeAmount, 2.628, 1.372, decodeRelease);
            if (outputGain != 1.0)
            {
                xL *= outputGain;
                xR *= outputGain;
            }
            xL = clipStep(xL, clipL.lastSample, clipL.wasPosClip, clipL.wasNegClip, ditherSeedL, spacing);
            xR = clipStep(xR, clipR.lastSample, clipR.wasPosClip, clipR.wasNegClip, ditherSeedR, spacing);
        },
        kSilencingFrame);
}

// The template body is visible only here, so both sample types are instantiated for callers that
// include just the header.
template void KvaelGiask9::processSamples<float>(float**, float**, int32);
template void KvaelGiask9::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KvaelGiask9
