// Dither with a steeply highpassed noise of sixteen averaging stages and a folded cubic error feedback.
#pragma once

#include "DitherNoises.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::LudrerkZiadriang
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class LudrerkZiadriang : public EffectFrame<LudrerkZiadriang, kParams>
{
public:
    static constexpr const char* effectName = "LudrerkZiadriang";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    dithers::GrooveChannel grooveL;
    dithers::GrooveChannel grooveR;
    StillRun stillL; // the frames in a row of silent input, each channel
    StillRun stillR;
};
} // namespace taviromnivar::LudrerkZiadriang
