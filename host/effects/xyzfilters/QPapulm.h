// Texture-varying notch, its controls gliding across each block; the notch can be made very wide.
#pragma once

#include "QFilterCommon.h"

namespace taviromnivar::QPapulm
{
using namespace xyzfilters;
using namespace xyzfilters::qseries;

inline constexpr const auto& kParams = kQParams;

class QPapulm : public QTextureFilter<QPapulm, Response::notch, kNotchQOffset, true>
{
public:
    static constexpr const char* effectName = "QPapulm";
};
} // namespace taviromnivar::QPapulm
