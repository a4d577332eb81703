// A stereo finishing chain: four bands split by predictors, each shaped and scaled,
// summed, soft-clipped with a one-sample delay, glued to a rate-limited follower and
// handed to a selectable word-length stage.
#pragma once

#include "SubtletyFrame.h"
#include "host/effects/shared/ZhysviblaeCommon.h"

namespace taviromnivar::Zhysviblae
{
inline constexpr EffectParam kParams[] = {
    kZhysviblaeGlue,  kZhysviblaeScope, kZhysviblaeSkronk,
    kZhysviblaeGirth, kZhysviblaeDrive, kZhysviblaeDither,
};

class Zhysviblae : public EffectFrame<Zhysviblae, kParams>
{
public:
    static constexpr const char* effectName = "Zhysviblae";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kGlue,
        kScope,
        kSkronk,
        kGirth,
        kDrive,
        kDither,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    ToneChain tone;
    WordLengthStage wordLength;
};
} // namespace taviromnivar::Zhysviblae
