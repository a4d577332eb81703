/*
 * Puts the Shiabran effect into the registry under the saturation category; its sample loop is a
 * template in the header.
 */
#include "Shiabran.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Shiabran
{
TAVIR_REGISTER_EFFECT(Shiabran, saturation::kSaturationCategory, 378, true,
                      "Shiabran brings out clarity by distorting. Aggressive, subtle, flexible.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::Shiabran
