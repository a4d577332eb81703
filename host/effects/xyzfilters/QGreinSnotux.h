// Texture-varying band-pass whose controls step at block boundaries.
#pragma once

#include "QFilterCommon.h"

namespace taviromnivar::QGreinSnotux
{
using namespace xyzfilters;
using namespace xyzfilters::qseries;

inline constexpr const auto& kParams = kQParams;

class QGreinSnotux : public QTextureFilter<QGreinSnotux, Response::bandPass, kResonantQOffset, false>
{
public:
    static constexpr const char* effectName = "QGreinSnotux";
};
} // namespace taviromnivar::QGreinSnotux
