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

// Two chains of first-order all-passes fed with one signal, whose outputs stay 90 degrees
// apart (the second lagging) from 20 Hz to 20 kHz, or to 0.45 of the rate when that is
// lower. The coefficients belong to the sample rate: a reset clears only the states.
struct QuadraturePair
{
    static constexpr int kStages = 8;
    std::array<float, kStages> leadCoefficients{}, lagCoefficients{};
    std::array<float, kStages> leadStates{}, lagStates{};

    void design(double sampleRate);
    void reset()
    {
        leadStates.fill(0.0f);
        lagStates.fill(0.0f);
    }
    void process(float x, float& leading, float& lagging);
    // This pair on x[0] and `other` on x[1], their four chains side by side, each as process's.
    void processWith(QuadraturePair& other, std::array<float, 2> x, std::array<float, 2>& leading,
                     std::array<float, 2>& lagging);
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
    // "FShifter": the quadrature pair, oscillator phase, last output.
    QuadraturePair shifter;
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
        shifter.reset();
        phase = 0.0f;
        shifterOutput = 0.0f;
        for (auto& s : morph) s.s1 = s.s2 = 0.0f;
        array.fill(0.0f);
    }
};

} // namespace vorla
