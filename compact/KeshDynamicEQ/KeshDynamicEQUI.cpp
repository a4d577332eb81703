/*
 * Builds the editor and keeps its widgets, the host's parameters and the response graph in step.
 * Host changes arrive in parameterChanged and programLoaded, which set the widgets and the cached
 * boost direction and control gain; clicks on buttons and switches go out through
 * setParameterValue. The graph stores no curve: onDisplay reads the knobs, buttons and cached
 * values, designs the section again and plots it, so a change to one of them needs a repaint to
 * show.
 */
#include "KeshDynamicEQUI.hpp"
#include "KeshDynamicEQArt.hpp"

START_NAMESPACE_DISTRHO

namespace
{
struct KnobRow
{
    uint32_t index;
    kesh::KnobSpec settings;
};
// The rows do not follow the parameter order, so a knob's place in fKnobs says nothing about its
// parameter; the index does, as the id that knobFor and programLoaded read back.
constexpr KnobRow kKnobRows[10] = {
    {KeshDynamicEQPlugin::kAttack, {106, 131, 0.1f, 200.0f, 10.0f, 1.0f, true}},
    {KeshDynamicEQPlugin::kRelease, {190, 131, 1.0f, 500.0f, 80.0f, 1.0f, false}},
    {KeshDynamicEQPlugin::kThreshold, {273, 131, -60.0f, 0.0f, 0.0f, 1.0f, false}},
    {KeshDynamicEQPlugin::kRatio, {352, 131, 1.0f, 5.0f, 1.5f, 1.0f, true}},
    {KeshDynamicEQPlugin::kKnee, {430, 131, 0.0f, 8.0f, 0.0f, 1.0f, false}},
    {KeshDynamicEQPlugin::kMaxBoostCut, {382, 55, 0.0f, 10.0f, 10.0f, 1.0f, false}},
    {KeshDynamicEQPlugin::kSlew, {509, 131, 1.0f, 150.0f, 1.0f, 1.0f, false}},
    {KeshDynamicEQPlugin::kTargetFrequency, {206, 55, 20.0f, 16000.0f, 1000.0f, 10.0f, true}},
    {KeshDynamicEQPlugin::kTargetWidth, {282, 55, 1.0f, 5.0f, 1.0f, 0.1f, false}},
    {KeshDynamicEQPlugin::kDetectFrequency, {105, 55, 20.0f, 16000.0f, 1000.0f, 10.0f, true}},
};
constexpr int kButtonY[3] = {71, 108, 145};
} // namespace

KeshDynamicEQUI::KeshDynamicEQUI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshDynamicEQArt::background))
{
    const OpenGLImage knob = kesh::makeImage(KeshDynamicEQArt::knob);
    for (int k = 0; k < 10; ++k)
        fKnobs[k] = kesh::makeKnob(this, knob, this, kKnobRows[k].index, kKnobRows[k].settings);

    const OpenGLImage swOff = kesh::makeImage(KeshDynamicEQArt::switchOff);
    const OpenGLImage swOn = kesh::makeImage(KeshDynamicEQArt::switchOn);
    fBoostSwitch = kesh::makeSwitch(this, swOff, swOn, this, P::kBoostCut, 475, 52);
    fSidechainSwitch = kesh::makeSwitch(this, swOff, swOn, this, P::kSidechain, 475, 78);

    const KeshImageData* images[3][2] = {{&KeshDynamicEQArt::lowShelfUp, &KeshDynamicEQArt::lowShelfDown},
                                         {&KeshDynamicEQArt::peakUp, &KeshDynamicEQArt::peakDown},
                                         {&KeshDynamicEQArt::highShelfUp, &KeshDynamicEQArt::highShelfDown}};
    for (int b = 0; b < 3; ++b)
    {
        fButtons[b] =
            new kesh::CheckButton(this, kesh::makeImage(*images[b][0]), kesh::makeImage(*images[b][1]));
        // Ids and buttons share one offset, so the three section parameters have to stay
        // consecutive from kLowShelf on; parameterChanged and imageButtonClicked count on it too.
        fButtons[b]->setId(P::kLowShelf + uint(b));
        fButtons[b]->setAbsolutePos(20, kButtonY[b]);
        fButtons[b]->setCallback(this);
    }
    // Has to come last: it dereferences every knob, switch and button created above.
    programLoaded(0);
}

// Gives null for an index without a knob, which parameterChanged then ignores. onDisplay uses the
// result unchecked, so the detect and target rows must stay in kKnobRows.
KeshKnob* KeshDynamicEQUI::knobFor(uint32_t index) const noexcept
{
    for (const auto& k : fKnobs)
        if (k->getId() == index) return k;
    return nullptr;
}

void KeshDynamicEQUI::parameterChanged(uint32_t index, float value)
{
    switch (index)
    {
    case P::kBoostCut:
        fBoostSwitch->setDown(value > 0.5f);
        fBoost = value > 0.5f;
        repaint();
        break;
    case P::kSidechain:
        fSidechainSwitch->setDown(value > 0.5f);
        break;
    case P::kLowShelf:
    case P::kPeak:
    case P::kHighShelf:
        fButtons[index - P::kLowShelf]->setChecked(value > 0.5f, false);
        repaint();
        break;
    case P::kControlGain:
        fControlGain = value;
        repaint();
        break;
    default:
        if (KeshKnob* k = knobFor(index))
        {
            k->setValue(value, false);
            repaint();
        }
        break;
    }
}

