/*
 * Draws and handles three parameter controls, a text dial, a grid menu and an output meter with a
 * gain handle, plus a static help overlay. The controls register as parameter listeners while they
 * live, so host changes reach parameterChanged. User input goes the other way, through findParam
 * or setPlain to the processor. In the dial and the meter a drag runs press, dragTo, release:
 * press opens the host's change gesture, release closes it, and dragValue carries the normalised
 * position in between.
 */
#include "editor/Widgets.h"

namespace vorla
{

// ---------------------------------------------------------------------------------------------
// Text dial

TextDial::TextDial(VORLAAudioProcessor& p, juce::String id, juce::String labelIn, juce::String unused,
                   int unusedInt, float height, juce::Colour c)
    : paramId(std::move(id)), label(std::move(labelIn)), third(std::move(unused)), unusedNumber(unusedInt),
      fontHeight(height), colour(c), processor(p)
{
    // Comes before the listener is added, because a parameter change can call parameterChanged,
    // which posts, as soon as registration is done.
    prepareForPosts(this);
    processor.params.addParameterListener(paramId, this);
}

TextDial::~TextDial()
{
    // The parameter tree keeps a plain pointer to the listener, so this must use the same id as
    // the constructor and happen before the object goes away.
    processor.params.removeParameterListener(paramId, this);
}

// The call may come from a thread other than the message thread, so the repaint is posted instead
// of being made here.
void TextDial::parameterChanged(const juce::String&, float)
{
    postRepaint(this);
}

juce::String TextDial::valueText()
{
    // The cast cuts the fraction off instead of rounding: a raw value of 0.678 shows as 67%.
    return juce::String(static_cast<int>(rawParam(processor, paramId) * 100.0f)) + "%";
}

void TextDial::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(COLOR_BG));
    g.setFont(fontHeight);
    g.setColour(colour);
    // Integer halving leaves a spare row between label and value at odd heights: at 41 pixels both
    // are 20 high and the value starts at 21.
    const int part = std::min(getHeight(), getHeight() / 2);
    g.drawText(label, 0, 0, getWidth(), part, juce::Justification::centred, true);
    g.drawText(valueText(), 0, getHeight() - part, getWidth(), part, juce::Justification::centred, true);
}

void TextDial::press(juce::Point<int> pos)
{
    dragging = true;
    if (auto* prm = findParam(processor, paramId))
    {
        // Later moves add to this copy and not to the parameter's own value, so movements smaller
        // than a parameter step still add up.
        dragValue = prm->getValue();
        prm->beginChangeGesture();
    }
    lastMouse = pos;
}

void TextDial::dragTo(juce::Point<int> pos, bool shift)
{
    // Right and up both raise the value, and right with down cancel out. Moving 80 pixels right
    // adds 80 / 800 = 0.1, or 0.01 with shift. Since lastMouse advances on every call, pressing
    // shift halfway through a drag changes the speed without a jump.
    const int d = (pos.x - lastMouse.x) - (pos.y - lastMouse.y);
    lastMouse = pos;
    // Clamping the stored value discards overshoot, so the dial responds at once when the mouse
    // turns back from either end.
    dragValue = std::clamp(dragValue + static_cast<float>(d) / (shift ? 8000.0f : 800.0f), 0.0f, 1.0f);
    if (auto* prm = findParam(processor, paramId)) prm->setValueNotifyingHost(dragValue);
}

void TextDial::release()
{
    dragging = false;
    if (auto* prm = findParam(processor, paramId)) prm->endChangeGesture();
}

void TextDial::wheel(float deltaY, bool shift)
{
    wheelParameter(findParam(processor, paramId), deltaY, shift);
}

void TextDial::mouseDown(const juce::MouseEvent& e)
{
    pressDragged(*this, pressScreen, e);
}

void TextDial::mouseDrag(const juce::MouseEvent& e)
{
    dragTo(e.getPosition(), e.mods.isShiftDown());
}

void TextDial::mouseUp(const juce::MouseEvent& e)
{
    releaseDragged(*this, pressScreen, e);
}

void TextDial::mouseDoubleClick(const juce::MouseEvent&)
{
    if (auto* prm = findParam(processor, paramId))
    {
        prm->beginChangeGesture();
        // getDefaultValue is already normalised, as setValueNotifyingHost expects, so no range
        // conversion is needed.
        prm->setValueNotifyingHost(prm->getDefaultValue());
        prm->endChangeGesture();
    }
}

