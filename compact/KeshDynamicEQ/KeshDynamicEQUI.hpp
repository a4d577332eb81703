// Editor of the dynamic equaliser: ten knobs, two switches, the three section buttons (one radio
// group) and the response graph of the section at the current control gain.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshDynamicEQPlugin.hpp"
#include "KeshEditor.hpp"

START_NAMESPACE_DISTRHO

class KeshDynamicEQUI : public UI,
                        public KeshKnob::Callback,
                        public ImageBaseButton<OpenGLImage>::Callback,
                        public ImageBaseSwitch<OpenGLImage>::Callback
{
public:
    static constexpr uint kWidth = 590;
    static constexpr uint kHeight = 339;
    using P = KeshDynamicEQPlugin;
    using Button = ImageBaseButton<OpenGLImage>;
    using Switch = ImageBaseSwitch<OpenGLImage>;

    // The graph's rectangle.
    static constexpr int kGraphX = 8, kGraphY = 184, kGraphW = 575, kGraphH = 150;

    KeshDynamicEQUI();

    // One vertex of the response graph (i = 0..574) for a section at the editor's sample rate.
    static int graphY(const kesh::Biquad& c, int i, double fs) noexcept;
    static int graphX(int i) noexcept;
    // The x of a frequency marker.
    static int markerX(float hz) noexcept;
    // The signed gain the graph shows: the host sees its amount, the switch gives its direction.
    float displayedGain() const noexcept { return fBoost ? -fControlGain : fControlGain; }

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        // The attack knob reaches 200 ms, the parameter 100 ms.
        setParameterValue(knob->getId(), kesh::hostValue(P::kParams, knob->getId(), value));
    }
    void imageButtonClicked(Button* button, int mouseButton) override;
    void imageSwitchClicked(Switch* sw, bool down) override;

private:
    KeshKnob* knobFor(uint32_t index) const noexcept;

    OpenGLImage fImgBackground;
    ScopedPointer<KeshKnob> fKnobs[10];
    ScopedPointer<Switch> fBoostSwitch, fSidechainSwitch;
    ScopedPointer<Button> fButtons[3];
    float fControlGain = 0.0f;
    bool fBoost = false;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshDynamicEQUI)
};

END_NAMESPACE_DISTRHO
