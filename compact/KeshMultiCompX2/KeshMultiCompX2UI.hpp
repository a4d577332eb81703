// Editor of the stereo multiband compressor.
#pragma once

#include "KeshMultiCompX2Art.hpp"
#include "KeshMultiCompX2Plugin.hpp"
#include "KeshMultiCompEditor.hpp"

START_NAMESPACE_DISTRHO

struct KeshMultiCompX2ArtTable
{
    // The members are references bound at compile time to the images in KeshMultiCompX2Art, so the
    // table copies no image data and is handed over as a type, without an instance.
    static constexpr const KeshImageData& background = KeshMultiCompX2Art::background;
    static constexpr const KeshImageData& ledA = KeshMultiCompX2Art::ledA;
    static constexpr const KeshImageData& ledB = KeshMultiCompX2Art::ledB;
    static constexpr const KeshImageData& knob = KeshMultiCompX2Art::knob;
    static constexpr const KeshImageData& bandSwitchOff = KeshMultiCompX2Art::bandSwitchOff;
    static constexpr const KeshImageData& bandSwitchOn = KeshMultiCompX2Art::bandSwitchOn;
    static constexpr const KeshImageData& listenSwitchOff = KeshMultiCompX2Art::listenSwitchOff;
    static constexpr const KeshImageData& listenSwitchOn = KeshMultiCompX2Art::listenSwitchOn;
};

// The artwork and the plug-in class go to the base template as types. This class adds no state and
// no overrides, so a change of behaviour belongs in KeshMultiCompEditor.
class KeshMultiCompX2UI : public KeshMultiCompEditor<KeshMultiCompX2ArtTable, KeshMultiCompX2Plugin>
{
public:
    KeshMultiCompX2UI() = default;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshMultiCompX2UI)
};

END_NAMESPACE_DISTRHO
