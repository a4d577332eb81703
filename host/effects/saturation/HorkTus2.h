// A clipper that replaces an overshooting sample by a value steering the remembered
// previous one towards -0.4 dB, so clipping loses its digital edge; samples below the
// threshold pass, one frame late.
#pragma once

#include "SingleStageClipper.h"

namespace taviromnivar::HorkTus2
{
inline constexpr saturation::SingleStageSettings kSettings{saturation::kPlainClip, false};

class HorkTus2 : public saturation::SingleStageClipper<HorkTus2, kSettings>
{
public:
    static constexpr const char* effectName = "HorkTus2";
};
} // namespace taviromnivar::HorkTus2
