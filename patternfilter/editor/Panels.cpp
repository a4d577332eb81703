/*
 * Builds and paints the audio trigger panel with its hit history, the envelope follower panel and
 * the band split display. Parameters and flags live in the processor: the controls write them
 * there, and painting reads most of them back, so the widgets hold little more than layout and
 * drag state. Work that must run on the message thread, or after a click handler has returned,
 * goes through postTo, which drops it when the widget has gone. The hit history and the spectrum
 * samples arrive through atomic ring buffers in the processor, which the message thread reads. The
 * band display polls on a timer, whereas the envelope panel listens to its parameters.
 */
#include "editor/Panels.h"

namespace vorla
{

// ---------------------------------------------------------------------------------------------
// Audio trigger panel

AudioWidget::AudioWidget(VORLAAudioProcessor& p) : display(p), processor(p)
{
    const juce::Colour c(COLOR_AUDIO);
    threshold = std::make_unique<Rotary>(p, "threshold", "Thres", 3, false, c, 0);
    sense = std::make_unique<Rotary>(p, "sense", "Sense", 6, false, c, 0);
    lowcut = std::make_unique<Rotary>(p, "lowcut", "Low Cut", 2, false, c, 0);
    highcut = std::make_unique<Rotary>(p, "highcut", "Hi Cut", 1, false, c, 0);
    offset = std::make_unique<Rotary>(p, "offset", "Offset", 13, true, c, 0);
    int x = 0;
    for (auto* k : {threshold.get(), sense.get(), lowcut.get(), highcut.get(), offset.get()})
    {
        // Each knob is 80 wide but the step is 75, so neighbours overlap by 5 pixels. The fifth
        // starts at 300, and the display follows at 375.
        k->setBounds(x, 0, 80, 65);
        addAndMakeVisible(*k);
        x += 75;
    }
    // The component has no size yet, so this width is zero and the buttons below also get a
    // provisional x. What counts is the x of 375 and the heights, which resized() keeps when it
    // computes the rest.
    display.setBounds(375, 0, std::max(0, getWidth() - 480), 65);
    addAndMakeVisible(display);
    for (auto* b : {&sidechain, &monitor})
    {
        b->setComponentID("button");
        b->setColour(juce::TextButton::buttonColourId, c);
        b->setColour(juce::TextButton::buttonOnColourId, c);
        b->setColour(juce::TextButton::textColourOffId, c);
        b->setColour(juce::TextButton::textColourOnId, juce::Colour(COLOR_BG));
        addAndMakeVisible(*b);
    }
    sidechain.setBounds(getWidth(), 0, 80, 25);
    monitor.setBounds(getWidth(), 35, 80, 25);
    sidechain.setTooltip("Use sidechain for transient detection");
    monitor.setTooltip("Monitor signal used for transient detection");
    sidechain.onClick = [this]
    {
        postTo(this,
               [](AudioWidget& w)
               {
                   w.processor.useSidechain = !w.processor.useSidechain.load();
                   w.updateToggles();
               });
    };
    // At most one of the three monitor flags should be on, so switching this one on clears both
    // envelope monitors. Switching it off leaves them alone. The change message goes out because
    // the envelope panels draw their own monitor flags too.
    monitor.onClick = [this]
    {
        postTo(this,
               [](AudioWidget& w)
               {
                   auto& pr = w.processor;
                   pr.audioTriggerMonitor = !pr.audioTriggerMonitor.load();
                   if (pr.audioTriggerMonitor.load())
                   {
                       pr.cutenvMonitor = false;
                       pr.resenvMonitor = false;
                   }
                   pr.sendChangeMessage();
               });
    };
    updateToggles();
}

// The display takes the space between the knobs and the buttons, with a gap of 10. At a width of
// 800 it spans 375 to 710 and the buttons start at 720.
void AudioWidget::resized()
{
    const int W = getWidth(), bw = 80;
    const int oldX = display.getX();
    const int w = W - bw - 10 - oldX;
    display.setBounds(std::min(W - bw - 10, oldX), display.getY(), w > 0 ? w : 0, display.getHeight());
    sidechain.setTopLeftPosition(W - sidechain.getWidth(), sidechain.getY());
    monitor.setTopLeftPosition(W - monitor.getWidth(), monitor.getY());
}

// Copies the processor's flags to the buttons without notification; otherwise JUCE would treat the
// update as a click, and onClick would flip the flag again.
void AudioWidget::updateToggles()
{
    sidechain.setToggleState(processor.useSidechain.load(), juce::dontSendNotification);
    monitor.setToggleState(processor.audioTriggerMonitor.load(), juce::dontSendNotification);
}

// Publishes the width as the length of the history, one slot for each pixel column. paint() wraps
// its reads at the same width, capped at kDisplaySize, so the two must stay in step.
void AudioDisplay::resized()
{
    const int w = getWidth();
    postTo(this, [w](AudioDisplay& d) { d.processor.hitDisplayLength.store(w); });
}

void AudioDisplay::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const float h = static_cast<float>(H);
    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(0x66)));
    g.drawRect(0, 0, W, H, 1);
    const long long s = static_cast<long long>(processor.hitDisplayPosition.load());
    // A zero width gives n = 0, so the loop below is skipped and its modulo never divides by zero.
    const int n = std::min(W, kDisplaySize);
    g.setColour(juce::Colour(0xff7f7f7fu));
    for (int i = 0; i < n; ++i)
    {
        // Columns run left to right from the slot after the stored position. With n = 300 and a
        // position of 290, column 1 reads slot 291, column 10 reads slot 0 and column 299 reads
        // slot 289. Column 0 would be the slot at the position itself, and is drawn as empty
        // instead.
        const double f = i == 0 ? 0.0 : processor.hitDisplay[static_cast<std::size_t>((s + i) % n)].load();
        // A slot carries two facts: the level, and 10 added to it when there was a hit. A value of
        // 10.25 is therefore a hit at level 0.25, drawn in the audio colour with a dot at a
        // quarter of the height. The next line caps levels at 1 and turns negative values and NaN
        // into 0.
        const double gv = f >= 10.0 ? f - 10.0 : f;
        const float m = gv >= 0.0 ? static_cast<float>(std::min(gv, 1.0)) : 0.0f;
        const float x = static_cast<float>(i);
        if (m > 0.0f) g.drawLine(x, h, x, h - h * m, 1.0f);
        if (f >= 10.0)
        {
            g.setColour(juce::Colour(COLOR_AUDIO));
            if (m > 0.0f) g.drawLine(x, h, x, h - h * m, 1.0f);
            g.fillEllipse(x - 2.0f, h - h * m - 2.0f, 4.0f, 4.0f);
            // Later columns rely on the current colour, so the grey must be restored after a hit.
            g.setColour(juce::Colour(0xff7f7f7fu));
        }
    }
    // The threshold shares the 0 to 1 scale of the levels, so the line can be compared directly
    // with the bars: 0.25 at a height of 65 lies at y = 48.75.
    const float ty = h - h * rawParam(processor, "threshold");
    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(0x66)));
    g.drawLine(0.0f, ty, static_cast<float>(W), ty, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Envelope follower panel

EnvelopeWidget::EnvelopeWidget(VORLAAudioProcessor& p, bool res, int W) : isResonance(res), processor(p)
{
    const juce::Colour c(COLOR_ACTIVE);
    threshold = std::make_unique<Rotary>(p, id("thresh"), "Thresh", 3, false, c, 0);
    amount = std::make_unique<Rotary>(p, id("amt"), "Amount", 6, true, c, 0);
    attack = std::make_unique<Rotary>(p, id("atk"), "Attack", 7, false, c, 0);
    release = std::make_unique<Rotary>(p, id("rel"), "Release", 8, false, c, 0);
    int x = 0;
    for (auto* k : {threshold.get(), amount.get(), attack.get(), release.get()})
    {
        k->setBounds(x, 5, 80, 65);
        addAndMakeVisible(*k);
        x += 75;
    }
    // This has to come before the listeners are registered. From then on parameterChanged may run
    // on the audio thread and post to this component, which needs the weak-reference anchor to
    // exist already.
    prepareForPosts(this);
    for (const char* s : {"on", "amt", "lowcut", "highcut"})
        processor.params.addParameterListener(id(s), this);
    // Listeners hear about changes only, so the current state is read once here.
    isOn = rawParam(processor, id("on")) != 0.0f;

    sidechainButton.setTooltip("Use sidechain as envelope input");
    monitorButton.setTooltip("Monitor envelope input");
    autoReleaseButton.setTooltip("Toggle auto release mode");
    autoReleaseButton.setComponentID("small");
    // Zero alpha hides these two buttons but leaves them clickable; paint() draws their icons at
    // the same bounds. W is passed in because the component has no width of its own during
    // construction.
    sidechainButton.setAlpha(0.0f);
    monitorButton.setAlpha(0.0f);
    sidechainButton.setBounds(W - 50, 8, 25, 25);
    monitorButton.setBounds(W - 50, 43, 25, 25);
    autoReleaseButton.setBounds(W - 85, 8, 25, 25);
    if (!isResonance)
    {
        autoReleaseButton.setColour(juce::TextButton::buttonColourId, juce::Colours::white);
        autoReleaseButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::white);
        autoReleaseButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        autoReleaseButton.setColour(juce::TextButton::textColourOnId, juce::Colour(COLOR_BG));
    }
    for (auto* b : {&sidechainButton, &monitorButton, &autoReleaseButton}) addAndMakeVisible(*b);

    rangeSlider.setRange(20.0, 20000.0, 0.0);
    // A skew of 0.5 gives the low frequencies more travel: the middle of the track stands for a
    // quarter of the span, about 5015 Hz, instead of 10010 Hz.
    rangeSlider.setSkewFactor(0.5, false);
    rangeSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 80, 20);
    // Normal dragging follows the pointer directly; holding Shift swaps to JUCE's velocity mode.
    rangeSlider.setVelocityModeParameters(1.0, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    rangeSlider.setTooltip("Frequency range of the envelope input signal");
    rangeSlider.setColour(juce::Slider::backgroundColourId, juce::Colour(0xff2d2d2du));
    rangeSlider.setColour(juce::Slider::trackColourId, scaledColour(COLOR_ACTIVE, 1.0f / 1.5f));
    rangeSlider.setColour(juce::Slider::thumbColourId, c);
    const int sx = release->getRight() - 10;
    // The release knob ends at 305, so the slider starts at 295. Its width works out as W - 385,
    // which makes it end at W - 90, 5 pixels before the auto release button. The 305 must follow
    // any change to the knob layout.
    rangeSlider.setBounds(sx, 20, autoReleaseButton.getX() - 305 + 5, 25);
    // The values are set silently and before onValueChange is assigned, so opening the panel never
    // writes to the parameters.
    rangeSlider.setMinAndMaxValues(rawParam(processor, id("lowcut")), rawParam(processor, id("highcut")),
                                   juce::dontSendNotification);
    rangeSlider.onValueChange = [this] { sliderChanged(); };
    rangeSlider.onDragEnd = [this] { rangeLabel.setText("Filter", juce::dontSendNotification); };
    addAndMakeVisible(rangeSlider);

    rangeLabel.setFont(16.0f);
    rangeLabel.setJustificationType(juce::Justification::centredBottom);
    rangeLabel.setText("Filter", juce::dontSendNotification);
    rangeLabel.setBounds(sx, 71 - rangeSlider.getHeight(), rangeSlider.getWidth(), rangeSlider.getHeight());
    addAndMakeVisible(rangeLabel);

    sidechainButton.onClick = [this]
    {
        sidechainFlag() = !sidechainFlag().load();
        postTo(this, [](EnvelopeWidget& w) { w.processor.sendChangeMessage(); });
    };
    monitorButton.onClick = [this] { toggleMonitor(); };
    autoReleaseButton.onClick = [this]
    {
        // The mode is written before parametersChanged is raised, so that a block which picks up
        // the request finds the new mode.
        autoReleaseFlag() = !autoReleaseFlag().load();
        // The audio thread re-derives its settings at its next block; rebuilding them here
        // could replace the filters while it runs.
        processor.parametersChanged = true;
        postTo(this, [](EnvelopeWidget& w) { w.processor.sendChangeMessage(); });
    };
    updateState();
}

