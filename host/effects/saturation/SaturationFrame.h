// What the saturators, distortions and clippers share: their categories, the frame loop
// of the core with its styles, the decibel display of a threshold gain, and small
// shaping helpers that several effects use alike.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/effects/shared/WideLanes.h"
#include "host/FrameLoop.h"
#include "host/effects/shared/Blocks.h"

#include <array>
#include <cmath>
#include <type_traits>

namespace taviromnivar::saturation
{
inline constexpr const char* kSaturationCategory = "Saturation";
inline constexpr const char* kDistortionCategory = "Distortion";
inline constexpr const char* kClippingCategory = "Clipping";

using ::taviromnivar::kNoParams;

// The frame loop and its styles are the project's shared ones.
using ::taviromnivar::FinalDither;
using ::taviromnivar::finishFrame;
using ::taviromnivar::FrameStyle;
using ::taviromnivar::kBareFrame;
using ::taviromnivar::kStandardFrame;
using ::taviromnivar::processFrames;
using ::taviromnivar::SeedStep;

inline constexpr float kSilentGain = 0.00001f;

// A linear gain shown in decibels: "-inf" at or below 0.00001, otherwise 20·log10 of
// the gain, the logarithm in single precision.
inline void gainToDbText(float value, char* text)
{
    if (value <= kSilentGain)
    {
        copyText(text, "-inf", 32);
        return;
    }
    const float db = 20.0f * std::log10(value);
    printFixed(text, 32, static_cast<double>(db), 8, 4);
}

using ::taviromnivar::signedUnless;

// 10^(dB / 20), the gain of a setting given in decibels.
inline double dbToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}
} // namespace taviromnivar::saturation
