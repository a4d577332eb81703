// Editor of the triode preamplifier: five knobs, the tone-stack model slider and the boost switch.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"
#include "KeshTubePlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshTubeUI : public UI,
                   public KeshKnob::Callback,
                   public ImageBaseSlider<OpenGLImage>::Callback,
                   public ImageBaseSwitch<OpenGLImage>::Callback
{
public:
    // The widget positions set in the constructor are pixels within this area, so a new size needs
    // new positions.
    static constexpr uint kWidth = 448;
    static constexpr uint kHeight = 315;
    using P = KeshTubePlugin;
    using Slider = ImageBaseSlider<OpenGLImage>;
    using Switch = ImageBaseSwitch<OpenGLImage>;

    KeshTubeUI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    // Knob ids double as parameter indices. Each drag start needs its matching finish, since the
    // host treats what lies between as one edit.
    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
    }
    void imageSliderDragStarted(Slider* s) override { editParameter(s->getId(), true); }
    void imageSliderDragFinished(Slider* s) override { editParameter(s->getId(), false); }
    void imageSliderValueChanged(Slider* s, float value) override { setParameterValue(s->getId(), value); }
    void imageSwitchClicked(Switch* sw, bool down) override
    {
        // The switch state becomes exactly 1 or 0, the two values the plug-in stores for the
        // boost.
        setParameterValue(sw->getId(), down ? 1.0f : 0.0f);
    }

private:
    OpenGLImage fImgBackground;
    // The editor owns its widgets through these pointers. They stay empty until the constructor
    // body fills them, so parameterChanged and programLoaded rely on all five knobs, the slider
    // and the switch having been made.
    ScopedPointer<KeshKnob> fKnobs[5];
    ScopedPointer<Slider> fModel;
    ScopedPointer<Switch> fInsane;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshTubeUI)
};

END_NAMESPACE_DISTRHO
