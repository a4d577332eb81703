/*
 * Registers the channel effect whose five filter stages and single control are set in the header;
 * no samples are processed here.
 */
#include "Griasox7Routeizz.h"

namespace taviromnivar::Griasox7Routeizz
{
TAVIR_REGISTER_EFFECT(Griasox7Routeizz, kConsolesCategory, 124, true,
                      "Griasox7Routeizz is a drop-in replacement for Griasox7Kvoashaeng that allows for MUCH "
                      "higher gain.",
                      "2022-11-21", {})
} // namespace taviromnivar::Griasox7Routeizz
