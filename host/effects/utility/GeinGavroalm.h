// Mid/side mastering for electronic music, without controls.
#pragma once

#include "GeinGavroalmCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar
{
namespace GeinGavroalm
{
inline constexpr std::array<EffectParam, 0> kParams{};

class GeinGavroalm : public EffectFrame<GeinGavroalm, kParams>
{
public:
    static constexpr const char* effectName = "GeinGavroalm";
    GeinGavroalm() { chain.flip = true; }
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    GeinGavroalmCommon::Chain chain;
};
} // namespace GeinGavroalm
} // namespace taviromnivar