// The list must match the one in the constructor, since a registration left behind would call into
// a destroyed widget.
EnvelopeWidget::~EnvelopeWidget()
{
    for (const char* s : {"on", "amt", "lowcut", "highcut"})
        processor.params.removeParameterListener(id(s), this);
}

// Switching this monitor on clears the other envelope's monitor and the audio trigger's, the
// counterpart of the monitor button in AudioWidget. Switching it off touches no other flag.
void EnvelopeWidget::toggleMonitor()
{
    monitorFlag() = !monitorFlag().load();
    if (monitorFlag().load())
    {
        (isResonance ? processor.cutenvMonitor : processor.resenvMonitor) = false;
        processor.audioTriggerMonitor = false;
    }
    postTo(this, [](EnvelopeWidget& w) { w.processor.sendChangeMessage(); });
}

juce::String EnvelopeWidget::rangeText(double lo, double hi)
{
    auto f = [](double v) -> juce::String
    {
        // Values up to and including 1000 are shown in whole hertz, larger ones in k with one
        // decimal. Both are truncated, not rounded, and a trailing ".0" is dropped: 850.7 and
        // 20000 give "850-20k Hz", and 1290 gives "1.2k".
        if (v <= 1000.0) return juce::String(static_cast<int>(v));
        const double k = static_cast<double>(static_cast<int>(v * 10.0 / 1000.0)) / 10.0;
        juce::String t(k, 1);
        if (t.endsWith(".0")) t = t.dropLastCharacters(2);
        return t + "k";
    };
    return f(lo) + "-" + f(hi) + " Hz";
}

