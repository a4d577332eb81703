/*
 * Builds the plugin's main window, lays it out and keeps it in step with the processor. Click
 * handlers change a parameter or a processor flag, and updateUI() reads that state back to set
 * visibility, positions, toggle states and captions. paint() draws icons underneath buttons that
 * are fully transparent, so it depends on their bounds and on the same flags. Parameter and change
 * callbacks go through post() instead of touching components directly. The constructor has to
 * create the children before resized() may do any work, which the initialised flag enforces.
 */
#include "editor/PluginEditor.h"

namespace vorla
{

// ---------------------------------------------------------------------------------------------
// Filter type and mode menus

const std::vector<FilterMenuSection>& filterTypeSections()
{
    // The number in each entry is the "ftype" value, and the order is by family, so 11 and 12 come
    // after 33 on screen. Each value from 0 to 37 appears once, but labels repeat: "MS-20" is both
    // 6 and 17, so a type has to be identified by number. The table is built on the first call and
    // then shared by reference.
    static const std::vector<FilterMenuSection> sections = {
        {"Base",
         {{0, "Linear 12"},
          {1, "Linear 24"},
          {2, "Analog 12"},
          {3, "Analog 24"},
          {4, "Moog 12"},
          {5, "Moog 24"},
          {6, "MS-20"},
          {7, "303"},
          {8, "Phaser +"},
          {9, "Phaser -"}}},
        {"TPT SVF",
         {{10, "SVF"},
          {13, "SEM"},
          {14, "Bitcrush"},
          {16, "Comb"},
          {17, "MS-20"},
          {19, "Wavefolder"},
          {24, "CS-80"},
          {26, "EDP Wasp"},
          {33, "Waveguides"}}},
        {"TPT Ladder", {{11, "Ladder"}, {12, "Diode"}, {22, "CEM3320"}, {23, "SSM 2040"}, {25, "Jupiter"}}},
        {"TPT Analog", {{15, "Formant"}, {31, "Vactrol LPG"}, {32, "Resonator"}, {37, "Nyquist AA"}}},
        {"TPT Digital", {{27, "Butterworth"}, {28, "Chebyshev"}, {29, "Bessel"}, {30, "Elliptic"}}},
        {"TPT Spectral",
         {{18, "AP Phaser"}, {21, "Kilo AP"}, {34, "FShifter"}, {35, "2D Morph"}, {36, "Phased Array"}}},
        {"TPT Experimental", {{20, "Reverb"}}},
    };
    return sections;
}

// Lists the modes a filter type offers as menu id and label. The id is the "fmode" value plus one,
// because a popup menu returns 0 when nothing is chosen. Gaps carry meaning: type 24 offers ids 1
// and 3, so its HP is mode 2 just as it is for type 0, and type 15 has only BP, which is mode 1.
// Closing a gap would point a label at another mode.
std::vector<std::pair<int, juce::String>> filterModeItems(int t)
{
    using V = std::vector<std::pair<int, juce::String>>;
    // Types 8 and 9 fall in this range too, but updateUI() hides the mode button for them, so the
    // editor does not offer them this list.
    if (t >= 0 && t <= 9) return V{{1, "LP"}, {2, "BP"}, {3, "HP"}, {4, "Notch"}, {5, "Peak"}};
    switch (t)
    {
    case 10:
    case 13:
    case 17:
    case 19:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 35:
        return V{{1, "LP"}, {2, "BP"}, {3, "HP"}, {4, "Notch"}};
    case 11:
    case 22:
        return V{{1, "LP"}, {2, "BP"}, {3, "HP"}};
    case 12:
    case 23:
    case 25:
    case 31:
    case 37:
        return V{{1, "LP"}};
    case 14:
        return V{{1, "Warm"}, {2, "Focus"}, {3, "Hollow"}, {4, "Bright"}};
    case 15:
        return V{{2, "BP"}};
    case 16:
        return V{{1, "Warm"}, {2, "Metal"}, {3, "Comb"}, {4, "Phase"}};
    case 18:
        return V{{1, "FB+"}, {2, "FB-"}};
    case 20:
        return V{{1, "Dark"}, {2, "Mid"}, {3, "Air"}, {4, "Open"}};
    case 21:
        return V{{1, "Lin"}, {2, "Log"}, {3, "Mirror"}, {4, "Rand"}};
    case 24:
        return V{{1, "LP"}, {3, "HP"}};
    case 32:
        return V{{1, "Type0"}, {2, "Type1"}, {3, "Type2"}, {4, "Type3"}};
    case 33:
        return V{{1, "Wet"}, {2, "Mix"}};
    case 34:
        return V{{1, "Up"}, {2, "Down"}};
    case 36:
        return V{{1, "Blend"}, {3, "Wet"}};
    default:
        // An unknown type gives an empty list, which in turn makes filterModeLabel() return an
        // empty string.
        return {};
    }
}

// Finds the caption for a plain "fmode" value by looking for id mode + 1. For type 0 and mode 2 it
// matches id 3 and returns "HP". For type 24 and mode 1 there is no id 2, so the result is empty
// and the button shows no text.
juce::String filterModeLabel(int t, int mode)
{
    for (const auto& [id, label] : filterModeItems(t))
        if (id == mode + 1) return label;
    return {};
}

// ---------------------------------------------------------------------------------------------
// Icons

namespace
{
const juce::PathStrokeType kIconStroke(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

// Paints a disc of radius R and then bites into it with circles in the inner colour, so that
// colour has to match whatever lies behind the gear. Only the centre of the rectangle is used; R
// alone sets the size.
void drawGear(juce::Graphics& g, juce::Rectangle<float> r, float R, juce::Colour outer, juce::Colour inner)
{
    const auto c = r.getCentre();
    g.setColour(outer);
    g.fillEllipse(c.x - R, c.y - R, 2.0f * R, 2.0f * R);
    g.setColour(inner);
    const float rr = R / 4.5f;
    // Six notches sit on the rim 60 degrees apart. With R = 10 each has a radius of about 2.2, and
    // the hole in the middle painted after them has a radius of about 3.3.
    for (int i = 0; i < 6; ++i)
    {
        const float a = static_cast<float>(i) * juce::MathConstants<float>::pi / 3.0f;
        const float x = c.x + R * std::cos(a), y = c.y + R * std::sin(a);
        g.fillEllipse(x - rr, y - rr, 2.0f * rr, 2.0f * rr);
    }
    g.fillEllipse(c.x - R / 3.0f, c.y - R / 3.0f, 2.0f * R / 3.0f, 2.0f * R / 3.0f);
}

// Draws a right-pointing arrow with a curled tail. Undo and redo share the shape: undo passes
// mirrored = true and gets the same path flipped.
void drawArrow(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, bool mirrored)
{
    const float cy = r.getCentreY(), left = r.getX(), right = r.getRight();
    juce::Path p;
    p.startNewSubPath(right - 7.0f, cy - 4.0f);
    p.lineTo(right, cy);
    p.lineTo(right - 7.0f, cy + 4.0f);
    p.startNewSubPath(right, cy);
    p.lineTo(left + 3.0f, cy);
    p.startNewSubPath(left + 4.0f, cy);
    // JUCE measures arc angles clockwise from twelve o'clock, so going from two pi down to pi runs
    // anticlockwise from the top through the left side to the bottom. That half circle is the hook
    // at the end of the shaft.
    p.addCentredArc(left + 2.0f, cy + 2.0f, 2.0f, 2.0f, 0.0f, 2.0f * juce::MathConstants<float>::pi,
                    juce::MathConstants<float>::pi);
    // The scale is pivoted on the centre of the rectangle, so the flipped arrow stays inside the
    // same bounds instead of landing on the negative side of the x axis.
    if (mirrored) p.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f, r.getCentreX(), cy));
    g.setColour(colour);
    g.strokePath(p, kIconStroke);
}

void drawPower(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    const auto in = r.reduced(6.0f);
    juce::Path p;
    // The arc starts 0.75 radians after twelve o'clock and ends 0.75 before it, leaving a gap of
    // 1.5 radians, about 86 degrees, at the top. The vertical stem is then drawn through that gap.
    p.addCentredArc(in.getCentreX(), in.getCentreY(), in.getWidth() / 2.0f, in.getHeight() / 2.0f, 0.0f,
                    0.75f, 2.0f * juce::MathConstants<float>::pi - 0.75f, true);
    p.startNewSubPath(in.getCentreX(), in.getY() - 2.0f);
    p.lineTo(in.getCentreX(), in.getY() + 4.0f);
    g.setColour(colour);
    g.strokePath(p, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawPointIcon(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    g.setColour(colour);
    g.drawEllipse(r.reduced(2.0f), 1.0f);
    // For the 25 by 25 icon area this leaves a dot 5 pixels wide inside a ring 21 pixels wide. A
    // rectangle of 20 pixels or less would leave no dot.
    const auto in = r.reduced(10.0f);
    g.fillEllipse(in);
}

void triangle(juce::Graphics& g, float x1, float y1, float x2, float y2, float x3, float y3)
{
    juce::Path p;
    p.addTriangle(x1, y1, x2, y2, x3, y3);
    g.fillPath(p);
}

// Maps a frequency to a position on a logarithmic axis where 20 Hz is 0 and 20 kHz is 1. For 200
// Hz the result is ln(10) / ln(1000), or one third. Nothing is clamped: values below 20 go
// negative, and f must be above zero for the logarithm to be finite.
float bandAxis(float f)
{
    return static_cast<float>((std::log(static_cast<double>(f)) - std::log(20.0)) /
                              (std::log(20000.0) - std::log(20.0)));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

const juce::StringArray& VORLAAudioProcessorEditor::listenedParameters()
{
    // The constructor and the destructor both walk this one list, so each listener that is added
    // is also removed. The entries are parameters whose value updateUI() or paint() shows
    // directly, so a new control that depends on a parameter there needs its id added here.
    static const juce::StringArray ids{"sync",     "ftype",    "fmode",     "trigger",   "cutenvon",
                                       "resenvon", "linkpats", "split_low", "split_high"};
    return ids;
}

// Creates the children in roughly top to bottom order, then runs one layout and one refresh. Many
// of the bounds set here are starting values only: resized() moves the right-aligned items, and
// updateUI() places the knobs after Drive, the tool bars and the view.
VORLAAudioProcessorEditor::VORLAAudioProcessorEditor(VORLAAudioProcessor& p)
    : AudioProcessorEditor(p), processor(p)
{
    // Comes first because the size and scale used a few lines further down are read from the
    // processor.
    processor.loadSettings();
    setResizable(true, false);
    setResizeLimits(640, 650, 1920, 1300);
    // setSize() can call resized() at once, when none of the children exist yet. resized() returns
    // early in that case and so also leaves processor.width and processor.height untouched.
    setSize(processor.width, processor.height);
    setScaleFactor(processor.scale);

    // Done before the listeners are registered, because their callbacks use post().
    prepareForPosts(this);
    processor.addChangeListener(this);
    for (const auto& id : listenedParameters()) processor.params.addParameterListener(id, this);

    const juce::Colour active(COLOR_ACTIVE), neutral(COLOR_NEUTRAL), bg(COLOR_BG);
    auto& tree = processor.params;

    logo.setText("Vorla", juce::dontSendNotification);
    logo.setFont(26.0f);
    logo.setColour(juce::Label::textColourId, juce::Colours::white);
    logo.setBounds(15, 12, 90, 30);
    addAndMakeVisible(logo);

    syncBox.setTooltip("Tempo sync");
    syncBox.addSectionHeading("Tempo Sync");
    syncBox.addItem("Rate Hz", 1);
    syncBox.addSectionHeading("Straight");
    const char* straight[] = {"1/256", "1/128", "1/64",  "1/32",   "1/16",  "1/8",
                              "1/4",   "1/2",   "1 Bar", "2 Bars", "4 Bars"};
    // Ids run on without a gap across the groups: 1 is the rate in Hz, 2 to 12 straight, 13 to 17
    // triplet and 18 to 22 dotted. The attachment works by item position, and headings do not
    // count as items, so "1/16T" is position 12. Inserting an entry shifts the ones after it
    // against the parameter.
    for (int i = 0; i < 11; ++i) syncBox.addItem(straight[i], 2 + i);
    syncBox.addSectionHeading("Triplet");
    const char* triplet[] = {"1/16T", "1/8T", "1/4T", "1/2T", "1/1T"};
    for (int i = 0; i < 5; ++i) syncBox.addItem(triplet[i], 13 + i);
    syncBox.addSectionHeading("Dotted");
    const char* dotted[] = {"1/16.", "1/8.", "1/4.", "1/2.", "1/1."};
    for (int i = 0; i < 5; ++i) syncBox.addItem(dotted[i], 18 + i);
    // The attachment pushes the current parameter value into the box as soon as it is created, so
    // the items have to be there first. The other combo boxes follow the same order.
    syncAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment>(tree, "sync", syncBox);
    syncBox.setBounds(100, 15, 90, 25);
    addAndMakeVisible(syncBox);

    triggerLabel.setText("Trigger", juce::dontSendNotification);
    triggerLabel.setFont(16.0f);
    triggerLabel.setColour(juce::Label::textColourId, neutral);
    triggerLabel.setJustificationType(juce::Justification::centredRight);
    triggerLabel.setBounds(200, 15, 60, 25);
    addAndMakeVisible(triggerLabel);

    triggerBox.setTooltip("Envelope trigger:\nSync - song playback\nMIDI - midi notes\nAudio - audio input");
    triggerBox.addSectionHeading("Trigger");
    triggerBox.addItem("Sync", 1);
    triggerBox.addItem("MIDI", 2);
    triggerBox.addItem("Audio", 3);
    triggerAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment>(tree, "trigger", triggerBox);
    triggerBox.setBounds(270, 15, 75, 25);
    addAndMakeVisible(triggerBox);

    algoBox.setTooltip("Algorithm used for transient detection");
    algoBox.addItem("Simple", 1);
    algoBox.addItem("Drums", 2);
    for (auto id :
         {juce::ComboBox::arrowColourId, juce::ComboBox::textColourId, juce::ComboBox::outlineColourId})
        algoBox.setColour(id, juce::Colour(COLOR_AUDIO));
    algoAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment>(tree, "algo", algoBox);
    algoBox.setBounds(355, 15, 75, 25);
    addAndMakeVisible(algoBox);

    // A component with zero alpha is not drawn but still receives clicks. paint() draws the gear
    // at these bounds, so the button acts purely as the hit area.
    audioSettingsButton.setAlpha(0.0f);
    audioSettingsButton.setBounds(440, 15, 25, 25);
    audioSettingsButton.onClick = [this] { clickAudioSettings(); };
    addAndMakeVisible(audioSettingsButton);

    settingsButton = std::make_unique<SettingsButton>(processor);
    settingsButton->setBounds(getWidth() - 15 - 25, 15, 25, 25);
    settingsButton->onScaleChange = [this] { setScaleFactor(processor.scale); };
    settingsButton->onDualModeChange = [this] { updateUI(); };
    // The about box is created near the end of this constructor. The lambda reads the member when
    // it is clicked, not now, so the order does no harm.
    settingsButton->onShowAbout = [this] { about->setVisible(true); };
    addAndMakeVisible(*settingsButton);

    mixDial = std::make_unique<TextDial>(processor, "mix", "Mix", "", 0, 12.0f, neutral);
    // Each item in this group is placed from its neighbour on the right. At a width of 640 the
    // settings button is at 600, the dial at 560 and the meter at 472. resized() repeats the chain
    // in the same order.
    mixDial->setBounds(settingsButton->getX() - 10 - 30, 15, 30, 25);
    addAndMakeVisible(*mixDial);

    meter = std::make_unique<Meter>(processor);
    meter->setBounds(mixDial->getX() - 10 - 78, 15, 78, 25);
    addAndMakeVisible(*meter);

    for (int i = 0; i < 12; ++i)
    {
        // Both sets of twelve buttons occupy the same places, and updateUI() shows one of them
        // depending on the resonance view.
        for (int set = 0; set < 2; ++set)
        {
            auto* b = new juce::TextButton(juce::String(i + 1));
            // Separate radio groups are needed because all these buttons share one parent. With a
            // single group, lighting a resonance button would switch off the cutoff button.
            b->setRadioGroupId(set == 0 ? 1337 : 1338);
            // A click only queues a pattern and does not light the button. The lit button is set
            // in updateUI() from the pattern that is actually current.
            b->setClickingTogglesState(false);
            b->setColour(juce::TextButton::textColourOffId, bg);
            b->setColour(juce::TextButton::textColourOnId, bg);
            b->setColour(juce::TextButton::buttonColourId, set == 0
                                                               ? scaledColour(0xffffffffu, 1.0f / 1.8f)
                                                               : scaledColour(COLOR_ACTIVE, 1.0f / 1.8f));
            b->setColour(juce::TextButton::buttonOnColourId, set == 0 ? juce::Colours::white : active);
            b->setConnectedEdges(i == 0    ? juce::Button::ConnectedOnRight
                                 : i == 11 ? juce::Button::ConnectedOnLeft
                                           : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
            // The ids tell the first, middle and last buttons apart, so the row can be styled as
            // one strip together with the connected edges.
            b->setComponentID(i == 0 ? "leftPattern" : i == 11 ? "rightPattern" : "pattern");
            // Buttons are 23 wide at a pitch of 22, so neighbours overlap by one pixel and share a
            // border. The last one starts at 257 and ends at 280.
            b->setBounds(15 + 22 * i, 50, 23, 25);
            // The loop index is captured by value and patterns are queued with numbers starting at
            // one, so the first button queues 1. The cutoff set calls the processor directly,
            // while the resonance set goes through clickResonancePattern() because its target
            // depends on the link parameter.
            if (set == 0)
                b->onClick = [this, i] { processor.queuePattern(i + 1); };
            else
                b->onClick = [this, i]
                { post([i](VORLAAudioProcessorEditor& e) { e.clickResonancePattern(i); }); };
            (set == 0 ? cutoffPatternButtons : resPatternButtons).add(b);
            addAndMakeVisible(b);
        }
    }

    linkButton.setComponentID("button");
    // Another invisible hit area; the link icon is drawn by paint().
    linkButton.setAlpha(0.0f);
    linkButton.setTooltip("Link cutoff and resonance patterns");
    linkButton.setBounds(290, 50, 25, 25);
    linkButton.onClick = [this] { post([](VORLAAudioProcessorEditor& e) { e.clickLink(); }); };
    addAndMakeVisible(linkButton);

    patSyncLabel.setText("PSync", juce::dontSendNotification);
    patSyncLabel.setFont(16.0f);
    patSyncLabel.setColour(juce::Label::textColourId, neutral);
    patSyncLabel.setJustificationType(juce::Justification::centredLeft);
    patSyncLabel.setBounds(325, 50, 55, 25);
    addAndMakeVisible(patSyncLabel);

    patSyncBox.setTooltip("Changes pattern in sync with song position during playback");
    patSyncBox.addSectionHeading("Pattern Sync");
    const char* patSyncs[] = {"Off", "1/4 Beat", "1/2 Beat", "1 Beat", "2 Beats", "4 Beats"};
    for (int i = 0; i < 6; ++i) patSyncBox.addItem(patSyncs[i], i + 1);
    patSyncAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment>(tree, "patsync", patSyncBox);
    patSyncBox.setBounds(390, 50, 75, 25);
    addAndMakeVisible(patSyncBox);

    bandsButton.setComponentID("button");
    bandsButton.setBounds(getWidth() - 15 - 65, 50, 65, 25);
    bandsButton.onClick = [this] { clickBands(); };

    stereoSlider.setSliderStyle(juce::Slider::LinearBar);
    stereoSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 10, 10);
    stereoSlider.setVelocityBasedMode(true);
    stereoSlider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0x00000000u));
    stereoSlider.setComponentID("stereo_slider");
    stereoAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(tree, "stereo", stereoSlider);
    stereoSlider.setBounds(bandsButton.getX() - 10 - 75, 50, 75, 25);
    addAndMakeVisible(stereoSlider);
    addAndMakeVisible(bandsButton);

    // Captures the local colour by reference, so this helper can only be used while the
    // constructor runs.
    auto knob = [&](const char* id, const char* name, int fmt, bool sym, int link, const char* tip)
    {
        auto k = std::make_unique<Rotary>(processor, id, name, fmt, sym, active, link);
        if (tip != nullptr) k->setTooltip(tip);
        return k;
    };
    cutoffKnob = knob("cutoff", "Cutoff", 0, false, 1, nullptr);
    resKnob = knob("res", "Res", 6, false, 2, nullptr);
    cutOffsetKnob = knob("cutoffset", "Offset", 6, true, 0, "Automate this param instead of Cutoff");
    resOffsetKnob = knob("resoffset", "Offset", 6, true, 0, "Automate this param instead of Resonance");
    driveKnob = knob("fdrive", "Drive", 6, false, 0, nullptr);
    morphKnob = knob("fmorph", "Morph", 6, false, 0, nullptr);
    slopeKnob = knob("fslope", "Slope", 14, false, 0, nullptr);
    rateKnob = knob("rate", "Rate", 5, false, 0, nullptr);
    smoothKnob = knob("smooth", "Smooth", 6, false, 0, nullptr);
    attackKnob = knob("attack", "Attack", 6, false, 0, nullptr);
    releaseKnob = knob("release", "Release", 6, false, 0, nullptr);
    tensionKnob = knob("tension", "Tension", 6, true, 0, nullptr);
    tensionAtkKnob = knob("tensionatk", "TAtk", 6, true, 0, nullptr);
    tensionRelKnob = knob("tensionrel", "TRel", 6, true, 0, nullptr);
    cutoffKnob->setBounds(15, 85, 80, 65);
    resKnob->setBounds(90, 85, 80, 65);
    cutOffsetKnob->setBounds(165, 85, 80, 65);
    // Shares its place with the cutoff offset knob; updateUI() shows exactly one of the two. The
    // three knobs at 240 likewise take turns, depending on the filter type.
    resOffsetKnob->setBounds(165, 85, 80, 65);
    for (auto* k : {driveKnob.get(), morphKnob.get(), slopeKnob.get()}) k->setBounds(240, 85, 80, 65);
    // Provisional positions, 75 apart. updateUI() moves these knobs again, because single and dual
    // modes need different numbers of slots.
    int kx = 315;
    for (auto* k : {rateKnob.get(), smoothKnob.get(), attackKnob.get(), releaseKnob.get(), tensionKnob.get(),
                    tensionAtkKnob.get(), tensionRelKnob.get()})
    {
        k->setBounds(kx, 85, 80, 65);
        kx += 75;
    }
    for (auto* k :
         {cutoffKnob.get(), resKnob.get(), cutOffsetKnob.get(), resOffsetKnob.get(), driveKnob.get(),
          morphKnob.get(), slopeKnob.get(), rateKnob.get(), smoothKnob.get(), attackKnob.get(),
          releaseKnob.get(), tensionKnob.get(), tensionAtkKnob.get(), tensionRelKnob.get()})
        addAndMakeVisible(*k);

    audioPanel = std::make_unique<AudioWidget>(processor);
    audioPanel->setBounds(15, 85, std::max(0, getWidth() - 30), 75);
    addAndMakeVisible(*audioPanel);
    cutoffEnvelope = std::make_unique<EnvelopeWidget>(processor, false, 485);
    resEnvelope = std::make_unique<EnvelopeWidget>(processor, true, 485);
    // The panel starts at the width minus 475 and is 485 wide, so it runs 10 pixels past the right
    // edge of the window. The cutoff panel takes identical bounds because only one of the two is
    // shown at a time.
    resEnvelope->setBounds(getWidth() - 485 + 10, 80, 485, 75);
    cutoffEnvelope->setBounds(resEnvelope->getBounds());
    addAndMakeVisible(*cutoffEnvelope);
    addAndMakeVisible(*resEnvelope);
    bands = std::make_unique<BandsWidget>(processor);
    bands->setBounds(getWidth() - 15 - 160, 85, 160, 65);
    // Added without being made visible; updateUI() shows it when processor.spectrumRequest is set.
    // Coming after the audio and envelope panels, it sits in front of them where they overlap.
    addChildComponent(*bands);

    for (auto* b : {&filterTypeButton, &filterModeButton}) b->setComponentID("button");
    filterTypeButton.setBounds(15, 160, 75, 25);
    filterModeButton.setBounds(100, 160, 75, 25);
    filterTypeButton.onClick = [this] { showFilterTypeMenu(); };
    filterModeButton.onClick = [this] { showFilterModeMenu(); };
    addAndMakeVisible(filterTypeButton);
    addAndMakeVisible(filterModeButton);

    for (auto* b : {&cutEnvelopeButton, &resEnvelopeButton})
    {
        b->setComponentID("button");
        b->setBounds(getWidth() - 15 - 90, 160, 90, 25);
        b->onClick = [this] { clickEnvelope(); };
    }
    // The fill is white in both states, and the text turns to the background colour when the
    // button is on. That matches the white block paint() puts behind it while the envelope panel
    // is open.
    cutEnvelopeButton.setColour(juce::TextButton::buttonColourId, juce::Colours::white);
    cutEnvelopeButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::white);
    cutEnvelopeButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    cutEnvelopeButton.setColour(juce::TextButton::textColourOnId, bg);
    addAndMakeVisible(cutEnvelopeButton);
    addAndMakeVisible(resEnvelopeButton);
    for (auto* b : {&cutPowerButton, &resPowerButton})
    {
        b->setAlpha(0.0f);
        b->setBounds(cutEnvelopeButton.getX() - 10 - 25, 160, 25, 25);
        addAndMakeVisible(*b);
    }
    cutPowerButton.onClick = [this]
    { post([](VORLAAudioProcessorEditor& e) { e.clickEnvelopePower(false); }); };
    resPowerButton.onClick = [this]
    { post([](VORLAAudioProcessorEditor& e) { e.clickEnvelopePower(true); }); };

    for (auto* b : {&paintButton, &seqButton}) b->setComponentID("button");
    paintButton.setBounds(15, 195, 75, 25);
    seqButton.setBounds(100, 195, 75, 25);
    paintButton.onClick = [this] { post([](VORLAAudioProcessorEditor& e) { e.clickPaint(); }); };
    seqButton.onClick = [this] { post([](VORLAAudioProcessorEditor& e) { e.clickSeq(); }); };
    addAndMakeVisible(paintButton);
    addAndMakeVisible(seqButton);

    // This component stays hidden and serves as a placeholder: paint() reads its bounds to know
    // where to draw the point icon.
    pointIcon.setBounds(183, 195, 25, 25);
    addChildComponent(pointIcon);

    pointModeBox.setTooltip("Point mode\nRight click points to change mode");
    pointModeBox.addSectionHeading("Point Mode");
    const char* modes[] = {"Hold",     "Curve",  "S-Curve",   "Pulse",    "Wave",
                           "Triangle", "Stairs", "Smooth St", "Half Sine"};
    for (int i = 0; i < 9; ++i) pointModeBox.addItem(modes[i], i + 1);
    // Menu ids are the mode plus one, so mode 0 selects id 1. The clamp keeps an out-of-range
    // stored mode from selecting an id that is not in the list. No notification is sent, so
    // setting up the box does not write the value back.
    pointModeBox.setSelectedId(std::clamp(processor.pointMode.load(), 0, 8) + 1, juce::dontSendNotification);
    pointModeBox.onChange = [this]
    {
        // The id is read now and captured by value, so the posted action uses the choice that
        // triggered it even if the box changes before it runs.
        const int id = pointModeBox.getSelectedId();
        post([id](VORLAAudioProcessorEditor& e) { e.processor.pointMode = id - 1; });
    };
    pointModeBox.setBounds(216, 195, 75, 25);
    addAndMakeVisible(pointModeBox);

    playButton.setTooltip("Toggle continuous play");
    // The fill and outline have zero alpha so that the play or pause symbol drawn by paint() shows
    // through. Unlike the icon buttons, this one keeps its normal component alpha.
    playButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0x00ffffffu));
    playButton.setColour(juce::ComboBox::outlineColourId, juce::Colour(0x00ffffffu));
    playButton.setBounds(301, 195, 25, 25);
    playButton.onClick = [this]
    {
        post(
            [](VORLAAudioProcessorEditor& e)
            {
                // Flips the flag and repaints. A full updateUI() is not needed, since only the
                // symbol drawn in paint() depends on it here.
                e.processor.alwaysPlaying = !e.processor.alwaysPlaying.load();
                e.repaint();
            });
    };
    addAndMakeVisible(playButton);

    snapButton.setComponentID("button");
    snapButton.setTooltip("Toggle snap by using ctrl key");
    // Needed for the attachment below, which carries the button's toggle state to the "snap"
    // parameter.
    snapButton.setClickingTogglesState(true);
    snapButton.setBounds(getWidth() - 15 - 60, 195, 60, 25);
    gridSelector = std::make_unique<GridSelector>(processor, false);
    gridSelector->setTooltip("Grid size can also be set using mouse wheel on view");
    gridSelector->setBounds(getWidth() - 135, 195, 50, 25);
    addAndMakeVisible(snapButton);
    addAndMakeVisible(*gridSelector);
    snapAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(tree, "snap", snapButton);

    // These offsets are fixed relative to the snap button: at a width of 640, undo is at 380, redo
    // at 415, the shift buttons at 445 and 470, the grid selector at 505 and snap at 565.
    // resized() moves the group as a block and so preserves the spacing.
    undoButton.setBounds(getWidth() - 260, 195, 20, 25);
    redoButton.setBounds(getWidth() - 225, 195, 20, 25);
    shiftLeftButton.setBounds(getWidth() - 195, 195, 20, 25);
    shiftRightButton.setBounds(getWidth() - 170, 195, 20, 25);
    undoButton.setComponentID("button");
    redoButton.setComponentID("button");
    for (auto* b : {&shiftRightButton, &shiftLeftButton, &redoButton, &undoButton})
    {
        b->setAlpha(0.0f);
        addAndMakeVisible(*b);
    }
    undoButton.onClick = [this] { post([](VORLAAudioProcessorEditor& e) { e.undoOrRedo(false); }); };
    redoButton.onClick = [this] { post([](VORLAAudioProcessorEditor& e) { e.undoOrRedo(true); }); };
    shiftLeftButton.onClick = [this] { post([](VORLAAudioProcessorEditor& e) { e.shiftPattern(-1); }); };
    shiftRightButton.onClick = [this] { post([](VORLAAudioProcessorEditor& e) { e.shiftPattern(1); }); };

    paintTools = std::make_unique<PaintToolWidget>(processor);
    paintTools->setBounds(15, 230, 610, 40);
    addAndMakeVisible(*paintTools);
    sequencerBar = std::make_unique<SequencerWidget>(processor);
    sequencerBar->setBounds(15, 280, std::max(0, getWidth() - 30), 60);
    addAndMakeVisible(*sequencerBar);
    view = std::make_unique<View>(processor);
    view->setBounds(0, 330, getWidth(), std::max(0, getHeight() - 330));
    addAndMakeVisible(*view);

    latencyNotice.setText("Plugin latency has changed, restart playback", juce::dontSendNotification);
    latencyNotice.setJustificationType(juce::Justification::centred);
    latencyNotice.setColour(juce::Label::textColourId, active);
    latencyNotice.setColour(juce::Label::backgroundColourId, juce::Colours::black.withAlpha(0.5f));
    latencyNotice.setBounds(view->getX() + view->getWidth() / 2 - 150, getHeight() - 25 - 20, 300, 25);
    addAndMakeVisible(latencyNotice);

    about = std::make_unique<About>();
    about->setBounds(0, 0, getWidth(), getHeight());
    // Added last and left hidden, so when it is shown it covers the whole window above the other
    // children.
    addChildComponent(*about);

    // The editor only refers to the look and feel and does not own it through setLookAndFeel(), so
    // the member has to stay alive until the destructor has detached it.
    lookAndFeel = std::make_unique<CustomLookAndFeel>();
    setLookAndFeel(lookAndFeel.get());

    // From here on resized() is allowed to work. The explicit call makes up for the one skipped
    // during setSize(), and updateUI() then applies visibility and the positions that depend on
    // state.
    initialised = true;
    resized();
    updateUI();
}

