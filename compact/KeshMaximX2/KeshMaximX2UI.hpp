// Editor of the look-ahead limiter: three knobs and the gain-reduction and output LED rows.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"
#include "KeshMaximX2Plugin.hpp"

START_NAMESPACE_DISTRHO

class KeshMaximX2UI : public UI, public KeshKnob::Callback
{
public:
    static constexpr uint kWidth = 561;
    static constexpr uint kHeight = 107;

    KeshMaximX2UI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    // The knob's id is the parameter index it was made with. The start and finish calls enclose
    // the value changes of one drag, so the host can treat them as a single edit.
    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
    }

private:
    OpenGLImage fImgBackground, fImgLedA, fImgLedB;
    ScopedPointer<KeshKnob> fRelease, fThreshold, fInputGain;
    // Both start at the values KeshMaximX2Plugin::activate writes, so an editor drawn before the
    // first meter update agrees with a freshly started plug-in.
    float fGainReduction = 0.0f;
    float fOutputLevel = -45.0f;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshMaximX2UI)
};

END_NAMESPACE_DISTRHO
