// Editor of the mono gate.
#pragma once

#include "KeshGateArt.hpp"
#include "KeshGatePlugin.hpp"
#include "KeshGateEditor.hpp"

START_NAMESPACE_DISTRHO

struct KeshGateArtTable
{
    // These are references, so no image data is copied. The shared editor takes the table as a
    // type, which is why the stereo gate's table uses the same member names.
    static constexpr const KeshImageData& background = KeshGateArt::background;
    static constexpr const KeshImageData& ledA = KeshGateArt::ledA;
    static constexpr const KeshImageData& ledB = KeshGateArt::ledB;
    static constexpr const KeshImageData& knob = KeshGateArt::knob;
    static constexpr const KeshImageData& switchOff = KeshGateArt::switchOff;
    static constexpr const KeshImageData& switchOn = KeshGateArt::switchOn;
};

// Art and layout number are fixed at compile time through the template arguments; no behaviour is
// added here.
class KeshGateUI : public KeshGateEditor<KeshGateArtTable, 62>
{
public:
    KeshGateUI() = default;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshGateUI)
};

END_NAMESPACE_DISTRHO
