// A level-dependent widener: each channel gets a common value whose size follows the
// geometric mean of both channels' magnitudes above a threshold and whose sign is its
// own; "Un/Wide" adds it (narrower) or takes it away (wider), and "Soar" lowers the
// threshold. Nothing but the seeds runs from frame to frame.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::GeshongDweizz
{
inline constexpr EffectParam kParams[] = {numberParam("Soar", "", 0.0f), numberParam("Un/Wide", "", 0.5f)};

class GeshongDweizz : public EffectFrame<GeshongDweizz, kParams>
{
public:
    static constexpr const char* effectName = "GeshongDweizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSoar,
        kUnWide,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::GeshongDweizz