VORLAAudioProcessorEditor::~VORLAAudioProcessorEditor()
{
    // resized() has kept the window size in the processor up to date, so saving here keeps the
    // last size for the next time the editor opens.
    processor.saveSettings();
    // Detach first, then delete. In the other order the component would hold a pointer to a
    // destroyed look and feel.
    setLookAndFeel(nullptr);
    lookAndFeel.reset();
    // Registrations use the raw this pointer, so they have to be undone before the object goes
    // away, or the processor would call into freed memory.
    for (const auto& id : listenedParameters()) processor.params.removeParameterListener(id, this);
    processor.removeChangeListener(this);
}

// ---------------------------------------------------------------------------------------------
// Layout

void VORLAAudioProcessorEditor::resized()
{
    // The pointers used below are null until the constructor has finished creating the children.
    if (!initialised) return;
    const int W = getWidth(), H = getHeight(), right = getX() + W;
    settingsButton->setTopLeftPosition(W - 15 - settingsButton->getWidth(), settingsButton->getY());
    mixDial->setTopLeftPosition(settingsButton->getX() - mixDial->getWidth() - 10, mixDial->getY());
    meter->setTopLeftPosition(mixDial->getX() - meter->getWidth() - 10, meter->getY());
    audioPanel->setSize(std::max(0, W - 30), audioPanel->getHeight());
    about->setBounds(0, 0, W, H);
    resEnvelope->setTopLeftPosition(W - resEnvelope->getWidth() + 10, resEnvelope->getY());
    cutoffEnvelope->setBounds(resEnvelope->getBounds());
    bandsButton.setTopLeftPosition(right - bandsButton.getWidth() - 15, bandsButton.getY());
    stereoSlider.setTopLeftPosition(bandsButton.getX() - stereoSlider.getWidth() - 10, stereoSlider.getY());
    for (auto* b : {&cutEnvelopeButton, &resEnvelopeButton})
        b->setTopLeftPosition(W - 15 - b->getWidth(), b->getY());
    cutPowerButton.setTopLeftPosition(cutEnvelopeButton.getX() - cutPowerButton.getWidth() - 10,
                                      cutPowerButton.getY());
    resPowerButton.setTopLeftPosition(resEnvelopeButton.getX() - resPowerButton.getWidth() - 10,
                                      resPowerButton.getY());
    bands->setTopLeftPosition(right - bands->getWidth() - 15, bands->getY());
    // Rather than repeating five offsets, the shift of the snap button is measured and applied to
    // its neighbours. Growing from 640 to 840 moves snap from 565 to 765, so d is 200 and undo
    // goes from 380 to 580. The old position must be read before the button is moved.
    const int oldSnap = snapButton.getX();
    snapButton.setTopLeftPosition(W - 15 - snapButton.getWidth(), snapButton.getY());
    const int d = snapButton.getX() - oldSnap;
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             gridSelector.get(), &shiftLeftButton, &shiftRightButton, &redoButton, &undoButton})
        c->setTopLeftPosition(c->getX() + d, c->getY());
    // Keeps the top edge, which belongs to updateUI(), and stretches the view down to the bottom
    // of the window. The maximum with 0 guards against a negative height when the window is
    // shorter than the view's top position.
    view->setBounds(view->getX(), view->getY(), std::max(0, W), std::max(0, H - view->getY()));
    sequencerBar->setSize(std::max(0, W - 30), sequencerBar->getHeight());
    latencyNotice.setTopLeftPosition(view->getX() + view->getWidth() / 2 - latencyNotice.getWidth() / 2,
                                     H - latencyNotice.getHeight() - 20);
    // Stored on each layout so that the destructor can save the size and the next constructor can
    // restore it.
    processor.width = W;
    processor.height = H;
}

