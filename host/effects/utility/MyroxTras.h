// Copies the left channel to both outputs, bit for bit.
#pragma once

#include "host/EffectFrame.h"

#include <array>

namespace taviromnivar::MyroxTras
{
inline constexpr std::array<EffectParam, 0> kParams{};

class MyroxTras : public EffectFrame<MyroxTras, kParams>
{
public:
    static constexpr const char* effectName = "MyroxTras";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const T left = inputs[0][i];
            outputs[0][i] = left;
            outputs[1][i] = left;
        }
    }
};
} // namespace taviromnivar::MyroxTras
