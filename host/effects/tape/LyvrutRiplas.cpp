#include "LyvrutRiplas.h"

#include "host/effects/shared/OxideHead.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::LyvrutRiplas
{
TAVIR_REGISTER_EFFECT(LyvrutRiplas, kLoFiCategory, 310, true,
                      "LyvrutRiplas is an alternate path to vibey old tape sonics.", "2022-11-21", {"Latest"})

namespace
{
// One lane of the high band read d samples back (0 <= d < 4) from the taps: the current
// sample, then the history newest first, both channels side by side. It blends within
// each unit step from the older sample to the newer; at 4 samples or more it is the
// current sample itself. The read-back point is noise, so the step is found by its whole
// part rather than by tests a predictor would miss.
double delayedHigh(const StereoPair (&taps)[5], int lane, double d)
{
    const bool inside = d >= 0.0 && d < 4.0;
    const int k = static_cast<int>(inside ? d : 0.0);
    const double blended =
        (static_cast<double>(k + 1) - d) * taps[k + 1][lane] + (d - static_cast<double>(k)) * taps[k][lane];
    return inside ? blended : taps[0][lane];
}
} // namespace

template <typename T> void LyvrutRiplas::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double biasAmount = static_cast<double>(param[kBias]) / 1.31578947368421;
    const double intensity = std::pow(static_cast<double>(param[kIntense]), 2.0) + 0.9;
    // The filters' share is divided by the rate factor. Below 44.1 kHz it would pass 0.8
    // and reach 1.7 at 22.05 kHz, where the band split overshoots its input and lifts what
    // lies near half the rate (+14 dBFS on full-scale noise at the bottom of Intense, +43
    // at its top, where the cubic term takes it further). There the share is held at the
    // one of 44.1 kHz.
    const double iirAmount =
        std::pow(1.0 - intensity / (biasAmount * 4.0 + 10.0), 2.0) / std::max(scale, 1.0);
    const double jitterWidth = intensity / (biasAmount + 1.0) * scale;
    const double jitterOffset = biasAmount * scale;
    const double drive = intensity * 80.0 + 1.0;
    const bool shaped = intensity > 1.0;
    const double inputScale = shaped ? intensity * intensity : 1.0;
    const double lowScale = shaped ? 1.0 / (intensity * intensity) : 1.0;
    const double cubicAmount = shaped ? intensity - 1.0 : 0.0;
    const double highScale = shaped ? (intensity + 1.0) * 0.5 : 1.0;

    // Both channels side by side, one in each lane of a register pair, their memories
    // and histories held in pairs for the block; the read-back point and the sine clip
    // per lane.
    const auto pairOfField = [&](double Channel::*field) { return pairOf(channelL.*field, channelR.*field); };
    StereoPair lpA = pairOfField(&Channel::iirSampleA);
    StereoPair lpB = pairOfField(&Channel::iirSampleB);
    StereoPair lowC = pairOfField(&Channel::iirSampleC);
    StereoPair lowD = pairOfField(&Channel::iirSampleD);
    StereoPair h[4];
    for (int i = 0; i < 4; ++i) h[i] = pairOf(channelL.delayHistory[i], channelR.delayHistory[i]);
    bool turn = flip;

    // The frames are read, guarded and dithered as pairs a chunk at a time, each frame's
    // seeds handed to the read-back point; the whole loop in the AVX forms where the
    // processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processSeededFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair* frames, int32 count, const StereoPair* seeds)
                {
                    for (int32 i = 0; i < count; ++i)
                    {
                        // The band split and the low band, before the turn moves on.
                        const StereoPair in = frames[i] * inputScale;
                        StereoPair& lp = turn ? lpA : lpB;
                        onePoleToward(lp, in, iirAmount);
                        const StereoPair high = in - lp;
                        StereoPair& low = turn ? lowC : lowD;
                        const StereoPair e = pairMagnitude(high) * cubicAmount;
                        onePoleToward(low, in - e * high * e, iirAmount);
                        turn = !turn;

                        // The delayed, saturated high band joined to the low band.
                        const StereoPair unit = pairSeedsToUnit(seeds[i]);
                        const StereoPair taps[5] = {high, h[0], h[1], h[2], h[3]};
                        const auto delayed = [&](int lane)
                        {
                            const double j =
                                delayedHigh(taps, lane, jitterOffset + unit[lane] * jitterWidth) * drive;
                            return sineClip(j);
                        };
                        const StereoPair clipped = pairOf(delayed(0), delayed(1));
                        h[3] = h[2];
                        h[2] = h[1];
                        h[1] = h[0];
                        h[0] = high;
                        const StereoPair sat = clipped / drive;
                        frames[i] = low * lowScale + sat * highScale;
                    }
                },
                kSilencingFrame);
        });

    channelL.iirSampleA = lpA[0];
    channelR.iirSampleA = lpA[1];
    channelL.iirSampleB = lpB[0];
    channelR.iirSampleB = lpB[1];
    channelL.iirSampleC = lowC[0];
    channelR.iirSampleC = lowC[1];
    channelL.iirSampleD = lowD[0];
    channelR.iirSampleD = lowD[1];
    for (int i = 0; i < 4; ++i)
    {
        channelL.delayHistory[i] = h[i][0];
        channelR.delayHistory[i] = h[i][1];
    }
    flip = turn;
}

template void LyvrutRiplas::processSamples<float>(float**, float**, int32);
template void LyvrutRiplas::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LyvrutRiplas
