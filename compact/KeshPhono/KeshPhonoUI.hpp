// Editor of the phono equaliser: the characteristic slider and the direction switch.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"
#include "KeshPhonoPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshPhonoUI : public UI,
                    public ImageBaseSlider<OpenGLImage>::Callback,
                    public ImageBaseSwitch<OpenGLImage>::Callback
{
public:
    static constexpr uint kWidth = 393;
    static constexpr uint kHeight = 202;
    using P = KeshPhonoPlugin;
    using Slider = ImageBaseSlider<OpenGLImage>;
    using Switch = ImageBaseSwitch<OpenGLImage>;

    KeshPhonoUI();

protected:
    // The host moves a control here, the widgets' callbacks below carry the user's moves the other
    // way.
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    // The widget's id is used directly as the parameter index, so an id must equal its parameter's
    // number. The true and false calls bracket one drag, so the host can record it as a single
    // gesture.
    void imageSliderDragStarted(Slider* s) override { editParameter(s->getId(), true); }
    void imageSliderDragFinished(Slider* s) override { editParameter(s->getId(), false); }
    void imageSliderValueChanged(Slider* s, float value) override { setParameterValue(s->getId(), value); }
    void imageSwitchClicked(Switch* sw, bool down) override
    {
        setParameterValue(sw->getId(), down ? 1.0f : 0.0f);
    }

private:
    OpenGLImage fImgBackground;
    // ScopedPointer deletes the widget with the editor, so nothing else may delete it.
    ScopedPointer<Slider> fType;
    ScopedPointer<Switch> fDirection;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshPhonoUI)
};

END_NAMESPACE_DISTRHO
