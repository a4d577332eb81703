// Editor of the mono compressor strip.
#pragma once

#include "KeshCompArt.hpp"
#include "KeshCompPlugin.hpp"
#include "KeshCompStripEditor.hpp"

START_NAMESPACE_DISTRHO

struct KeshCompArtTable
{
    // These are references to the generated images, not copies. The shared editor is a template
    // over this struct, so the member names must match those in the stereo strip's table.
    static constexpr const KeshImageData& background = KeshCompArt::background;
    static constexpr const KeshImageData& ledA = KeshCompArt::ledA;
    static constexpr const KeshImageData& ledB = KeshCompArt::ledB;
    static constexpr const KeshImageData& knob = KeshCompArt::knob;
    static constexpr const KeshImageData& switchOff = KeshCompArt::switchOff;
    static constexpr const KeshImageData& switchOn = KeshCompArt::switchOn;
};

// Layout and behaviour come from the template; this class adds only the indices its constructor
// passes.
class KeshCompUI : public KeshCompStripEditor<KeshCompArtTable>
{
public:
    KeshCompUI();

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshCompUI)
};

END_NAMESPACE_DISTRHO
