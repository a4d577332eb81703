#pragma once

// States of the engine types built on the trapezoidal state-variable section: "SVF",
// "SEM", "Bitcrush", "MS-20", "Wavefolder", "CS-80" and "EDP Wasp".

#include <array>

namespace vorla
{

struct StateVariableStates
{
    static constexpr int kMaxStages = 8;

    // Section states shared by the section-based types.
    std::array<float, kMaxStages> s1{}, s2{};
    // "Bitcrush": sample-and-hold; a reset keeps both.
    float holdPhase = 0.0f;
    float held = 0.0f;
    // "MS-20": two one-pole states, previous feedback input and DC-blocker output per stage.
    std::array<float, kMaxStages> ms1{}, ms2{}, msPrevious{}, msBlocked{};
    // "Wavefolder": previous folder input and its antiderivative per stage.
    std::array<double, kMaxStages> foldInput{}, foldAnti{};
    // "Wavefolder": drive per stage, rebuilt with the coefficients.
    double foldDrive = 1.0;

    void reset()
    {
        s1.fill(0.0f);
        s2.fill(0.0f);
        ms1.fill(0.0f);
        ms2.fill(0.0f);
        msPrevious.fill(0.0f);
        msBlocked.fill(0.0f);
        foldInput.fill(0.0);
        foldAnti.fill(-1.0);
    }
};

} // namespace vorla
