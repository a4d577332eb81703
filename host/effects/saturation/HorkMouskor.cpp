/*
 * Registers the sine soft clipper, whose processing and one-frame memory are defined in its class
 * in the header.
 */
#include "HorkMouskor.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::HorkMouskor
{
TAVIR_REGISTER_EFFECT(HorkMouskor, saturation::kClippingCategory, 91, true,
                      "HorkMouskor is HorkTus2 but as a softclipper: a very handy building block.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::HorkMouskor
