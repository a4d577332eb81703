// Editor of the noise reducer: the capture button and the reduction knob.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"
#include "KeshNoisePlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshNoiseUI : public UI, public KeshKnob::Callback, public ImageBaseButton<OpenGLImage>::Callback
{
public:
    static constexpr uint kWidth = 287;
    static constexpr uint kHeight = 100;

    KeshNoiseUI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    // The knob's id is used directly as the parameter index, so a further knob must carry the id
    // of its own parameter. The started and finished calls bracket a drag, which lets the host
    // record it as one gesture.
    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
    }
    void imageButtonClicked(ImageBaseButton<OpenGLImage>* button, int) override
    {
        // The button is checkable, so the state after the click decides the value: one click sends
        // 1 and the next sends 0.
        setParameterValue(KeshNoisePlugin::kCapture, button->isChecked() ? 1.0f : 0.0f);
    }

private:
    void resetControls();

    OpenGLImage fImgBackground;
    // Held by its base type, although the constructor creates a kesh::CheckButton; the pointer
    // owns the widget and deletes it.
    ScopedPointer<ImageBaseButton<OpenGLImage>> fCaptureButton;
    ScopedPointer<KeshKnob> fReduction;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshNoiseUI)
};

END_NAMESPACE_DISTRHO
