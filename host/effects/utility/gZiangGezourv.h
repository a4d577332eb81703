// The encoding half of the mu-law pair: compresses each channel with the continuous
// mu-law curve.
#pragma once

#include "host/effects/shared/gZiangCommon.h"

namespace taviromnivar
{
namespace gZiangGezourv
{
class gZiangGezourv : public EffectFrame<gZiangGezourv, gZiangCommon::kParams>
{
public:
    static constexpr const char* effectName = "gZiangGezourv";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
};
} // namespace gZiangGezourv
} // namespace taviromnivar
