// A very steep fixed subsonic filter: a tenth-order high-pass with its corner at 20 Hz,
// five cascaded second-order sections per channel. No controls.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::Brousougluk
{
inline constexpr const auto& kParams = stereobass::kNoParams;

class Brousougluk : public EffectFrame<Brousougluk, kParams>
{
public:
    static constexpr const char* effectName = "Brousougluk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

private:
    // The block's filtering, inlined with all it calls into the AVX form by its flattening
    // (forced inlining here would keep the frame loop out of that form).
    template <typename T> void filterBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The five high-pass sections in direct form I.
    BiquadStageDF1 sections[5];
};
} // namespace taviromnivar::Brousougluk