// ---------------------------------------------------------------------------------------------
// Refresh

void VORLAAudioProcessorEditor::parameterChanged(const juce::String&, float)
{
    // JUCE may deliver this callback on the thread that changed the parameter, which can be the
    // audio thread. Components must not be touched there, so the refresh is posted. Which
    // parameter changed does not matter, since updateUI() reads everything again.
    post([](VORLAAudioProcessorEditor& e) { e.updateUI(); });
}

void VORLAAudioProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    post([](VORLAAudioProcessorEditor& e) { e.updateUI(); });
}

// Recomputes the visible state from the processor without relying on what was shown before, so it
// can be called after any change and repeated freely. Order matters in places: the audio panel
// flag is corrected before it is read, and the tool bars are placed before the view.
void VORLAAudioProcessorEditor::updateUI()
{
    ++refreshCount;
    const int t = static_cast<int>(rawParam(processor, "trigger"));
    const int k = static_cast<int>(rawParam(processor, "ftype"));
    const int s = static_cast<int>(rawParam(processor, "sync"));
    const bool r = processor.resonanceView.load();

    // Cutoff patterns have indices 0 to 11 and resonance patterns 12 to 23, so resonance index 15
    // lights the fourth button. Turning one button on clears the rest of its radio group. A null
    // pattern or an index outside the range leaves the previous button lit. Sending no
    // notification keeps this from acting like a click.
    if (Pattern* cp = processor.getCurrentCutoffPattern();
        cp != nullptr && cp->getIndex() >= 0 && cp->getIndex() < 12)
        cutoffPatternButtons[cp->getIndex()]->setToggleState(true, juce::dontSendNotification);
    if (Pattern* rp = processor.getCurrentResPattern();
        rp != nullptr && rp->getIndex() >= 12 && rp->getIndex() < 24)
        resPatternButtons[rp->getIndex() - 12]->setToggleState(true, juce::dontSendNotification);
    for (auto* b : cutoffPatternButtons) b->setVisible(!r);
    for (auto* b : resPatternButtons) b->setVisible(r);
    cutOffsetKnob->setVisible(!r);
    resOffsetKnob->setVisible(r);

    const juce::Colour tc(t == 0 ? COLOR_ACTIVE : t == 1 ? COLOR_MIDI : COLOR_AUDIO);
    for (auto id :
         {juce::ComboBox::arrowColourId, juce::ComboBox::textColourId, juce::ComboBox::outlineColourId})
        triggerBox.setColour(id, tc);

    algoBox.setVisible(t == 2);
    audioSettingsButton.setVisible(t == 2);
    // Leaving the audio trigger hides the gear button, and with it the only control here that
    // closes the audio panel. Clearing the flag closes the panel as well, and this has to happen
    // before the flag is applied further down.
    if (!audioSettingsButton.isVisible()) processor.audioPanelVisible = false;
    playButton.setVisible(t > 0);

    // Types split three ways and share one knob slot: 8 and 9 show Morph, 10 and above show Slope,
    // and 0 to 7 show Drive. The phasers also lose the mode button.
    const bool phaser = k == 8 || k == 9, engine = k >= 10;
    filterModeButton.setVisible(!phaser);
    driveKnob->setVisible(!phaser && !engine);
    morphKnob->setVisible(phaser);
    slopeKnob->setVisible(engine);

    const bool dualT = processor.dualTension.load(), dualS = processor.dualSmooth.load();
    tensionKnob->setVisible(!dualT);
    tensionAtkKnob->setVisible(dualT);
    tensionRelKnob->setVisible(dualT);

    // The Drive knob is the fixed anchor at 240 even while it is hidden. The knobs after it are
    // packed in steps of 75, and next holds the first free slot after the smoothing knobs. With
    // single smoothing, Smooth is at 315 and next is 390; with attack and release they take 315
    // and 390, and next is 465.
    const int x0 = driveKnob->getX(), y0 = driveKnob->getY();
    int next;
    if (dualS)
    {
        smoothKnob->setVisible(false);
        attackKnob->setVisible(true);
        releaseKnob->setVisible(true);
        attackKnob->setTopLeftPosition(x0 + 75, y0);
        releaseKnob->setTopLeftPosition(x0 + 150, y0);
        next = x0 + 225;
    }
    else
    {
        smoothKnob->setVisible(true);
        smoothKnob->setTopLeftPosition(x0 + 75, y0);
        attackKnob->setVisible(false);
        releaseKnob->setVisible(false);
        next = x0 + 150;
    }
    tensionKnob->setTopLeftPosition(next, y0);
    tensionAtkKnob->setTopLeftPosition(next, y0);
    tensionRelKnob->setTopLeftPosition(next + 75, y0);
    // The rate in Hz only applies when "sync" is 0, the first entry of the box. The knob comes
    // last, so hiding it leaves no hole in the row. It skips two slots when tension is split in
    // two and one slot otherwise.
    rateKnob->setVisible(s == 0);
    rateKnob->setTopLeftPosition(dualT ? next + 150 : next + 75, y0);

    audioPanel->setVisible(processor.audioPanelVisible.load());
    audioPanel->updateToggles();
    latencyNotice.setVisible(processor.latencyNotice.load());
    paintTools->setVisible(processor.paintToolsVisible.load());
    sequencerBar->setVisible(processor.sequencerToolsVisible.load());

    // The sequencer bar moves up when the paint tools are hidden. The tools start at 230 and are
    // 40 high, so the bar is at 280 with them and at 230 without.
    const int barY = paintTools->getY() + (paintTools->isVisible() ? paintTools->getHeight() + 10 : 0);
    sequencerBar->setBounds(sequencerBar->getX(), barY, std::max(0, getWidth() - 30),
                            sequencerBar->getHeight());
    // The bottom edge is read first and kept, so only the top of the view moves. With both bars
    // shown the top is 340, with the sequencer alone 290, with the paint tools alone 270 and with
    // neither 220.
    const int bottom = view->getBottom();
    const int top = sequencerBar->isVisible() ? sequencerBar->getBottom()
                    : paintTools->isVisible() ? paintTools->getBottom()
                                              : paintTools->getY() - 10;
    view->setBounds(view->getX(), top, view->getWidth(), std::max(0, bottom - top));

    const int mode = processor.editMode.load(), prev = processor.previousEditMode.load();
    // In mode 2 the paint button stays lit if the mode before it was 1, so a switch from painting
    // to mode 2 still shows paint as selected. clickPaint() tests the same condition and has to
    // agree with it.
    paintButton.setToggleState(mode == 1 || (mode == 2 && prev == 1), juce::dontSendNotification);
    seqButton.setToggleState(processor.getSequencer().isOpenNow(), juce::dontSendNotification);
    paintTools->refresh();

    cutEnvelopeButton.setVisible(!r);
    cutPowerButton.setVisible(!r);
    resEnvelopeButton.setVisible(r);
    resPowerButton.setVisible(r);
    const bool env = processor.envelopePanelVisible.load();
    cutEnvelopeButton.setToggleState(env, juce::dontSendNotification);
    resEnvelopeButton.setToggleState(env, juce::dontSendNotification);
    // At most one envelope panel is visible: the one for the current view, and only while the
    // panel flag is set. Both still get updateState() below, so the hidden one is current when the
    // view changes.
    if (r || !env)
    {
        cutoffEnvelope->setVisible(false);
        resEnvelope->setVisible(r && env);
    }
    else
    {
        cutoffEnvelope->setVisible(true);
        resEnvelope->setVisible(false);
    }
    cutoffEnvelope->updateState();
    resEnvelope->updateState();
    // The same flag both requests the spectrum and shows the display, so hiding the display also
    // drops the request.
    bands->setVisible(processor.spectrumRequest.load());

    // The parameter's own text is used for the type, whereas the mode caption has to be looked up,
    // because the same mode number has different names for different types.
    if (auto* ft = findParam(processor, "ftype"))
    {
        const juce::String text = ft->getCurrentValueAsText();
        if (filterTypeButton.getButtonText() != text) filterTypeButton.setButtonText(text);
    }
    const juce::String modeText = filterModeLabel(k, static_cast<int>(rawParam(processor, "fmode")));
    if (filterModeButton.getButtonText() != modeText) filterModeButton.setButtonText(modeText);
    repaint();
}

