#include "KvaelGiask5.h"

#include "host/effects/shared/TapeStages.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::KvaelGiask5
{
TAVIR_REGISTER_EFFECT(KvaelGiask5, kTapeCategory, 427, true, "KvaelGiask5 is Tavirro analog tape emulation.",
                      "2022-11-21", {})

namespace
{
constexpr double kGoldenMean = 0.6180339887498949;
// The flutter reads reach p + 2 × depth + 2, which must stay within the 602 written
// entries; deeper settings than any practical rate gives are held there.
constexpr double kMaxFlutterDepth = 149.0;
// The comb writes at up to its length, which must stay inside its line.
constexpr int32 kMaxHeadBumpLength = 998;
// The share of what a head-bump integrator holds that it lets go of at each of its steps
// (every third sample) at 44.1 kHz: a corner near 0.7 Hz, far below the bump.
constexpr double kHeadBumpRelease = 0.0003;
} // namespace

template <typename T> void KvaelGiask5::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double inputGain = std::pow(static_cast<double>(param[kLouder]) + 1.0, 3.0);
    const double s = std::pow(static_cast<double>(param[kSofter]), 2.0);
    const double blendAmount = s / 10.0 + 0.06;
    const double iirAmount = (1.0 - s * 0.45) / scale;
    const double f = std::pow(static_cast<double>(param[kFatter]), 2.0);
    const int32 headBumpLength = std::clamp(floorToInt((f + 0.3) * 2.2 * scale), 0, kMaxHeadBumpLength);
    const double headBumpGain = std::fabs(f) * f;
    const double headBumpLeak = 0.044 / scale;
    // The integrators' cubic leak takes back only what is large: after the input stops they
    // kept the last of a loud passage almost whole, and with Fatter up the bump gave it out
    // as an offset that took minutes to fade (0.08 two seconds after full-scale noise with
    // every control at 1, still 0.02 after a minute). Wherever the bump is heard (Fatter
    // above 0) they also let go of a small share of what they hold at every step; at 0 the
    // bump takes them in at no more than the envelope's hundredth, and they run as before.
    const double headBumpKeep = headBumpGain > 0.0 ? 1.0 - kHeadBumpRelease / scale : 1.0;
    const double dcCoeff = 1e-6 / scale;
    const double dcKeep = 1.0 - dcCoeff;
    const double envRise = 0.0001 / scale;
    const double flutterDepth =
        std::min(std::pow(static_cast<double>(param[kFlutter]), 2.0) * scale, kMaxFlutterDepth);
    const double flutterFreq = 0.005 / scale;
    const double flutterGrowth = flutterDepth * 0.0006 / scale;
    const double output = static_cast<double>(param[kOutput]);
    const double dryWet = static_cast<double>(param[kDryWet]);

    // The DC blocker's stages each keep their state to themselves and take only what the
    // stages before left of the same frame, so a chunk of frames runs the steps before the
    // blocker frame by frame, then the blocker's stages staggered over the chunk (both
    // channels side by side), then each frame's sum and output.
    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* leftIn, double* rightIn, int32 count, const uint32* seedsL, const uint32*)
        {
            StereoPair blockerIn[kFrameChunk];
            StereoPair sideSum[kFrameChunk];
            StereoPair sum[kFrameChunk];
            StereoPair dry[kFrameChunk];
            for (int32 n = 0; n < count; ++n)
            {
                double& left = leftIn[n];
                double& right = rightIn[n];
                const double dryL = left;
                const double dryR = right;
                const double r = seedToUnit(seedsL[n]);
                const double u = r * blendAmount * 0.5;
                const double v = 1.0 - r * blendAmount;

                if (flutterIndex < 0 || flutterIndex > kFlutterSpan - 1) flutterIndex = kFlutterSpan - 1;
                const int32 p = flutterIndex;
                channelL.flutterBuf[p] = channelL.flutterBuf[p + kFlutterSpan] = left;
                channelR.flutterBuf[p] = channelR.flutterBuf[p + kFlutterSpan] = right;
                --flutterIndex;

                if (flutterDepth != 0.0)
                {
                    const double offset = (std::sin(sweep) + 1.0) * flutterDepth;
                    const double whole = std::floor(offset);
                    const int32 i = p + truncateToInt(whole);
                    const double frac = offset - whole;
                    auto tap = [&](const double* buf) {
                        return (1.0 - frac) * buf[i] + frac * buf[i + 1] -
                               frac * buf[i + 2] * 0.2113248654051871;
                    };
                    left = tap(channelL.flutterBuf);
                    right = tap(channelR.flutterBuf);
                    nextMax = (1.0 - flutterFreq) * nextMax + flutterFreq * nextMaxTarget;
                    const double t = nextMax * flutterFreq + sweep;
                    sweep = t * flutterGrowth + t;
                    if (sweep >= kTwoPi)
                    {
                        sweep = 0.0;
                        nextMaxTarget = r * 0.98 + 0.02;
                    }
                }

                if (inputGain != 1.0)
                {
                    left *= inputGain;
                    right *= inputGain;
                }

                const int sel = nextInterleavedState(filterPhase);
                const int other1 = sel == 0 ? 1 : 0;
                const int other2 = sel == 2 ? 1 : 2;

                // Soften split, head-bump integrator, soften and saturation of one channel.
                auto front = [&](Channel& c, double& x)
                {
                    const double residue = x - blendInterleaved(c.iirSoft, sel, x, iirAmount, v, u);
                    double* H = c.headBump;
                    const double sIn = x * 0.05 + H[sel] * headBumpKeep;
                    H[sel] = (sIn - sIn * sIn * sIn * headBumpLeak) * v + u * H[other1] + u * H[other2];
                    const double soft = signedSoftening(residue);
                    x -= soft;
                    const double shaped = std::sin(std::min(std::fabs(x), kHalfPiEightPlaces));
                    x = x > 0.0 ? shaped : (x < 0.0 ? -shaped : 0.0);
                    return soft;
                };
                const double softL = front(channelL, left);
                const double softR = front(channelR, right);
                const double xL = left * kGoldenMean;
                const double xR = right * kGoldenMean;

                int32 rd = headBumpIndex - 1;
                if (rd < 0 || rd > headBumpLength) rd = headBumpLength;
                const double wL = (channelL.headBump[1] + channelL.headBump[0] + channelL.headBump[2]) -
                                  channelL.headBumpBuf[rd] * kGoldenMean;
                const double wR = (channelR.headBump[1] + channelR.headBump[0] + channelR.headBump[2]) -
                                  channelR.headBumpBuf[rd] * kGoldenMean;
                channelL.headBumpBuf[headBumpIndex] = wL;
                channelR.headBumpBuf[headBumpIndex] = wR;
                --headBumpIndex;
                if (headBumpIndex < 0 || headBumpIndex > headBumpLength) headBumpIndex = headBumpLength;
                const double bumpL =
                    (wL + channelL.headBumpBuf[headBumpIndex]) * (channelL.headBumpEnv + headBumpGain);
                const double bumpR =
                    (wR + channelR.headBumpBuf[headBumpIndex]) * (channelR.headBumpEnv + headBumpGain);

                // Envelope, then what the sum takes besides the blocker's states.
                auto envelope = [&](Channel& c, double x)
                { c.headBumpEnv = std::min(std::fabs(x) * envRise + c.headBumpEnv * dcKeep, 0.01); };
                envelope(channelL, xL);
                envelope(channelR, xR);
                blockerIn[n] = pairOf(xL, xR);
                sideSum[n] = pairOf(softL - bumpL, softR - bumpR);
                dry[n] = pairOf(dryL, dryR);
            }

            // The DC cascade: stage k follows what the stages before it left of x, and the
            // sum takes the first stage's state plus the softening less the bump, then each later stage's in
            // order.
            StereoPair stage[kDcStages];
            for (int k = 0; k < kDcStages; ++k) stage[k] = pairOf(channelL.dcBlock[k], channelR.dcBlock[k]);
            StereoPair e[kFrameChunk];
            for (int32 n = 0; n < count; ++n) e[n] = blockerIn[n];
            staggeredTurns(kDcStages, count,
                           [&](int32 first, int32 last, int32 turn)
                           {
                               for (int32 k = first; k <= last; ++k)
                               {
                                   const int32 n = turn - k;
                                   onePoleToward(stage[k], e[n], dcCoeff);
                                   e[n] -= stage[k];
                                   sum[n] = k == 0 ? stage[0] + sideSum[n] : sum[n] + stage[k];
                               }
                           });
            for (int k = 0; k < kDcStages; ++k)
            {
                channelL.dcBlock[k] = stage[k][0];
                channelR.dcBlock[k] = stage[k][1];
            }

            for (int32 n = 0; n < count; ++n)
            {
                StereoPair out = blockerIn[n] - sum[n];
                if (output != 1.0) out = out * output;
                if (dryWet != 1.0) out = (1.0 - dryWet) * dry[n] + out * dryWet;
                leftIn[n] = out[0];
                rightIn[n] = out[1];
            }
        },
        kSilencingFrame);
}

template void KvaelGiask5::processSamples<float>(float**, float**, int32);
template void KvaelGiask5::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KvaelGiask5
