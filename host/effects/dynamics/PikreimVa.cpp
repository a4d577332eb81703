/*
 * Boosts both channels by the input gain, passes them through the half-wave cell as one pair and
 * blends the result with the dry signal. The cell's gains and targets live in the members between
 * calls and in local pairs during a block, so they are loaded before the loop and stored after it.
 */
#include "PikreimVa.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::PikreimVa
{
TAVIR_REGISTER_EFFECT(PikreimVa, dynamics::kDynamicsCategory, 203, true,
                      "PikreimVa is my softest, smoothest compressor.", "2022-11-21", {})

template <typename T> void PikreimVa::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double compress = static_cast<double>(param[kCompress]);
    // Full compression is 14 dB, a factor of about 5.01, and the divisor below is then about 3.67.
    // At 0 both are 1 and the rate k is 0.
    const double compressGain = std::pow(10.0, compress * 14.0 / 20.0);
    const double k = ((compress / 135.0) * 0.012) / overallScale(sampleRate);
    const double outputDivisor = (compressGain - 1.0) / 1.5 + 1.0;
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels run side by side, one lane each, their gains and targets in pairs
    // held for the block.
    StereoPair gainPos = pairOf(controlL.pos, controlR.pos);
    StereoPair gainNeg = pairOf(controlL.neg, controlR.neg);
    StereoPair targetPos = pairOf(targetL.pos, targetR.pos);
    StereoPair targetNeg = pairOf(targetL.neg, targetR.neg);
    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            const StereoPair result = dynamics::halfWaveCellPair(x * compressGain, k, gainPos, gainNeg,
                                                                 targetPos, targetNeg, outputDivisor);
            if (wet != 1.0)
                x = (1.0 - wet) * x + result * wet;
            else
                x = result;
        },
        kSilencingFrame);
    // Lane 0 is the left channel and lane 1 the right, as loaded above. Without this step the next
    // block would start from stale gains.
    controlL = {gainPos[0], gainNeg[0]};
    controlR = {gainPos[1], gainNeg[1]};
    targetL = {targetPos[0], targetNeg[0]};
    targetR = {targetPos[1], targetNeg[1]};
}

template void PikreimVa::processSamples<float>(float**, float**, int32);
template void PikreimVa::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PikreimVa