// ---------------------------------------------------------------------------------------------
// Actions

void VORLAAudioProcessorEditor::clickResonancePattern(int i)
{
    // While patterns are linked, a resonance button does the same as the cutoff button with that
    // number. Otherwise only the resonance pattern is queued.
    if (rawParam(processor, "linkpats") != 0.0f)
        processor.queuePattern(i + 1);
    else
        processor.queueResPattern(i + 1);
}

void VORLAAudioProcessorEditor::clickLink()
{
    // The new state is worked out before the parameter is written, because the rest of the method
    // depends on the direction of the change.
    const bool nowOn = rawParam(processor, "linkpats") == 0.0f;
    setPlain(processor, "linkpats", nowOn ? 1.0f : 0.0f);
    if (nowOn)
    {
        Pattern* cp = processor.getCurrentCutoffPattern();
        Pattern* rp = processor.getCurrentResPattern();
        // Matching patterns are 12 indices apart. If linking starts with cutoff index 3 and
        // resonance index 20, the expected index is 15, so resonance pattern 4 is queued. If they
        // already match, or either is missing, nothing is queued. Unlinking leaves both patterns
        // as they are.
        if (cp != nullptr && rp != nullptr && rp->getIndex() != cp->getIndex() + 12)
            processor.queueResPattern(cp->getIndex() + 1);
    }
    updateUI();
}

