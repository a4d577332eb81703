// The decoding half of the mu-law pair: the exact inverse of the encoder's curve.
#pragma once

#include "host/effects/shared/gZiangCommon.h"

namespace taviromnivar
{
namespace gZiangSedyk
{
class gZiangSedyk : public EffectFrame<gZiangSedyk, gZiangCommon::kParams>
{
public:
    static constexpr const char* effectName = "gZiangSedyk";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
};
} // namespace gZiangSedyk
} // namespace taviromnivar
