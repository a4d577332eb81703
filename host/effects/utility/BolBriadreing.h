// A groove-oriented click track: accented bars of ticks with swing, a delay for the
// group starts and a gliding click envelope.
#pragma once

#include "BolBriadreingCommon.h"

namespace taviromnivar
{
namespace BolBriadreing
{
enum
{
    kTempo,
    kCount,
    kTuple,
    kSwing,
    kBigBeat,
    kAccents,
    kBoost,
    kSpeed,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    customParam("Tempo", "", 0.2f, BolBriadreingCommon::showTempo),
    BolBriadreingCommon::typedWholeParam("Count", "", 0.2f, BolBriadreingCommon::showCount,
                                         BolBriadreingCommon::countFromText),
    BolBriadreingCommon::typedWholeParam("Tuple", "", 0.2f, BolBriadreingCommon::showTuple,
                                         BolBriadreingCommon::tupleFromText),
    numberParam("Swing", "", 0.0f),
    numberParam("BigBeat", "", 0.0f),
    numberParam("Accents", "", 0.5f),
    numberParam("Boost", "", 0.5f),
    numberParam("Speed", "", 0.5f),
};

class BolBriadreing : public EffectFrame<BolBriadreing, kParams>
{
public:
    static constexpr const char* effectName = "BolBriadreing";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    BolBriadreingCommon::ClickClock clock;
};
} // namespace BolBriadreing
} // namespace taviromnivar
