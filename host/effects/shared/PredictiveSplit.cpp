/*
 * Runs the shared split step on doubles, advancing the caller's state in place.
 */
#include "host/effects/shared/PredictiveSplit.h"

namespace taviromnivar
{
double splitLow(SplitState& k, double x, double r, double bq)
{
    return splitLowStep(k, x, r, bq);
}
} // namespace taviromnivar
