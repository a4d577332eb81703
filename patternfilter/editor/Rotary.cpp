/*
 * Implements a knob bound to one parameter by its id, which it looks up again at each use and
 * skips when none is found. Mouse input changes the normalised 0 to 1 value and notifies the host;
 * the listener callback then asks for a repaint, which reads the value back from the parameter. A
 * press, its moves and its release form one host gesture, sharing the running drag value and the
 * last mouse position. The label shows the name at rest and the formatted value during a drag.
 */
#include "editor/Rotary.h"

namespace vorla
{

namespace
{
// Fixed-point text with a set number of decimals, rounded to nearest (the framework's
// conversion reads 0 decimals as "as many as needed").
juce::String fixed(double v, int decimals)
{
    // Halves round away from zero, so 440.5 gives "441".
    if (decimals == 0) return juce::String(static_cast<long long>(std::round(v)));
    return juce::String(v, decimals);
}

juce::String slopeLabel(int type, int slope)
{
    auto pick = [slope](std::initializer_list<const char*> l) -> juce::String
    {
        // Filter types offer lists of different lengths, so an index valid for one may be past the
        // end for another. Index 3 gives "96 dB" for type 10 but an empty string for type 11.
        if (slope < 0 || slope >= static_cast<int>(l.size())) return {};
        return *(l.begin() + slope);
    };
    switch (type)
    {
    case 10:
    case 17:
    case 18:
    case 21:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 36:
    case 37:
        return pick({"12 dB", "24 dB", "48 dB", "96 dB"});
    case 11:
    case 13:
    case 22:
    case 23:
    case 25:
        return pick({"12 dB", "24 dB"});
    case 12:
        return pick({"Off", "Low", "High"});
    case 14:
    case 16:
    case 19:
    case 33:
        return pick({"1x", "2x", "4x", "8x"});
    case 15:
    case 24:
    case 34:
    case 35:
        return pick({"12 dB"});
    case 20:
        return pick({"Room", "Hall", "Cave", "Plate"});
    case 31:
        return pick({"Fast", "Mid", "Slow"});
    case 32:
        return pick({"12 dB", "24 dB", "48 dB"});
    default:
        return {};
    }
}
} // namespace

Rotary::Rotary(VORLAAudioProcessor& p, juce::String id, juce::String nameIn, int formatIn, bool symmetric,
               juce::Colour colourIn, int linked)
    : paramId(std::move(id)), name(std::move(nameIn)), format(formatIn), processor(p), linkedPattern(linked),
      colour(colourIn), isSymmetric(symmetric)
{
    setName(name);
    prepareForPosts(this);
    // Registered last, because a callback may arrive from another thread as soon as the listener
    // is added, and it needs the posting set up above.
    processor.params.addParameterListener(paramId, this);
}

Rotary::~Rotary()
{
    // The parameter state keeps a raw pointer, so without this it would call a destroyed knob.
    processor.params.removeParameterListener(paramId, this);
}

void Rotary::parameterChanged(const juce::String&, float)
{
    // This may run off the message thread, so the repaint is posted instead of being called
    // directly.
    postRepaint(this);
}

// Turns a real, not normalised, value into text in the unit chosen by fmt. The filter type matters
// only to format 14, and an unlisted format gives an empty string.
juce::String Rotary::formatValue(int fmt, double x, int filterType)
{
    switch (fmt)
    {
    case 0:
        return x >= 1000.0 ? fixed(x / 1000.0, 1) + " kHz" : fixed(x, 0) + " Hz";
    case 1:
        if (x >= 20000.0) return "Off";
        // The cast drops the fraction, so 999.9 reads "999 Hz", whereas format 0 rounds it to
        // "1000 Hz".
        return x >= 1000.0 ? fixed(x / 1000.0, 1) + " kHz" : juce::String(static_cast<int>(x)) + " Hz";
    case 2:
        if (x <= 20.0) return "Off";
        return x >= 1000.0 ? fixed(x / 1000.0, 1) + " kHz" : juce::String(static_cast<int>(x)) + " Hz";
    case 3:
        // Converts a linear gain, so 0.5 reads "-6.0 dB". Zero has no finite logarithm and gets
        // its own text.
        return x > 0.0 ? fixed(20.0 * std::log10(x), 1) + " dB" : juce::String("-Inf");
    case 5:
        return x >= 1000.0 ? fixed(x / 1000.0, 1) + " kHz" : fixed(x, 1) + " Hz";
    case 6:
        return juce::String(static_cast<long long>(std::round(x * 100.0))) + " %";
    case 7:
    {
        // Maps 0 to 1 onto 0.01 to 200 ms. Two decimals below 1 ms keep the shortest times from
        // reading as 0.
        const double t = x * 199.99 + 0.01;
        return t >= 1.0 ? fixed(t, 0) + " ms" : fixed(t, 2) + " ms";
    }
    case 8:
    {
        // Maps 0 to 1 onto 10 to 10000 ms: 0.01 gives 109.9 and reads "110 ms", 0.5 gives 5005 and
        // reads "5.0 s".
        const double t = x * 9990.0 + 10.0;
        return t > 1000.0 ? fixed(t / 1000.0, 1) + " s" : fixed(t, 0) + " ms";
    }
    case 13:
        return fixed(x * 4.0, 1) + " ms";
    case 14:
        return slopeLabel(filterType, static_cast<int>(x));
    default:
        return {};
    }
}

juce::String Rotary::labelText()
{
    if (!isDragging) return name;
    auto* prm = parameter();
    if (prm == nullptr) return name;
    const auto& r = prm->getNormalisableRange();
    // Snapping makes the text show a value the parameter can really take, such as a whole step.
    const double x = r.snapToLegalValue(r.convertFrom0to1(std::clamp(prm->getValue(), 0.0f, 1.0f)));
    return formatValue(format, x, static_cast<int>(rawParam(processor, "ftype")));
}

void Rotary::press(juce::Point<int> pos)
{
    if (linkedPattern != 0)
    {
        // A link of 2 selects the resonance view and any other non-zero link passes false; 0
        // leaves the view alone.
        const bool res = linkedPattern == 2;
        postTo(this, [res](Rotary& k) { k.processor.setResonanceView(res); });
    }
    isDragging = true;
    if (auto* prm = parameter())
    {
        // Starting from the current value keeps the knob from jumping on the first move.
        dragValue = prm->getValue();
        // Hosts use the gesture to group automation, so it must be closed by the matching call in
        // release.
        prm->beginChangeGesture();
    }
    lastMousePos = pos;
    repaint();
}

void Rotary::dragTo(juce::Point<int> pos, bool shift)
{
    const auto d = pos - lastMousePos;
    lastMousePos = pos;
    // Shift makes the drag ten times finer. Since each move adds only its own distance, pressing
    // Shift midway changes the speed without a jump.
    const float k = shift ? 40.0f : 4.0f;
    // Screen y grows downwards, so moving right or up raises the value. The sum is kept apart from
    // the parameter, so small moves add up even if the parameter has coarse steps.
    dragValue += static_cast<float>(d.x - d.y) / (k * dragPixels);
    if (auto* prm = parameter()) prm->setValueNotifyingHost(std::clamp(dragValue, 0.0f, 1.0f));
}

void Rotary::release()
{
    isDragging = false;
    repaint();
    if (auto* prm = parameter()) prm->endChangeGesture();
}

void Rotary::wheel(float deltaY, bool shift)
{
    wheelParameter(parameter(), deltaY, shift);
}

void Rotary::mouseDown(const juce::MouseEvent& e)
{
    pressDragged(*this, mouseDownScreenPos, e);
}

void Rotary::mouseDrag(const juce::MouseEvent& e)
{
    dragTo(e.getPosition(), e.mods.isShiftDown());
}

void Rotary::mouseUp(const juce::MouseEvent& e)
{
    releaseDragged(*this, mouseDownScreenPos, e);
}

void Rotary::mouseDoubleClick(const juce::MouseEvent&)
{
    // The default is already normalised, which is the form this call expects.
    if (auto* prm = parameter()) prm->setValueNotifyingHost(prm->getDefaultValue());
}

void Rotary::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& w)
{
    // A drag works from its own running value, so its next move would overwrite a wheel change
    // made while a button is held.
    if (e.mods.isLeftButtonDown() || e.mods.isRightButtonDown()) return;
    wheel(w.deltaY, e.mods.isShiftDown());
}

