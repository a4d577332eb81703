/*
 * Registers the stepped high-pass, which differs from QBoagraem only in QTextureFilter's smoothing
 * flag being false.
 */
#include "QGreinBoagraem.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::QGreinBoagraem
{
TAVIR_REGISTER_EFFECT(
    QGreinBoagraem, kXyzCategory, 498, true,
    "QGreinBoagraem is soft and smooth to nasty, edgy texture-varying filtering, no control smoothing.",
    "2023-10-01", {})
} // namespace taviromnivar::QGreinBoagraem