void EnvelopeWidget::sliderChanged()
{
    const double lo = rangeSlider.getMinValue(), hi = rangeSlider.getMaxValue();
    // If the low thumb has passed the high one, both collapse onto the high value. The
    // asynchronous notification then runs this method again with the corrected pair.
    if (hi < lo) rangeSlider.setMinAndMaxValues(hi, hi, juce::sendNotificationAsync);
    const float l = static_cast<float>(lo), h = static_cast<float>(hi);
    // The two values are captured now, so the posted work doesn't depend on where the slider
    // stands later. Setting the parameters leads back to parameterChanged, which moves the thumbs
    // without notification, so the loop ends there.
    postTo(this,
           [l, h](EnvelopeWidget& w)
           {
               setPlain(w.processor, w.id("lowcut"), l);
               setPlain(w.processor, w.id("highcut"), h);
           });
    rangeLabel.setText(rangeText(lo, hi), juce::dontSendNotification);
}

// Runs on whichever thread changed the parameter, possibly the audio thread. The atomic isOn is
// updated at once, while changes to the slider, further parameter writes and the repaint are
// posted.
void EnvelopeWidget::parameterChanged(const juce::String& pid, float value)
{
    isOn = rawParam(processor, id("on")) != 0.0f;
    // While the panel is visible, the amount also works as the power switch: moving it off zero
    // turns the envelope on, and returning it to zero turns it off. Writing "on" calls this method
    // again with another ID, so it doesn't repeat.
    if (pid == id("amt") && isVisible())
    {
        const bool on = rawParam(processor, id("on")) != 0.0f;
        if (value != 0.0f && !on)
            postTo(this, [](EnvelopeWidget& w) { setPlain(w.processor, w.id("on"), 1.0f); });
        else if (value == 0.0f && on)
            postTo(this, [](EnvelopeWidget& w) { setPlain(w.processor, w.id("on"), 0.0f); });
    }
    // With nudging off, a new minimum cannot push the maximum thumb along; JUCE limits it to the
    // maximum instead.
    if (pid == id("lowcut"))
        postTo(this, [value](EnvelopeWidget& w)
               { w.rangeSlider.setMinValue(value, juce::dontSendNotification, false); });
    if (pid == id("highcut"))
        postTo(this, [value](EnvelopeWidget& w)
               { w.rangeSlider.setMaxValue(value, juce::dontSendNotification, false); });
    postRepaint(this);
}

