// Channel half of the sine console pair: pan and fader gain, then the sine series.
#pragma once

#include "DugiakGriasox4Common.h"

namespace taviromnivar::DugiakGriasox4Kvoashaeng
{
using namespace unlisted;

class DugiakGriasox4Kvoashaeng : public DugiakGriasox4Effect<DugiakGriasox4Kvoashaeng, DugiakHalf::Channel>
{
public:
    static constexpr const char* effectName = "DugiakGriasox4Kvoashaeng";
};
} // namespace taviromnivar::DugiakGriasox4Kvoashaeng
