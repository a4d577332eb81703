#pragma once

// States of the all-pass and spectral engine types: "AP Phaser", "Kilo AP", "FShifter",
// "2D Morph" and "Phased Array".

#include <array>

namespace vorla
{

struct AllPassSection
{
    float g = 0.0f;
    float R = 0.0f;
    float d = 0.0f;
    float s1 = 0.0f;
    float s2 = 0.0f;
};

struct AllPassStates
{
    static constexpr int kMaxStages = 16;
    static constexpr int kMorphSections = 7;

    // "AP Phaser": first-order states and the feedback memory (a reset keeps it).
    std::array<float, kMaxStages> phaser{};
    float phaserMemory = 0.0f;
    // "Kilo AP": second-order sections with one shared damping.
    std::array<AllPassSection, kMaxStages> kilo{};
    float kiloR = 1.0f;
    // "FShifter": two chains of four first-order all-passes, oscillator phase, last output.
    std::array<float, 4> chainI{}, chainQ{};
    float phase = 0.0f;
    float shifterOutput = 0.0f;
    // "2D Morph": seven blended sections.
    std::array<AllPassSection, kMorphSections> morph{};
    // "Phased Array": first-order states.
    std::array<float, kMaxStages> array{};

    void reset()
    {
        phaser.fill(0.0f);
        for (auto& s : kilo) s.s1 = s.s2 = 0.0f;
        chainI.fill(0.0f);
        chainQ.fill(0.0f);
        phase = 0.0f;
        shifterOutput = 0.0f;
        for (auto& s : morph) s.s1 = s.s2 = 0.0f;
        array.fill(0.0f);
    }
};

} // namespace vorla
