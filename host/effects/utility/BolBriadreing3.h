// The groove click track whose swing, delays and envelope come from a groove derived
// from the tempo itself, with a triplet switch and a flavour control.
#pragma once

#include "BolBriadreingCommon.h"

namespace taviromnivar
{
namespace BolBriadreing3
{
enum
{
    kTempo,
    kCount,
    kTuple,
    kTriplet,
    kFlavor,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    customParam("Tempo", "bpm", 0.2f, BolBriadreingCommon::showTempo),
    BolBriadreingCommon::typedWholeParam("Count", "", 0.2f, BolBriadreingCommon::showCount,
                                         BolBriadreingCommon::countFromText),
    BolBriadreingCommon::typedWholeParam("Tuple", "th note", 0.2f, BolBriadreingCommon::showTuple,
                                         BolBriadreingCommon::tupleFromText),
    BolBriadreingCommon::typedWholeParam("Triplet", "", 0.0f, BolBriadreingCommon::showTriplet,
                                         BolBriadreingCommon::tripletFromText),
    numberParam("Flavor", "", 0.5f),
};

// The groove of a whole-number tempo: the fraction of the o that solves
// o^pi / 60 + o * pi + 20 = bpm, turned into a swing of 0 to 0.75 and a delay factor.
struct Groove
{
    double swing = 0.0;
    double delay = 0.0;
};
Groove deriveGroove(int32 bpm, double flavor);

class BolBriadreing3 : public EffectFrame<BolBriadreing3, kParams>
{
public:
    static constexpr const char* effectName = "BolBriadreing3";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    void getParameterLabel(int32 index, char* text) override
    {
        if (index == kCount)
            BolBriadreingCommon::barLengthLabel(param[kCount], text);
        else
            EffectFrame::getParameterLabel(index, text);
    }

protected:
    BolBriadreingCommon::ClickClock clock;
    int32 lastTempo = 0;
    double grooveSwing = 0.0;
    double grooveDelay = 0.0;
};
} // namespace BolBriadreing3
} // namespace taviromnivar