void Rotary::drawKnob(juce::Graphics& g, float v)
{
    const float cx = static_cast<float>(getWidth()) / 2.0f,
                cy = static_cast<float>(getHeight()) / 2.0f - 8.0f;
    g.setColour(juce::Colour(0xff272727u));
    g.fillEllipse(cx - 16.0f, cy - 16.0f, 32.0f, 32.0f);
    g.setColour(juce::Colour(0x33000000u));
    g.fillEllipse(cx - 15.0f, cy - 13.0f, 30.0f, 30.0f);

    const juce::PathStrokeType stroke(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path track;
    track.addCentredArc(cx, cy, 21.0f, 21.0f, 0.0f, -angle, angle, true);
    g.setColour(juce::Colour(0xff272727u));
    g.strokePath(track, stroke);

    // Maps 0, 0.5 and 1 to -angle, 0 and +angle, with 0 pointing straight up and positive angles
    // turning clockwise.
    const float a = 2.0f * angle * v - angle;
    // At its resting value the arc would have no length, so it is left out.
    const bool hidden = isSymmetric ? v == 0.5f : v == 0.0f;
    if (!hidden)
    {
        juce::Path arc;
        // A symmetric knob fills from the top: 0.25 draws from 0 back to half of -angle. Others
        // fill from the left end of the track.
        arc.addCentredArc(cx, cy, 21.0f, 21.0f, 0.0f, isSymmetric ? 0.0f : -angle, a, true);
        g.setColour(colour);
        g.strokePath(arc, stroke);
    }
    juce::Path pointer;
    pointer.startNewSubPath(0.0f, -5.0f);
    pointer.lineTo(0.0f, -11.0f);
    juce::Path outline;
    juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(outline, pointer);
    // The pointer is built around the origin, so it must be rotated before it is moved to the
    // centre; the other order would swing it around the component's corner.
    outline.applyTransform(juce::AffineTransform::rotation(a).translated(cx, cy));
    g.setColour(juce::Colours::white);
    g.fillPath(outline);
}

void Rotary::drawLabel(juce::Graphics& g, double)
{
    g.setColour(juce::Colours::white);
    g.setFont(16.0f);
    g.drawText(labelText(), juce::Rectangle<int>(0, getHeight() - 16, getWidth(), 16),
               juce::Justification::centred, true);
}

void Rotary::paint(juce::Graphics& g)
{
    auto* prm = parameter();
    if (prm == nullptr) return;
    const float v = prm->getValue();
    const auto& r = prm->getNormalisableRange();
    const double x = r.snapToLegalValue(r.convertFrom0to1(std::clamp(v, 0.0f, 1.0f)));
    drawKnob(g, v);
    drawLabel(g, x);
}

} // namespace vorla
