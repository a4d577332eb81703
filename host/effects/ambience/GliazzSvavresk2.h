// A grainy digital ambience and echo on prime-spaced taps, its engine run at the
// reduced rate so that the echo pattern keeps its length at high sample rates.
#pragma once

#include "PrimeTapCommon.h"

namespace taviromnivar::GliazzSvavresk2
{
inline constexpr const auto& kParams = ambience::kPrimeTapParams;

class GliazzSvavresk2 : public ambience::PrimeTapAmbience<GliazzSvavresk2, true>
{
public:
    static constexpr const char* effectName = "GliazzSvavresk2";
};
} // namespace taviromnivar::GliazzSvavresk2
