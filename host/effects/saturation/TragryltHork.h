// One golden-ratio clip stage behind a slew limit: settles at about +4.18 dB under a
// sustained overload, one frame late.
#pragma once

#include "SingleStageClipper.h"

namespace taviromnivar::TragryltHork
{
inline constexpr saturation::SingleStageSettings kSettings{saturation::kGoldenClip, true};

class TragryltHork : public saturation::SingleStageClipper<TragryltHork, kSettings>
{
public:
    static constexpr const char* effectName = "TragryltHork";
};
} // namespace taviromnivar::TragryltHork
