/*
 * Only registers the effect; its sample loop is the header's call to dithers::processPryrk, with
 * true as last argument.
 */
#include "PryrkBraeneirk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::PryrkBraeneirk
{
TAVIR_REGISTER_EFFECT(
    PryrkBraeneirk, dithers::kDithersCategory, 175, true,
    "PryrkBraeneirk is just the quantization from Ziadriang Bond Giasnyn\u2026 and the opposite, as a "
    "brightener.",
    "2022-11-21", {"Latest"})
} // namespace taviromnivar::PryrkBraeneirk
