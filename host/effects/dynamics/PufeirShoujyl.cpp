#include "PufeirShoujyl.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taviromnivar::PufeirShoujyl
{
TAVIR_REGISTER_EFFECT(PufeirShoujyl, dynamics::kDynamicsCategory, 198, true,
                      "PufeirShoujyl is like a moderately saturated analog limiter.", "2022-11-21",
                      {"Latest"})

namespace
{
constexpr double kKeep = 0.6180339887498949;
} // namespace

// Moves one stage: a sample above the threshold is pulled toward the ceiling and the
// gain falls toward ceiling ÷ level; below it the gain recovers. Returns the new gain.
double PufeirShoujyl::stageStep(double& x, double& threshold, double& level, double& gain, const Block& b,
                                double levelRate, double levelRateRoot)
{
    double numerator = 0.0;
    double divisor = 0.0;
    if (std::fabs(x) > threshold)
    {
        x = x > 0.0 ? x * b.keepFactor + b.ceilingShare : x * b.keepFactor - b.ceilingShare;
        threshold = std::fabs(x);
        const double q = b.ceiling / std::fabs(x);
        numerator = (std::fabs(x) > q ? b.ceiling : q) + (std::sqrt(std::fabs(level)) - 1.0) * gain;
        divisor = std::sqrt(std::fabs(level));
    }
    else
    {
        threshold = b.ceiling;
        numerator = (level * level - 1.0) * gain + 1.0;
        divisor = level * level;
    }
    gain = numerator / divisor;
    level = (std::fabs(levelRate * x) + (level - 1.0) * level + levelRateRoot) / level;
    return gain;
}

template <typename T> void PufeirShoujyl::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double pound = static_cast<double>(param[kPound]);
    Block b{};
    b.ceiling = 1.01 - (1.0 - std::pow(1.0 - pound * 0.5, 4));
    b.keepFactor = std::clamp(os > 0.0 ? kKeep / os : kKeep, 0.0, 1.0);
    b.ceilingShare = (1.0 - b.keepFactor) * b.ceiling;
    const double wet = static_cast<double>(param[kDryWet]);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (rotatingStage < 1 || rotatingStage > 3) rotatingStage = 1;
            const int rotating = rotatingStage - 1;
            const int alternating = alternatingFirst ? 3 : 4;
            for (auto [sample, c] : {std::pair{&sampleL, &left}, std::pair{&sampleR, &right}})
            {
                const double dry = *sample;
                double x = dry;
                const double u = c->rotatingThreshold;
                const double s = std::sqrt(1.0 / u);
                const double lift = (s + 1.0 / u) * 0.5;
                const double gPrev = c->appliedGain;
                const double levelRate = gPrev * 32768.0 / os;
                const double levelRateRoot = std::sqrt(levelRate);
                if (lift != 1.0) x *= lift;

                double g = stageStep(x, c->rotatingThreshold, c->stageLevel[rotating], c->stageGain[rotating],
                                     b, levelRate, levelRateRoot);
                c->appliedGain = g * g + c->rotatingBlend;
                c->rotatingBlend = (1.0 - gPrev) * g * g + gPrev * g;

                g = stageStep(x, c->alternatingThreshold, c->stageLevel[alternating],
                              c->stageGain[alternating], b, levelRate, levelRateRoot);
                c->appliedGain = c->appliedGain + c->alternatingBlend + g * g;
                c->alternatingBlend = (1.0 - gPrev) * g * g + gPrev * g;

                c->appliedGain *= 0.25;
                x *= c->appliedGain;
                if (s != 1.0) x *= s;
                double out = wet < 1.0 ? (1.0 - wet) * dry + x * wet : x;
                *sample = std::clamp(out, -0.999, 0.999);
            }
            rotatingStage += 1;
            alternatingFirst = !alternatingFirst;
        },
        dynamics::kFiniteFrame);
}

template void PufeirShoujyl::processSamples<float>(float**, float**, int32);
template void PufeirShoujyl::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PufeirShoujyl
