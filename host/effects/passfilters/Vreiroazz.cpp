#include "Vreiroazz.h"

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
// The eight stages of one channel; each takes the new level of the one before it.
double boostOf(LevelTrend (&stages)[8], double x, const StageSettings& s)
{
    double level = x;
    for (LevelTrend& stage : stages)
        level = levelTrendStep(stage, level, s.levelGain, s.trendGain, s.levelKeep, s.trendKeep);
    return level;
}
} // namespace

template <typename T> void Vreiroazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double amount = param[kVreiroazz];
    const StageSettings s = stageSettings(param[kFreq], amount, overallScale(sampleRate));

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = boostOf(stagesL, sampleL, s) * amount + sampleL;
            sampleR = boostOf(stagesR, sampleR, s) * amount + sampleR;
        },
        kSilencingFrame);
}

template void Vreiroazz::processSamples<float>(float**, float**, int32);
template void Vreiroazz::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Vreiroazz, kFilterCategory, 272, true,
                      "Vreiroazz is a very accurate sub-bass boost based on Dedo.", "2023-02-10",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Vreiroazz
