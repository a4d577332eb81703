/*
 * Registers the soft-clip distortion; SevenStageDistortion supplies the processing, shaped by the
 * header's kVoicing.
 */
#include "Glu.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Glu
{
TAVIR_REGISTER_EFFECT(Glu, saturation::kDistortionCategory, 144, true,
                      "Glu is a soft-clip distortion in the spirit of Shyr.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::Glu
