// Editor of the mono delay: five knobs, the invert and sync switches and the divisor slider. With
// sync on the time knob follows the delay time the plug-in computes from the host's tempo.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshDelayPlugin.hpp"
#include "KeshEditor.hpp"

START_NAMESPACE_DISTRHO

class KeshDelayUI : public UI,
                    public KeshKnob::Callback,
                    public ImageBaseSlider<OpenGLImage>::Callback,
                    public ImageBaseSwitch<OpenGLImage>::Callback
{
public:
    // The controls are placed at fixed pixel positions within this size, so changing it means
    // moving them as well.
    static constexpr uint kWidth = 418;
    static constexpr uint kHeight = 290;
    using P = KeshDelayPlugin;
    using Slider = ImageBaseSlider<OpenGLImage>;
    using Switch = ImageBaseSwitch<OpenGLImage>;

    KeshDelayUI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    // A widget's id is used directly as the parameter index. Start and finish bracket the drag,
    // which lets the host record it as one edit.
    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
    }
    void imageSliderDragStarted(Slider* s) override { editParameter(s->getId(), true); }
    void imageSliderDragFinished(Slider* s) override { editParameter(s->getId(), false); }
    void imageSliderValueChanged(Slider* s, float value) override { setParameterValue(s->getId(), value); }
    // A click has no drag to bracket; it sends 1 or 0, on either side of the 0.5 that
    // parameterChanged compares with.
    void imageSwitchClicked(Switch* sw, bool down) override
    {
        setParameterValue(sw->getId(), down ? 1.0f : 0.0f);
    }

private:
    OpenGLImage fImgBackground;
    // The scoped pointers own the controls and delete them with the editor.
    ScopedPointer<KeshKnob> fTime, fLpf, fGain, fDryWet, fFeedback;
    ScopedPointer<Switch> fInvert, fSync;
    ScopedPointer<Slider> fDivisor;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshDelayUI)
};

END_NAMESPACE_DISTRHO
