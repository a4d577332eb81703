// Copies the right channel to both outputs, bit for bit.
#pragma once

#include "host/EffectFrame.h"

#include <array>

namespace taviromnivar::SkeibralTras
{
inline constexpr std::array<EffectParam, 0> kParams{};

class SkeibralTras : public EffectFrame<SkeibralTras, kParams>
{
public:
    static constexpr const char* effectName = "SkeibralTras";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const T right = inputs[1][i];
            outputs[0][i] = right;
            outputs[1][i] = right;
        }
    }
};
} // namespace taviromnivar::SkeibralTras
