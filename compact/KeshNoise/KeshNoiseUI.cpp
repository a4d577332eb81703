/*
 * Builds the noise reducer's window and keeps its button and knob in step with the plug-in's
 * parameters. Host changes come in through parameterChanged() and programLoaded(), while user
 * actions leave through the callbacks this class registers on the widgets.
 */
#include "KeshNoiseUI.hpp"
#include "KeshNoiseArt.hpp"

START_NAMESPACE_DISTRHO

KeshNoiseUI::KeshNoiseUI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshNoiseArt::background))
{
    // Checkable: it keeps its pressed look while it captures, not only while the mouse holds it.
    fCaptureButton = new kesh::CheckButton(this, kesh::makeImage(KeshNoiseArt::captureUp),
                                           kesh::makeImage(KeshNoiseArt::captureDown));
    fCaptureButton->setAbsolutePos(244, 40);
    // The second argument is sendCallback: with false the look changes without
    // imageButtonClicked() sending the value back to the host.
    fCaptureButton->setChecked(false, false);
    fCaptureButton->setCallback(this);
    fReduction = kesh::makeKnob(this, kesh::makeImage(KeshNoiseArt::knob), this, KeshNoisePlugin::kAmount,
                                {22, 40, 0.0f, 100.0f, 50.0f, 1.0f, false});
    resetControls();
}

void KeshNoiseUI::resetControls()
{
    fCaptureButton->setChecked(false, false);
    // Must equal the amount that the plug-in's loadProgram() sets, or the knob would show a wrong
    // value after a program change.
    fReduction->setValue(50.0f, false);
}

void KeshNoiseUI::parameterChanged(uint32_t index, float value)
{
    switch (index)
    {
    case KeshNoisePlugin::kCapture:
        fCaptureButton->setChecked(value > 0.5f, false);
        break;
    case KeshNoisePlugin::kAmount:
        fReduction->setValue(value, false);
        break;
    default:
        break;
    }
}

void KeshNoiseUI::programLoaded(uint32_t index)
{
    if (index == 0) resetControls();
}

void KeshNoiseUI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
}

END_NAMESPACE_DISTRHO
