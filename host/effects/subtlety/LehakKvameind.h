// A phase rotator: the input mapped into a sine-compressed domain, through an allpass
// with golden-ratio feedback whose length follows the cube of the control and glides
// there one sample per frame, and mapped back with a cosine correction.
#pragma once

#include "SubtletyFrame.h"

namespace taviromnivar::LehakKvameind
{
inline constexpr EffectParam kParams[] = {
    numberParam("Lehak Kvameind", " ", 0.0f),
    numberParam("Dry/Wet", " ", 1.0f),
};

inline constexpr int32 kLongest = 1501;

class LehakKvameind : public EffectFrame<LehakKvameind, kParams>
{
public:
    static constexpr const char* effectName = "LehakKvameind";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kRotation,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double allpassL[kLongest + 1] = {};
    double allpassR[kLongest + 1] = {};
    int32 allpassPos = 1; // shared write position of both buffers
    // Outside the usable range, so that the first frame jumps straight to the target.
    int32 allpassLength = 9001;
};
} // namespace taviromnivar::LehakKvameind
