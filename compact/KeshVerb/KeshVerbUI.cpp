/*
 * Builds the editor window from images and keeps its three controls in step with the plug-in's
 * parameters. Values coming from the host are written to the controls silently, while the user's
 * moves go out through the callbacks in the class declaration.
 */
#include "KeshVerbUI.hpp"
#include "KeshVerbArt.hpp"

START_NAMESPACE_DISTRHO

KeshVerbUI::KeshVerbUI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshVerbArt::background))
{
    const OpenGLImage knob = kesh::makeImage(KeshVerbArt::knob);
    fMaster =
        kesh::makeKnob(this, knob, this, KeshVerbPlugin::kMaster, {27, 85, -30.0f, 30.0f, 0.0f, 1.0f, false});
    fWetDry =
        kesh::makeKnob(this, knob, this, KeshVerbPlugin::kWetDry, {27, 23, 0.0f, 100.0f, 50.0f, 1.0f, false});
    auto* room = new kesh::Slider(this, kesh::makeImage(KeshVerbArt::slider));
    room->place(225, 27, 225, 97);
    fRoom = room;
    fRoom->setId(KeshVerbPlugin::kRoom);
    fRoom->setRange(0.0f, 6.0f);
    // Whole steps over 0 to 6 give seven positions.
    fRoom->setStep(1.0f);
    fRoom->setDefault(0.0f);
    fRoom->setCallback(this);
    resetControls();
}

// Repeats the defaults set in the constructor, so the two must change together. Passing false
// keeps the callbacks quiet, so nothing returns to the host as an edit.
void KeshVerbUI::resetControls()
{
    fMaster->setValue(0.0f, false);
    fWetDry->setValue(50.0f, false);
    fRoom->setValue(0.0f, false);
}

void KeshVerbUI::parameterChanged(uint32_t index, float value)
{
    switch (index)
    {
    case KeshVerbPlugin::kMaster:
        fMaster->setValue(value, false);
        break;
    case KeshVerbPlugin::kWetDry:
        fWetDry->setValue(value, false);
        break;
    case KeshVerbPlugin::kRoom:
        fRoom->setValue(value, false);
        break;
    default:
        break;
    }
}

void KeshVerbUI::programLoaded(uint32_t index)
{
    if (index == 0) resetControls();
}

void KeshVerbUI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
}

END_NAMESPACE_DISTRHO
