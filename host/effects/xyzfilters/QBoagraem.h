// Texture-varying high-pass, its controls gliding across each block.
#pragma once

#include "QFilterCommon.h"

namespace taviromnivar::QBoagraem
{
using namespace xyzfilters;
using namespace xyzfilters::qseries;

inline constexpr const auto& kParams = kQParams;

class QBoagraem : public QTextureFilter<QBoagraem, Response::highPass, kResonantQOffset, true>
{
public:
    static constexpr const char* effectName = "QBoagraem";
};
} // namespace taviromnivar::QBoagraem
