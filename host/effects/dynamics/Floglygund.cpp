#include "Floglygund.h"

#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Floglygund
{
TAVIR_REGISTER_EFFECT(Floglygund, dynamics::kDynamicsCategory, 197, false,
                      "Floglygund is an old school compressor for high definition transients. Adds no "
                      "fatness, just energy.",
                      "2022-11-21", {"Recommended", "Latest"})

namespace
{
constexpr double kGolden = 0.6180339887498949;
constexpr double kGoldenComplement = 0.3819660112501051;
constexpr double kClamp = 1.57079633;
} // namespace

template <typename T> void Floglygund::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double inGain = dynamics::trimDbGain(static_cast<double>(param[kInputGain]));
    const double outGain = dynamics::trimDbGain(static_cast<double>(param[kOutputGain]));
    const double release = static_cast<double>(param[kRelease]);
    const double riseStep = (release + 0.5) * 0.006 / os;
    const double fallStep = (release + 0.01) * 0.0004 / os;

    // The frames are read, guarded and dithered as pairs a chunk at a time: the chunk's
    // envelope first, then both channels' curves side by side, each lane with its
    // channel's operations and its own cosine. The whole loop in the AVX forms where the
    // processor has them.
    // The envelope follows the level after Input Gain and rises by a fixed step, so a move
    // up of the gain reached it as a step in level it took some 250 samples to climb: a
    // jump from -12 to +12 dB let the loud input through nearly uncompressed, 15 dB above
    // what either end held gives. What it holds is brought up with the gain instead (no
    // further than its top), as if the input had come in at that gain. A move down leaves
    // it above the level for a moment, which compresses more, never less; at a gain held
    // from the start nothing changes.
    if (followedGain != inGain)
    {
        if (followedGain > 0.0 && inGain > followedGain && std::isfinite(inGain / followedGain))
            compEnvelope = std::min(compEnvelope * (inGain / followedGain), 1.0);
        followedGain = inGain;
    }
    double envelope = compEnvelope;
    StereoPair lastBend = pairOf(lastBendL, lastBendR);
    inWideLanesWherePresent(
        [&]
        {
            processFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&, inGain, outGain, riseStep, fallStep](StereoPair* frames, int32 count)
                {
                    double env = envelope;
                    double envelopes[kFrameChunk];
                    for (int32 i = 0; i < count; ++i)
                    {
                        if (inGain != 1.0) frames[i] *= inGain;
                        const StereoPair level = pairMagnitude(frames[i]);
                        const double peak = std::max(level[1], level[0]);
                        // Each step stores the envelope; on one sample it can rise and fall again.
                        if (peak > env) env += riseStep;
                        if (env > 1.0) env = 1.0;
                        if (env > peak) env -= fallStep;
                        if (env < 0.0) env = 0.0;
                        envelopes[i] = env;
                    }
                    envelope = env;
                    StereoPair last = lastBend;
                    for (int32 i = 0; i < count; ++i)
                    {
                        const double e = envelopes[i];
                        const double lim = std::min(e, 1.0);
                        const double w = lim * kGoldenComplement;
                        const double keepNew = 1.0 - w;
                        double amount = e <= kGolden ? e : kGolden - (e - kGolden);
                        if (amount < 0.0) amount = 0.0;
                        // Each channel: the linear part fades by the envelope, the signed
                        // curve comes in by the amount, half from this sample's bend and half
                        // (by w) from the last one's.
                        const StereoPair x = frames[i];
                        const StereoPair low = splat<StereoPair>(-kClamp);
                        const StereoPair high = splat<StereoPair>(kClamp);
                        const StereoPair c = x < low ? low : (high < x ? high : x);
                        const StereoPair magnitude = pairMagnitude(c);
                        // Both channels at the same level (a centred sound, or one the other's
                        // negative) have the same cosine.
                        const double cosineL = std::cos(magnitude[0]);
                        const double cosineR = cosineSharingArgument(magnitude[1], magnitude[0], cosineL);
                        const StereoPair bend = 1.0 - pairOf(cosineL, cosineR);
                        const StereoPair sign = c > 0.0 ? splat<StereoPair>(1.0) : splat<StereoPair>(-1.0);
                        StereoPair y = (1.0 - lim) * c + sign * amount * (bend * keepNew + w * last);
                        last = bend;
                        if (outGain != 1.0) y *= outGain;
                        frames[i] = y;
                    }
                    lastBend = last;
                },
                kSilencingFrame);
        });
    compEnvelope = envelope;
    lastBendL = lastBend[0];
    lastBendR = lastBend[1];
}

template void Floglygund::processSamples<float>(float**, float**, int32);
template void Floglygund::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Floglygund