// The auto release button draws itself, so its toggle state must be copied over. The other two
// icons are painted from their flags, for which a repaint is enough.
void EnvelopeWidget::updateState()
{
    autoReleaseButton.setToggleState(autoReleaseFlag().load(), juce::dontSendNotification);
    repaint();
}

void EnvelopeWidget::paint(juce::Graphics& g)
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    const juce::Colour base = isResonance ? juce::Colour(COLOR_ACTIVE) : juce::Colours::white;
    g.fillAll(juce::Colour(COLOR_BG));
    g.setColour(juce::Colour(0xff151515u));
    g.fillRoundedRectangle(0.0f, 1.0f, W, std::max(0.0f, H - 2.0f), 3.0f);
    g.setColour(base.withAlpha(static_cast<juce::uint8>(0x80)));
    g.drawRoundedRectangle(0.5f, 1.5f, W, std::max(0.0f, H - 2.0f), 3.0f, 1.0f);

    auto frame = [&g](juce::Rectangle<float> r, juce::Colour c, bool filled)
    {
        g.setColour(c);
        if (filled)
            g.fillRoundedRectangle(r, 3.0f);
        else
            g.drawRoundedRectangle(r, 3.0f, 1.0f);
    };

    // Monitor.
    {
        // The monitor icon fades to half alpha while the envelope is off; the sidechain icon keeps
        // its full strength. When a flag is on, the frame is filled and the icon is drawn in the
        // background colour to stand out.
        const juce::Colour c = base.withAlpha(static_cast<juce::uint8>(isOn.load() ? 255 : 128));
        const auto b = monitorButton.getBounds().toFloat();
        const bool on = monitorFlag().load();
        frame(b.translated(0.5f, 0.5f), c, on);
        g.setColour(on ? juce::Colour(COLOR_BG) : c);
        const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
        // JUCE measures arc angles clockwise from the top, so minus to plus a quarter turn gives
        // the upper half of an ellipse, the headband. In a 25 by 25 button the radii are 6.5 and
        // 9.5 and the centre is at (12.5, 16.5). The two small rounded bars at its ends, from 5 to
        // 8 and from 17 to 20, are the ear pieces.
        const float rx = std::max(0.0f, w - 12.0f) / 2.0f, ry = std::max(0.0f, h - 6.0f) / 2.0f;
        juce::Path arc;
        arc.addCentredArc(x + 6.0f + rx, y + 7.0f + ry, rx, ry, 0.0f, -juce::MathConstants<float>::halfPi,
                          juce::MathConstants<float>::halfPi, true);
        g.strokePath(arc, juce::PathStrokeType(1.5f));
        g.fillRoundedRectangle(x + 5.0f, y + 1.0f + h / 2.0f, 3.0f, 6.0f, 3.0f);
        g.fillRoundedRectangle(x + 5.0f + std::max(0.0f, w - 10.0f) - 3.0f, y + 1.0f + h / 2.0f, 3.0f, 6.0f,
                               3.0f);
    }
    // Sidechain.
    {
        const auto b = sidechainButton.getBounds().toFloat();
        const bool on = sidechainFlag().load();
        frame(b.translated(0.5f, 0.5f), base, on);
        g.setColour(on ? juce::Colour(COLOR_BG) : base);
        const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
        // Two upward arrows at one and two thirds of the width. In a 25 pixel button each shaft
        // runs from y + 19 up to y + 6, with a head 3 pixels to either side.
        for (float xi : {x + w / 3.0f, x + 2.0f * w / 3.0f})
        {
            juce::Path arrow;
            arrow.startNewSubPath(xi, y + 6.0f + std::max(0.0f, h - 12.0f));
            arrow.lineTo(xi, y + 6.0f);
            arrow.startNewSubPath(xi - 3.0f, y + 9.0f);
            arrow.lineTo(xi, y + 6.0f);
            arrow.lineTo(xi + 3.0f, y + 9.0f);
            g.strokePath(arrow, juce::PathStrokeType(1.0f));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Band split display

BandsWidget::BandsWidget(VORLAAudioProcessor& p) : processor(p)
{
    // The button is invisible and takes the clicks; paint() writes the slope text at its bounds.
    slopeButton.setAlpha(0.0f);
    slopeButton.onClick = [this] { cycleSlope(); };
    addAndMakeVisible(slopeButton);
    // About 30 ticks a second. No parameter listener is registered here, so the repaint on each
    // tick is also what shows split changes made elsewhere.
    startTimer(33);
}

// Position on a logarithmic axis: 20 Hz gives 0, 200 Hz a third, about 632 Hz a half and 20 kHz 1.
// The input must be positive, and values outside the range are not clamped.
float BandsWidget::axis(double f)
{
    return static_cast<float>((std::log(f) - std::log(20.0)) / (std::log(20000.0) - std::log(20.0)));
}

juce::String BandsWidget::frequencyText(double f)
{
    if (f < 1000.0) return juce::String(formatStreamDouble(f)) + " Hz";
    return juce::String(f / 1000.0, 1) + " kHz";
}

void BandsWidget::cycleSlope()
{
    if (auto* prm = findParam(processor, "split_slope"))
    {
        // The index advances 0, 1, 2 and back to 0, in the order of the slope names in paint().
        const int i = static_cast<int>(prm->convertFrom0to1(prm->getValue()));
        prm->setValueNotifyingHost(prm->convertTo0to1(static_cast<float>((i + 1) % 3)));
    }
}

void BandsWidget::resized()
{
    slopeButton.setBounds(std::max(0, getWidth() - 2) - 44, 2, 45, 25);
}

bool BandsWidget::pollSpectrum()
{
    // The order matters: exchange() consumes the filled flag, and this happens only while a
    // spectrum is requested. Clearing the flag in the same step means one fill is computed once.
    if (processor.spectrumRequest.load() && processor.spectrumFilled.exchange(false))
    {
        computeSpectrum();
        return true;
    }
    return false;
}

void BandsWidget::timerCallback()
{
    // While hidden, the widget neither transforms nor repaints, and the filled flag stays set for
    // the next visible tick.
    if (!isShowing()) return;
    pollSpectrum();
    repaint();
}

void BandsWidget::computeSpectrum()
{
    // The mask equals a modulo only if kSpectrumSize is a power of two. The size is added before
    // 4096 is subtracted because these are unsigned numbers. With a size of 8192 and a write index
    // of 100, start is 4196, and the 4096 samples run round the end to index 99, the latest before
    // the write index.
    const auto w = static_cast<std::size_t>(processor.spectrumWriteIndex.load() & (kSpectrumSize - 1));
    const std::size_t start = (w + kSpectrumSize - 4096) % kSpectrumSize;
    for (std::size_t i = 0; i < 4096; ++i)
        fftData[i] = processor.spectrumRing[(start + i) % kSpectrumSize].load(std::memory_order_relaxed);
    // JUCE transforms in place and needs a buffer of twice the transform size. The upper half
    // still holds values from the previous pass, so it is cleared.
    std::fill(fftData.begin() + 4096, fftData.end(), 0.0f);
    window.multiplyWithWindowingTable(fftData.data(), 4096);
    fft.performFrequencyOnlyForwardTransform(fftData.data(), true);
    // Each pass keeps a fifth of the old value, which steadies the curve: after a bin falls
    // silent, a level of 1 fades to 0.2, 0.04 and 0.008.
    for (std::size_t i = 0; i < 2048; ++i) spectrum[i] = fftData[i] / 4096.0f * 0.8f + spectrum[i] * 0.2f;
}

// Derives both grab areas from the current parameters. Painting and hit testing each call it
// first, so they agree even after automation. A handle is 15 wide and centred on its split: with
// an inner width of 300 and a split at 200 Hz, the centre is at x = 101.
void BandsWidget::layoutHandles()
{
    const float iw = static_cast<float>(std::max(0, getWidth() - 2)),
                ih = static_cast<float>(std::max(0, getHeight() - 2));
    const float tl = axis(rawParam(processor, "split_low")), th = axis(rawParam(processor, "split_high"));
    lowHandle = {tl * iw + 1.0f - 7.5f, 1.0f, 15.0f, ih};
    highHandle = {th * iw + 1.0f - 7.5f, 1.0f, 15.0f, ih};
}

void BandsWidget::paint(juce::Graphics& g)
{
    const float iw = static_cast<float>(std::max(0, getWidth() - 2)),
                ih = static_cast<float>(std::max(0, getHeight() - 2));
    g.fillAll(juce::Colour(COLOR_ACTIVE));
    g.setColour(juce::Colour(COLOR_BG));
    g.fillRect(1.0f, 1.0f, iw, ih);
    const float tl = axis(rawParam(processor, "split_low")), th = axis(rawParam(processor, "split_high"));
    layoutHandles();
    g.setColour(scaledColour(COLOR_ACTIVE, 1.0f / 1.8f).withAlpha(static_cast<juce::uint8>(64)));
    g.fillRect(1.0f, 1.0f, tl * iw, ih);
    g.fillRect(iw + 1.0f - (1.0f - th) * iw, 1.0f, (1.0f - th) * iw, ih);

    // Before playback is prepared the sample rate may be 0, which would collapse the frequency
    // axis.
    const double fs = processor.getSampleRate() > 0.0 ? processor.getSampleRate() : 44100.0;
    const float B = ih + 1.0f;
    juce::Path sp;
    sp.startNewSubPath(1.0f, B);
    for (std::size_t i = 0; i < 2048; ++i)
    {
        // The divisor puts the last bin, 2047, at half the sample rate. Bins below 20 Hz,
        // including bin 0 whose logarithm would be infinite, are held at the left edge.
        const double f = std::max(20.0, static_cast<double>(i) * fs / 4094.0);
        const float x = static_cast<float>(iw * std::log10(f / 20.0) / std::log10(1000.0) + 1.0);
        const double L = spectrum[i] > 0.0f ? std::max(-90.0, 20.0 * std::log10(spectrum[i])) : -90.0;
        // Maps -90 dB to the bottom edge B and 0 dB to y = 1. With B = 101, a level of -45 dB lies
        // at 51.
        const float y = B + static_cast<float>((L + 90.0) * (1.0 - B) / 90.0);
        sp.lineTo(x, y);
    }
    sp.lineTo(iw + 1.0f, B);
    g.setColour(juce::Colour(COLOR_ACTIVE).withAlpha(static_cast<juce::uint8>(128)));
    g.fillPath(sp);

    {
        juce::Graphics::ScopedSaveState save(g);
        // A handle at either end of the axis reaches 7.5 pixels past its split, so clipping keeps
        // it off the border.
        g.reduceClipRegion(juce::Rectangle<float>(1.0f, 1.0f, iw, ih).toNearestInt());
        g.setColour(juce::Colours::white);
        juce::Path tri;
        for (const auto& h : {lowHandle, highHandle})
        {
            g.fillRect(h.getX() + 6.5f, 1.0f, 2.0f, ih);
            tri.startNewSubPath(h.getX(), 1.0f + ih);
            tri.lineTo(h.getX() + 7.5f, ih + 1.0f - 10.0f);
            tri.lineTo(h.getX() + 15.0f, 1.0f + ih);
            tri.closeSubPath();
        }
        g.fillPath(tri);
    }
    if (isMouseOver() && !dragging && hover != 0)
    {
        g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(64)));
        g.fillRect(hover == 1 ? lowHandle : highHandle);
    }
    g.setFont(14.0f);
    g.setColour(juce::Colours::white);
    if (hover == 1 || hover == 2)
    {
        const auto& h = hover == 1 ? lowHandle : highHandle;
        const float t = hover == 1 ? tl : th;
        const double f = rawParam(processor, hover == 1 ? "split_low" : "split_high");
        // The text box extends 40 pixels to both sides of the handle. In the right half the text
        // is aligned to the box's left end and in the left half to its right end, so it leans
        // towards the middle of the display and has room there.
        g.drawText(frequencyText(f), juce::Rectangle<float>(h.getX() - 40.0f, h.getY(), 95.0f, h.getHeight()),
                   t > 0.5f ? juce::Justification::centredLeft : juce::Justification::centredRight, true);
    }
    static const char* slopes[] = {"6dB", "12dB", "24dB"};
    const int si = std::clamp(static_cast<int>(rawParam(processor, "split_slope")), 0, 2);
    g.setColour(juce::Colour(COLOR_ACTIVE));
    g.drawText(slopes[si], slopeButton.getBounds(), juce::Justification::centred, true);
}

