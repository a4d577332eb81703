// A volume and a pan control made only of multiplications by powers of two.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar::SniskDroaroulSveing
{
enum
{
    kVol,
    kPan,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Vol", "", 0.5f),
    numberParam("Pan", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

class SniskDroaroulSveing : public EffectFrame<SniskDroaroulSveing, kParams>
{
public:
    static constexpr const char* effectName = "SniskDroaroulSveing";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Pan 0.75 gives p = 0.5 and q = 0.5, hence 2 bits off the left: factors 0.25 and 1 at Vol
        // 0.5. From 0.375 to 0.625 the pan changes nothing.
        const utility::ShiftFactors stage =
            utility::volumePanStage(static_cast<double>(param[kVol]), static_cast<double>(param[kPan]));
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double left = static_cast<double>(inputs[0][i]);
            const double right = static_cast<double>(inputs[1][i]);
            // Each input feeds only its own output, so panning lowers the far channel rather than
            // moving its signal across.
            outputs[0][i] = static_cast<T>(left * stage.toLeft);
            outputs[1][i] = static_cast<T>(right * stage.toRight);
        }
    }
};
} // namespace taviromnivar::SniskDroaroulSveing
