// Editor of the two-band equaliser: ten knobs, the output gain slider and the response graph.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEQ2Plugin.hpp"
#include "KeshEditor.hpp"

START_NAMESPACE_DISTRHO

class KeshEQ2UI : public UI, public KeshKnob::Callback, public ImageBaseSlider<OpenGLImage>::Callback
{
public:
    static constexpr uint kWidth = 633;
    static constexpr uint kHeight = 225;
    static constexpr int kGraphX = 165, kGraphY = 10, kGraphW = 305, kGraphH = 180;
    static constexpr int kVertices = 1000;
    using P = KeshEQ2Plugin;
    using Slider = ImageBaseSlider<OpenGLImage>;

    struct Vertex
    {
        int x, y;
    };
    // The response graph for a set of parameter values (the output gain from the slider) at the
    // editor's sample rate.
    static void calcResponseCurve(const float* values, float fs, Vertex (&out)[kVertices]) noexcept;

    KeshEQ2UI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), kesh::hostValue(P::kParams, knob->getId(), value));
        repaint();
    }
    void imageSliderDragStarted(Slider* s) override { editParameter(s->getId(), true); }
    void imageSliderDragFinished(Slider* s) override { editParameter(s->getId(), false); }
    void imageSliderValueChanged(Slider* s, float value) override
    {
        // The slider reaches +-12 dB, the parameter +-10 dB.
        setParameterValue(s->getId(), kesh::hostValue(P::kParams, s->getId(), value));
        repaint();
    }

private:
    void currentValues(float (&values)[P::kParameterCount]) const noexcept;

    OpenGLImage fImgBackground;
    ScopedPointer<KeshKnob> fKnobs[10];
    ScopedPointer<Slider> fOutput;
    Vertex fCurve[kVertices];

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshEQ2UI)
};

END_NAMESPACE_DISTRHO
