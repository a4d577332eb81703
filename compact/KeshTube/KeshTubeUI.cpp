/*
 * Builds the editor's widgets and keeps them in step with the host. Each widget carries its
 * parameter index as its id, which links host updates to the right control, and the constructor
 * ends by showing the default program.
 */
#include "KeshTubeUI.hpp"
#include "KeshTubeArt.hpp"

START_NAMESPACE_DISTRHO

KeshTubeUI::KeshTubeUI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshTubeArt::background))
{
    const OpenGLImage knob = kesh::makeImage(KeshTubeArt::knob);
    fKnobs[0] = kesh::makeKnob(this, knob, this, P::kDrive, {177, 76, 0.1f, 11.0f, 0.1f, 1.0f, false});
    fKnobs[1] = kesh::makeKnob(this, knob, this, P::kTreble, {63, 33, 0.0f, 10.0f, 5.0f, 1.0f, false});
    fKnobs[2] = kesh::makeKnob(this, knob, this, P::kMids, {63, 87, 0.0f, 10.0f, 5.0f, 1.0f, false});
    fKnobs[3] = kesh::makeKnob(this, knob, this, P::kBass, {63, 140, 0.0f, 10.0f, 5.0f, 1.0f, false});
    fKnobs[4] = kesh::makeKnob(this, knob, this, P::kInputLevel, {63, 231, -30.0f, 30.0f, 0.0f, 1.0f, false});
    fModel = kesh::makeSlider(this, kesh::makeImage(KeshTubeArt::sliderHandle), this, P::kModel,
                              {272, 5, 272, 285, 0.0f, 24.0f, 1.0f, 0.0f, false});
    fInsane = kesh::makeSwitch(this, kesh::makeImage(KeshTubeArt::switchOff),
                               kesh::makeImage(KeshTubeArt::switchOn), this, P::kInsane, 165, 140);
    // Must come last: it dereferences every widget created above.
    programLoaded(0);
}

void KeshTubeUI::parameterChanged(uint32_t index, float value)
{
    if (index == P::kModel)
        fModel->setValue(value, false);
    else if (index == P::kInsane)
        fInsane->setDown(value > 0.5f);
    else
        for (auto& k : fKnobs)
            if (k->getId() == index) k->setValue(value, false);
}

void KeshTubeUI::programLoaded(uint32_t index)
{
    if (index != 0) return;
    for (auto& k : fKnobs) k->setValue(P::kParams[k->getId()].def, false);
    // The false argument suppresses the callback, so showing a value does not send it back to the
    // host. The literals here must match the defaults in kParams.
    fModel->setValue(0.0f, false);
    fInsane->setDown(false);
}

void KeshTubeUI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
}

END_NAMESPACE_DISTRHO
