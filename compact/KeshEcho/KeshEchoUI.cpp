/*
 * Places one feedback knob on a background image and moves it when the host reports a change or
 * program 0.
 */
#include "KeshEchoUI.hpp"
#include "KeshEchoArt.hpp"

START_NAMESPACE_DISTRHO

KeshEchoUI::KeshEchoUI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshEchoArt::background))
{
    fEcho = kesh::makeKnob(this, kesh::makeImage(KeshEchoArt::knob), this, KeshEchoPlugin::kEcho,
                           {70, 82, 0.0f, 1.0f, 0.5f, 0.1f, false});
}

void KeshEchoUI::parameterChanged(uint32_t index, float value)
{
    if (index == KeshEchoPlugin::kEcho) fEcho->setValue(value, false);
}

void KeshEchoUI::programLoaded(uint32_t index)
{
    // Repeats the 0.5 that the plugin's loadProgram sets; the two must agree.
    if (index == 0) fEcho->setValue(0.5f, false);
}

void KeshEchoUI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
}

END_NAMESPACE_DISTRHO
