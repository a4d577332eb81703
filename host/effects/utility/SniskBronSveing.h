// A dual panner: one bit-shift volume/pan stage per input channel, mixed into the
// stereo output.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar::SniskBronSveing
{
enum
{
    kLVol,
    kLPan,
    kRVol,
    kRPan,
    kParamCount
};

// The defaults pass stereo through at unity: volume 0.5 gives floor(1 / 0.3) - 3 = 0 bits, and
// pans of 0 and 1 silence the far side of each channel.
inline constexpr EffectParam kParams[] = {
    numberParam("L Vol", "", 0.5f),
    numberParam("L Pan", "", 0.0f),
    numberParam("R Vol", "", 0.5f),
    numberParam("R Pan", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

class SniskBronSveing : public EffectFrame<SniskBronSveing, kParams>
{
public:
    static constexpr const char* effectName = "SniskBronSveing";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Both stages are worked out once per block, so a moved control steps to its new factors
        // at the next block, without a glide.
        const utility::ShiftFactors stageL =
            utility::volumePanStage(static_cast<double>(param[kLVol]), static_cast<double>(param[kLPan]));
        const utility::ShiftFactors stageR =
            utility::volumePanStage(static_cast<double>(param[kRVol]), static_cast<double>(param[kRPan]));
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double left = static_cast<double>(inputs[0][i]);
            const double right = static_cast<double>(inputs[1][i]);
            // Each output sums both inputs with no limit: two centred pans at default volume send
            // left plus right at full gain to either side.
            outputs[0][i] = static_cast<T>(left * stageL.toLeft + right * stageR.toLeft);
            outputs[1][i] = static_cast<T>(left * stageL.toRight + right * stageR.toRight);
        }
    }
};
} // namespace taviromnivar::SniskBronSveing