void VORLAAudioProcessorEditor::clickAudioSettings()
{
    processor.audioPanelVisible = !processor.audioPanelVisible.load();
    // The audio and envelope panels share the same area, so opening one closes the other;
    // clickEnvelope() mirrors this. Closing a panel does not bring the other back. The band
    // display is closed in either case.
    if (processor.audioPanelVisible.load()) processor.envelopePanelVisible = false;
    processor.spectrumRequest = false;
    updateUI();
}

void VORLAAudioProcessorEditor::clickBands()
{
    // Leaves the flags of the audio and envelope panels alone, so closing the band display reveals
    // whichever panel was open before.
    processor.spectrumRequest = !processor.spectrumRequest.load();
    updateUI();
}

void VORLAAudioProcessorEditor::clickEnvelope()
{
    processor.envelopePanelVisible = !processor.envelopePanelVisible.load();
    if (processor.envelopePanelVisible.load()) processor.audioPanelVisible = false;
    processor.spectrumRequest = false;
    updateUI();
}

void VORLAAudioProcessorEditor::clickEnvelopePower(bool resonance)
{
    // Toggles the parameter for the envelope named by the argument, not the one for the current
    // view, so each power button stays bound to its own envelope.
    const juce::String id = resonance ? "resenvon" : "cutenvon";
    setPlain(processor, id, rawParam(processor, id) == 0.0f ? 1.0f : 0.0f);
    updateUI();
}