void BandsWidget::hoverAt(juce::Point<int> p)
{
    // hover also selects the parameter being dragged, so it must not change until the drag ends.
    if (dragging) return;
    layoutHandles();
    const auto pf = p.toFloat();
    // When the handles overlap, the one with more room to move wins: in the right half the low
    // split, which can go down, and in the left half the high split, which can go up. Otherwise
    // two handles pushed together at an end could not be pulled apart.
    if (p.x > getWidth() / 2)
        hover = lowHandle.contains(pf) ? 1 : highHandle.contains(pf) ? 2 : 0;
    else
        hover = highHandle.contains(pf) ? 2 : lowHandle.contains(pf) ? 1 : 0;
}

void BandsWidget::press(juce::Point<int> p)
{
    if (hover == 0) return;
    dragging = true;
    lastMouse = p;
    // The drag starts from the current normalised value, so pressing beside the centre of a handle
    // doesn't make it jump.
    dragValue = findParam(processor, hover == 1 ? "split_low" : "split_high")->getValue();
}

void BandsWidget::dragTo(juce::Point<int> p, bool shift)
{
    if (!dragging) return;
    const int dx = p.x - lastMouse.x;
    lastMouse = p;
    // The full range takes 400 pixels, or 4000 with Shift: 40 pixels add 0.1 or 0.01. Working from
    // the last position lets Shift change in mid-drag without a jump. The limit that follows
    // compares normalised values, which is right only while both splits share one range mapping.
    dragValue = std::clamp(dragValue + static_cast<float>(dx) / (shift ? 4000.0f : 400.0f), 0.0f, 1.0f);
    // The handles never cross.
    if (hover == 1)
        dragValue = std::min(dragValue, findParam(processor, "split_high")->getValue());
    else
        dragValue = std::max(dragValue, findParam(processor, "split_low")->getValue());
    setNormalised(processor, hover == 1 ? "split_low" : "split_high", dragValue);
}

