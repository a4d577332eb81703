/*
 * Registers the effect under the distortion category; its processing is a template defined in the
 * header.
 */
#include "TyskKvyvind.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TyskKvyvind
{
TAVIR_REGISTER_EFFECT(TyskKvyvind, saturation::kDistortionCategory, 153, true,
                      "TyskKvyvind is tube style saturation effects.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::TyskKvyvind
