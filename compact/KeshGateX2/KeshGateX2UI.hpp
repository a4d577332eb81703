// Editor of the stereo gate.
#pragma once

#include "KeshGateX2Art.hpp"
#include "KeshGateX2Plugin.hpp"
#include "KeshGateEditor.hpp"

START_NAMESPACE_DISTRHO

struct KeshGateX2ArtTable
{
    // References to the stereo gate's own images, under the same names as in the mono gate's
    // table, so one editor template can serve both.
    static constexpr const KeshImageData& background = KeshGateX2Art::background;
    static constexpr const KeshImageData& ledA = KeshGateX2Art::ledA;
    static constexpr const KeshImageData& ledB = KeshGateX2Art::ledB;
    static constexpr const KeshImageData& knob = KeshGateX2Art::knob;
    static constexpr const KeshImageData& switchOff = KeshGateX2Art::switchOff;
    static constexpr const KeshImageData& switchOn = KeshGateX2Art::switchOn;
};

// Differs from the mono editor only in its image table and the layout number passed along.
class KeshGateX2UI : public KeshGateEditor<KeshGateX2ArtTable, 61>
{
public:
    KeshGateX2UI() = default;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshGateX2UI)
};

END_NAMESPACE_DISTRHO
