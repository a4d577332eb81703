#pragma once

// Design and states of the classic cascades: "Butterworth", "Chebyshev", "Bessel" and
// "Elliptic".

#include <array>
#include <limits>

namespace vorla
{

struct DesignSection
{
    float g = 0.0f;
    float R = 0.0f;
    float d = 0.0f;
    float A = 1.0f;
};

struct ClassicStates
{
    static constexpr int kMaxSections = 8;

    // One design record per section, sized for the longest cascade up front so that a
    // rebuild on the audio thread never grows a list.
    std::array<DesignSection, kMaxSections> design{};
    std::array<float, kMaxSections> s1{}, s2{};
    // The last design's per-section quality and frequency factor, kept for inspection.
    std::array<float, kMaxSections> quality{}, frequencyFactor{};
    // What those two were made of: they depend on the resonance and the cascade, not on
    // the cutoff, and are made again only when one of these moves. No q equals NaN.
    float madeQ = std::numeric_limits<float>::quiet_NaN();
    int madeType = -1, madePoles = -1, madeStages = -1;
    // Sine and cosine of each section's pole angle, which depends on the cascade alone:
    // made again only when the pole or section count moves, not with every resonance.
    std::array<float, kMaxSections> sinAngle{}, cosAngle{};
    int anglePoles = -1, angleStages = -1;

    void reset()
    {
        s1.fill(0.0f);
        s2.fill(0.0f);
    }
};

} // namespace vorla
