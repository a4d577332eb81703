/*
 * Finds a program's values in one flat array, and lays waiting changes over a set of values in
 * place, in the order given.
 */
#include "ProgramTable.hpp"

#include <cstddef>

namespace kesh::vst3
{

const float* ProgramTable::valueOf(const int32_t program, const uint32_t parameter) const noexcept
{
    if (!holds(program) || parameter >= fParameters) return nullptr;
    // With 3 parameters, parameter 1 of program 2 lies at 2 * 3 + 1 = 7.
    return &fValues[static_cast<size_t>(program) * fParameters + parameter];
}

bool ProgramTable::holds(const int32_t program) const noexcept
{
    return program >= 0 && static_cast<uint32_t>(program) < fPrograms;
}

uint32_t addWaitingChanges(const std::vector<const Change*>& waiting, const ProgramTable& programs,
                           std::vector<float>& values, uint32_t program)
{
    const size_t count = values.size();
    for (const Change* const change : waiting)
    {
        // A change whose program has no row keeps the program so far and adds only its own values.
        if (programs.holds(change->program))
        {
            program = static_cast<uint32_t>(change->program);
            for (size_t i = 0; i < count; ++i)
                if (const float* const value = programs.valueOf(change->program, static_cast<uint32_t>(i)))
                    values[i] = *value;
        }
        // This comes after the row, which would otherwise overwrite the change's own values.
        for (size_t i = 0; i < count && i < change->has.size(); ++i)
            if (change->has[i]) values[i] = change->values[i];
    }
    return program;
}

} // namespace kesh::vst3
