#include "Shodwael2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace taviromnivar::Shodwael2
{
TAVIR_REGISTER_EFFECT(Shodwael2, dynamics::kDynamicsCategory, 181, false,
                      "Shodwael2 is the compressor gate for new Griasox plugins!", "2025-10-04", {})

template <typename T> void Shodwael2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double compAmount = std::pow(1.0 - static_cast<double>(param[kThresh]), 6) * 8.0;
    const double attackRaw = std::pow(1.0 - static_cast<double>(param[kAttack]), 8) / os;
    const double releaseStep =
        std::min(1.0, std::max(0.00001, std::pow(1.0 - static_cast<double>(param[kRelease]), 12) / os -
                                            attackRaw * 0.5));
    const double attackStep = std::min(1.0, std::max(0.0001, attackRaw));
    const double gateThreshold =
        std::pow(std::pow(static_cast<double>(param[kGate]), 4), std::sqrt(compAmount + 1.0));

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (std::max(std::fabs(sampleL), std::fabs(sampleR)) > releaseStep * gateLevel + gateThreshold)
                gateLevel = (gateLevel * os * 3.0 + 3.0) * (0.25 / os);
            else
                gateLevel = std::max(0.0, gateLevel - releaseStep * releaseStep);
            if (compAmount > 0.0)
            {
                sampleL *= compAmount * 0.5 + 1.0;
                sampleR *= compAmount * 0.5 + 1.0;
            }

            attackPhase += attackStep;
            attackL.sum += std::fabs(sampleL) * attackStep;
            attackR.sum += std::fabs(sampleR) * attackStep;
            attackPeak = std::max(attackPeak, std::max(std::fabs(sampleL), std::fabs(sampleR)));
            if (attackPhase > 1.0)
            {
                attackPhase -= 1.0;
                if (gateThreshold > attackPeak) attackL.sum = attackPeak / gateThreshold;
                attackL.complete(gateThreshold);
                if (gateThreshold > attackPeak) attackR.sum = attackPeak / gateThreshold;
                attackR.complete(gateThreshold);
                attackPeak = 0.0;
            }

            releaseL.sum += std::fabs(sampleL) * releaseStep;
            releasePhase += releaseStep;
            releaseR.sum += std::fabs(sampleR) * releaseStep;
            if (releasePhase > 1.0)
            {
                releasePhase -= 1.0;
                releaseL.complete(gateThreshold);
                releaseR.complete(gateThreshold);
            }

            for (auto [sample, attack, release] :
                 {std::tuple{&sampleL, &attackL, &releaseL}, std::tuple{&sampleR, &attackR, &releaseR}})
            {
                const double rc = release->curve(releasePhase);
                const double ac = attack->curve(attackPhase);
                double p = std::max(rc, ac);
                if (p > 0.0) p = 1.0 / p;
                if (compAmount > 0.0)
                {
                    const double q = (p * ac - p * rc + 1.0) * 0.5;
                    const double r = std::min(1.0, ((1.0 - q) * rc + q * ac) * compAmount);
                    *sample *= 1.0 - r;
                }
            }

            if (gateLevel < 1.0 && gateThreshold > 0.0)
            {
                sampleL *= gateLevel;
                sampleR *= gateLevel;
            }
        },
        kSilencingFrame);
}

template void Shodwael2::processSamples<float>(float**, float**, int32);
template void Shodwael2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Shodwael2
