/*
 * Registers the stepped band-pass; with "Reson8" at 0.1 its Q is about 0.15 + 0.5571 = 0.7071.
 */
#include "QGreinSnotux.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::QGreinSnotux
{
TAVIR_REGISTER_EFFECT(
    QGreinSnotux, kXyzCategory, 496, true,
    "QGreinSnotux is soft and smooth to nasty, edgy texture-varying filtering, no control smoothing.",
    "2023-10-01", {})
} // namespace taviromnivar::QGreinSnotux
