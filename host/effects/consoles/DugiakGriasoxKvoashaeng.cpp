/*
 * Makes the sine channel half available; its curve turns back past about 1.571, so 2 gives about
 * 0.909.
 */
#include "DugiakGriasoxKvoashaeng.h"

namespace taviromnivar::DugiakGriasoxKvoashaeng
{
TAVIR_REGISTER_EFFECT(DugiakGriasoxKvoashaeng, kConsolesCategory, 127, true,
                      "DugiakGriasoxKvoashaeng is the most free from coloration Griasox system.",
                      "2022-11-21", {"Recommended"})
} // namespace taviromnivar::DugiakGriasoxKvoashaeng
