#include "Vreiroazz.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::Vreiroazz
{
StageSettings stageSettings(double freq, double amount, double scale)
{
    const double base = (freq + 0.53) * 0.2 / std::sqrt(scale);
    const double e = std::pow(base, 4);
    const double h = std::pow(base, 3);
    StageSettings s;
    s.trendGain = std::pow(amount * 0.05 + 0.2, 2) * e;
    s.levelGain = h * (1.0 - s.trendGain) + e;
    s.levelKeep = 0.999 - s.levelGain;
    s.trendKeep = 0.999 - s.trendGain;
    return s;
}

namespace
{
// One stage's level and trend with both channels side by side, one lane each.
struct LevelTrendPair
{
    StereoPair level;
    StereoPair trend;
};

// The eight stages of both channels; each takes the new level of the one before it.
// Lane by lane the operations of levelTrendStep in the same order.
StereoPair boostOf(LevelTrendPair (&stages)[8], StereoPair x, const StageSettings& s)
{
    StereoPair level = x;
    for (LevelTrendPair& stage : stages)
    {
        const StereoPair newLevel = (stage.level + stage.trend) * s.levelKeep + level * s.levelGain;
        const StereoPair newTrend = (level - stage.level) * s.trendGain + stage.trend * s.trendKeep;
        stage.level = newLevel;
        stage.trend = newTrend;
        level = newLevel;
    }
    return level;
}
} // namespace

template <typename T> void Vreiroazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double amount = param[kVreiroazz];
    const StageSettings s = stageSettings(param[kFreq], amount, overallScale(sampleRate));

    // The stages held in pairs across the block, back in the members at its end.
    LevelTrendPair stages[8];
    for (int k = 0; k < 8; ++k)
        stages[k] = {pairOf(stagesL[k].level, stagesR[k].level), pairOf(stagesL[k].trend, stagesR[k].trend)};

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const StereoPair dry = pairOf(sampleL, sampleR);
            const StereoPair out = boostOf(stages, dry, s) * amount + dry;
            sampleL = out[0];
            sampleR = out[1];
        },
        kSilencingFrame);

    for (int k = 0; k < 8; ++k)
    {
        stagesL[k] = {stages[k].level[0], stages[k].trend[0]};
        stagesR[k] = {stages[k].level[1], stages[k].trend[1]};
    }
}
template void Vreiroazz::processSamples<float>(float**, float**, int32);
template void Vreiroazz::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Vreiroazz, kFilterCategory, 272, true,
                      "Vreiroazz is a very accurate sub-bass boost based on Dedo.", "2023-02-10",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Vreiroazz
