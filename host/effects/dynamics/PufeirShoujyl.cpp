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
            const int rotating = turns.rotating();
            const int alternating = turns.alternating();
            for (auto [sample, c] : {std::pair{&sampleL, &left}, std::pair{&sampleR, &right}})
            {
                const double dry = *sample;
                double x = dry;
                const double u = c->rotatingThreshold;
                const double s = std::sqrt(1.0 / u);
                const double lift = (s + 1.0 / u) * 0.5;
                const double gPrev = c->blends.appliedGain;
                const double levelRate = gPrev * 32768.0 / os;
                const double levelRateRoot = std::sqrt(levelRate);
                if (lift != 1.0) x *= lift;
                // Stages 0 to 2 share the rotating threshold, 3 and 4 the alternating one;
                // each stage also pulls x toward the ceiling.
                const double gain = dynamics::rotatedGain(
                    c->blends, gPrev, rotating, alternating,
                    [&](int stage)
                    {
                        double& threshold = stage < 3 ? c->rotatingThreshold : c->alternatingThreshold;
                        return stageStep(x, threshold, c->stageLevel[stage], c->stageGain[stage], b,
                                         levelRate, levelRateRoot);
                    });
                x *= gain;
                if (s != 1.0) x *= s;
                const double out = wet < 1.0 ? (1.0 - wet) * dry + x * wet : x;
                *sample = std::clamp(out, -0.999, 0.999);
            }
            turns.advance();
        },
        kSilencingFrame);
}

template void PufeirShoujyl::processSamples<float>(float**, float**, int32);
template void PufeirShoujyl::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PufeirShoujyl