void VORLAAudioProcessorEditor::clickPaint()
{
    const int mode = processor.editMode.load(), prev = processor.previousEditMode.load();
    // The condition groups as a whole before the question mark. With mode 2 and previous mode 1,
    // painting counts as active and the click goes to mode 0. With mode 3 it does not, so the
    // click switches straight to mode 1. clickSeq() works the same way with 3.
    processor.applyEditMode(mode == 1 || (mode == 2 && prev == 1) ? 0 : 1);
}

void VORLAAudioProcessorEditor::clickSeq()
{
    const int mode = processor.editMode.load(), prev = processor.previousEditMode.load();
    processor.applyEditMode(mode == 3 || (mode == 2 && prev == 3) ? 0 : 3);
}

void VORLAAudioProcessorEditor::undoOrRedo(bool redo)
{
    // In mode 3 the sequencer has its own history, so the buttons act on that instead of on the
    // pattern in view. paint() picks the source the same way when it colours the arrows.
    if (processor.editMode.load() == 3)
    {
        auto& s = processor.getSequencer();
        redo ? s.redo() : s.undo();
    }
    else if (Pattern* v = processor.viewPattern.load())
    {
        // Has to be read before the step is taken, because the step itself changes the counts.
        // Undoing the last entry would otherwise look as if nothing had happened.
        const bool something = redo ? v->redoCount() > 0 : v->undoCount() > 0;
        redo ? v->redo() : v->undo();
        processor.requestCutoffKnobSync();
        processor.requestResKnobSync();
        // The state is marked as changed only if there was a step to take and the pattern is one
        // of the 24 cutoff and resonance patterns. Patterns with higher indices are left out.
        if (something && v->getIndex() < 24) processor.markStateChanged();
    }
    repaint();
}

