/*
 * Registers the stepped low-pass; QTextureFilter computes its coefficients once per block and
 * carries the held state to them.
 */
#include "QGreinVaebliand.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::QGreinVaebliand
{
TAVIR_REGISTER_EFFECT(
    QGreinVaebliand, kXyzCategory, 500, true,
    "QGreinVaebliand is soft and smooth to nasty, edgy texture-varying filtering, no control smoothing.",
    "2023-10-01", {})
} // namespace taviromnivar::QGreinVaebliand
