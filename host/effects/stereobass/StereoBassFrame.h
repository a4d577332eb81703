// What the stereo and bass effects share: their categories, the frame loop of the core,
// the second-order section for both channels and the dry/wet blend from the shared
// folder, and the sign that flips at every upward zero crossing, which halves a
// signal's frequency.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameLoop.h"
#include "host/effects/shared/BiquadStage.h"
#include "host/effects/shared/Blocks.h"

#include <array>
#include <cmath>
#include <type_traits>

namespace taviromnivar::stereobass
{
inline constexpr const char* kStereoCategory = "Stereo";
inline constexpr const char* kBassCategory = "Bass";

// The pieces the family shares with others.
using ::taviromnivar::bipolarDisplay;
using ::taviromnivar::bipolarFromText;
using ::taviromnivar::BiquadStage;
using ::taviromnivar::clearNonFinite;
using ::taviromnivar::dryWetBlend;
using ::taviromnivar::kNoParams;

// The frame loop and its styles are the project's shared ones.
using ::taviromnivar::FinalDither;
using ::taviromnivar::FrameStyle;
using ::taviromnivar::kBareFrame;
using ::taviromnivar::kStandardFrame;
using ::taviromnivar::processFrames;
using ::taviromnivar::SeedStep;

// The sign that inverts at every upward zero crossing of a signal: a value above 0
// that follows one or more values that were not above 0 inverts it.
struct OctaveDivider
{
    bool nonPositive = false;
    bool positive = false;

    void step(double x)
    {
        if (x > 0.0)
        {
            if (nonPositive) positive = !positive;
            nonPositive = false;
        }
        else
            nonPositive = true;
    }
};

} // namespace taviromnivar::stereobass