void VORLAAudioProcessorEditor::shiftPattern(int direction)
{
    if (processor.editMode.load() == 3)
    {
        auto& s = processor.getSequencer();
        // Returns without the undo step created below, which belongs to the pattern in view.
        direction < 0 ? s.shiftLeft() : s.shiftRight();
        return;
    }
    Pattern* v = processor.viewPattern.load();
    if (v == nullptr) return;
    const double d = gridDivisions(rawParam(processor, "grid"));
    // This copy has to be taken before rotate() changes the points, since it is what undo will
    // restore. It is moved into createUndo() once the work is done.
    PointList before = v->getPoints();
    // One click moves the pattern by one grid step: with 8 divisions that is 0.125 to the right or
    // -0.125 to the left. The segments are rebuilt afterwards because they are derived from the
    // points.
    v->rotate(direction / d);
    v->buildSegments();
    processor.createUndo(std::move(before));
}

void VORLAAudioProcessorEditor::showFilterTypeMenu()
{
    const int current = static_cast<int>(rawParam(processor, "ftype"));
    juce::PopupMenu menu;
    for (const auto& section : filterTypeSections())
    {
        menu.addSectionHeader(section.title);
        // Ids are the type plus one, because type 0 would otherwise be the same as the 0 a
        // dismissed menu returns. The current type is ticked.
        for (const auto& [type, label] : section.items) menu.addItem(type + 1, label, true, type == current);
    }
    // A target of one pixel at the lower left corner of the button, in screen coordinates, makes
    // the menu open just beneath it.
    const auto target =
        localAreaToGlobal(juce::Rectangle<int>(filterTypeButton.getX(), filterTypeButton.getBottom(), 1, 1));
    // The menu runs asynchronously, and the editor may be closed while it is open. The safe
    // pointer turns null in that case and the result is dropped; capturing this would leave a
    // dangling pointer.
    juce::Component::SafePointer<VORLAAudioProcessorEditor> safe(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea(target).withTargetComponent(this),
                       [safe](int r)
                       {
                           if (auto* e = safe.getComponent()) e->applyFilterTypeResult(r);
                       });
}

void VORLAAudioProcessorEditor::showFilterModeMenu()
{
    const int type = static_cast<int>(rawParam(processor, "ftype"));
    const int mode = static_cast<int>(rawParam(processor, "fmode"));
    juce::PopupMenu menu;
    menu.addSectionHeader("Filter Mode");
    // The ids from filterModeItems() are already one above the mode, so they are used unchanged
    // and the tick compares id - 1. Adding one here, as the type menu does, would shift each
    // choice by one.
    for (const auto& [id, label] : filterModeItems(type)) menu.addItem(id, label, true, id - 1 == mode);
    const auto target =
        localAreaToGlobal(juce::Rectangle<int>(filterModeButton.getX(), filterModeButton.getBottom(), 1, 1));
    juce::Component::SafePointer<VORLAAudioProcessorEditor> safe(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea(target).withTargetComponent(this),
                       [safe](int r)
                       {
                           if (auto* e = safe.getComponent()) e->applyFilterModeResult(r);
                       });
}

void VORLAAudioProcessorEditor::applyFilterTypeResult(int r)
{
    // A result of 0 means the menu was dismissed, and the parameter stays as it is. Choosing
    // "Linear 12" returns 1 and sets type 0.
    if (r > 0) setPlain(processor, "ftype", static_cast<float>(r - 1));
}

