// The predicting band split of the two-band compressor, which the predicting filters
// use as their estimator: a running estimate of the scaled input, corrected toward it by
// a gain that grows with the prediction error under a cap.
#pragma once

#include <array>

namespace taviromnivar
{
// The band-split filter of one channel.
using SplitState = std::array<double, 11>;

// One sample through the split: returns the low band (the high band is x minus it).
double splitLow(SplitState& k, double x, double r, double bq);
} // namespace taviromnivar
