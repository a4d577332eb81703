// Helpers of the saturator tests: one-frame runs at a chosen rate and the sequence a
// seed walks. The registry, block and probe helpers are the shared test ones.
#pragma once

#include "unit/utility/UtilityTestSupport.h"

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
// A fresh instance of an effect class at a given rate with the given parameters.
template <class Effect>
Probe<Effect> fresh(float rate, std::initializer_list<std::pair<int32, float>> params = {})
{
    Probe<Effect> fx;
    fx.sampleRate = rate;
    for (const auto& [index, value] : params) fx.setParameter(index, value);
    return fx;
}

// The left outputs of one block of a signal on both channels, in the double path.
inline std::vector<double> leftOf(TavirOmnivarBase& fx, const std::vector<double>& in)
{
    return runInPlace<double>(fx, in, in).left;
}

inline double relativeError(double a, double b)
{
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return scale == 0.0 ? 0.0 : std::fabs(a - b) / scale;
}
} // namespace taviromnivar::testing
