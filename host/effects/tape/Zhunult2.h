// Tape flutter with depth, speed and dry/wet: each channel runs through its own short
// delay whose length follows a sine of randomly varying speed.
#pragma once

#include "FlutterStage.h"
#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::Zhunult2
{
inline constexpr EffectParam kParams[] = {numberParam("Flutter", "", 0.5f), numberParam("Speed", "", 0.5f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class Zhunult2 : public EffectFrame<Zhunult2, kParams>
{
public:
    static constexpr const char* effectName = "Zhunult2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFlutter,
        kSpeed,
        kDryWet,
        kParamCount
    };

    double flutterBufL[tape::kFlutterRing + 2] = {};
    double flutterBufR[tape::kFlutterRing + 2] = {};
    double sweepL = 3.141592653589793;
    double sweepR = 3.141592653589793;
    double nextMaxL = 0.5;
    double nextMaxR = 0.5;
    int32 flutterIndex = 0;
};
} // namespace taviromnivar::Zhunult2
