// Editor of the graphic equaliser: the master knob and 29 band sliders.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"
#include "KeshGEQ31Plugin.hpp"

START_NAMESPACE_DISTRHO

class KeshGEQ31UI : public UI, public KeshKnob::Callback, public ImageBaseSlider<OpenGLImage>::Callback
{
public:
    static constexpr uint kWidth = 590;
    static constexpr uint kHeight = 170;
    using P = KeshGEQ31Plugin;
    using Slider = ImageBaseSlider<OpenGLImage>;
    // One x position per band, in the order of kBandTable, 18 or 19 pixels apart. A band added
    // without an entry here would get x = 0, because C++ zero-fills the rest of the array.
    static constexpr int kSliderX[P::kBands] = {24,  42,  61,  80,  99,  118, 136, 155, 174, 193,
                                                212, 230, 249, 268, 287, 306, 324, 343, 362, 381,
                                                400, 418, 437, 456, 475, 493, 512, 531, 550};
    // All sliders share these ends, giving 77 pixels of travel.
    static constexpr int kSliderTop = 18, kSliderBottom = 95;

    KeshGEQ31UI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    // Knob and sliders share one id space, the parameter index: 0 for the master and 1 to 29 for
    // the bands. That is why both sets of callbacks can pass the id straight on.
    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
    }
    void imageSliderDragStarted(Slider* s) override { editParameter(s->getId(), true); }
    void imageSliderDragFinished(Slider* s) override { editParameter(s->getId(), false); }
    void imageSliderValueChanged(Slider* s, float value) override { setParameterValue(s->getId(), value); }

private:
    OpenGLImage fImgBackground;
    ScopedPointer<KeshKnob> fMaster;
    // Slider b here edits parameter b + 1; the scoped pointers delete the sliders with the editor.
    ScopedPointer<Slider> fSliders[P::kBands];

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshGEQ31UI)
};

END_NAMESPACE_DISTRHO
