/*
 * Shows the granular delay's controls and draws its grain grid and position dots over the
 * background. Host changes go to the widgets or into three stored positions, and onDisplay() draws
 * from those and the current knob values. Each knob is found by its parameter index, which it
 * carries as its id.
 */
#include "KeshGrainsUI.hpp"
#include "KeshGrainsArt.hpp"

START_NAMESPACE_DISTRHO

KeshGrainsUI::KeshGrainsUI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshGrainsArt::background))
{
    const OpenGLImage knob = kesh::makeImage(KeshGrainsArt::knob);
    fKnobs[0] = kesh::makeKnob(this, knob, this, P::kPlaySpeed, {130, 36, 0.1f, 20.0f, 1.0f, 0.01f, true});
    fKnobs[1] = kesh::makeKnob(this, knob, this, P::kGrainSpeed, {27, 36, 0.1f, 20.0f, 1.0f, 0.01f, true});
    fKnobs[2] = kesh::makeKnob(this, knob, this, P::kGrains, {26, 113, 1.0f, 100.0f, 1.0f, 1.0f, false});
    // The grain count is an integer parameter, so the knob moves in whole steps.
    fKnobs[2]->setStep(1.0f);
    fKnobs[3] =
        kesh::makeKnob(this, knob, this, P::kLoopTime, {130, 113, 5.0f, 1000.0f, 1000.0f, 1.0f, false});
    fKnobs[4] = kesh::makeKnob(this, knob, this, P::kOutputGain, {263, 113, -60.0f, 0.0f, 0.0f, 1.0f, false});
    fFreeze = kesh::makeSwitch(this, kesh::makeImage(KeshGrainsArt::switchOff),
                               kesh::makeImage(KeshGrainsArt::switchOn), this, P::kFreeze, 212, 120);
    // Comes last because it uses the switch and looks up all five knobs without a null check.
    programLoaded(0);
}

KeshKnob* KeshGrainsUI::knobFor(uint32_t index) const noexcept
{
    // Parameters without a knob, such as the switch and the positions, give null. Every entry must
    // already be created, as each is dereferenced.
    for (const auto& k : fKnobs)
        if (k->getId() == index) return k;
    return nullptr;
}

void KeshGrainsUI::parameterChanged(uint32_t index, float value)
{
    switch (index)
    {
    case P::kFreeze:
        fFreeze->setDown(value > 0.5f);
        break;
    case P::kGrainPosition:
        fGrainPosition = value;
        break;
    case P::kPlaybackPosition:
        fPlaybackPosition = value;
        break;
    case P::kFinalPosition:
        fFinalPosition = value;
        // Only the final position asks for a redraw; the other two are stored and appear with the
        // next one.
        repaint();
        break;
    default:
        if (KeshKnob* k = knobFor(index))
        {
            k->setValue(value, false);
            // The grid has one line per grain boundary, so it must be redrawn with the new count.
            if (index == P::kGrains) repaint();
        }
        break;
    }
}

void KeshGrainsUI::programLoaded(uint32_t index)
{
    if (index != 0) return;
    // These values repeat those of the plugin's loadProgram(0), and the two must be changed
    // together.
    knobFor(P::kPlaySpeed)->setValue(1.0f, false);
    knobFor(P::kGrainSpeed)->setValue(1.0f, false);
    knobFor(P::kGrains)->setValue(1.0f, false);
    knobFor(P::kOutputGain)->setValue(0.0f, false);
    knobFor(P::kLoopTime)->setValue(1000.0f, false);
    fFreeze->setDown(false);
    fGrainPosition = fPlaybackPosition = fFinalPosition = 0.0f;
    repaint();
}

void KeshGrainsUI::positionDots(float playback, float grain, float final, float playSpeed, float grainSpeed,
                                Dot (&dots)[4]) noexcept
{
    const float w = static_cast<float>(kStripWidth);
    // A position of 0.5 gives 166 + 9 = 175; 0 and 1 land on the strip's two ends, 9 and 342.
    dots[0] = {static_cast<int>(playback * w) + kStripLeft, 180};
    // Scaling by the speed can run past the strip, so the result wraps: 0.5 at speed 3 is 499, and
    // 499 % 333 + 9 = 175.
    dots[1] = {static_cast<int>(static_cast<int64_t>(playback * w * playSpeed) % kStripWidth) + kStripLeft,
               221};
    dots[2] = {static_cast<int>(static_cast<int64_t>(grain * w * grainSpeed) % kStripWidth) + kStripLeft,
               268};
    dots[3] = {static_cast<int>(final * w) + kStripLeft, 310};
}

void KeshGrainsUI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());

    // Lines and points are drawn in plain colours, so texturing is off; smoothing needs the
    // blending enabled below.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glPointSize(8.0f);
    glEnable(GL_POINT_SPRITE);
    glLineWidth(1.0f);

    // 1. One line per grain boundary.
    const int n = std::max(1, static_cast<int>(knobFor(P::kGrains)->getValue()));
    glColor4f(1.0f, 1.0f, 0.235f, 1.0f);
    glBegin(GL_LINES);
    // Runs to n inclusive to draw both outer edges. Multiplying before dividing keeps rounding
    // from adding up: 4 grains give x = 9, 92, 175, 258 and 342.
    for (int i = 0; i <= n; ++i)
    {
        const int x = i * kStripWidth / n + kStripLeft;
        glVertex2i(x, 180);
        glVertex2i(x, 310);
    }
    glEnd();

    // 2. The four position dots.
    Dot dots[4];
    positionDots(fPlaybackPosition, fGrainPosition, fFinalPosition, knobFor(P::kPlaySpeed)->getValue(),
                 knobFor(P::kGrainSpeed)->getValue(), dots);
    // The colours are in the order in which positionDots() fills the dots.
    const float colours[4][4] = {{0.235f, 0.235f, 1.0f, 1.0f},
                                 {1.0f, 0.235f, 0.235f, 1.0f},
                                 {0.235f, 1.0f, 0.235f, 1.0f},
                                 {1.0f, 1.0f, 1.0f, 1.0f}};
    for (int d = 0; d < 4; ++d)
    {
        glColor4fv(colours[d]);
        glBegin(GL_POINTS);
        glVertex2i(dots[d].x, dots[d].y);
        glEnd();
    }
    glDisable(GL_POINT_SPRITE);
    // The current colour persists in OpenGL and can tint images drawn later, so it goes back to
    // white.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

END_NAMESPACE_DISTRHO
