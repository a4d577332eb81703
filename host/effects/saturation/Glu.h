// A seven-stage soft-clip distortion: the input clamped to full scale, and each stage
// bent by y - y|y|/2 and amplified by 1 to 2.
#pragma once

#include "SevenStageDistortion.h"

namespace taviromnivar::Glu
{
inline constexpr const auto& kParams = saturation::kSevenStageParams;

// The bend takes its input within a reach. Beyond |y| = 2 + 2/g the bend y - y|y|/2,
// amplified by the stage gain g, gives the next stage more than it takes, and the
// overshoot of a resonant stage would then grow from stage to stage: without a bound
// without end, and within ±4 (where the bend gives more than it takes at any gain) up to
// eight times full scale. The reach is where the amplified bend gives back as much as it
// takes, 4 for a gain of 1 and 3 for the largest, 2; a stage output within it is bent as
// it is. A non-number passes, as it did.
inline constexpr double kBendReach = 4.0;

inline double bendReach(double g)
{
    const double magnitude = std::fabs(g);
    return magnitude > 1.0 ? 2.0 + 2.0 / magnitude : kBendReach;
}

inline StereoPair bend(StereoPair y, double g, double reach)
{
    const StereoPair held = clampSamplePair(y, -reach, reach);
    return (held - pairMagnitude(held) * held * 0.5) * g;
}

// The same bend on two stages' outputs at once in the wide lanes: the smaller of the reach
// and y, then the larger of minus the reach and that, each lane as clampSamplePair gives it.
[[gnu::target("avx")]] inline WidePair bendWide(WidePair y, double g, double reach)
{
    const __m256d r = _mm256_set1_pd(reach);
    const __m256d held =
        _mm256_max_pd(_mm256_set1_pd(-reach), _mm256_min_pd(r, reinterpret_cast<__m256d>(y)));
    const WidePair h = reinterpret_cast<WidePair>(held);
    return (h - magnitudeWide(h) * h * 0.5) * g;
}

inline constexpr saturation::SevenStageVoicing kVoicing{[](double gain) { return (1.0 - std::pow(1.0 - gain, 2.0)) + 1.0; },
                                                        true,
                                                        bend,
                                                        bendWide,
                                                        true,
                                                        bendReach};

class Glu : public saturation::SevenStageDistortion<Glu, kVoicing>
{
public:
    static constexpr const char* effectName = "Glu";
};
} // namespace taviromnivar::Glu
