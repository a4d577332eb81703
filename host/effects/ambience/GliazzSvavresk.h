// A grainy digital ambience and echo on prime-spaced taps.
#pragma once

#include "PrimeTapCommon.h"

namespace taviromnivar::GliazzSvavresk
{
inline constexpr const auto& kParams = ambience::kPrimeTapParams;

class GliazzSvavresk : public ambience::PrimeTapAmbience<GliazzSvavresk, false>
{
public:
    static constexpr const char* effectName = "GliazzSvavresk";
};
} // namespace taviromnivar::GliazzSvavresk
