/*
 * Processes stereo blocks through a gain-staged tape chain whose encoder and decoder are steered
 * by a shared pair of controls, Tilt for their amounts and Shape for their low-pass speeds.
 * Coefficients are worked out once per block and captured by the lambdas that processFrames runs
 * for each sample pair. Each pair passes input gain, encoder, flutter, bias, tape stage with head
 * bump and decoder, output gain and clip, in that order, with the filter memories kept in members
 * between blocks.
 */
#include "KvaelGiask8.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::KvaelGiask8
{
TAVIR_REGISTER_EFFECT(KvaelGiask8, kTapeCategory, 419, true,
                      "KvaelGiask8 is Tavirro tape emulation with gain staging, bias and optimized Flukalm!",
                      "2024-09-22", {})

template <typename T> void KvaelGiask8::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    // Squared, so 0.5 is unity and 1 gives 4; the output gain below is linear and ends at 2.
    const double inputGain = std::pow(2.0 * static_cast<double>(param[kInput]), 2.0);
    const double outputGain = 2.0 * static_cast<double>(param[kOutput]);
    const double tilt = static_cast<double>(param[kTilt]);
    // At 0.5 the amounts are 1 and -1. Towards 0 the encoder fades while the decoder is held at
    // -1; towards 1 the encoder rises to 2 while the decoder fades, so 0.75 gives 1.5 and -0.5.
    const double encodeAmount = 2.0 * tilt;
    const double decodeAmount = std::max(-2.0 * (1.0 - tilt), -1.0);
    const double shape = static_cast<double>(param[kShape]);
    // Shape moves the two low-passes in opposite directions: 0.25 asks for 0.75 / scale in the
    // encoder and 0.25 / scale in the decoder.
    const double encodeFreq = tape::heldOnePoleShare((1.0 - shape) / scale);
    const double decodeFreq = tape::heldOnePoleShare(shape / scale);
    // At either end of Shape one of the two tilt low-passes stops; it lets go of what it holds.
    const StoppedMemoryRelease encodeRelease = StoppedMemoryRelease::forCoefficient(encodeFreq, sampleRate);
    const StoppedMemoryRelease decodeRelease = StoppedMemoryRelease::forCoefficient(decodeFreq, sampleRate);
    // Runs from 0.382 to 1 before the division by scale, so this low-pass keeps moving at both
    // ends of Shape.
    const double midFreq = tape::heldOnePoleShare((0.618 * shape + 0.382) / scale);
    const double flutterDepth =
        std::min(498.0, std::pow(static_cast<double>(param[kFlutter]), 6.0) * scale * 50.0);
    const double flutterFreq = 0.02 * std::pow(static_cast<double>(param[kFlutSpd]), 3.0) / scale;
    const double b = 2.0 * static_cast<double>(param[kBias]) - 1.0;
    const double underBias = b > 0.0 ? 0.0 : std::pow(b, 4.0) * 0.25 / scale;
    const double overBias = b < 0.0 ? 1.0 / scale : std::pow(1.0 - b, 3.0) / scale;
    tape::writeBiasLimits(biasSlew + 2, 3, overBias);
    const double headBmp = static_cast<double>(param[kHeadBmp]);
    const double headBumpDrive = headBmp * 0.1 / scale;
    const double headBumpMix = headBmp * 0.5;
    // Largest at HeadBmp 0.5 and about zero at 0 and 1, where the sub-bass low-pass all but stops;
    // subRelease is derived from the same value.
    const double subFreq = std::sin(3.141592653589793 * headBmp) * 0.008 / scale;
    const StoppedMemoryRelease subRelease = tape::subBassRelease(subFreq, sampleRate);
    const double h = static_cast<double>(param[kHeadFrq] * param[kHeadFrq]);
    // Spans 25 to 200 Hz as a share of the sample rate. The second band-pass sits 6.25 % lower, so
    // the top setting tunes the pair to 200 and 187.5 Hz.
    const double bumpFreq = (h * 175.0 + 25.0) / static_cast<double>(sampleRate);
    tape::retuneBandPass(headBumpFilterA, bumpFreq, 0.6180339887498949);
    tape::retuneBandPass(headBumpFilterB, bumpFreq * 0.9375, 0.6180339887498949);
    const double bumpShape = 0.0618 / std::sqrt(scale);

    // The tape stage, head bump and decoder of one channel.
    auto tapeStage =
        [&](double x, double& iirMid, double& iirSub, double& headBump, int s1, int s2, tape::TiltStage& dec)
    {
        double high = 0.0;
        const double bassSat = tape::bassTrebleStep(x, iirMid, iirSub, midFreq, subFreq, subRelease, high);
        double bump = 0.0;
        if (headBumpMix > 0.0)
            bump = tape::headBumpStep(headBump, bassSat, headBumpDrive, bumpShape, headBumpFilterA,
                                      headBumpFilterB, s1, s2);
        x = bassSat + high + bump * headBumpMix;
        // Changes x in place. Coming after the sum, it acts on the head bump as well as on the
        // bass and highs.
        tape::tiltStep(x, dec, decodeFreq, decodeAmount, 2.628, 1.372, decodeRelease);
        return x;
    };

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
            if (std::fabs(b) > 0.001) tape::biasSlewPair(biasSlew, xL, xR, underBias);
            xL = tapeStage(xL, iirMidL, iirSubL, headBumpL, 7, 8, decL);
            xR = tapeStage(xR, iirMidR, iirSubR, headBumpR, 9, 10, decR);
            // Applied ahead of the clip, so raising the output drives the clip harder instead of
            // scaling its result.
            if (outputGain != 1.0)
            {
                xL *= outputGain;
                xR *= outputGain;
            }
            xL = clipL.step(xL);
            xR = clipR.step(xR);
        },
        kSilencingFrame);
}

// The template body lives in this source file, so a sample type used elsewhere needs its
// instantiation here to link.
template void KvaelGiask8::processSamples<float>(float**, float**, int32);
template void KvaelGiask8::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KvaelGiask8
