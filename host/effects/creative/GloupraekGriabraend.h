// A primitive pitch shifter: each channel writes into a ring one period of a pitch set by
// Grind long and reads it back at the pitch ratio of Note and Bend; where the read
// overtakes the write the output switches to the oldest entry and fades back.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::GloupraekGriabraend
{
void noteDisplay(float value, char* text);
double noteFromText(double number);
double bendDisplay(double v);
double bendFromText(double x);
void grindDisplay(float value, char* text);
double grindFromText(double number);

constexpr EffectParam typedCustom(const char* name, float defaultValue, void (*display)(float, char*),
                                  double (*fromText)(double))
{
    EffectParam p = customParam(name, "", defaultValue, display);
    p.typeable = true;
    p.fromText = fromText;
    return p;
}

inline constexpr EffectParam kParams[] = {typedCustom("Note", 0.0f, noteDisplay, noteFromText),
                                          numberParam("Bend", "", 0.0f, bendDisplay, bendFromText),
                                          typedCustom("Grind", 0.25f, grindDisplay, grindFromText),
                                          numberParam("Feedbck", "", 0.0f),
                                          numberParam("Output", "", 1.0f),
                                          numberParam("Dry/Wet", "", 1.0f)};

inline constexpr double kLongestWidth = 9990.0;
// Below this the loop at the top of Feedbck gives back nothing: a mean it would hold for ever.
inline constexpr double kLoopMeanHz = 5.0;

class GloupraekGriabraend : public EffectFrame<GloupraekGriabraend, kParams>
{
public:
    static constexpr const char* effectName = "GloupraekGriabraend";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kNote,
        kBend,
        kGrind,
        kFeedbck,
        kOutput,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double grainL[10002] = {};
    double grainR[10002] = {};
    int32 grainWrite = 1;
    double grainRead = 1.0;
    bool wrapPending = false;
    double fadeL = 0.0;
    double fadeR = 0.0;
    double lastOutL = 0.0;
    double lastOutR = 0.0;
    double loopMeanL = 0.0; // the slow mean of what is fed back
    double loopMeanR = 0.0;
};
} // namespace taviromnivar::GloupraekGriabraend
