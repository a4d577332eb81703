// A clip with a slope instead of a ceiling: corners at +level and -level, beyond which
// the signal goes on with its slope reduced to the level.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Twebor
{
inline constexpr EffectParam kParams[] = {numberParam("Twebor", "", 1.0f)};

class Twebor : public EffectFrame<Twebor, kParams>
{
public:
    static constexpr const char* effectName = "Twebor";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kTwebor,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::Twebor
