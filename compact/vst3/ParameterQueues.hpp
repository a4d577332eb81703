// What a compact plug-in takes from the parameter changes a host sends with a block. A host may put
// anything in a queue: only a normalised value (from 0 to 1) is a parameter's value.
#pragma once

#include "travesty/audio_processor.h"

namespace kesh::vst3
{

inline bool isNormalized(const double value) noexcept
{
    return value >= 0.0 && value <= 1.0;
}

// The last value a parameter's queue holds for the block (the one it ends on), into normalized.
// False for a queue without points, one that does not give its last point, and a value that is not
// a normalised one.
bool lastNormalizedValue(v3_param_value_queue** queue, double& normalized);

} // namespace kesh::vst3
