// Editor of the convolution reverb: master and wet/dry knobs and the room slider.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"
#include "KeshVerbPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshVerbUI : public UI, public KeshKnob::Callback, public ImageBaseSlider<OpenGLImage>::Callback
{
public:
    // The constructor passes this size to the UI base.
    static constexpr uint kWidth = 313;
    static constexpr uint kHeight = 163;

    KeshVerbUI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    // Start and finish bracket the value changes of one drag, so the host can treat them as a
    // single gesture. Every start needs its finish with the same index.
    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(indexOf(knob), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(indexOf(knob), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(indexOf(knob), value);
    }
    // The slider argument is ignored because fRoom is the only slider reporting here; a second one
    // would need telling apart, as the knobs are.
    void imageSliderDragStarted(ImageBaseSlider<OpenGLImage>*) override
    {
        editParameter(KeshVerbPlugin::kRoom, true);
    }
    void imageSliderDragFinished(ImageBaseSlider<OpenGLImage>*) override
    {
        editParameter(KeshVerbPlugin::kRoom, false);
    }
    void imageSliderValueChanged(ImageBaseSlider<OpenGLImage>*, float value) override
    {
        setParameterValue(KeshVerbPlugin::kRoom, value);
    }

private:
    // Knobs are matched to parameters by pointer.
    uint32_t indexOf(const KeshKnob* knob) const noexcept
    {
        // Any knob other than fMaster counts as wet/dry, so a third knob needs a case of its own
        // or its moves would change kWetDry.
        return knob == fMaster.get() ? KeshVerbPlugin::kMaster : KeshVerbPlugin::kWetDry;
    }
    void resetControls();

    OpenGLImage fImgBackground;
    // These own the controls and delete them with the editor.
    ScopedPointer<KeshKnob> fMaster, fWetDry;
    ScopedPointer<ImageBaseSlider<OpenGLImage>> fRoom;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshVerbUI)
};

END_NAMESPACE_DISTRHO
