// A sub-bass boost: eight level-and-trend stages in series, each with a slight leak,
// isolate the lowest frequencies around the corner "Freq" sets; the last stage's level
// is added to the input in proportion to the boost, which also strengthens the trend.
#pragma once

#include "LevelTrendCommon.h"

namespace taviromnivar::Vreiroazz
{
using namespace passfilters;

enum
{
    kFreq,
    kVreiroazz,
    kParamCount
};

inline double freqShown(double v)
{
    return v * 100.0 + 20.0;
}
inline double freqTyped(double x)
{
    return (x - 20.0) / 100.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "hz", 0.5f, freqShown, freqTyped),
    numberParam("Vreiroazz", "", 0.0f),
};
static_assert(std::size(kParams) == kParamCount);

// The gains and keeps of one block, shared by all sixteen stages.
struct StageSettings
{
    double levelGain = 0.0;
    double trendGain = 0.0;
    double levelKeep = 0.0;
    double trendKeep = 0.0;
};
StageSettings stageSettings(double freq, double amount, double scale);

class Vreiroazz : public EffectFrame<Vreiroazz, kParams>
{
public:
    static constexpr const char* effectName = "Vreiroazz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    LevelTrend stagesL[8] = {};
    LevelTrend stagesR[8] = {};
};
} // namespace taviromnivar::Vreiroazz
