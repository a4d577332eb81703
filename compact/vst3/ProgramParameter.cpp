/*
 * Keeps the value last set and the one read at the last save, and gives either back only if it
 * rounds to the program asked about.
 */
#include "ProgramParameter.hpp"

#include <cmath>

namespace kesh::vst3
{

bool namesProgram(const double normalized, const uint32_t countMinusOne, const int32_t program) noexcept
{
    // With 5 programs, 0.3 * 4 = 1.2 names program 1. The sign test keeps -1 from naming program 0
    // when countMinusOne is 0.
    return normalized >= 0.0 && static_cast<int32_t>(std::round(normalized * countMinusOne)) == program;
}

ProgramParameter::ProgramParameter(const uint32_t programCount) noexcept
    : fCountMinusOne(programCount > 0 ? programCount - 1 : 0)
{
}

void ProgramParameter::set(const double normalized) noexcept
{
    fValue.store(normalized, std::memory_order_relaxed);
}

double ProgramParameter::value(const int32_t loaded, const double step) const noexcept
{
    const double value = fValue.load(std::memory_order_relaxed);
    return namesProgram(value, fCountMinusOne, loaded) ? value : step;
}

void ProgramParameter::saved(const double current) noexcept
{
    fSaved.store(current, std::memory_order_relaxed);
}

void ProgramParameter::restored(const int32_t program) noexcept
{
    const double saved = fSaved.load(std::memory_order_relaxed);
    // With -1 stored, value() falls back to the step.
    fValue.store(namesProgram(saved, fCountMinusOne, program) ? saved : -1.0, std::memory_order_relaxed);
}

} // namespace kesh::vst3
