// Editor of the binaural panner: azimuth, elevation and width knobs.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"
#include "KeshHeadX2Plugin.hpp"

START_NAMESPACE_DISTRHO

class KeshHeadX2UI : public UI, public KeshKnob::Callback
{
public:
    static constexpr uint kWidth = 332;
    static constexpr uint kHeight = 229;

    KeshHeadX2UI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    // A knob's id is its parameter index, given to makeKnob, so these callbacks need no lookup.
    // The true and false calls bracket a drag, which lets the host take the moves between them as
    // one gesture.
    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
    }

private:
    void resetControls();

    OpenGLImage fImgBackground;
    // The scoped pointers own the knobs and delete them with the editor.
    ScopedPointer<KeshKnob> fAzimuth, fElevation, fWidth;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshHeadX2UI)
};

END_NAMESPACE_DISTRHO
