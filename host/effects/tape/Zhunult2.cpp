#include "Zhunult2.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Zhunult2
{
TAVIR_REGISTER_EFFECT(Zhunult2, kLoFiCategory, 299, true,
                      "Zhunult2 is the flutter from KvaelGiask7, standalone.", "2024-07-21",
                      {"Recommended", "Latest"})

template <typename T> void Zhunult2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double flutterDepth =
        std::min(498.0, std::pow(static_cast<double>(param[kFlutter]), 4.0) * scale * 90.0);
    const double flutterFreq = std::pow(static_cast<double>(param[kSpeed]), 3.0) * 0.02 / scale;
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one in each lane, the reads from each channel's ring
    // per lane. The frames are read, guarded and dithered as pairs a chunk at a time,
    // each frame's seeds handed to the rate draws; the whole loop in the AVX forms where
    // the processor has them. The phases, rates and position stay in locals for the
    // chunk: the ring writes could otherwise overwrite them, as far as the compiler knows,
    // and force reloads.
    StereoPair blockPhase = pairOf(sweepL, sweepR);
    StereoPair blockRate = pairOf(nextMaxL, nextMaxR);
    int32 blockIndex = flutterIndex;
    inWideLanesWherePresent(
        [&]
        {
            processSeededFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&, flutterDepth, flutterFreq, wet](StereoPair* frames, int32 count, const StereoPair* seeds)
                {
                    StereoPair phase = blockPhase;
                    StereoPair rate = blockRate;
                    int32 index = blockIndex;
                    for (int32 i = 0; i < count; ++i)
                    {
                        if (index < 0 || index > tape::kFlutterRing - 1) index = tape::kFlutterRing - 1;
                        const StereoPair dry = frames[i];
                        flutterBufL[index] = dry[0];
                        flutterBufR[index] = dry[1];
                        // The phase advances, and at a wrap the rate is redrawn from the seed
                        // as it stands (without stepping it).
                        const StereoPair offset =
                            pairOf(std::sin(phase[0]), std::sin(phase[1])) * flutterDepth + flutterDepth;
                        phase += flutterFreq * rate;
                        const auto wrapped = phase > 6.283185307179586;
                        phase = wrapped ? phase - 6.283185307179586 : phase;
                        rate = wrapped ? 0.24 + pairSeedsToUnit(seeds[i]) * 0.74 : rate;
                        const StereoPair delayed = pairOf(tape::flutterRead(flutterBufL, index, offset[0]),
                                                          tape::flutterRead(flutterBufR, index, offset[1]));
                        frames[i] = wet != 1.0 ? dry * (1.0 - wet) + delayed * wet : delayed;
                        --index;
                    }
                    blockPhase = phase;
                    blockRate = rate;
                    blockIndex = index;
                });
        });
    sweepL = blockPhase[0];
    sweepR = blockPhase[1];
    nextMaxL = blockRate[0];
    nextMaxR = blockRate[1];
    flutterIndex = blockIndex;
}

template void Zhunult2::processSamples<float>(float**, float**, int32);
template void Zhunult2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Zhunult2
