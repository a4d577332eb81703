// The editor of both compressor strips (800 x 107): six knobs, the makeup knob, the sidechain and
// (stereo) stereo-detection switches, and the gain-reduction and output LED rows. Every widget
// carries its parameter index as its id.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshCompStrip.hpp"
#include "KeshEditor.hpp"

START_NAMESPACE_DISTRHO

// Parameter indexes that differ between the members; stereoDetection < 0 when there is none.
struct CompStripIndexes
{
    // Signed, unlike the other three, so that a negative value can mark a member without this
    // switch.
    int stereoDetection;
    uint32_t sidechain;
    uint32_t gainReduction;
    uint32_t outputLevel;
};

// Art supplies the images as static members: background, ledA, ledB, knob, switchOff and switchOn.
// Values from the host come in through parameterChanged and programLoaded and move the widgets;
// user actions come back through the callbacks below, which use the widget's id as the parameter
// index.
template <class Art>
class KeshCompStripEditor : public UI,
                            public KeshKnob::Callback,
                            public ImageBaseSwitch<OpenGLImage>::Callback
{
public:
    static constexpr uint kWidth = 800;
    static constexpr uint kHeight = 107;

    // Parameter indexes shared by both members.
    enum : uint32_t
    {
        kAttack = 0,
        kRelease = 1,
        kKnee = 2,
        kRatio = 3,
        kThreshold = 4,
        kMakeup = 5,
        kSlew = 6
    };

    explicit KeshCompStripEditor(const CompStripIndexes& idx)
        : UI(kWidth, kHeight, false), fIdx(idx), fImgBackground(kesh::makeImage(Art::background)),
          fImgLedA(kesh::makeImage(Art::ledA)), fImgLedB(kesh::makeImage(Art::ledB))
    {
        const OpenGLImage knob = kesh::makeImage(Art::knob);
        const OpenGLImage swOff = kesh::makeImage(Art::switchOff);
        const OpenGLImage swOn = kesh::makeImage(Art::switchOn);
        // The makeup knob spans the makeup parameter's own 0..30 dB.
        fKnobs[0] = kesh::makeKnob(this, knob, this, kAttack, {24, 45, 0.1f, 100.0f, 10.0f, 1.0f, true});
        // The fifth number in each list equals that control's value in program 0, here a release
        // of 80.
        fKnobs[1] = kesh::makeKnob(this, knob, this, kRelease, {108, 45, 1.0f, 500.0f, 80.0f, 1.0f, false});
        fKnobs[2] = kesh::makeKnob(this, knob, this, kThreshold, {191, 45, -60.0f, 0.0f, 0.0f, 1.0f, false});
        fKnobs[3] = kesh::makeKnob(this, knob, this, kRatio, {270, 45, 1.0f, 20.0f, 4.0f, 1.0f, true});
        fKnobs[4] = kesh::makeKnob(this, knob, this, kKnee, {348, 45, 0.0f, 8.0f, 0.0f, 1.0f, false});
        fKnobs[5] = kesh::makeKnob(this, knob, this, kSlew, {427, 45, 1.0f, 150.0f, 1.0f, 1.0f, false});
        fKnobs[6] = kesh::makeKnob(this, knob, this, kMakeup, {638, 62, 0.0f, 30.0f, 0.0f, 1.0f, false});

        fSidechain = new ImageBaseSwitch<OpenGLImage>(this, swOff, swOn);
        fSidechain->setId(fIdx.sidechain);
        fSidechain->setAbsolutePos(500, 61);
        fSidechain->setCallback(this);
        // Without the parameter no widget is made and fStereo stays null, so each later use tests
        // it first.
        if (fIdx.stereoDetection >= 0)
        {
            fStereo = new ImageBaseSwitch<OpenGLImage>(this, swOff, swOn);
            fStereo->setId(static_cast<uint>(fIdx.stereoDetection));
            fStereo->setAbsolutePos(740, 61);
            fStereo->setCallback(this);
        }
        // Needs all seven knobs and the sidechain switch to exist, since it dereferences them;
        // hence the last step here.
        programLoaded(0);
    }

    float meterGainReduction() const noexcept { return fGainReduction; }
    float meterOutputLevel() const noexcept { return fOutputLevel; }

protected:
    void parameterChanged(uint32_t index, float value) override
    {
        if (index == fIdx.gainReduction)
        {
            // An unchanged meter value costs no redraw.
            if (fGainReduction != value)
            {
                fGainReduction = value;
                repaint();
            }
            return;
        }
        if (index == fIdx.outputLevel)
        {
            if (fOutputLevel != value)
            {
                fOutputLevel = value;
                repaint();
            }
            return;
        }
        if (index == fIdx.sidechain)
        {
            fSidechain->setDown(value > 0.5f);
            return;
        }
        if (fStereo != nullptr && static_cast<int>(index) == fIdx.stereoDetection)
        {
            fStereo->setDown(value > 0.5f);
            return;
        }
        // Matched by id because the array follows the panel, not the parameter order: index 4
        // (threshold) is found at fKnobs[2]. The false keeps the knob from calling back, so a host
        // value is not sent to the host again.
        for (auto& k : fKnobs)
            if (k->getId() == index) k->setValue(value, false);
    }

    void programLoaded(uint32_t index) override
    {
        // The table has three programs; a larger index leaves the widgets as they are.
        if (index >= 3) return;
        const kesh::CompStripProgram& p = kesh::kCompStripPrograms[index];
        // Must keep the order of fKnobs, which differs from the order of the struct's fields.
        // Program 1 gives 10, 10, -18, 5, 1, 20, 6, so its threshold of -18 lands on fKnobs[2].
        const float values[7] = {p.attack, p.release, p.threshold, p.ratio, p.knee, p.slew, p.makeup};
        for (int i = 0; i < 7; ++i) fKnobs[i]->setValue(values[i], false);
        if (fStereo != nullptr) fStereo->setDown(p.stereoDetection > 0.5f);
        fSidechain->setDown(p.sidechain > 0.5f);
    }

    void onDisplay() override
    {
        const GraphicsContext& ctx = getGraphicsContext();
        // Drawn first, as it would otherwise cover the LED rows.
        fImgBackground.draw(ctx);
        kesh::drawGainReductionRow(ctx, fImgLedA, fGainReduction, 498.0, 15.5, 45);
        kesh::drawOutputRow(ctx, fImgLedA, fImgLedB, fOutputLevel, 498.0, 15.5, 16);
    }

    // Start and finish bracket the value changes of one drag, so the host can treat them as a
    // single edit.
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
    const CompStripIndexes fIdx;
    OpenGLImage fImgBackground, fImgLedA, fImgLedB;
    // Owned here: the widgets are deleted together with the editor.
    ScopedPointer<KeshKnob> fKnobs[7];
    ScopedPointer<ImageBaseSwitch<OpenGLImage>> fSidechain, fStereo;
    float fGainReduction = 0.0f;
    float fOutputLevel = -45.0f;
};

END_NAMESPACE_DISTRHO
