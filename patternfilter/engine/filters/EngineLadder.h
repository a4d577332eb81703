#pragma once

// States of the four-pole ladder engine types: "Ladder", "Diode", "CEM3320", "SSM 2040"
// and "Jupiter".

#include <array>
#include <limits>

namespace vorla
{

struct LadderStates
{
    static constexpr int kMaxBlocks = 4;

    // Four stage states per ladder block.
    std::array<std::array<float, 4>, kMaxBlocks> s{};
    // "Ladder": previous stage-1 input of the anti-aliased saturator, per block.
    std::array<float, kMaxBlocks> previousInput{};
    // log cosh of the last stage-1 input it was taken of, per block: the next sample needs
    // it again for its previous input.
    std::array<float, kMaxBlocks> logCoshInput = noInputs();
    std::array<float, kMaxBlocks> logCoshValue{};
    // "Diode": stage states, DC-blocker state and its coefficients.
    std::array<float, 4> diode{};
    float blocker = 0.0f;
    float gD = 0.0f;
    // The most feedback the corner allows: above the audible band the ladder stays below the
    // feedback that makes it sing, as the rates whose output passes no such tone hear it.
    float feedbackLimit = std::numeric_limits<float>::infinity();
    float gH = 0.0f;
    // The rate gH was made for (it depends on nothing else); no rate equals NaN.
    float gHRate = std::numeric_limits<float>::quiet_NaN();

    // No input equals NaN, so nothing is taken as made.
    static constexpr std::array<float, kMaxBlocks> noInputs()
    {
        std::array<float, kMaxBlocks> a{};
        for (auto& v : a) v = std::numeric_limits<float>::quiet_NaN();
        return a;
    }

    void reset()
    {
        for (auto& b : s) b.fill(0.0f);
        previousInput.fill(0.0f);
        logCoshInput = noInputs();
        logCoshValue.fill(0.0f);
        diode.fill(0.0f);
        blocker = 0.0f;
    }
};

} // namespace vorla
