// The plain oxide tape colour: one tape speed sets a one-pole highpass and a tape-head
// stage between two sine saturators, with input and output trims.
#pragma once

#include "host/effects/shared/OxideHead.h"
#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::HoaRiplasSkypaet
{
class HoaRiplasSkypaet : public EffectFrame<HoaRiplasSkypaet, kPlainOxideParams>
{
public:
    static constexpr const char* effectName = "HoaRiplasSkypaet";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    OxideChannel headL;
    OxideChannel headR;
    int32 headPosition = 0;
    bool flip = true;
};
} // namespace taviromnivar::HoaRiplasSkypaet
