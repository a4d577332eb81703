// Dither made of two uniform values: this sample's and the one drawn a set number of
// samples earlier, the older one subtracted ("Out", a comb-filtered highpass noise) or
// added ("In", triangular noise with its second half delayed), before 24-bit truncation.
#pragma once

#include "DithersCommon.h"

namespace taviromnivar::KvexZiadriang
{
// The delay in samples at 44.1 kHz: typed whole numbers land inside their step.
void showNode(float value, char* text);
inline double nodeFromText(double number)
{
    return (number + 0.1) / 100.0;
}

inline constexpr EffectParam nodeParam()
{
    EffectParam p = customParam("Node", "samples", 0.04f, showNode);
    p.typeable = true;
    p.fromText = nodeFromText;
    return p;
}

inline constexpr const char* kPhaseWords[] = {"Out", "In"};

inline constexpr EffectParam kParams[] = {
    nodeParam(),
    modeParam("Phase", 0.0f, kPhaseWords, 1.999, " "),
};

// Each value is kept twice, kRingCopy entries apart, so a read up to kLongestDelay ahead of
// the write position never wraps.
inline constexpr int32 kRingCopy = 2450;
inline constexpr int32 kLongestDelay = 2440;
inline constexpr int32 kRingSize = 5000;

class KvexZiadriang : public EffectFrame<KvexZiadriang, kParams>
{
public:
    static constexpr const char* effectName = "KvexZiadriang";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kNode,
        kPhase,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double noiseRingL[kRingSize] = {};
    double noiseRingR[kRingSize] = {};
    int32 ringPosition = 0;
};
} // namespace taviromnivar::KvexZiadriang
