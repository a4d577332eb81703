/*
 * Fetches a queue's last point and checks it before the caller's variable is touched.
 */
#include "ParameterQueues.hpp"

#include <cstdint>

namespace kesh::vst3
{

bool lastNormalizedValue(v3_param_value_queue** const queue, double& normalized)
{
    const int32_t count = v3_cpp_obj(queue)->get_point_count(queue);
    int32_t offset = 0;
    double value = 0.0;
    // The count is tested first, so the index is never negative; NaN fails isNormalized too.
    if (count <= 0 || v3_cpp_obj(queue)->get_point(queue, count - 1, &offset, &value) != V3_OK ||
        !isNormalized(value))
        return false;
    normalized = value;
    return true;
}

} // namespace kesh::vst3
