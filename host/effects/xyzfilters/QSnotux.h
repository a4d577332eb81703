// Texture-varying band-pass, its controls gliding across each block.
#pragma once

#include "QFilterCommon.h"

namespace taviromnivar::QSnotux
{
using namespace xyzfilters;
using namespace xyzfilters::qseries;

inline constexpr const auto& kParams = kQParams;

class QSnotux : public QTextureFilter<QSnotux, Response::bandPass, kResonantQOffset, true>
{
public:
    static constexpr const char* effectName = "QSnotux";
};
} // namespace taviromnivar::QSnotux
