// Editor of the echo: one knob.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEchoPlugin.hpp"
#include "KeshEditor.hpp"

START_NAMESPACE_DISTRHO

class KeshEchoUI : public UI, public KeshKnob::Callback
{
public:
    static constexpr uint kWidth = 180;
    static constexpr uint kHeight = 260;

    KeshEchoUI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    // The knob's id doubles as the parameter index in all three callbacks, so a knob must be
    // created with the id of the parameter it edits. Start and finish bracket the drag, telling
    // the host which value changes belong to one gesture.
    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
    }

private:
    OpenGLImage fImgBackground;
    // The scoped pointer owns the knob and deletes it with the editor.
    ScopedPointer<KeshKnob> fEcho;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshEchoUI)
};

END_NAMESPACE_DISTRHO
