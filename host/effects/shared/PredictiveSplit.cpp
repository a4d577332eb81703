#include "host/effects/shared/PredictiveSplit.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
double splitLow(SplitState& k, double x, double r, double bq)
{
    const double u = (1.0 - r) * x * 0.777;
    k[7] = (k[6] - k[3] + k[7]) * 0.5;
    k[4] = (k[3] - k[0] + k[4]) * 0.5;
    k[1] = (k[0] - u * (1.0 - r) + k[1]) * 0.5;
    k[5] = (k[7] - k[4] + k[5]) * 0.5;
    k[2] = (k[4] - k[1] + k[2]) * 0.5;
    k[8] = (k[5] - k[2] + k[8]) * 0.5;
    const double prediction = (k[0] + k[4] + k[8] + k[10]) * 0.5;
    k[9] = std::min((std::fabs(u - prediction) * r * 8.0 + k[9]) * 0.5, r * 0.5);
    k[6] = k[3];
    k[3] = k[0];
    k[10] = bq * u + prediction;
    k[0] = std::clamp((1.0 - k[9]) * u + k[9] * k[10], -1.0, 1.0);
    return k[10] * 0.777;
}
} // namespace taviromnivar
