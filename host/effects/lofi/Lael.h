// An edge-maker: from the last nine samples of each channel it measures how far the
// samples on either side of the centre bend away from straight lines through it, and
// adds eight times the sine of that measure, scaled by one bipolar control, to the
// centre sample, which is four samples old. Output Level sets the level.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::Lael
{
inline constexpr EffectParam kParams[] = {numberParam("Lael", " ", 0.5f, bipolar, fromBipolar),
                                          numberParam("Output Level", " ", 1.0f)};

class Lael : public EffectFrame<Lael, kParams>
{
public:
    static constexpr const char* effectName = "Lael";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kLael,
        kOutputLevel,
        kParamCount
    };

    // The last nine guarded samples, newest first.
    double historyL[9] = {};
    double historyR[9] = {};
};
} // namespace taviromnivar::Lael
