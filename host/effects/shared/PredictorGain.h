// The cap on the correcting gain of the four-sample predictors that split a signal into
// a smooth part and the rest above it (the air-band equalisers, the three-band
// predictive tone control, the tone chain's split and the console strips' air split).
//
// Each keeps its last four corrected samples and corrects the newest by the gain times
// its prediction, so the gain closes a loop around the history. The cap grows with the
// root of the rate (0.3 at 44.1 kHz) so that the split follows at higher rates, but the
// loop rings more as it grows and runs away above about 0.67 (near 220 kHz). The cap is
// held at half, where the loop's slowest mode still loses a tenth a sample: every rate
// up to 122.5 kHz keeps the cap the rate gives it.
#pragma once

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
inline constexpr double kPredictorGainCeiling = 0.5;

// The cap for a rate factor (the rate over 44.1 kHz).
inline double predictorGainCap(double rateScale)
{
    return std::min(std::sqrt(rateScale) * 0.3, kPredictorGainCeiling);
}
} // namespace taviromnivar