void TextDial::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& w)
{
    // During a drag, dragValue would overwrite a wheel change on the next mouse move, so the wheel
    // is ignored while a button is held.
    if (e.mods.isAnyMouseButtonDown()) return;
    wheel(w.deltaY, e.mods.isShiftDown());
}

// ---------------------------------------------------------------------------------------------
// Grid selector

GridSelector::GridSelector(VORLAAudioProcessor& p, bool seq) : isSeqStep(seq), processor(p)
{
    prepareForPosts(this);
    // One class serves two parameters. The isSeqStep flag picks the id here and must pick the same
    // one in the destructor.
    processor.params.addParameterListener(isSeqStep ? "seqstep" : "grid", this);
}

GridSelector::~GridSelector()
{
    processor.params.removeParameterListener(isSeqStep ? "seqstep" : "grid", this);
}

juce::String GridSelector::text()
{
    return juce::String(isSeqStep ? "Step " : "Grid ") +
           juce::String(gridDivisions(rawParam(processor, isSeqStep ? "seqstep" : "grid")));
}

void GridSelector::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(COLOR_BG));
    g.setFont(16.0f);
    g.setColour(juce::Colour(COLOR_ACTIVE));
    g.drawFittedText(text(), getLocalBounds(), juce::Justification::centredLeft, 1);
}

juce::PopupMenu GridSelector::buildMenu()
{
    juce::PopupMenu m;
    m.addSectionHeader("Straight");
    // Item ids are the table index plus one, because a popup menu returns 0 when it is dismissed.
    // Ids 1 to 5 are the straight entries and 6 to 9 the triplets.
    for (int i = 0; i < 5; ++i) m.addItem(i + 1, juce::String(kGridTable[static_cast<std::size_t>(i)]));
    m.addSectionHeader("Triplet");
    for (int i = 5; i < 9; ++i) m.addItem(i + 1, juce::String(kGridTable[static_cast<std::size_t>(i)]));
    return m;
}

void GridSelector::applyResult(int r)
{
    // Turns a menu id back into a table index, so id 6 stores 5, the first triplet. Ids outside 1
    // to 9, including 0 for a dismissed menu, change nothing.
    if (r < 1 || r > 9) return;
    setPlain(processor, isSeqStep ? "seqstep" : "grid", static_cast<float>(r - 1));
}

void GridSelector::mouseDown(const juce::MouseEvent&)
{
    // The menu is asynchronous and may outlive this component, so the callback holds a
    // SafePointer, which becomes null on deletion, and not a raw this.
    juce::Component::SafePointer<GridSelector> safe(this);
    // A one-pixel target at the bottom left corner makes the menu open from below the text.
    const auto target = localAreaToGlobal(juce::Rectangle<int>(0, getHeight(), 1, 1));
    buildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea(target),
                              [safe](int r)
                              {
                                  if (r == 0) return;
                                  postTo(safe.getComponent(), [r](GridSelector& s) { s.applyResult(r); });
                              });
}

void GridSelector::parameterChanged(const juce::String& id, float value)
{
    // With linking on, a change is copied to the other parameter. The posted function reads the
    // source again when it runs, so after several quick changes the latest value is copied.
    // Copying normalised values relies on both parameters having the same range.
    if (processor.linkSeqToGrid.load() != 0)
    {
        // The comparison ends the echo between two linked selectors. If grid goes from 2 to 4
        // while seqstep is 2, the grid selector sets seqstep to 4; the seqstep selector then finds
        // grid already at 4 and posts nothing.
        const int newIndex = static_cast<int>(value);
        if (id == "seqstep" && newIndex != static_cast<int>(rawParam(processor, "grid")))
            postTo(this, [](GridSelector& s)
                   { setNormalised(s.processor, "grid", findParam(s.processor, "seqstep")->getValue()); });
        else if (id == "grid" && newIndex != static_cast<int>(rawParam(processor, "seqstep")))
            postTo(this, [](GridSelector& s)
                   { setNormalised(s.processor, "seqstep", findParam(s.processor, "grid")->getValue()); });
    }
    postRepaint(this);
}

// ---------------------------------------------------------------------------------------------
// Output meter

