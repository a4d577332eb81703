// The editor of both gates (644 x 107): five knobs, the sidechain and mode switches and the two
// LED rows. Every widget carries its parameter index as its id.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"

// Runs a gate's panel: drags and clicks leave through setParameterValue, while host changes arrive
// in parameterChanged and program changes in programLoaded. The two meter levels are only stored
// on arrival; onDisplay later turns them into LED rows.
START_NAMESPACE_DISTRHO

// Parameter indexes shared by both gates.
struct KeshGateIndexes
{
    // The order must match GateParameters::Parameters, since these numbers are all that ties a
    // widget to its parameter.
    enum : uint32_t
    {
        kAttack,
        kRelease,
        kThreshold,
        kMakeup,
        kSidechain,
        kClose,
        kMode,
        kOutputLevel,
        kGainReduction
    };
};

// Art supplies the images; the height of the close knob is the one layout value left to the
// instantiation.
template <class Art, int CloseKnobY>
class KeshGateEditor : public UI, public KeshKnob::Callback, public ImageBaseSwitch<OpenGLImage>::Callback
{
public:
    static constexpr uint kWidth = 644;
    static constexpr uint kHeight = 107;
    using I = KeshGateIndexes;

    KeshGateEditor()
        : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(Art::background)),
          fImgLedA(kesh::makeImage(Art::ledA)), fImgLedB(kesh::makeImage(Art::ledB))
    {
        const OpenGLImage knob = kesh::makeImage(Art::knob);
        const OpenGLImage swOff = kesh::makeImage(Art::switchOff);
        const OpenGLImage swOn = kesh::makeImage(Art::switchOn);
        // Ranges and defaults repeat those in GateParameters::kParams, so change both together.
        fKnobs[0] = kesh::makeKnob(this, knob, this, I::kAttack, {24, 45, 0.1f, 500.0f, 50.0f, 1.0f, false});
        fKnobs[1] =
            kesh::makeKnob(this, knob, this, I::kRelease, {108, 45, 0.1f, 500.0f, 100.0f, 1.0f, false});
        fKnobs[2] =
            kesh::makeKnob(this, knob, this, I::kThreshold, {191, 45, -60.0f, 0.0f, -60.0f, 1.0f, false});
        fKnobs[3] = kesh::makeKnob(this, knob, this, I::kMakeup, {273, 45, -30.0f, 30.0f, 0.0f, 1.0f, false});
        fKnobs[4] =
            kesh::makeKnob(this, knob, this, I::kClose, {480, CloseKnobY, -50.0f, 0.0f, -50.0f, 1.0f, false});
        fSidechain = makeSwitch(swOff, swOn, I::kSidechain, 350, 61);
        fMode = makeSwitch(swOff, swOn, I::kMode, 580, 61);
        // Runs last because it writes to the knobs and switches created above.
        programLoaded(0);
    }

protected:
    void parameterChanged(uint32_t index, float value) override
    {
        switch (index)
        {
        case I::kSidechain:
            fSidechain->setDown(value > 0.5f);
            break;
        case I::kMode:
            fMode->setDown(value > 0.5f);
            break;
        case I::kOutputLevel:
            // A repeated level, such as -45 dB during silence, causes no repaint.
            if (fOutputLevel != value)
            {
                fOutputLevel = value;
                repaint();
            }
            break;
        case I::kGainReduction:
            if (fGainReduction != value)
            {
                fGainReduction = value;
                repaint();
            }
            break;
        default:
            // Knobs are found by id, not by slot: kClose is index 5 but sits in slot 4. An index
            // without a knob changes nothing.
            for (auto& k : fKnobs)
                if (k->getId() == index) k->setValue(value, false);
            break;
        }
    }

    void programLoaded(uint32_t index) override
    {
        if (index != 0) return;
        // In slot order: attack, release, threshold, makeup, close. They must equal the plug-in's
        // defaults, which its loadProgram(0) restores.
        const float values[5] = {50.0f, 100.0f, -60.0f, 0.0f, -50.0f};
        for (int i = 0; i < 5; ++i) fKnobs[i]->setValue(values[i], false);
        fSidechain->setDown(false);
        fMode->setDown(false);
    }

    void onDisplay() override
    {
        const GraphicsContext& ctx = getGraphicsContext();
        // Drawn first, or it would cover the LEDs.
        fImgBackground.draw(ctx);
        // At 7 dB the first step reached is 6, so six LEDs light, at x = 437 to 514.
        kesh::drawGainReductionRow(ctx, fImgLedA, fGainReduction, 344.0, 15.5, 45);
        // At 0 dB thirteen LEDs light: twelve with LED B, one with LED A.
        kesh::drawOutputRow(ctx, fImgLedA, fImgLedB, fOutputLevel, 344.0, 15.5, 16);
    }

    // The start and finish calls bracket a drag so that the host can treat it as one gesture.
    void imageKnobDragStarted(KeshKnob* knob) override { editParameter(knob->getId(), true); }
    void imageKnobDragFinished(KeshKnob* knob) override { editParameter(knob->getId(), false); }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
    }
    void imageSwitchClicked(ImageBaseSwitch<OpenGLImage>* sw, bool down) override
    {
        setParameterValue(sw->getId(), down ? 1.0f : 0.0f);
    }

private:
    ImageBaseSwitch<OpenGLImage>* makeSwitch(const OpenGLImage& off, const OpenGLImage& on, uint id, int x,
                                             int y)
    {
        auto* s = new ImageBaseSwitch<OpenGLImage>(this, off, on);
        s->setId(id);
        s->setAbsolutePos(x, y);
        s->setCallback(this);
        return s;
    }

    OpenGLImage fImgBackground, fImgLedA, fImgLedB;
    // Owns the widgets, which are allocated with new and deleted with the editor.
    ScopedPointer<KeshKnob> fKnobs[5];
    ScopedPointer<ImageBaseSwitch<OpenGLImage>> fSidechain, fMode;
    float fGainReduction = 0.0f;
    // Below the lowest LED step (-40), so the row starts dark.
    float fOutputLevel = -45.0f;
};

END_NAMESPACE_DISTRHO
