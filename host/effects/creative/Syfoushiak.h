// An odd-symmetric transfer law that turns full-scale sines into near triangles, or,
// with Tri/Fat raised, into fuller waves.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Syfoushiak
{
inline constexpr EffectParam kParams[] = {numberParam("Tri/Fat", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

class Syfoushiak : public EffectFrame<Syfoushiak, kParams>
{
public:
    static constexpr const char* effectName = "Syfoushiak";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kTriFat,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::Syfoushiak
