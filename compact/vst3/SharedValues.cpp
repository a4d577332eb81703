#include "SharedValues.hpp"

#include <algorithm>

namespace kesh::vst3
{

// Room for one value at least, as a plug-in without parameters still has its arrays.
SharedValues::SharedValues(const uint32_t count) : fValues(new std::atomic<float>[std::max(1u, count)]()) {}

void SharedValues::write(const uint32_t index, const float value) noexcept
{
    fValues[index].store(value, std::memory_order_relaxed);
}

float SharedValues::read(const uint32_t index) const noexcept
{
    return fValues[index].load(std::memory_order_relaxed);
}

} // namespace kesh::vst3
