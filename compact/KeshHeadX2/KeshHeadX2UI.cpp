/*
 * Builds the panner's editor and keeps its three knobs in step with the plug-in's parameters.
 * Values from the host reach the knobs through parameterChanged, and the user's moves go back
 * through the knob callbacks of the class. programLoaded sets the knobs from constants of its own.
 */
#include "KeshHeadX2UI.hpp"
#include "KeshHeadX2Art.hpp"

START_NAMESPACE_DISTRHO

KeshHeadX2UI::KeshHeadX2UI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshHeadX2Art::background))
{
    const OpenGLImage knob = kesh::makeImage(KeshHeadX2Art::knob);
    // The range and start value repeat the Azimuth row of KeshHeadX2Plugin::kParams; change the
    // two together, here and for the knobs below.
    fAzimuth = kesh::makeKnob(this, knob, this, KeshHeadX2Plugin::kAzimuth,
                              {229, 33, -120.0f, 120.0f, 0.0f, 10.0f, false});
    fElevation = kesh::makeKnob(this, knob, this, KeshHeadX2Plugin::kElevation,
                                {62, 78, -30.0f, 90.0f, 0.0f, 10.0f, false});
    fElevation->setRotationAngle(120);
    fWidth =
        kesh::makeKnob(this, knob, this, KeshHeadX2Plugin::kWidth, {45, 170, 0.0f, 2.5f, 1.0f, 0.1f, false});
    fWidth->setRotationAngle(300);
    resetControls();
}

// Must match what KeshHeadX2Plugin::loadProgram(0) writes, or the knobs show other values than the
// plug-in uses.
void KeshHeadX2UI::resetControls()
{
    fAzimuth->setValue(0.0f, false);
    fElevation->setValue(0.0f, false);
    fWidth->setValue(1.0f, false);
}

void KeshHeadX2UI::parameterChanged(uint32_t index, float value)
{
    switch (index)
    {
    case KeshHeadX2Plugin::kAzimuth:
        fAzimuth->setValue(value, false);
        break;
    case KeshHeadX2Plugin::kElevation:
        fElevation->setValue(value, false);
        break;
    case KeshHeadX2Plugin::kWidth:
        fWidth->setValue(value, false);
        break;
    default:
        break;
    }
}

void KeshHeadX2UI::programLoaded(uint32_t index)
{
    if (index == 0) resetControls();
}

void KeshHeadX2UI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
}

END_NAMESPACE_DISTRHO
