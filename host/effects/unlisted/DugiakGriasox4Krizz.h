// Buss half of the sine console pair: the arcsine series undoes the channels' sine on the
// sum, then the pan and fader gain.
#pragma once

#include "DugiakGriasox4Common.h"

namespace taviromnivar::DugiakGriasox4Krizz
{
using namespace unlisted;

class DugiakGriasox4Krizz : public DugiakGriasox4Effect<DugiakGriasox4Krizz, DugiakHalf::Buss>
{
public:
    static constexpr const char* effectName = "DugiakGriasox4Krizz";
};
} // namespace taviromnivar::DugiakGriasox4Krizz
