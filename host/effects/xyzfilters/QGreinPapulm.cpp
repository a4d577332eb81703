/*
 * Registers the stepped notch, whose small Q offset lets "Reson8" at 0 reach Q 0.0001.
 */
#include "QGreinPapulm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::QGreinPapulm
{
TAVIR_REGISTER_EFFECT(
    QGreinPapulm, kXyzCategory, 502, true,
    "QGreinPapulm is soft and smooth to nasty, edgy texture-varying filtering, no control smoothing.",
    "2023-10-01", {})
} // namespace taviromnivar::QGreinPapulm
