// What the creative effects share: their registry category, the frame loop of the
// project with its styles, the second-order section for both channels and the dry/wet
// blend (from the shared folder), and the few helpers several of them use.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/effects/shared/WideLanes.h"
#include "host/FrameLoop.h"
#include "host/effects/shared/BiquadStage.h"
#include "host/effects/shared/Blocks.h"
#include "host/effects/shared/Constants.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace taviromnivar::creative
{
inline constexpr const char* kEffectsCategory = "Effects";

using ::taviromnivar::FinalDither;
using ::taviromnivar::FrameStyle;
using ::taviromnivar::kBareFrame;
using ::taviromnivar::kStandardFrame;
using ::taviromnivar::processFrames;
using ::taviromnivar::SeedStep;

using ::taviromnivar::bipolarDisplay;
using ::taviromnivar::bipolarFromText;
using ::taviromnivar::BiquadStage;
using ::taviromnivar::clearNonFinite;
using ::taviromnivar::dryWetBlend;
using ::taviromnivar::kNoParams;

// A whole number shown as "%d" of the value times the factor, truncated, and typed back
// as (number + 0.1) / factor so that a typed whole number survives the truncation.
template <double Factor> void wholeNumberDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", truncateToInt(static_cast<double>(value) * Factor));
}
template <double Factor> double wholeNumberFromText(double number)
{
    return (number + 0.1) / Factor;
}
template <double Factor>
constexpr EffectParam wholeNumberParam(const char* name, const char* label, float defaultValue)
{
    EffectParam p = customParam(name, label, defaultValue, wholeNumberDisplay<Factor>);
    p.typeable = true;
    p.fromText = wholeNumberFromText<Factor>;
    return p;
}
} // namespace taviromnivar::creative
