// What each program of a compact plug-in writes into each parameter, and what a state saved while
// audio may run holds. The table is read once from the module's own descriptor instance (which
// never processes): a restored state keeps a value outside its parameter's range only where the
// program it names writes that very value, and a state saved while a program change still waits
// for a block holds that program's values.
#pragma once

#include "ChangeHandOver.hpp"

#include <cstdint>
#include <vector>

namespace kesh::vst3
{

class ProgramTable
{
public:
    // Reads `programs` rows of `parameters` values: load(p) loads program p into the instance read
    // from, value(i) is its parameter i. Program 0 is what a new instance holds: it is read as it
    // is, the others are loaded first.
    template <class Load, class Value>
    void read(const uint32_t programs, const uint32_t parameters, Load&& load, Value&& value)
    {
        fPrograms = programs;
        fParameters = parameters;
        fValues.assign(static_cast<size_t>(programs) * parameters, 0.0f);
        for (uint32_t p = 0; p < programs; ++p)
        {
            if (p != 0) load(p);
            for (uint32_t i = 0; i < parameters; ++i)
                fValues[static_cast<size_t>(p) * parameters + i] = value(i);
        }
    }

    uint32_t parameterCount() const noexcept { return fParameters; }
    // What a program writes into a parameter, or null: no such program (or parameter) was read.
    const float* valueOf(int32_t program, uint32_t parameter) const noexcept;
    // Whether the program's row was read.
    bool holds(int32_t program) const noexcept;

private:
    uint32_t fPrograms = 0;
    uint32_t fParameters = 0;
    std::vector<float> fValues; // program-major
};

// What a state saved now holds while the plug-in's values belong to the audio thread: the values
// and the program as the last block left them (values, program), with every change that still
// waits for a block on top of them, oldest first (a program one loads replaces every value, the
// values it writes go over that). Returns the program.
uint32_t addWaitingChanges(const std::vector<const Change*>& waiting, const ProgramTable& programs,
                           std::vector<float>& values, uint32_t program);

} // namespace kesh::vst3
