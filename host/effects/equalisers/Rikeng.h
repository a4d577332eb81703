// A filter made of a predictor-corrector estimator instead of filter sections: each
// channel predicts its next (scaled) input from its last estimate and the smoothed
// differences of the recent ones, and corrects toward the input by a gain that grows
// with the error. The prediction is the wet signal; "Inv/Wet" crossfades from the dry
// signal minus it, through the dry signal alone, to the prediction alone.
#pragma once

#include "PredictiveSplitCommon.h"

namespace taviromnivar::Rikeng
{
using namespace equalisers;

enum
{
    kRikeng,
    kInvWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Rikeng", "", 0.5f),
    numberParam("Inv/Wet", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

class Rikeng : public EffectFrame<Rikeng, kParams>
{
public:
    static constexpr const char* effectName = "Rikeng";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

    EstimatorState estimatorL{};
    EstimatorState estimatorR{};
};
} // namespace taviromnivar::Rikeng
