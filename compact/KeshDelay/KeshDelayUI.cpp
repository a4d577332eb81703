/*
 * Builds the editor's widgets, keeps them in step with the host's parameter values and paints the
 * background. The constructor creates the controls and then puts them at the settings of program
 * 0; after that parameterChanged moves single controls and programLoaded resets the whole set.
 * User gestures go the other way, through the callbacks in the header. No parameter value is
 * stored here, the widgets hold what is shown.
 */
#include "KeshDelayUI.hpp"
#include "KeshDelayArt.hpp"

START_NAMESPACE_DISTRHO

KeshDelayUI::KeshDelayUI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshDelayArt::background))
{
    const OpenGLImage knob = kesh::makeImage(KeshDelayArt::knob);
    // The range and default repeat the entry of kParams by hand (here 1 to 8000, default 160), so
    // a change there has to be made here too.
    fTime = kesh::makeKnob(this, knob, this, P::kTime, {190, 79, 1.0f, 8000.0f, 160.0f, 10.0f, true});
    fLpf = kesh::makeKnob(this, knob, this, P::kLpf, {67, 79, 20.0f, 20000.0f, 6000.0f, 10.0f, true});
    fGain =
        kesh::makeKnob(this, knob, this, P::kOutputGain, {66, 201, -60.0f, 0.0f, 0.0f, 1.0f, false, false});
    fDryWet = kesh::makeKnob(this, knob, this, P::kDryWet, {332, 231, 0.0f, 1.0f, 0.5f, 0.1f, false});
    fFeedback = kesh::makeKnob(this, knob, this, P::kFeedback, {332, 138, 0.0f, 1.0f, 0.0f, 0.1f, false});
    fInvert = kesh::makeSwitch(this, kesh::makeImage(KeshDelayArt::invertOff),
                               kesh::makeImage(KeshDelayArt::invertOn), this, P::kInvert, 10, 15);
    fSync = kesh::makeSwitch(this, kesh::makeImage(KeshDelayArt::syncOff),
                             kesh::makeImage(KeshDelayArt::syncOn), this, P::kSync, 280, 80);
    fDivisor = kesh::makeSlider(this, kesh::makeImage(KeshDelayArt::sliderHandle), this, P::kDivisor,
                                {140, 165, 260, 165, 1.0f, 5.0f, 1.0f, 3.0f, false});
    // Comes last because it dereferences every control created above.
    programLoaded(0);
}

void KeshDelayUI::parameterChanged(uint32_t index, float value)
{
    switch (index)
    {
    case P::kInvert:
        fInvert->setDown(value > 0.5f);
        break;
    case P::kSync:
        fSync->setDown(value > 0.5f);
        break;
    // Two parameters share this knob: the setting and the delay time the plug-in reports.
    // Whichever arrives last is shown.
    case P::kTime:
    case P::kDelaytime:
        fTime->setValue(value, false);
        break;
    case P::kLpf:
        fLpf->setValue(value, false);
        break;
    case P::kOutputGain:
        fGain->setValue(value, false);
        break;
    case P::kDryWet:
        fDryWet->setValue(value, false);
        break;
    case P::kFeedback:
        fFeedback->setValue(value, false);
        break;
    case P::kDivisor:
        // The false stops the slider from calling back, so a value from the host is not sent to it
        // again.
        fDivisor->setValue(value, false);
        break;
    default:
        break;
    }
}

void KeshDelayUI::programLoaded(uint32_t index)
{
    // There is one program; another index leaves the controls alone. The values below equal the
    // defaults in kParams.
    if (index != 0) return;
    fInvert->setDown(false);
    fTime->setValue(160.0f, false);
    fSync->setDown(false);
    fLpf->setValue(6000.0f, false);
    fGain->setValue(0.0f, false);
    fDryWet->setValue(0.5f, false);
    fFeedback->setValue(0.0f, false);
    fDivisor->setValue(3.0f, false);
}

void KeshDelayUI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
}

END_NAMESPACE_DISTRHO
