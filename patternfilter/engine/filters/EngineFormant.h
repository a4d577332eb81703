#pragma once

// States of the engine types that use the cutoff as something other than a plain corner:
// "Formant", "Vactrol LPG", "Resonator" and "Nyquist AA".

#include <array>
#include <limits>

namespace vorla
{

struct BankSection
{
    float g = 0.0f;
    float R = 0.0f;
    float d = 0.0f;
    float s1 = 0.0f;
    float s2 = 0.0f;
};

struct FormantStates
{
    static constexpr int kFormants = 3;
    static constexpr int kPartials = 8;
    static constexpr int kMaxLowPassSections = 8;

    std::array<BankSection, kFormants> formants{};
    // "Vactrol LPG": gate level, its two time coefficients and the low-pass states.
    float gate = 0.0f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    // The attack and release times in samples the coefficients were made for; none at first.
    float attackTime = std::numeric_limits<float>::quiet_NaN();
    float releaseTime = std::numeric_limits<float>::quiet_NaN();
    float gateS1 = 0.0f, gateS2 = 0.0f;
    std::array<BankSection, kPartials> partials{};
    // "Resonator": each partial's frequency ratio n^X and damping 1 / (2 Qn), and the
    // exponent and spread they were made for (none at first). The exponent moves with the
    // resonance only and the spread with the slope, the cutoff with neither.
    std::array<float, kPartials> partialRatio{}, partialDamping{};
    float ratioExponent = std::numeric_limits<float>::quiet_NaN();
    float dampingSpread = std::numeric_limits<float>::quiet_NaN();
    // "Nyquist AA" section states.
    std::array<float, kMaxLowPassSections> aa1{}, aa2{};

    void reset()
    {
        for (auto& f : formants) f.s1 = f.s2 = 0.0f;
        gate = 0.0f;
        gateS1 = gateS2 = 0.0f;
        for (auto& p : partials) p.s1 = p.s2 = 0.0f;
        clearLowPass();
    }

    void clearLowPass()
    {
        aa1.fill(0.0f);
        aa2.fill(0.0f);
    }
};

} // namespace vorla
