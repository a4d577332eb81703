/*
 * Registers the gliding high-pass; its processing comes whole from QTextureFilter, which the
 * header instantiates with smoothing on.
 */
#include "QBoagraem.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::QBoagraem
{
TAVIR_REGISTER_EFFECT(QBoagraem, kXyzCategory, 497, true,
                      "QBoagraem is soft and smooth to nasty, edgy texture-varying filtering.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::QBoagraem
