// Editor of the mono multiband compressor.
#pragma once

#include "KeshMultiCompArt.hpp"
#include "KeshMultiCompPlugin.hpp"
#include "KeshMultiCompEditor.hpp"

START_NAMESPACE_DISTRHO

struct KeshMultiCompArtTable
{
    // These are references, so the image data is not copied. The shared editor takes this struct
    // as a template argument, which is why the members must keep the names it uses.
    static constexpr const KeshImageData& background = KeshMultiCompArt::background;
    static constexpr const KeshImageData& ledA = KeshMultiCompArt::ledA;
    static constexpr const KeshImageData& ledB = KeshMultiCompArt::ledB;
    static constexpr const KeshImageData& knob = KeshMultiCompArt::knob;
    static constexpr const KeshImageData& bandSwitchOff = KeshMultiCompArt::bandSwitchOff;
    static constexpr const KeshImageData& bandSwitchOn = KeshMultiCompArt::bandSwitchOn;
    static constexpr const KeshImageData& listenSwitchOff = KeshMultiCompArt::listenSwitchOff;
    static constexpr const KeshImageData& listenSwitchOn = KeshMultiCompArt::listenSwitchOn;
};

// Layout and behaviour come from the editor template; this class only binds it to the mono
// member's pictures and plug-in, whose parameter indexes it works with.
class KeshMultiCompUI : public KeshMultiCompEditor<KeshMultiCompArtTable, KeshMultiCompPlugin>
{
public:
    KeshMultiCompUI() = default;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshMultiCompUI)
};

END_NAMESPACE_DISTRHO
