// Texture-varying low-pass, its controls gliding across each block.
#pragma once

#include "QFilterCommon.h"

namespace taviromnivar::QVaebliand
{
using namespace xyzfilters;
using namespace xyzfilters::qseries;

inline constexpr const auto& kParams = kQParams;

class QVaebliand : public QTextureFilter<QVaebliand, Response::lowPass, kResonantQOffset, true>
{
public:
    static constexpr const char* effectName = "QVaebliand";
};
} // namespace taviromnivar::QVaebliand
