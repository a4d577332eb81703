/*
 * Passes each sample through five rounds of allpass and gain stage, divides by the stages' ceiling
 * once, then clips. Each stage measures the signal its allpass has just rotated, and the longest
 * delay goes with the slowest stage. Lines, gains and clip states carry over between blocks, while
 * lengths and divisors are set anew for each.
 */
#include "TreidwulmSaejoazz.h"

#include "host/TavirRegistry.h"

#include <algorithm>

namespace taviromnivar::TreidwulmSaejoazz
{
TAVIR_REGISTER_EFFECT(TreidwulmSaejoazz, dynamics::kDynamicsCategory, 207, true,
                      "TreidwulmSaejoazz is a pile of compressors (plerouzz style) and phase rotators.",
                      "2022-11-21", {"Latest"})

namespace
{
constexpr double kRotation = 0.6180339887498949;
constexpr double kDelays[5] = {23.0, 19.0, 17.0, 13.0, 11.0};
constexpr double kEdge = 0.999;
} // namespace

// Samples within ±0.999 pass; beyond, the output leans on the state, which follows the
// channel's output so that a run of clipped samples eases in and out.
double TreidwulmSaejoazz::clip(double x, double& state)
{
    if (state >= kEdge) state = x < kEdge ? x * 0.435 + 0.545 : kEdge;
    if (state <= -kEdge) state = x > -kEdge ? x * 0.435 - 0.545 : -kEdge;
    // From a state of 0.5, inputs of 2 give 0.7775, 0.898 and 0.951, nearing 0.56 / 0.565, about
    // 0.991.
    if (x > kEdge) x = state < kEdge ? state * 0.435 + 0.56 : kEdge;
    if (x < -kEdge) x = state > -kEdge ? state * 0.435 - 0.56 : -kEdge;
    state = x;
    return x;
}

template <typename T> void TreidwulmSaejoazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double boost = static_cast<double>(param[kBoost]) * 0.8;
    const double c = 1.0 + boost * boost;
    // A higher Boost quickens the stages: at 1, c is 1.64 and the divisors run from about 272 down
    // to 47.6 at a scale of 1.
    const dynamics::StageDivisors d = dynamics::pileDivisors(128.0 / (c * c) * overallScale(sampleRate));
    // The lines hold 503 entries: past about 964 kHz the delays stay at their longest
    // instead of reaching beyond the lines.
    for (int i = 0; i < 5; ++i)
        rotatorLength[i] = std::clamp(truncateToInt(overallScale(sampleRate) * kDelays[i]), 0, kLongestDelay);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            for (int i = 0; i < 5; ++i)
            {
                const int32 p = rotatorPos[i];
                const int32 m = rotatorLength[i];
                int32 q = p - 1;
                // Positions run downward through slots 0 to m, so the slot below was written m
                // samples ago. Should m shrink, a position beyond it comes back to m.
                if (q < 0 || q > m) q = m;
                const double delayedL = rotatorL[i][q];
                const double wL = sampleL - delayedL * kRotation;
                rotatorL[i][p] = wL;
                const double delayedR = rotatorR[i][q];
                const double wR = sampleR - delayedR * kRotation;
                rotatorR[i][p] = wR;
                int32 next = p - 1;
                if (next < 0 || next > m) next = m;
                rotatorPos[i] = next;
                // The same factor fed back and forward leaves the level at each frequency alone
                // and turns only its phase.
                sampleL = wL * kRotation + delayedL;
                sampleR = wR * kRotation + delayedR;
                dynamics::stageGainStepBoth(sampleL, sampleR, stageGainL[i], stageGainR[i], d.d[i], c);
            }
            if (c > 1.0)
            {
                sampleL /= c;
                sampleR /= c;
            }
            sampleL = clip(sampleL, clipStateL);
            sampleR = clip(sampleR, clipStateR);
        },
        kSilencingFrame);
}

template void TreidwulmSaejoazz::processSamples<float>(float**, float**, int32);
template void TreidwulmSaejoazz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TreidwulmSaejoazz
