// The variant channel half of the Griasox5 console: the differences of the input are
// shaped by a sine instead of an arcsine before they are accumulated.
#pragma once

#include "Griasox5Common.h"

namespace taviromnivar::Griasox5SnoumBind
{
inline constexpr const auto& kParams = kGriasox5Params;

class Griasox5SnoumBind : public Griasox5Channel<Griasox5SnoumBind, sineCurve>
{
public:
    static constexpr const char* effectName = "Griasox5SnoumBind";
};
} // namespace taviromnivar::Griasox5SnoumBind
