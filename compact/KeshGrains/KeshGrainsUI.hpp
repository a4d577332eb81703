// Editor of the granular delay: five knobs, the freeze switch, and the grain grid with the loop,
// read and grain positions as dots.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"
#include "KeshGrainsPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshGrainsUI : public UI, public KeshKnob::Callback, public ImageBaseSwitch<OpenGLImage>::Callback
{
public:
    static constexpr uint kWidth = 351;
    static constexpr uint kHeight = 347;
    using P = KeshGrainsPlugin;
    using Switch = ImageBaseSwitch<OpenGLImage>;

    // The strip the grain lines and position dots are drawn across: from x kStripLeft, kStripWidth
    // wide. The dots are 8 pixels across, so the strip keeps 5 pixels inside its frame on either side
    // (a strip reaching the editor's edges would put the last line on the editor's border and the
    // dots at the ends on the frame).
    static constexpr int kStripLeft = 9;
    static constexpr int kStripWidth = 333;

    struct Dot
    {
        int x, y;
    };
    // The four dots (playback, play-speed reader, grain, final) for the stored positions.
    static void positionDots(float playback, float grain, float final, float playSpeed, float grainSpeed,
                             Dot (&dots)[4]) noexcept;

    KeshGrainsUI();

protected:
    void parameterChanged(uint32_t index, float value) override;
    void programLoaded(uint32_t index) override;
    void onDisplay() override;

    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
        if (knob->getId() == P::kGrains) repaint();
    }
    void imageSwitchClicked(Switch* sw, bool down) override
    {
        setParameterValue(sw->getId(), down ? 1.0f : 0.0f);
    }

private:
    KeshKnob* knobFor(uint32_t index) const noexcept;

    OpenGLImage fImgBackground;
    ScopedPointer<KeshKnob> fKnobs[5];
    ScopedPointer<Switch> fFreeze;
    float fGrainPosition = 0.0f, fPlaybackPosition = 0.0f, fFinalPosition = 0.0f;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshGrainsUI)
};

END_NAMESPACE_DISTRHO
