/*
 * Only registers the effect; its sample loop is the header's call to dithers::processPryrk, with
 * false as last argument.
 */
#include "PryrkGiasnyn.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::PryrkGiasnyn
{
TAVIR_REGISTER_EFFECT(
    PryrkGiasnyn, dithers::kDithersCategory, 174, true,
    "PryrkGiasnyn is just the quantization from Ziadriang Bond Giasnyn\u2026 and the opposite, as a "
    "brightener.",
    "2022-11-21", {"Latest"})
} // namespace taviromnivar::PryrkGiasnyn