void BandsWidget::mouseMove(const juce::MouseEvent& e)
{
    hoverAt(e.getPosition());
}

void BandsWidget::mouseDown(const juce::MouseEvent& e)
{
    // Away from a handle the pointer stays visible and no drag begins.
    if (hover == 0) return;
    beginUnboundedDrag(e);
    press(e.getPosition());
}

void BandsWidget::mouseDrag(const juce::MouseEvent& e)
{
    dragTo(e.getPosition(), e.mods.isShiftDown());
}

void BandsWidget::mouseUp(const juce::MouseEvent& e)
{
    if (!dragging) return;
    endUnboundedDrag(e);
    dragging = false;
    // The last drag step may have moved the split since the handles were laid out. The pointer
    // returns to the centre of the moved handle, not to where the press began, so it still lies on
    // what the user was holding.
    layoutHandles();
    const auto& h = hover == 1 ? lowHandle : highHandle;
    placePointer(localPointToGlobal(h.getCentre()));
}

void BandsWidget::mouseDoubleClick(const juce::MouseEvent& e)
{
    // hover is nonzero past this point, so the choice below names the handle under the pointer,
    // which goes back to its default.
    if (e.mods.isRightButtonDown() || hover == 0) return;
    auto* prm = findParam(processor, hover == 1 ? "split_low" : "split_high");
    prm->setValueNotifyingHost(prm->getDefaultValue());
}

} // namespace vorla
