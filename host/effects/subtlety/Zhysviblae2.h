// The Zhysviblae chain with a side low-cut in front: right after the input gain the
// pair becomes sum and difference, a low-passed copy of the difference is taken out of
// it through a sine, and the pair is rebuilt, narrowing the low end toward mono.
#pragma once

#include "SubtletyFrame.h"
#include "host/effects/shared/ZhysviblaeCommon.h"

namespace taviromnivar::Zhysviblae2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Gaesvou", "", 0.0f),
    kZhysviblaeGlue,
    kZhysviblaeScope,
    kZhysviblaeSkronk,
    kZhysviblaeGirth,
    kZhysviblaeDrive,
    kZhysviblaeDither,
};

class Zhysviblae2 : public EffectFrame<Zhysviblae2, kParams>
{
public:
    static constexpr const char* effectName = "Zhysviblae2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSideCut,
        kGlue,
        kScope,
        kSkronk,
        kGirth,
        kDrive,
        kDither,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double sideLowA = 0.0;
    double sideLowB = 0.0;
    double sideLowC = 0.0;
    bool sideFlip = true; // which of sideLowA and sideLowB this sample updates
    ToneChain tone;
    WordLengthStage wordLength;
};
} // namespace taviromnivar::Zhysviblae2
