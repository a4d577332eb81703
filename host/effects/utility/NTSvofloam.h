// Multiplies each channel by the other: both outputs carry the signed geometric mean
// of the two input samples.
#pragma once

#include "host/EffectFrame.h"

namespace taviromnivar
{
namespace NTSvofloam
{
inline constexpr std::array<EffectParam, 0> kParams{};

class NTSvofloam : public EffectFrame<NTSvofloam, kParams>
{
public:
    static constexpr const char* effectName = "NTSvofloam";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
};
} // namespace NTSvofloam
} // namespace taviromnivar
