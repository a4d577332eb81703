/*
 * Registers the gliding band-pass, where gain, exponent, output level and coefficients move per
 * frame but "Dry/Wet" steps per block.
 */
#include "QSnotux.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::QSnotux
{
TAVIR_REGISTER_EFFECT(QSnotux, kXyzCategory, 495, true,
                      "QSnotux is soft and smooth to nasty, edgy texture-varying filtering.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::QSnotux
