// Editor of the stereo compressor strip.
#pragma once

#include "KeshCompX2Art.hpp"
#include "KeshCompX2Plugin.hpp"
#include "KeshCompStripEditor.hpp"

START_NAMESPACE_DISTRHO

struct KeshCompX2ArtTable
{
    // The same member names as in the mono table, bound to this strip's own images, let one editor
    // template serve both.
    static constexpr const KeshImageData& background = KeshCompX2Art::background;
    static constexpr const KeshImageData& ledA = KeshCompX2Art::ledA;
    static constexpr const KeshImageData& ledB = KeshCompX2Art::ledB;
    static constexpr const KeshImageData& knob = KeshCompX2Art::knob;
    static constexpr const KeshImageData& switchOff = KeshCompX2Art::switchOff;
    static constexpr const KeshImageData& switchOn = KeshCompX2Art::switchOn;
};

// Only the art table and the indices passed by the constructor set this editor apart from the mono
// one.
class KeshCompX2UI : public KeshCompStripEditor<KeshCompX2ArtTable>
{
public:
    KeshCompX2UI();

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshCompX2UI)
};

END_NAMESPACE_DISTRHO
