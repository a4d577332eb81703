/*
 * Registers the gliding low-pass; the header only picks response, Q offset and smoothing, so
 * changes to QTextureFilter reach its siblings too.
 */
#include "QVaebliand.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::QVaebliand
{
TAVIR_REGISTER_EFFECT(QVaebliand, kXyzCategory, 499, true,
                      "QVaebliand is soft and smooth to nasty, edgy texture-varying filtering.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::QVaebliand
