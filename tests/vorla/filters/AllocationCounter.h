#pragma once

// Counts every allocation the test binary makes, so a test can prove that a stretch of
// processing allocated nothing.

#include <cstdint>

namespace vorlatest
{
std::int64_t allocationCount();
}
