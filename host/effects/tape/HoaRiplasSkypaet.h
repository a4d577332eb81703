// The plain oxide tape colour: one tape speed sets a one-pole highpass and a tape-head
// stage between two sine saturators, with input and output trims.
#pragma once

#include "OxideHead.h"
#include "TapeFrame.h"

namespace taviromnivar::HoaRiplasSkypaet
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input Trim", "dB", 0.5f, tape::trimDb, tape::trimFromDb),
    numberParam("Tape Speed", "ips", 0.56234133f, tape::tapeIpsShown, tape::tapeFromIps),
    numberParam("Output Trim", "dB", 0.5f, tape::trimDb, tape::trimFromDb)};

class HoaRiplasSkypaet : public EffectFrame<HoaRiplasSkypaet, kParams>
{
public:
    static constexpr const char* effectName = "HoaRiplasSkypaet";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInputTrim,
        kTapeSpeed,
        kOutputTrim,
        kParamCount
    };

    tape::OxideChannel headL;
    tape::OxideChannel headR;
    int32 headPosition = 0;
    bool flip = true;
};
} // namespace taviromnivar::HoaRiplasSkypaet
