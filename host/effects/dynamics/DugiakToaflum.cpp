#include "DugiakToaflum.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taviromnivar::DugiakToaflum
{
TAVIR_REGISTER_EFFECT(DugiakToaflum, dynamics::kDynamicsCategory, 210, true,
                      "DugiakToaflum is an open-sounding compressor with bass bloom.", "2022-11-21",
                      {"Latest"})

namespace
{
// One detector stage: it sees the sample less its own low-pass of it; above the ceiling
// the gain falls toward ceiling ÷ level, below it recovers. Returns the new gain.
double stageStep(double x, double& bass, double& level, double& gain, double ceiling, double bloom,
                 double levelRate, double levelRateRoot)
{
    onePoleToward(bass, x, bloom);
    const double d = x - bass;
    double numerator = 0.0;
    double divisor = 0.0;
    if (std::fabs(d) > ceiling)
    {
        const double q = ceiling / std::fabs(d);
        numerator = (ceiling > q ? ceiling : q) + (std::sqrt(std::fabs(level)) - 1.0) * gain;
        divisor = std::sqrt(std::fabs(level));
    }
    else
    {
        numerator = (level * level - 1.0) * gain + 1.0;
        divisor = level * level;
    }
    gain = numerator / divisor;
    level = (std::fabs(d * levelRate) + (level - 1.0) * level + levelRateRoot) / level;
    return gain;
}
} // namespace

template <typename T> void DugiakToaflum::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double squish = static_cast<double>(param[kSquish]);
    const double ceiling = 1.01 - (1.0 - std::pow(1.0 - squish * 0.5, 4));
    // Above 1 the detectors' low-passes would swing without bound (full bloom below
    // 44.1 kHz, or typed values): 1 already makes them follow the signal exactly.
    const double bloom = std::min(1.0, std::pow(static_cast<double>(param[kBassBlm]), 4) / os);
    const double inputLift = (1.0 / ceiling + std::sqrt(1.0 / ceiling)) * 0.5;
    const double ceilingTrim = std::sqrt(1.0 / ceiling) * 0.5;
    const double output = static_cast<double>(param[kOutput]);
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
                const double gPrev = c->blends.appliedGain;
                const double levelRate = gPrev * 32768.0 / os;
                const double levelRateRoot = std::sqrt(levelRate);
                if (inputLift != 1.0) x *= inputLift;
                const double gain = dynamics::rotatedGain(
                    c->blends, gPrev, rotating, alternating,
                    [&](int stage)
                    {
                        return stageStep(x, c->stageBass[stage], c->stageLevel[stage], c->stageGain[stage],
                                         ceiling, bloom, levelRate, levelRateRoot);
                    });
                x *= gain;
                if (ceilingTrim != 1.0) x *= ceilingTrim;
                if (output < 1.0) x *= output;
                *sample = wet < 1.0 ? (1.0 - wet) * dry + x * wet : x;
            }
            turns.advance();
        },
        kSilencingFrame);
}

template void DugiakToaflum::processSamples<float>(float**, float**, int32);
template void DugiakToaflum::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakToaflum
