/*
 * Builds the settings popup of the editor and carries out the chosen item. A mouse press builds
 * the menu from the processor's current state, shows it without blocking and passes the chosen id
 * to onMenuResult. The ids are the link between the two halves: many encode a value as an offset,
 * so a range changed in buildMenu has to be changed in the matching branch as well. Several
 * pattern edits copy the points first for the undo step, and some actions are posted to run after
 * the menu callback has returned.
 */
#include "editor/Widgets.h"

namespace vorla
{

namespace
{
const char* const kNoteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The item id is offId + 1 + value, with -1 for Off and 16 for Any. With offId = 10, channel 3 has
// value 2 and id 13, and onMenuResult gets it back as 13 - 11.
juce::PopupMenu channelMenu(int offId, int value)
{
    juce::PopupMenu m;
    m.addItem(offId, "Off", true, value == -1);
    for (int c = 0; c < 16; ++c) m.addItem(offId + 1 + c, juce::String(c + 1), true, value == c);
    m.addItem(offId + 17, "Any", true, value == 16);
    return m;
}
} // namespace

juce::PopupMenu SettingsButton::buildMenu()
{
    auto& p = processor;
    // Mode 3 edits the sequencer's cells, so items that act on the pattern alone are greyed out.
    const bool seq = p.editMode.load() == 3;
    juce::PopupMenu scaleMenu;
    const float scales[] = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
    const char* scaleNames[] = {"100%", "125%", "150%", "175%", "200%"};
    // Exact comparison of floats works because these steps are exact in binary and setScale is
    // given the same constants.
    for (int i = 0; i < 5; ++i) scaleMenu.addItem(i + 1, scaleNames[i], true, p.scale == scales[i]);

    juce::PopupMenu lerp;
    const float flerp = rawParam(p, "flerp");
    lerp.addItem(800, "Off", true, flerp == 0.0f);
    lerp.addItem(801, "Low", true, flerp == 0.5f);
    lerp.addItem(802, "High", true, flerp == 1.0f);

    juce::PopupMenu cc;
    cc.addItem(300, "Off", true, p.outputCC.load() == 0);
    cc.addSeparator();
    // 0 stands for Off, so the stored value is one above the controller number: controller 74 is
    // stored as 75 and has id 375.
    for (int n = 1; n <= 128; ++n) cc.addItem(300 + n, juce::String(n - 1), true, p.outputCC.load() == n);
    juce::PopupMenu ccChan;
    for (int c = 0; c < 16; ++c)
        ccChan.addItem(450 + c, juce::String(c + 1), true, p.outputCCChan.load() == c);
    juce::PopupMenu notes;
    notes.addItem(500, "Off", true, p.outputATMIDI.load() == 0);
    notes.addSeparator();
    for (int n = 1; n <= 128; ++n)
    {
        // Note 60 gives 60 % 12 = 0 and 60 / 12 - 1 = 4, shown as "60 C4".
        const int k = n - 1;
        notes.addItem(500 + n, juce::String(k) + " " + kNoteNames[k % 12] + juce::String(k / 12 - 1), true,
                      p.outputATMIDI.load() == n);
    }
    juce::PopupMenu output;
    output.addItem(700, "CV", true, p.outputCV.load());
    output.addSubMenu("CC", cc);
    output.addSubMenu("CC Channel", ccChan);
    output.addSubMenu("Audio Trig. MIDI", notes);
    output.addSeparator();
    output.addItem(701, "Bipolar CC", true, p.bipolarCC.load());

    juce::PopupMenu audio;
    audio.addItem(32, "Ignore hits while playing", true, p.audioIgnoreHitsWhilePlaying.load());

    juce::PopupMenu options;
    options.addSubMenu("Filter lerp", lerp);
    options.addSubMenu("Output", output);
    options.addSubMenu("MIDI trigger chn", channelMenu(2010, p.midiTriggerChn.load()));
    options.addSubMenu("Cut trigger chn", channelMenu(10, p.triggerChn.load()));
    options.addSubMenu("Res trigger chn", channelMenu(11140, p.triggerResChn.load()));
    options.addSubMenu("Audio trigger", audio);
    options.addSeparator();
    options.addItem(30, "Dual smooth", true, p.dualSmooth.load());
    options.addItem(31, "Dual tension", true, p.dualTension.load());

    juce::PopupMenu load;
    load.addItem(100, "Sine", !seq);
    load.addItem(101, "Triangle", !seq);
    load.addItem(102, "Random", !seq);
    load.addSeparator();
    load.addItem(109, "Init");
    juce::PopupMenu g1, g2, g3;
    g1.addItem(110, "Load All");
    g1.addSeparator();
    // Ids 110 to 148 run on across the three groups, and onMenuResult loads program id - 109: the
    // "Load All" items give 1, 14 and 27, and "Gate 1" with id 124 gives 15.
    for (int i = 0; i < 12; ++i) g1.addItem(111 + i, "Basic " + juce::String(i + 1));
    g2.addItem(123, "Load All");
    g2.addSeparator();
    for (int i = 0; i < 12; ++i) g2.addItem(124 + i, "Gate " + juce::String(i + 1));
    g3.addItem(136, "Load All");
    g3.addSeparator();
    for (int i = 0; i < 6; ++i) g3.addItem(137 + i, "Waves " + juce::String(i + 1));
    for (int i = 0; i < 6; ++i) g3.addItem(143 + i, "FX " + juce::String(i + 1));
    load.addSubMenu("Patterns 01-12", g1);
    load.addSubMenu("Patterns 13-25", g2);
    load.addSubMenu("Patterns 26-38", g3);
    load.addSeparator();
    load.addItem(1001, "Import Pats");
    load.addItem(1002, "Export Pats");
    juce::PopupMenu other;
    other.addItem(150, "Restore paint patterns");
    load.addSubMenu("Other", other);

    juce::PopupMenu menu;
    menu.addSubMenu("UI Scale", scaleMenu);
    menu.addSubMenu("Options", options);
    menu.addSeparator();
    menu.addItem(53, "Copy", !seq);
    menu.addItem(54, "Paste", !seq);
    menu.addItem(55, "Invert", !seq);
    menu.addItem(56, "Reverse", !seq);
    menu.addItem(57, "Double");
    menu.addItem(52, seq ? "Reset" : "Clear");
    menu.addSeparator();
    menu.addSubMenu("Load", load);
    menu.addItem(1000, "About");
    return menu;
}

void SettingsButton::mouseDown(const juce::MouseEvent&)
{
    const auto corner = localPointToGlobal(juce::Point<int>(getWidth(), getHeight()));
    // The menu answers later, when the button may be gone; the safe pointer is null then. Id 0
    // means the menu was closed without a choice.
    juce::Component::SafePointer<SettingsButton> safe(this);
    buildMenu().showMenuAsync(
        juce::PopupMenu::Options().withTargetScreenArea(juce::Rectangle<int>(corner.x - 110, corner.y, 1, 1)),
        [safe](int id)
        {
            if (auto* b = safe.getComponent(); b != nullptr && id != 0) b->onMenuResult(id);
        });
}

void SettingsButton::paint(juce::Graphics& g)
{
    // Height 24 leaves h = 16, and the bars, each 3 high, start at 4, 10.5 and 17. A component
    // smaller than the margins gives 0 rather than a negative size.
    const float w = static_cast<float>(std::max(0, getWidth() - 4));
    const float h = static_cast<float>(std::max(0, getHeight() - 8));
    g.setColour(juce::Colour(COLOR_ACTIVE));
    g.fillRoundedRectangle(2.0f, 4.0f, w, 3.0f, 2.0f);
    g.fillRoundedRectangle(2.0f, 4.0f + h / 2.0f - 1.5f, w, 3.0f, 2.0f);
    g.fillRoundedRectangle(2.0f, 4.0f + h - 3.0f, w, 3.0f, 2.0f);
}

void SettingsButton::onMenuResult(int id)
{
    auto& p = processor;
    Pattern* view = p.viewPattern.load();
    // view is used without a check, so each caller has to rule out null first. The copy in before
    // must be taken ahead of the edit, or undo would return to the edited points.
    auto commit = [&p, view](PointList before)
    {
        view->buildSegments();
        p.createUndo(std::move(before));
    };
    juce::Component::SafePointer<SettingsButton> safe(this);
    // Posts fn to the message queue, so it runs after this function has returned and can't count
    // on the button still being there. Hence the second check.
    auto later = [safe](std::function<void(SettingsButton&)> fn)
    {
        juce::MessageManager::callAsync(
            [safe, fn]
            {
                if (auto* b = safe.getComponent()) fn(*b);
            });
    };

    if (id >= 1 && id <= 5)
    {
        const float scales[] = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
        p.setScale(scales[id - 1]);
        // An empty std::function throws when called, so an unset callback is checked first.
        if (onScaleChange) onScaleChange();
    }
    else if (id >= 10 && id <= 27)
        p.triggerChn = id - 11;
    else if (id >= 2010 && id <= 2027)
        p.midiTriggerChn = id - 2011;
    else if (id >= 11140 && id <= 11157)
        p.triggerResChn = id - 11141;
    else if (id == 30)
    {
        p.dualSmooth = !p.dualSmooth.load();
        p.parametersChanged = true;
        if (onDualModeChange) onDualModeChange();
    }
    else if (id == 31)
        later(
            [](SettingsButton& b)
            {
                b.processor.dualTension = !b.processor.dualTension.load();
                b.processor.updateTension();
                if (b.onDualModeChange) b.onDualModeChange();
            });
    else if (id == 32)
        later([](SettingsButton& b)
              { b.processor.audioIgnoreHitsWhilePlaying = !b.processor.audioIgnoreHitsWhilePlaying.load(); });
    else if (id == 52)
    {
        // The sequencer has its own undo, which takes the cells as they were before clearing.
        if (p.editMode.load() == 3)
        {
            auto& s = p.getSequencer();
            CellList before = s.cells;
            s.cells.clear();
            s.createUndo(before);
            s.build();
        }
        else if (view != nullptr)
        {
            PointList before = view->getPoints();
            view->clear();
            commit(std::move(before));
        }
    }
    else if (id == 53 && view != nullptr)
        view->copy();
    else if (id >= 54 && id <= 56 && view != nullptr)
    {
        // Three edits share the copy and the commit; exactly one of the tests below matches.
        PointList before = view->getPoints();
        if (id == 54) view->paste();
        if (id == 55) view->invert();
        if (id == 56) view->reverse();
        commit(std::move(before));
    }
    else if (id == 57)
    {
        // Double stays enabled in mode 3, where it acts on the cells instead of the points.
        if (p.editMode.load() == 3)
            p.getSequencer().doubleCells();
        else if (view != nullptr)
        {
            PointList before = view->getPoints();
            view->doublePattern();
            commit(std::move(before));
        }
    }
    else if (id >= 100 && id <= 102 && view != nullptr)
    {
        if (id == 100) view->buildSine();
        if (id == 101) view->buildTriangle();
        if (id == 102) view->randomize(gridDivisions(rawParam(p, "grid")));
        view->buildSegments();
        if (view->getIndex() < 24) p.markStateChanged();
    }
    else if (id == 109)
        p.loadProgram(0);
    else if (id >= 110 && id <= 149)
        later([id](SettingsButton& b) { b.processor.loadProgram(id - 109); });
    else if (id == 150)
        p.restorePaintPatterns();
    else if (id >= 300 && id <= 429)
        p.outputCC = id - 300;
    else if (id >= 450 && id <= 466)
        p.outputCCChan = id - 450;
    else if (id >= 500 && id <= 629)
        p.outputATMIDI = id - 500;
    else if (id == 700)
        p.outputCV = !p.outputCV.load();
    else if (id == 701)
        p.bipolarCC = !p.bipolarCC.load();
    else if (id >= 800 && id <= 802)
        setNormalised(p, "flerp", findParam(p, "flerp")->convertTo0to1(static_cast<float>(id - 800) * 0.5f));
    else if (id == 1000)
    {
        if (onShowAbout) onShowAbout();
    }
    else if (id == 1001)
        later([](SettingsButton& b) { b.processor.importPatterns(); });
    else if (id == 1002)
        later([](SettingsButton& b) { b.processor.exportPatterns(); });
}

} // namespace vorla