void VORLAAudioProcessorEditor::applyFilterModeResult(int r)
{
    // Undoes the offset of the menu ids: "HP" returns 3 and sets mode 2.
    if (r > 0) setPlain(processor, "fmode", static_cast<float>(r - 1));
}

// ---------------------------------------------------------------------------------------------
// Painting

void VORLAAudioProcessorEditor::paint(juce::Graphics& g)
{
    // A parent paints before its children, so what is drawn here lies underneath them. That is why
    // the icon buttons are transparent, and why moving a button in resized() moves its icon
    // without any change here.
    const int t = static_cast<int>(rawParam(processor, "trigger"));
    const bool r = processor.resonanceView.load();
    g.fillAll(juce::Colour(COLOR_BG));

    // A strip 3 pixels high that fades from a quarter black to nothing. It starts 10 pixels below
    // the sequencer bar in mode 3 and 10 pixels below the top of the view otherwise.
    const float ty = static_cast<float>(processor.editMode.load() == 3 ? sequencerBar->getBottom() + 10
                                                                       : view->getY() + 10);
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x40)),
                                           0.0f, ty, juce::Colours::transparentBlack, 0.0f, ty + 3.0f,
                                           false));
    g.fillRect(0.0f, ty, static_cast<float>(getWidth()), 3.0f);

    drawPointIcon(g, pointIcon.getBounds().toFloat(), juce::Colour(COLOR_GREY));

    {
        // Marks the main knob of the current view with a bar behind its lower part. For a knob 80
        // by 65, b is 50, so the bar starts 48.5 below the knob's top and is 64 wide and 19 high.
        // The alpha of 0x4c is about 30 percent.
        const auto kb = (r ? resKnob : cutoffKnob)->getBounds().toFloat();
        const float b = std::min(kb.getHeight(), 50.0f);
        g.setColour((r ? juce::Colour(COLOR_ACTIVE) : juce::Colours::white)
                        .withAlpha(static_cast<juce::uint8>(0x4c)));
        g.fillRoundedRectangle(kb.getX() + 8.5f, kb.getY() + b - 1.5f, std::max(0.0f, kb.getWidth() - 16.0f),
                               std::max(0.0f, kb.getHeight() - b + 4.0f), 3.0f);
    }

    // Matches updateUI(), which hides the play button for trigger 0.
    if (t != 0)
    {
        const auto in = playButton.getBounds().toFloat().reduced(5.0f);
        if (processor.alwaysPlaying.load())
        {
            g.setColour(juce::Colour(0xffffff00u));
            const float w = std::min(5.0f, in.getWidth());
            g.fillRect(in.getX(), in.getY(), w, in.getHeight());
            g.fillRect(in.getRight() - w, in.getY(), w, in.getHeight());
        }
        else
        {
            g.setColour(juce::Colour(0xff00ff00u));
            triangle(g, in.getX(), in.getY(), in.getX(), in.getBottom(), in.getRight(), in.getCentreY());
        }
    }

    if (audioSettingsButton.isVisible())
    {
        const auto b = audioSettingsButton.getBounds().toFloat();
        if (processor.audioPanelVisible.load())
        {
            g.setColour(juce::Colour(COLOR_AUDIO));
            g.fillRoundedRectangle(b, 3.0f);
            // With the panel open the two colours swap, so the notches and the hub take the colour
            // of the filled button behind the gear.
            drawGear(g, b, 10.0f, juce::Colour(COLOR_BG), juce::Colour(COLOR_AUDIO));
        }
        else
            drawGear(g, b, 10.0f, juce::Colour(COLOR_AUDIO), juce::Colour(COLOR_BG));
    }

    {
        const auto b = linkButton.getBounds().toFloat();
        if (rawParam(processor, "linkpats") != 0.0f)
        {
            g.setColour(juce::Colour(COLOR_ACTIVE));
            g.fillRoundedRectangle(b, 3.0f);
            drawLinkIcon(g, b, juce::Colour(COLOR_BG));
        }
        else
            drawLinkIcon(g, b, juce::Colour(COLOR_ACTIVE));
    }

    g.setColour(juce::Colour(COLOR_ACTIVE));
    {
        const auto c = shiftLeftButton.getBounds().toFloat().getCentre();
        triangle(g, c.x - 5, c.y, c.x + 5, c.y - 5, c.x + 5, c.y + 5);
        const auto d = shiftRightButton.getBounds().toFloat().getCentre();
        triangle(g, d.x - 5, d.y - 5, d.x - 5, d.y + 5, d.x + 5, d.y);
    }

    // These flags only choose the arrow colours and do not disable the buttons. A click with
    // nothing to undo still reaches undoOrRedo().
    bool canUndo = false, canRedo = false;
    if (processor.editMode.load() == 3)
    {
        canUndo = !processor.getSequencer().undoStack.empty();
        canRedo = !processor.getSequencer().redoStack.empty();
    }
    else if (Pattern* v = processor.viewPattern.load())
    {
        canUndo = v->undoCount() > 0;
        canRedo = v->redoCount() > 0;
    }
    drawArrow(g, undoButton.getBounds().toFloat(), juce::Colour(canUndo ? COLOR_ACTIVE : COLOR_GREY), true);
    drawArrow(g, redoButton.getBounds().toFloat(), juce::Colour(canRedo ? COLOR_ACTIVE : COLOR_GREY), false);

    if (processor.envelopePanelVisible.load())
    {
        const auto e = cutEnvelopeButton.getBounds().toFloat();
        g.setColour(r ? juce::Colour(COLOR_ACTIVE) : juce::Colours::white);
        // Joins the envelope button to the panel above it like a tab. With the button at 160 and
        // 25 high, the block is 65 high and runs from 105 to 170, ending behind the upper part of
        // the button.
        g.fillRect(e.getX(), e.getY() - 55.0f, e.getWidth(), e.getHeight() + 40.0f);
    }

    {
        // Bound by reference to the button of the current view, and the parameter is chosen by the
        // same flag, so position and colour refer to the same envelope.
        const auto& pb = r ? resPowerButton : cutPowerButton;
        const bool on = rawParam(processor, r ? "resenvon" : "cutenvon") != 0.0f;
        drawPower(g, pb.getBounds().toFloat().translated(0.5f, 0.5f),
                  juce::Colour(on ? COLOR_ACTIVE : COLOR_GREY));
    }

    {
        const auto b = bandsButton.getBounds().toFloat();
        if (processor.spectrumRequest.load())
        {
            // The active colour is filled 2 pixels larger on each side, and the background fill
            // that follows covers its middle, leaving a frame that marks the button as on.
            g.setColour(juce::Colour(COLOR_ACTIVE));
            g.fillRoundedRectangle(b.expanded(2.0f), 3.0f);
        }
        g.setColour(juce::Colour(COLOR_BG));
        g.fillRoundedRectangle(b, 3.0f);
        const auto in = b.reduced(3.0f);
        g.setColour(scaledColour(COLOR_ACTIVE, 1.0f / 1.8f));
        const float lo = bandAxis(rawParam(processor, "split_low"));
        // The shaded ends show the ranges below the low split and above the high split on the
        // logarithmic axis. The inner area is 59 wide, so splits at 200 and 2000 Hz shade about
        // 19.7 pixels at each end and leave the middle third clear.
        const float hiRest = (1.0f - bandAxis(rawParam(processor, "split_high"))) * in.getWidth();
        g.fillRect(in.getX(), in.getY(), lo * in.getWidth(), in.getHeight());
        g.fillRect(in.getRight() - hiRest, in.getY(), hiRest, in.getHeight());
    }
}

} // namespace vorla
