// Texture-varying high-pass whose controls step at block boundaries.
#pragma once

#include "QFilterCommon.h"

namespace taviromnivar::QGreinBoagraem
{
using namespace xyzfilters;
using namespace xyzfilters::qseries;

inline constexpr const auto& kParams = kQParams;

class QGreinBoagraem : public QTextureFilter<QGreinBoagraem, Response::highPass, kResonantQOffset, false>
{
public:
    static constexpr const char* effectName = "QGreinBoagraem";
};
} // namespace taviromnivar::QGreinBoagraem
