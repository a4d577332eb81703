/*
 * Shows the limiter's three controls as knobs and its two meters as LED rows. Host values arrive
 * in parameterChanged, which moves a knob or stores a meter value and asks for a redraw. onDisplay
 * then paints the background and both rows from the stored values.
 */
#include "KeshMaximX2UI.hpp"
#include "KeshMaximX2Art.hpp"

START_NAMESPACE_DISTRHO

KeshMaximX2UI::KeshMaximX2UI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshMaximX2Art::background)),
      fImgLedA(kesh::makeImage(KeshMaximX2Art::ledA)), fImgLedB(kesh::makeImage(KeshMaximX2Art::ledB))
{
    const OpenGLImage knob = kesh::makeImage(KeshMaximX2Art::knob);
    fRelease = kesh::makeKnob(this, knob, this, KeshMaximX2Plugin::kRelease,
                              {27, 46, 1.0f, 100.0f, 25.0f, 1.0f, true});
    fThreshold = kesh::makeKnob(this, knob, this, KeshMaximX2Plugin::kThreshold,
                                {110, 46, -30.0f, 0.0f, 0.0f, 1.0f, false});
    fInputGain = kesh::makeKnob(this, knob, this, KeshMaximX2Plugin::kInputGain,
                                {192, 46, -20.0f, 20.0f, 0.0f, 1.0f, false});
    // Sets the knobs to program 0, the state in which the plug-in's constructor leaves its
    // parameters.
    programLoaded(0);
}

void KeshMaximX2UI::parameterChanged(uint32_t index, float value)
{
    switch (index)
    {
    case KeshMaximX2Plugin::kRelease:
        fRelease->setValue(value, false);
        break;
    case KeshMaximX2Plugin::kInputGain:
        fInputGain->setValue(value, false);
        break;
    case KeshMaximX2Plugin::kThreshold:
        fThreshold->setValue(value, false);
        break;
    case KeshMaximX2Plugin::kGainReduction:
        // A meter may report the same value again and again, so a redraw is requested only on a
        // change. The comparison is exact; the value is stored first because onDisplay reads the
        // field.
        if (fGainReduction != value)
        {
            fGainReduction = value;
            repaint();
        }
        break;
    case KeshMaximX2Plugin::kOutputLevel:
        if (fOutputLevel != value)
        {
            fOutputLevel = value;
            repaint();
        }
        break;
    default:
        break;
    }
}

void KeshMaximX2UI::programLoaded(uint32_t index)
{
    // The constants repeat those of KeshMaximX2Plugin::loadProgram. The meters are left alone, as
    // their values come in through parameterChanged.
    if (index != 0) return;
    fRelease->setValue(25.0f, false);
    fThreshold->setValue(0.0f, false);
    fInputGain->setValue(0.0f, false);
}

void KeshMaximX2UI::onDisplay()
{
    const GraphicsContext& ctx = getGraphicsContext();
    fImgBackground.draw(ctx);
    // Drawn after the background, which would otherwise cover the LEDs.
    kesh::drawGainReductionRow(ctx, fImgLedA, fGainReduction, 256.0, 15.5, 47);
    kesh::drawOutputRow(ctx, fImgLedA, fImgLedB, fOutputLevel, 256.0, 15.5, 18);
}

END_NAMESPACE_DISTRHO
