#include "Vikriand.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Vikriand
{
TAVIR_REGISTER_EFFECT(Vikriand, dynamics::kDynamicsCategory, 206, true,
                      "Vikriand is a special gate that applies filters.", "2022-11-21",
                      {"Recommended", "Latest"})

template <typename T> void Vikriand::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double thresh = static_cast<double>(param[kThresh]);
    const double thresholdLevel = thresh * thresh;
    const double attackRate = (std::pow(static_cast<double>(param[kAttackS]), 3) * 3.0 + 0.003) / os;
    const double trebleDivisor = std::pow(1.0 - static_cast<double>(param[kTrebSus]), 2) / 4196.0 / os + 1.0;
    const double bassDivisor =
        std::pow(1.0 - static_cast<double>(param[kBassSus]), 2) * 0.0001220703125 / os + 1.0;
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;
    // Below the threshold the upper corner sinks toward the lower one, and with BassSus at
    // 1 the lower never rises to meet it: the band stays open while the upper filter's
    // coefficient falls to almost nothing, and its memories would hold what they last had
    // as an offset (their two halves a tone at half the rate) long after the input. Once
    // the input is silent below the threshold, those memories, where they have all but
    // stopped, let go of it gently (SilentLetGo, StoppedMemory.h); until then they play
    // out as they always did, and while sound plays nothing changes. The lower filter
    // stays shut there and holds nothing.
    const SilentLetGo letGo = SilentLetGo::at(sampleRate, 2); // each memory takes every other frame

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double d = std::fabs(sampleL) > std::fabs(sampleR) ? sampleL : sampleR;
            const double attack = std::max(0.0, attackRate - std::fabs(d) * attackRate * 0.5);
            const int e = alternate ? 0 : 1;
            const bool triggered = std::fabs(d) > thresholdLevel;
            still.step(!triggered && std::fabs(d) < kSilentSample, letGo.longest());
            const double letGoShare = letGo.shareAt(still);
            if (triggered)
            {
                trebleOpen = std::min(trebleOpen + attack, 2.0);
                bassOpen = std::max(0.0, bassOpen - attack - attack);
                trebleL[0] = trebleL[1] = sampleL;
                trebleR[0] = trebleR[1] = sampleR;
                bassL[0] = bassL[1] = 0.0;
                bassR[0] = bassR[1] = 0.0;
            }
            else
            {
                trebleOpen = (trebleOpen - bassOpen) / trebleDivisor + bassOpen;
                bassOpen = (bassOpen - trebleOpen) / bassDivisor + trebleOpen;
            }
            double tL = sampleL;
            double tR = sampleR;
            if (trebleOpen < 1.0)
            {
                tL = (1.0 - trebleOpen) * trebleL[e] + trebleOpen * sampleL;
                tR = (1.0 - trebleOpen) * trebleR[e] + trebleOpen * sampleR;
            }
            if (letGoShare > 0.0)
            {
                SilentLetGo::apply(tL, letGo.forMemory(letGoShare, trebleOpen));
                SilentLetGo::apply(tR, letGo.forMemory(letGoShare, trebleOpen));
            }
            trebleL[e] = tL;
            trebleR[e] = tR;
            bassOpen = std::min(bassOpen, 1.0);
            double bL = 0.0;
            double bR = 0.0;
            if (bassOpen > 0.0)
            {
                bL = (1.0 - bassOpen) * bassL[e] + bassOpen * sampleL;
                bR = (1.0 - bassOpen) * bassR[e] + bassOpen * sampleR;
            }
            bassL[e] = bL;
            bassR[e] = bR;
            const bool open = trebleOpen > bassOpen;
            const double wL = open ? tL - bL : 0.0;
            const double wR = open ? tR - bR : 0.0;
            sampleL = dry * sampleL + wet * wL;
            sampleR = dry * sampleR + wet * wR;
            alternate = !alternate;
        },
        kSilencingFrame);
}

template void Vikriand::processSamples<float>(float**, float**, int32);
template void Vikriand::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Vikriand
