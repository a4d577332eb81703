// An octave-up rectifier with no controls: each channel goes through a sine, a very wide
// band-pass, a full-wave rectifier that doubles its fundamental, a second band-pass that
// takes away the offset the rectifier makes, and a clip into an arc sine.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Draeprouzz
{
class Draeprouzz : public EffectFrame<Draeprouzz, creative::kNoParams>
{
public:
    static constexpr const char* effectName = "Draeprouzz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    creative::BiquadStage preBand;
    creative::BiquadStage postBand;
};
} // namespace taviromnivar::Draeprouzz
