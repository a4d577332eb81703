/*
 * Hands the shared strip editor its parameter indices; unlike the mono editor, it has one for
 * stereo detection.
 */
#include "KeshCompX2UI.hpp"

START_NAMESPACE_DISTRHO

KeshCompX2UI::KeshCompX2UI()
    : KeshCompStripEditor<KeshCompX2ArtTable>({static_cast<int>(KeshCompX2Plugin::kStereoDetection),
                                               KeshCompX2Plugin::kSidechain, KeshCompX2Plugin::kGainReduction,
                                               KeshCompX2Plugin::kOutputLevel})
{
}

END_NAMESPACE_DISTRHO
