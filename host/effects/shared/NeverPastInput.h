// The guard the predictive slew clips share: a clip or catch never carries the output past
// the input, seen from the value it steps from. Where the input lies between the two, the
// output is the input. Without it a clip could overshoot the input every sample, each time
// the other way, and a history that follows the output would swing with it: a tone at half
// the rate that holds itself up after the input stops.
#pragma once

#include "host/StereoPair.h"

namespace taviromnivar
{
inline double neverPastInput(double out, double in, double from)
{
    return (out > in && from < in) || (out < in && from > in) ? in : out;
}

// The same in both lanes of a pair.
inline StereoPair neverPastInput(StereoPair out, StereoPair in, StereoPair from)
{
    const auto past = ((out > in) & (from < in)) | ((out < in) & (from > in));
    return past ? in : out;
}
} // namespace taviromnivar