Meter::Meter(VORLAAudioProcessor& p) : processor(p)
{
    processor.params.addParameterListener("gain", this);
    // Read after registering, so a change that falls between the two steps is not missed.
    gain = rawParam(processor, "gain");
    gainPosition = scale(gain.load());
    unityPosition = scale(1.0);
    startTimer(16);
}

Meter::~Meter()
{
    stopTimer();
    processor.params.removeParameterListener("gain", this);
}

// Maps a linear gain to a position on a logarithmic scale, with 0.001 (-60 dB) at 0 and 10 (+20
// dB) at 1. Unity lands on 3 / 4 = 0.75. The lower limit keeps log10 away from zero; there is no
// upper limit, so gains over 10 give positions above 1.
double Meter::scale(double x)
{
    return (std::log10(std::max(0.001, x)) - std::log10(0.001)) / (std::log10(10.0) - std::log10(0.001));
}

juce::String Meter::gainText(double g)
{
    // Zero has no logarithm, so it is shown as the bottom of the scale.
    if (g == 0.0) return "-60 dB";
    // Truncates towards zero at one decimal: a gain of 2 is 6.02 dB, becomes 6.0 and reads "+6
    // dB".
    const double db = std::trunc(20.0 * std::log10(g) * 10.0) / 10.0;
    // Negative zero also equals 0.0, so a gain of 0.999 prints "0" and not "-0.0".
    juce::String t = db == 0.0 ? juce::String("0") : juce::String(db, 1);
    if (t.endsWith(".0")) t = t.dropLastCharacters(2);
    return (g > 1.0 ? "+" : "") + t + " dB";
}

void Meter::parameterChanged(const juce::String& id, float value)
{
    if (id != "gain") return;
    gain = value;
    gainPosition = scale(value);
}

// Runs once per paint, so the fall speed of the bars depends on how often the meter is repainted.
void Meter::updateLevels()
{
    auto follow = [](double& shown, double peak)
    {
        const double p = scale(peak);
        // Rises jump straight to the peak, while falls close 15% of the gap per call: from 0.8
        // towards 0.4 the next value is 0.06 + 0.68 = 0.74.
        shown = p > shown ? p : 0.15 * p + 0.85 * shown;
        // An infinite level would otherwise stay in the running average for good, so it is reset
        // to zero.
        if (!std::isfinite(shown)) shown = 0.0;
    };
    follow(leftLevel, processor.outputMeterLeft.load());
    follow(rightLevel, processor.outputMeterRight.load());
}

void Meter::paint(juce::Graphics& g)
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    const float iw = std::max(0.0f, W - 8.0f), ih = std::max(0.0f, H - 8.0f);
    g.fillAll(juce::Colour(COLOR_BG));
    g.setColour(juce::Colour(COLOR_GREY));
    g.drawRoundedRectangle(1.5f, 1.5f, std::max(0.0f, W - 2.0f), std::max(0.0f, H - 2.0f), 3.0f, 1.0f);
    // A silent meter shows nothing, so its level is measured against the scale's floor.
    updateLevels();
    g.setColour(juce::Colour(COLOR_ACTIVE));
    // These are x coordinates of the bars' right edges, not widths. The tests below skip a bar
    // whose edge has not passed the left inset, which would have a negative width.
    const float rightL = static_cast<float>(leftLevel) * iw, rightR = static_cast<float>(rightLevel) * iw;
    if (rightL > 4.5f) g.fillRect(4.5f, 4.5f, rightL - 4.5f, ih / 2.0f);
    if (rightR > 4.5f) g.fillRect(4.5f, 4.5f + ih / 2.0f, rightR - 4.5f, ih / 2.0f);
    // The dark veil goes over the bars but under the markers drawn afterwards, so the gain marker
    // stays visible while it is dragged.
    if (dragging)
    {
        g.setColour(juce::Colour(0xcc181818u));
        g.fillRect(4.5f, 4.5f, iw, ih);
        g.setColour(juce::Colours::white);
        g.setFont(16.0f);
        g.drawText(gainText(gain.load()),
                   juce::Rectangle<int>(4, 4, static_cast<int>(iw), static_cast<int>(ih)),
                   juce::Justification::centred, false);
    }
    if (ih > 0.0f)
    {
        g.setColour(juce::Colour(COLOR_GREY));
        // Truncating puts the line on a whole pixel: with iw at 192, unity gives 144 + 4.5, drawn
        // at 148. The gain marker is drawn second and covers this one at unity gain.
        g.fillRect(static_cast<float>(std::trunc(iw * unityPosition + 4.5)), 4.5f, 1.0f, ih);
        g.setColour(juce::Colour(COLOR_ACTIVE));
        g.fillRect(static_cast<float>(std::trunc(iw * gainPosition.load() + 4.5)), 4.5f, 1.0f, ih);
    }
}

