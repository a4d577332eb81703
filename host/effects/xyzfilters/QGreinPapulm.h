// Texture-varying notch whose controls step at block boundaries; the notch can be made very wide.
#pragma once

#include "QFilterCommon.h"

namespace taviromnivar::QGreinPapulm
{
using namespace xyzfilters;
using namespace xyzfilters::qseries;

inline constexpr const auto& kParams = kQParams;

class QGreinPapulm : public QTextureFilter<QGreinPapulm, Response::notch, kNotchQOffset, false>
{
public:
    static constexpr const char* effectName = "QGreinPapulm";
};
} // namespace taviromnivar::QGreinPapulm
