// The bass doctor with mono bass reinforcement: each channel is split and its high band
// ground on its own, but the two low bands are summed at half level into one mono low
// band, whose one bass and one sub generator are added equally to both channels.
#pragma once

#include "GeinTrekCommon.h"

namespace taviromnivar::GeinSkousnaelm
{
inline constexpr const auto& kParams = stereobass::kBassDoctorParams;

class GeinSkousnaelm : public EffectFrame<GeinSkousnaelm, kParams>
{
public:
    static constexpr const char* effectName = "GeinSkousnaelm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double splitL[6] = {};
    double splitR[6] = {};
    bool flip = false;
    int32 slot = 0;
    stereobass::BassDoctorLowBand low;
    double inputLevel = 1.0;
};
} // namespace taviromnivar::GeinSkousnaelm