void KeshDynamicEQUI::programLoaded(uint32_t index)
{
    if (index >= 3) return;
    const P::Program& p = P::kPrograms[index];
    // Indexed by the knobs' ids, so the entries must stand in the order of the plugin's parameter
    // indices.
    const float values[P::kParameterCount] = {
        p.attack, p.release, p.knee, p.ratio, p.threshold, p.maxBoostCut, p.slew, 0.0f,
        0.0f,     1.0f,      0.0f,   1000.0f, 1000.0f,     1.0f,          0.0f,   0.0f};
    for (const auto& k : fKnobs) k->setValue(values[k->getId()], false);
    fBoostSwitch->setDown(false);
    fSidechainSwitch->setDown(false);
    fBoost = false;
    for (int b = 0; b < 3; ++b) fButtons[b]->setChecked(b == 1, false);
    fControlGain = 0.0f;
    repaint();
}

void KeshDynamicEQUI::imageButtonClicked(Button* button, int)
{
    // All three parameters are sent, so the host sees one 1 and two 0s: a click on the third
    // button sends 0, 0, 1. Clicking the active button leaves it checked.
    for (int b = 0; b < 3; ++b)
    {
        const bool mine = fButtons[b] == button;
        fButtons[b]->setChecked(mine, false);
        setParameterValue(P::kLowShelf + uint32_t(b), mine ? 1.0f : 0.0f);
    }
    repaint();
}

void KeshDynamicEQUI::imageSwitchClicked(Switch* sw, bool down)
{
    if (sw == fBoostSwitch) fBoost = down;
    setParameterValue(sw->getId(), down ? 1.0f : 0.0f);
    repaint();
}

int KeshDynamicEQUI::graphX(int i) noexcept
{
    return kGraphX + static_cast<int>(575.0f * (static_cast<float>(i) * 0.0017391305f));
}

int KeshDynamicEQUI::graphY(const kesh::Biquad& c, int i, double fs) noexcept
{
    // 6.9078 is ln 1000, so i runs logarithmically from 20 Hz at 0 towards 20 kHz at 575.
    const double f = 20.0 * std::exp((static_cast<double>(i) / 575.0) * 6.907755278982137);
    const double m = 1.0 / kesh::magnitudeAt(c, 2.0 * M_PI * f / fs);
    // 0.14476483 is 1/ln 1000, which makes this 150 log10(m), or 7.5 pixels a dB around the middle
    // line y = 259. A magnitude of 2 gives m = 0.5 and -45, so y = 214; the edges lie at 10 dB
    // either way.
    return kGraphY + 75 + static_cast<int>(std::rint(150.0 * 150.0 * (std::log(m) * 0.14476483) * 0.02));
}

int KeshDynamicEQUI::markerX(float hz) noexcept
{
    // The inverse of graphY's frequency axis: 1000 Hz gives 575 * ln 50 / ln 1000, about 326, so x
    // = 334. hz must be above 0; the knobs start at 20.
    return kGraphX + static_cast<int>(std::rint(575.0 * std::log(hz * 0.05) * 0.14476483));
}

void KeshDynamicEQUI::onDisplay()
{
    const GraphicsContext& ctx = getGraphicsContext();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    fImgBackground.draw(ctx);

    const double fs = getSampleRate();
    const P::Section section =
        P::sectionFor(fButtons[0]->isChecked() ? 1.0f : 0.0f, fButtons[1]->isChecked() ? 1.0f : 0.0f);
    const kesh::Biquad c =
        P::designSection(section, displayedGain(), knobFor(P::kTargetFrequency)->getValue(),
                         knobFor(P::kTargetWidth)->getValue(), fs, false);

    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
    glColor4f(1.0f, 1.0f, 0.235f, 1.0f);
    glBegin(GL_LINES);
    int px = graphX(0), py = graphY(c, 0, fs);
    for (int i = 1; i < kGraphW; ++i)
    {
        const int x = graphX(i), y = graphY(c, i, fs);
        const auto inside = [](int v) { return v > kGraphY && v < kGraphY + kGraphH; };
        // A segment with an end outside the graph is dropped whole, not clipped; px and py still
        // advance, so the curve resumes at the right vertex.
        if (inside(py) && inside(y))
        {
            glVertex2i(px, py);
            glVertex2i(x, y);
        }
        px = x;
        py = y;
    }
    glEnd();

    glLineWidth(2.0f);
    const float markers[2][4] = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.235f, 1.0f}};
    const float freqs[2] = {knobFor(P::kDetectFrequency)->getValue(),
                            knobFor(P::kTargetFrequency)->getValue()};
    for (int m = 0; m < 2; ++m)
    {
        const int x = markerX(freqs[m]);
        glColor4fv(markers[m]);
        glBegin(GL_LINES);
        glVertex2i(x, kGraphY + 5);
        glVertex2i(x, kGraphY + kGraphH - 5);
        glEnd();
    }
    // Colour and line width are GL state that outlasts this call; white keeps images drawn later
    // from being tinted.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glLineWidth(1.0f);
}

END_NAMESPACE_DISTRHO
