// The three controls that the grit and slew-limit distortions share: a drive, an output
// level and a dry/wet blend, each shown as its value and typed as it stands, and the
// output section that applies the level and the blend only below 1.
#pragma once

#include "SaturationCurves.h"

#include <array>

namespace taviromnivar::saturation
{
constexpr std::array<EffectParam, 3> gritControls(const char* driveName, float driveDefault,
                                                  float levelDefault, float wetDefault)
{
    return {numberParam(driveName, " ", driveDefault), numberParam("Output Level", " ", levelDefault),
            numberParam("Dry/Wet", " ", wetDefault)};
}

inline double gritOutput(double x, double dry, double outputLevel, double dryWet)
{
    if (outputLevel < 1.0) x *= outputLevel;
    if (dryWet < 1.0) x = dry * (1.0 - dryWet) + x * dryWet;
    return x;
}
} // namespace taviromnivar::saturation
