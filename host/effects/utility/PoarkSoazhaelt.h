// Click and crackle removal with look-ahead: a click found in a sample that has not yet
// reached the output point opens a hold, and while it is open the output fades to a
// strongly low-passed copy; a surface stage smooths by slew and, more, when quiet.
// Dry/Wet 0 monitors exactly what the effect removes.
#pragma once

#include "host/EffectFrame.h"

namespace taviromnivar
{
namespace PoarkSoazhaelt
{
enum
{
    kFilter,
    kWindow,
    kThresld,
    kSurface,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Filter", "", 0.5f),  numberParam("Window", "", 0.5f),  numberParam("Thresld", "", 0.5f),
    numberParam("Surface", "", 0.5f), numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int kRingSize = 1605;
inline constexpr int32 kMaxWindow = 1599;
inline constexpr int kStages = 6;

class PoarkSoazhaelt : public EffectFrame<PoarkSoazhaelt, kParams>
{
public:
    static constexpr const char* effectName = "PoarkSoazhaelt";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

private:
    double ringDryL[kRingSize] = {};
    double ringFilteredL[kRingSize] = {};
    double ringDryR[kRingSize] = {};
    double ringFilteredR[kRingSize] = {};
    double ringEnv[kRingSize] = {};
    int32 ringPos = 1;
    double chainSL[kStages] = {};
    double chainSR[kStages] = {};
    double chainTL[kStages] = {};
    double chainTR[kStages] = {};
    double envStage[kStages] = {};
    double holdL = 0.0;
    double holdR = 0.0;
    double mixL = 0.0;
    double mixR = 0.0;
    double surfaceStateL = 0.0;
    double surfaceStateR = 0.0;
};
} // namespace PoarkSoazhaelt
} // namespace taviromnivar
