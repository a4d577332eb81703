// The program parameter of a compact plug-in's edit controller as the host reads it back.
//
// A host holds its own copy of a value it set, and hears only later (HostNotices) that the other
// values changed with the program: what it reads back then, or before then, is what it holds, as
// long as that value names the program loaded. Otherwise it reads the program's own step. A restore
// of a program brings back the value the host held when it last saved, as every other parameter's
// value comes back. Host threads may read and write at once: each value is one atomic word.
#pragma once

#include <atomic>
#include <cstdint>

namespace kesh::vst3
{

// Whether a program parameter's normalised value names a program (of countMinusOne + 1 programs).
// A value below zero (the layer's "none") names none.
bool namesProgram(double normalized, uint32_t countMinusOne, int32_t program) noexcept;

class ProgramParameter
{
public:
    explicit ProgramParameter(uint32_t programCount) noexcept;

    // The host set the parameter.
    void set(double normalized) noexcept;
    // What the host reads back, with `loaded` the program loaded and `step` that program's own value.
    double value(int32_t loaded, double step) const noexcept;
    // The host saves its state while it reads `current` (value above).
    void saved(double current) noexcept;
    // A state that names this program was restored.
    void restored(int32_t program) noexcept;

private:
    uint32_t fCountMinusOne;
    std::atomic<double> fValue{-1.0}; // as the host set it, or -1: the program's step
    std::atomic<double> fSaved{-1.0}; // as the host read it when it last saved
};

} // namespace kesh::vst3
