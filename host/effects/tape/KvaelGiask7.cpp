/*
 * Runs a stereo signal through a tape chain, one sample pair at a time. processSamples first turns
 * the controls into coefficients, so each holds one value for the whole block; processFrames then
 * calls the last lambda, which changes xL and xR in place. The order is encoder, drive, flutter,
 * bias, tape stage with head bump and decoder, then clip. Filter memories, bias stages and clip
 * state are members, so they carry over from one block to the next.
 */
#include "KvaelGiask7.h"

#include "TapeMachine.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::KvaelGiask7
{
TAVIR_REGISTER_EFFECT(KvaelGiask7, kTapeCategory, 420, false,
                      "KvaelGiask7 is Tavirro tape emulation with bias and Flukalm.", "2024-08-18", {})

namespace
{

// The highs above a one-pole low-pass, limited to 1 and log-compressed with their sign.
// With freq at 0 the low-pass has stopped and lets go of what it holds by the release:
// kept, it would be taken off the signal as an offset for ever.
double compandedHighs(double x, double& iir, double freq, const StoppedMemoryRelease& release)
{
    // The memory moves before the subtraction below, so the residue is measured against a low-pass
    // that already includes x. With freq at 1 iir becomes x itself and the result is 0.
    if (release.releases())
        release.apply(iir);
    else
        iir = (1.0 - freq) * iir + x * freq;
    const double d = std::clamp(x - iir, -1.0, 1.0);
    // The log lifts small residues far more than large ones: d = 0.01 gives ln(3.55) / 2.408,
    // about 0.53, while d = 1 gives about 2.30. It works on the magnitude, so the sign is put back
    // afterwards.
    const double m = std::log(1.0 + 255.0 * std::fabs(d)) / 2.40823996531;
    return d > 0.0 ? m : (d < 0.0 ? -m : 0.0);
}

} // namespace

template <typename T> void KvaelGiask7::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double encAmt = static_cast<double>(param[kEncAmt]);
    // The cube keeps the lower range fine: 0.5 gives about 0.0132, 1 gives 0.105468. At 0 the
    // sample loop skips the encoder, and its low-pass memories stay as they were.
    const double encodeAmount = encAmt * encAmt * encAmt * 0.105468;
    const double encFreq = static_cast<double>(param[kEncFreq]);
    const double encodeFreq = tape::heldOnePoleShare(encFreq / scale);
    const double midFreq = tape::heldOnePoleShare((encFreq * 0.618 + 0.382) / scale);
    const double driveGain = std::pow(2.0 * static_cast<double>(param[kTapeDrv]), 2.0);
    // The sixth power holds the depth low for much of the travel: 0.5 gives about 0.78 * scale, 1
    // gives 50 * scale. The cap takes over at full flutter once scale passes 9.96.
    const double flutterDepth =
        std::min(498.0, std::pow(static_cast<double>(param[kFlutter]), 6.0) * scale * 50.0);
    const double flutterFreq = std::pow(static_cast<double>(param[kFlutSpd]), 3.0) * 0.02 / scale;
    // b is 0 at the centre. Below it underBias grows up to 0.25 / scale while overBias stays at 1
    // / scale; above it underBias is 0 and overBias shrinks, to 0.125 / scale at b = 0.5 and 0 at
    // b = 1.
    const double b = 2.0 * static_cast<double>(param[kBias]) - 1.0;
    const double underBias = b > 0.0 ? 0.0 : std::pow(b, 4.0) * 0.25 / scale;
    const double overBias = b < 0.0 ? 1.0 / scale : std::pow(1.0 - b, 3.0) / scale;
    tape::writeBiasLimits(biasSlew + 2, 3, overBias);
    const double headBmp = static_cast<double>(param[kHeadBmp]);
    const double headBumpDrive = headBmp * 0.1 / scale;
    const double headBumpMix = headBmp * 0.5;
    const double subFreq = std::sin(headBmp * kPi) * 0.008 / scale;
    const StoppedMemoryRelease subRelease = tape::subBassRelease(subFreq, sampleRate);
    const double h = static_cast<double>(param[kHeadFrq] * param[kHeadFrq]);
    const double bumpFreq = (h * 175.0 + 25.0) / static_cast<double>(sampleRate);
    tape::retuneBandPass(headBumpFilterA, bumpFreq, 0.6180339887498949);
    tape::retuneBandPass(headBumpFilterB, bumpFreq * 0.9375, 0.6180339887498949);
    const double decAmt = static_cast<double>(param[kDecAmt]);
    const double decodeAmount = decAmt * decAmt * decAmt * 0.109744;
    const double decodeFreq = tape::heldOnePoleShare(static_cast<double>(param[kDecFreq]) / scale);
    const StoppedMemoryRelease encodeRelease = StoppedMemoryRelease::forCoefficient(encodeFreq, sampleRate);
    const StoppedMemoryRelease decodeRelease = StoppedMemoryRelease::forCoefficient(decodeFreq, sampleRate);
    const double bumpShape = 0.0618 / std::sqrt(scale);

    // The tape stage, head bump and decoder of one channel.
    auto tapeStage =
        [&](double x, double& iirMid, double& iirSub, double& headBump, int s1, int s2, double& decIir)
    {
        double high = 0.0;
        const double bassSat = tape::bassTrebleStep(x, iirMid, iirSub, midFreq, subFreq, subRelease, high);
        double bump = 0.0;
        // At HeadBmp 0 the step is skipped and its memories stand still. Both channels share the
        // coefficients in the two filter records, so s1 and s2 must differ per channel or one
        // would overwrite the other's states.
        if (headBumpMix > 0.0)
            bump = tape::headBumpStep(headBump, bassSat, headBumpDrive, bumpShape, headBumpFilterA,
                                      headBumpFilterB, s1, s2);
        x = bassSat + high + bump * headBumpMix;
        if (decodeAmount > 0.0) x -= compandedHighs(x, decIir, decodeFreq, decodeRelease) * decodeAmount;
        return x;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            if (encodeAmount > 0.0)
            {
                xL += compandedHighs(xL, encIirL, encodeFreq, encodeRelease) * encodeAmount;
                xR += compandedHighs(xR, encIirR, encodeFreq, encodeRelease) * encodeAmount;
            }
            if (driveGain != 1.0)
            {
                xL *= driveGain;
                xR *= driveGain;
            }
            if (flutterDepth > 0.0) flutter.run(xL, xR, ditherSeedL, ditherSeedR, flutterDepth, flutterFreq);
            if (std::fabs(b) > 0.001) tape::biasSlewPair(biasSlew, xL, xR, underBias);
            xL = tapeStage(xL, iirMidL, iirSubL, headBumpL, 7, 8, decIirL);
            xR = tapeStage(xR, iirMidR, iirSubR, headBumpR, 9, 10, decIirR);
            xL = clipL.step(xL);
            xR = clipR.step(xR);
        },
        kSilencingFrame);
}

template void KvaelGiask7::processSamples<float>(float**, float**, int32);
template void KvaelGiask7::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KvaelGiask7