void Meter::press(juce::Point<int> pos)
{
    dragging = true;
    if (auto* prm = findParam(processor, "gain"))
    {
        dragValue = prm->getValue();
        prm->beginChangeGesture();
    }
    lastMouse = pos;
}

void Meter::dragTo(juce::Point<int> pos, bool shift)
{
    const int d = (pos.x - lastMouse.x) + (lastMouse.y - pos.y);
    lastMouse = pos;
    dragValue = std::clamp(dragValue + static_cast<float>(d) / (shift ? 8000.0f : 800.0f), 0.0f, 1.0f);
    if (auto* prm = findParam(processor, "gain")) prm->setValueNotifyingHost(dragValue);
}

void Meter::release()
{
    dragging = false;
    if (auto* prm = findParam(processor, "gain")) prm->endChangeGesture();
}

void Meter::wheel(float deltaY, bool shift)
{
    // A wheel step in mid-drag would be undone by the next dragTo, which writes dragValue.
    if (dragging) return;
    wheelParameter(findParam(processor, "gain"), deltaY, shift);
}

void Meter::mouseDown(const juce::MouseEvent& e)
{
    pressDragged(*this, pressScreen, e);
}

void Meter::mouseDrag(const juce::MouseEvent& e)
{
    dragTo(e.getPosition(), e.mods.isShiftDown());
}

void Meter::mouseUp(const juce::MouseEvent& e)
{
    releaseDragged(*this, pressScreen, e);
}

void Meter::mouseDoubleClick(const juce::MouseEvent&)
{
    if (auto* prm = findParam(processor, "gain"))
    {
        prm->beginChangeGesture();
        prm->setValueNotifyingHost(prm->getDefaultValue());
        prm->endChangeGesture();
    }
}

void Meter::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& w)
{
    wheel(w.deltaY, e.mods.isShiftDown());
}

// ---------------------------------------------------------------------------------------------
// About overlay

void About::paint(juce::Graphics& g)
{
    const auto b = getBounds();
    g.fillAll(juce::Colour(0xdd000000u));
    juce::Rectangle<int> text(50, 50, std::max(0, b.getWidth() - 100), std::max(0, b.getHeight() - 100));
    // Cuts the next strip from the top of the remaining area. The height is capped at what is
    // left, so rows on a short overlay shrink to nothing.
    auto row = [&text](int h) { return text.removeFromTop(std::min(h, text.getHeight())); };
    g.setColour(juce::Colours::white);
    g.setFont(30.0f);
    g.drawText("Vorla", row(35), juce::Justification::centred, true);
    g.setFont(20.0f);
    g.drawText(juce::String("v") + kVersion, row(25), juce::Justification::centred, true);
    g.drawText(kMaker, row(25), juce::Justification::centred, true);
    g.setColour(juce::Colour(COLOR_ACTIVE));
    g.drawText(kWebsite, row(25), juce::Justification::centred, true);
    g.setColour(juce::Colours::white);
    // The returned strip is dropped on purpose, leaving a gap above the hints.
    row(40);
    static const char* hints[] = {"- Shift for fine slider adjustments.",
                                  "- Shift toggles snap on/off.",
                                  "- Mouse wheel on view changes grid size.",
                                  "- Right click points changes point type.",
                                  "- Alt click to insert new points.",
                                  "- Alt + drag selection handles skews selected points.",
                                  "- Right click + drag in paint mode changes paint tool tension"};
    for (const char* h : hints)
    {
        const auto r = row(25);
        // Stops once the space is used up. At a height of 300 the text area is 200, the rows above
        // take 150, and two hints fit.
        if (r.getHeight() <= 0) break;
        g.drawText(h, juce::Rectangle<int>(b.getWidth() / 2 - 270, r.getY(), 540, r.getHeight()),
                   juce::Justification::centredLeft, true);
    }
}

} // namespace vorla
