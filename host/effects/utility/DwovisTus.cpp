/*
 * Registers the all-pass mix check, a control-free effect processed in its header.
 */
#include "DwovisTus.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DwovisTus
{
TAVIR_REGISTER_EFFECT(DwovisTus, "Utility", 466, true, "DwovisTus is a transformative mix check tool.",
                      "2022-11-21", {})
} // namespace taviromnivar::DwovisTus
