#include "PikreimVa2.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace taviromnivar::PikreimVa2
{
TAVIR_REGISTER_EFFECT(PikreimVa2, dynamics::kDynamicsCategory, 193, true,
                      "PikreimVa2 is improved PikreimVa with an output control and sound upgrades.",
                      "2022-11-21", {"Latest"})

dynamics::NoiseCounters PikreimVa2::doubleCounters;
dynamics::NoiseCounters PikreimVa2::floatCounters;

template <typename T> void PikreimVa2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double compress = static_cast<double>(param[kCompress]);
    const double compressGain = std::pow(10.0, compress * 14.0 / 20.0);
    const double outputDivisor = (compressGain - 1.0) / 1.5 + 1.0;
    const double rateBase = (compress / 135.0) * 0.012;
    const double outputMultiplier = static_cast<double>(param[kOutput]) * 2.0;
    const double wet = static_cast<double>(param[kDryWet]);
    dynamics::BlockNoise noise(std::is_same_v<T, float> ? floatCounters : doubleCounters);

    // Both channels run side by side, one lane each: the set of gains in use and the one
    // that takes the next frame, the targets and the last outputs in pairs for the block.
    dynamics::HalfGains& firstL = controlPairL[useSetA ? 0 : 1];
    dynamics::HalfGains& firstR = controlPairR[useSetA ? 0 : 1];
    dynamics::HalfGains& secondL = controlPairL[useSetA ? 1 : 0];
    dynamics::HalfGains& secondR = controlPairR[useSetA ? 1 : 0];
    StereoPair gainPos = pairOf(firstL.pos, firstR.pos);
    StereoPair gainNeg = pairOf(firstL.neg, firstR.neg);
    StereoPair nextGainPos = pairOf(secondL.pos, secondR.pos);
    StereoPair nextGainNeg = pairOf(secondL.neg, secondR.neg);
    StereoPair targetPos = pairOf(targetL.pos, targetR.pos);
    StereoPair targetNeg = pairOf(targetL.neg, targetR.neg);
    StereoPair priorOutput = pairOf(priorOutputL, priorOutputR);

    // With no compression the rate is +0 for every finite last output: +0 divided by a
    // number of at least 1 and then by the positive scale. The two divisions that would
    // wait on the last output each frame are then left out.
    const bool restingRate =
        std::bit_cast<std::uint64_t>(rateBase) == 0 && os > 0.0 && os <= std::numeric_limits<double>::max();
    const StereoPair largest = splat<StereoPair>(std::numeric_limits<double>::max());
    // At that rate cells in range hold still: only their blend is worked out, until a
    // frame takes the whole cell.
    bool steadyCells =
        restingRate &&
        dynamics::steadyHalfWaveCells({gainPos, gainNeg, nextGainPos, nextGainNeg}, {targetPos, targetNeg});

    // The noise floor takes the place of the guard; the seeds only feed the dither. The
    // noise of a chunk's frames is drawn and added first: it waits on nothing but its
    // counters, so the draws of many frames overlap instead of each holding up its frame.
    // At unity output and full wet the result is the output: the frames of such a block
    // leave out both tests.
    const bool plainOutput = outputMultiplier == 1.0 && wet == 1.0;
    const auto frameSteps = [&](StereoPair* frames, int32 count, auto plain)
    {
        for (int32 i = 0; i < count; ++i)
        {
            StereoPair& x = frames[i];
            const bool finiteOutputs = !anyLane(~(pairMagnitude(priorOutput) <= largest));
            StereoPair result;
            if (steadyCells && finiteOutputs)
                result = dynamics::restingHalfWaveCellPair(x * compressGain, gainPos, gainNeg, outputDivisor);
            else
            {
                const StereoPair k = restingRate && finiteOutputs
                                         ? splat<StereoPair>(0.0)
                                         : rateBase / (pairMagnitude(priorOutput) + 1.0) / os;
                result = dynamics::halfWaveCellPair(x * compressGain, k, gainPos, gainNeg, targetPos,
                                                    targetNeg, outputDivisor);
                steadyCells = false;
            }
            if constexpr (decltype(plain)::value)
                x = result;
            else
            {
                if (outputMultiplier != 1.0) result *= outputMultiplier;
                if (wet != 1.0)
                    x = (1.0 - wet) * x + result * wet;
                else
                    x = result;
            }
            std::swap(gainPos, nextGainPos);
            std::swap(gainNeg, nextGainNeg);
            priorOutput = x;
        }
    };
    processFramePairChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair* frames, int32 count)
        {
            for (int32 i = 0; i < count; ++i) frames[i] = noise.onBoth(frames[i]);
            if (plainOutput)
                frameSteps(frames, count, std::true_type{});
            else
                frameSteps(frames, count, std::false_type{});
        },
        kUnguardedSilencingFrame);

    if (sampleFrames > 0 && sampleFrames % 2 != 0) useSetA = !useSetA;
    // After the swaps the gains the next frame uses are again in front.
    dynamics::HalfGains& nextL = controlPairL[useSetA ? 0 : 1];
    dynamics::HalfGains& nextR = controlPairR[useSetA ? 0 : 1];
    dynamics::HalfGains& laterL = controlPairL[useSetA ? 1 : 0];
    dynamics::HalfGains& laterR = controlPairR[useSetA ? 1 : 0];
    nextL = {gainPos[0], gainNeg[0]};
    nextR = {gainPos[1], gainNeg[1]};
    laterL = {nextGainPos[0], nextGainNeg[0]};
    laterR = {nextGainPos[1], nextGainNeg[1]};
    targetL = {targetPos[0], targetNeg[0]};
    targetR = {targetPos[1], targetNeg[1]};
    priorOutputL = priorOutput[0];
    priorOutputR = priorOutput[1];
}

template void PikreimVa2::processSamples<float>(float**, float**, int32);
template void PikreimVa2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PikreimVa2
