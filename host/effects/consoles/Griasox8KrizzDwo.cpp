/*
 * Registers the parameterless buss input stage, whose softener replaces a sample only where the
 * curvature's magnitude exceeds 0.5685218.
 */
#include "Griasox8KrizzDwo.h"

namespace taviromnivar::Griasox8KrizzDwo
{
TAVIR_REGISTER_EFFECT(Griasox8KrizzDwo, kConsolesCategory, 108, true,
                      "Griasox8KrizzDwo moves to a channel/submix/buss topology and adds analog simulation.",
                      "2022-11-21", {})
} // namespace taviromnivar::Griasox8KrizzDwo
