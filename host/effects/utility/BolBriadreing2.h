// The groove click track with a delay for the first tick of the bar ("Peak") and one for
// the group starts ("Valley").
#pragma once

#include "BolBriadreingCommon.h"

namespace taviromnivar
{
namespace BolBriadreing2
{
enum
{
    kTempo,
    kCount,
    kTuple,
    kSwing,
    kPeak,
    kValley,
    kAccents,
    kBoost,
    kSpeed,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    customParam("Tempo", "bpm", 0.2f, BolBriadreingCommon::showTempo),
    BolBriadreingCommon::typedWholeParam("Count", "", 0.2f, BolBriadreingCommon::showCount,
                                         BolBriadreingCommon::countFromText),
    BolBriadreingCommon::typedWholeParam("Tuple", "th note", 0.2f, BolBriadreingCommon::showTuple,
                                         BolBriadreingCommon::tupleFromText),
    numberParam("Swing", "", 0.0f),
    numberParam("Peak", "", 0.0f),
    numberParam("Valley", "", 0.0f),
    numberParam("Accents", "", 0.5f),
    numberParam("Boost", "", 0.5f),
    numberParam("Speed", "", 0.5f),
};

class BolBriadreing2 : public EffectFrame<BolBriadreing2, kParams>
{
public:
    static constexpr const char* effectName = "BolBriadreing2";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // The Count label names the bar length that the current position selects.
    void getParameterLabel(int32 index, char* text) override
    {
        if (index == kCount)
            BolBriadreingCommon::barLengthLabel(param[kCount], text);
        else
            EffectFrame::getParameterLabel(index, text);
    }

protected:
    BolBriadreingCommon::ClickClock clock;
};
} // namespace BolBriadreing2
} // namespace taviromnivar
