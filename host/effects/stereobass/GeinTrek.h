// A full bass doctor, each channel on its own: a crossover splits high and low bands,
// the high band is ground by cubic soft-clip stages, and the low band drives a
// synthetic bass generator and, through the bass rectified at half the low band's
// frequency, a sub generator. A residue generator of its own conditions the input.
#pragma once

#include "GeinTrekCommon.h"

namespace taviromnivar::GeinTrek
{
inline constexpr const auto& kParams = stereobass::kBassDoctorParams;

class GeinTrek : public EffectFrame<GeinTrek, kParams>
{
public:
    static constexpr const char* effectName = "GeinTrek";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Channel
    {
        double split[6] = {};
        stereobass::BassDoctorLowBand low;
        double inputLevel = 1.0;
    };

    Channel channelL;
    Channel channelR;
    bool flip = false;
    int32 slot = 0;
    // One pair of residue counters per operation; the right ones start half a cycle on.
    int32 residueCountFloatL = 0;
    int32 residueCountFloatR = 850010;
    int32 residueCountDoubleL = 0;
    int32 residueCountDoubleR = 850010;
};
} // namespace taviromnivar::GeinTrek
