// A loud saturator: the driven input is split into a low and a high part, each part is
// bent by a sine shaper whose softness follows a level state of its own, and the sum is
// bent by a third such shaper before a limit just under full scale.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::XZDygreizoark
{
inline double louderDisplay(double v)
{
    return v * 24.0;
}
inline double louderFromText(double x)
{
    return x / 24.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("LOUDER", "dB", 0.0f, louderDisplay, louderFromText),
    numberParam("Output", " ", 1.0f),
};

class XZDygreizoark : public EffectFrame<XZDygreizoark, kParams>
{
public:
    static constexpr const char* effectName = "XZDygreizoark";
    // The name the effect gives itself, which differs from its registry name.
    static constexpr const char* shownName = "XZ-17";

    bool getEffectName(char* name) override
    {
        copyText(name, shownName, 32);
        return true;
    }
    bool getProductString(char* text) override
    {
        copyText(text, "tavirro XZ-17", 32);
        return true;
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kLouder,
        kOutput,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        double lowpassA = 0.0;
        double lowpassB = 0.0;
        double levelLow = 0.0;
        double levelHigh = 0.0;
        double levelSum = 0.0;
    };

    Channel stateL;
    Channel stateR;
    bool flip = false;
};
} // namespace taviromnivar::XZDygreizoark
