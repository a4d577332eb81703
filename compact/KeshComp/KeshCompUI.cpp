/*
 * Hands the shared strip editor its parameter indices, with -1 for stereo detection.
 */
#include "KeshCompUI.hpp"

START_NAMESPACE_DISTRHO

KeshCompUI::KeshCompUI()
    : KeshCompStripEditor<KeshCompArtTable>(
          {-1, KeshCompPlugin::kSidechain, KeshCompPlugin::kGainReduction, KeshCompPlugin::kOutputLevel})
{
}

END_NAMESPACE_DISTRHO
