// The per-frame loop of the brightness effects: both inputs read (and guarded) before
// either output is written, the effect's steps, then the seed step and the final dither
// of the operation in use, with the few ways an effect may depart from the usual ones.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/effects/shared/Blocks.h"
#include "host/effects/shared/WideLanes.h"
#include "host/FrameLoop.h"

#include <array>
#include <type_traits>

namespace taviromnivar::brightness
{
inline constexpr const char* kBrightnessCategory = "Brightness";

using ::taviromnivar::kNoParams;

// The frame loop and its styles are the project's shared ones.
using ::taviromnivar::FinalDither;
using ::taviromnivar::FrameStyle;
using ::taviromnivar::kStandardFrame;
using ::taviromnivar::processFrames;
using ::taviromnivar::SeedStep;

// "%8.4f" of 2 × value − 1: a centred control shown from −1 to 1.
inline double centredDisplay(double v)
{
    return 2.0 * v - 1.0;
}
inline double centredFromText(double t)
{
    return (t + 1.0) * 0.5;
}
} // namespace taviromnivar::brightness
