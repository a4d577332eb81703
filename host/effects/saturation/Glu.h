// A seven-stage soft-clip distortion: the input clamped to full scale, and each stage
// bent by y - y|y|/2 and amplified by 1 to 2.
#pragma once

#include "SevenStageDistortion.h"

namespace taviromnivar::Glu
{
inline constexpr const auto& kParams = saturation::kSevenStageParams;

// The bend takes its input within ±4. Beyond |y| = 4 the bend y - y|y|/2 gives more than
// it takes whatever the gain, and the overshoot of a resonant stage would then grow from
// stage to stage without end; a stage output within ±4, as every bounded run gives it,
// is bent as it is. A non-number passes, as it did.
inline constexpr double kBendReach = 4.0;

inline StereoPair bend(StereoPair y, double g)
{
    const StereoPair held = clampSamplePair(y, -kBendReach, kBendReach);
    return (held - pairMagnitude(held) * held * 0.5) * g;
}

// The same bend on two stages' outputs at once in the wide lanes: the smaller of the reach
// and y, then the larger of minus the reach and that, each lane as clampSamplePair gives it.
[[gnu::target("avx")]] inline WidePair bendWide(WidePair y, double g)
{
    const __m256d reach = _mm256_set1_pd(kBendReach);
    const __m256d held =
        _mm256_max_pd(_mm256_set1_pd(-kBendReach), _mm256_min_pd(reach, reinterpret_cast<__m256d>(y)));
    const WidePair h = reinterpret_cast<WidePair>(held);
    return (h - magnitudeWide(h) * h * 0.5) * g;
}

inline constexpr saturation::SevenStageVoicing kVoicing{
    [](double gain) { return (1.0 - std::pow(1.0 - gain, 2.0)) + 1.0; }, true, bend, bendWide, true};

class Glu : public saturation::SevenStageDistortion<Glu, kVoicing>
{
public:
    static constexpr const char* effectName = "Glu";
};
} // namespace taviromnivar::Glu
