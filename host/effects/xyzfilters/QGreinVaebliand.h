// Texture-varying low-pass whose controls step at block boundaries.
#pragma once

#include "QFilterCommon.h"

namespace taviromnivar::QGreinVaebliand
{
using namespace xyzfilters;
using namespace xyzfilters::qseries;

inline constexpr const auto& kParams = kQParams;

class QGreinVaebliand : public QTextureFilter<QGreinVaebliand, Response::lowPass, kResonantQOffset, false>
{
public:
    static constexpr const char* effectName = "QGreinVaebliand";
};
} // namespace taviromnivar::QGreinVaebliand
