// Tape flutter on its own: both channels pass a short delay whose length dips in half
// sines of randomly varying speed and depth. Nothing else touches the sound.
#pragma once

#include "FlutterStage.h"
#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::Zhunult
{
inline constexpr EffectParam kParams[] = {numberParam("Zhunult", "", 0.0f)};

class Zhunult : public EffectFrame<Zhunult, kParams>
{
public:
    static constexpr const char* effectName = "Zhunult";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kZhunult,
        kParamCount
    };

    static constexpr int kRingSize = 1000;

    double flutterBufL[kRingSize + 2] = {};
    double flutterBufR[kRingSize + 2] = {};
    int32 flutterIndex = 0;
    tape::HalfSineFlutter flutter;
};
} // namespace taviromnivar::Zhunult
