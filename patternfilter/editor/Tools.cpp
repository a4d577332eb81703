/*
 * Draws and handles the two tool bars above the pattern view. Clicks in the sequencer bar write
 * the mode, shape or cells straight into the processor's sequencer, and refresh() reads the mode
 * back to light the matching button and repaint. In the palette a click picks one of eight tiles
 * on the current page; page and tool are stored in the processor, so the widget keeps no copy. The
 * icon buttons are fully transparent hit areas, and paint() draws their icons at the button
 * bounds, so moving a button moves its icon. The random and reset handlers copy the cells before
 * changing them and pass the old list to createUndo().
 */
#include "editor/Tools.h"

namespace vorla
{

// Two 10 by 5 rounded bars meet end to end at the centre and are turned 45 degrees about it. Just
// the centre of the area is used, so the icon keeps its size however large the button is.
void drawLinkIcon(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto c = area.getCentre();
    juce::Path p;
    p.addRoundedRectangle(c.x - 10.0f, c.y - 2.5f, 10.0f, 5.0f, 2.0f);
    p.addRoundedRectangle(c.x, c.y - 2.5f, 10.0f, 5.0f, 2.0f);
    p.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::pi / 4.0f, c.x, c.y));
    g.setColour(colour);
    g.strokePath(p, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// Samples the pattern once per pixel column, with i running up to and including w so that the last
// sample falls exactly on 1.0. A pattern value of 0 lands on the top edge and 1 on the bottom
// edge.
void drawPaintPattern(juce::Graphics& g, juce::Rectangle<int> area, Pattern& pattern, juce::Colour colour)
{
    const float x = static_cast<float>(area.getX()), y = static_cast<float>(area.getY());
    const float h = static_cast<float>(area.getHeight());
    const int w = area.getWidth();
    juce::Path p;
    p.startNewSubPath(x, y + h * static_cast<float>(pattern.get(0.0)));
    // A zero width still runs one pass, and the test on w keeps that pass from dividing by zero.
    for (int i = 0; i <= w; ++i)
        p.lineTo(x + static_cast<float>(i),
                 y + h * static_cast<float>(pattern.get(w > 0 ? static_cast<double>(i) / w : 0.0)));
    g.setColour(colour);
    g.strokePath(p, juce::PathStrokeType(1.0f));
}

// ---------------------------------------------------------------------------------------------
// Sequencer tool bar

SequencerWidget::SequencerWidget(VORLAAudioProcessor& p) : stepSelector(p, true), processor(p)
{
    addAndMakeVisible(stepSelector);
    stepSelector.setTooltip("Shift + Wheel on view to change step size");
    // Pairs each button with the sequencer mode number it selects. refresh() tests the same
    // numbers, so a change here has to be made there as well.
    const std::pair<juce::TextButton*, int> modes[] = {
        {&paintMode, 2}, {&tenMode, 3}, {&skewMode, 7}, {&flipMode, 6}};
    for (auto [b, m] : modes)
    {
        const juce::Colour c(Sequencer::getModeColour(m));
        b->setComponentID("button");
        b->setColour(juce::TextButton::buttonColourId, c);
        b->setColour(juce::TextButton::buttonOnColourId, c);
        b->setColour(juce::TextButton::textColourOffId, c);
        b->setColour(juce::TextButton::textColourOnId, juce::Colour(COLOR_BG));
        // A plain copy is taken because a structured binding cannot be captured by a lambda before
        // C++20.
        const int mode = m;
        b->onClick = [this, mode] { modeClicked(mode); };
        addAndMakeVisible(*b);
    }
    flipMode.setBounds(0, 0, 60, 25);
    paintMode.setBounds(70, 0, 60, 25);
    skewMode.setBounds(0, 35, 60, 25);
    tenMode.setBounds(70, 35, 60, 25);
    // The shapes from left to right, by their 1-based numbers. Shape 7 comes third, for example,
    // so its button sits at x = 150 + 25 * 2 = 200.
    const int order[] = {1, 5, 7, 3, 2, 4, 6};
    for (int i = 0; i < 7; ++i)
    {
        auto& b = shapeButton(order[i]);
        // A JUCE component with zero alpha still receives clicks, so the button works while
        // paint() supplies what is seen.
        b.setAlpha(0.0f);
        b.setBounds(150 + 25 * i, 0, 25, 25);
        const int s = order[i];
        b.onClick = [this, s] { shapeClicked(s); };
        addAndMakeVisible(b);
    }
    dice.setAlpha(0.0f);
    menuButton.setAlpha(0.0f);
    linkButton.setAlpha(0.0f);
    dice.onClick = [this] { diceClicked(); };
    menuButton.onClick = [this]
    {
        juce::PopupMenu m;
        m.addItem(1, "Random All");
        // The menu answers asynchronously and the widget may be gone by then; the safe pointer
        // turns null in that case. Dismissing the menu gives 0, which the test for 1 ignores.
        juce::Component::SafePointer<SequencerWidget> safe(this);
        const auto corner = menuButton.localPointToGlobal(juce::Point<int>(menuButton.getWidth(), 0));
        m.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({corner.x, corner.y, 1, 1}),
                        [safe](int r)
                        {
                            if (auto* w = safe.getComponent(); w != nullptr && r == 1) w->randomizeAll();
                        });
    };
    linkButton.onClick = [this] { linkClicked(); };
    linkButton.setTooltip("Link sequencer step size and grid size");
    for (auto* b : {&dice, &menuButton, &linkButton}) addAndMakeVisible(*b);
    for (auto* b : {&clearButton, &applyButton, &resetButton})
    {
        b->setComponentID("button");
        addAndMakeVisible(*b);
    }
    clearButton.onClick = [this] { processor.getSequencer().clear(processor.getSequencer().editMode); };
    resetButton.onClick = [this] { resetClicked(); };
    applyButton.onClick = [this] { applyClicked(); };

    range.setRange(0.0, 1.0, 0.0);
    // Matches the starting values of randomMin and randomMax, so the slider and the two fields
    // agree before the first drag.
    range.setMinAndMaxValues(0.0, 1.0, juce::dontSendNotification);
    // Holding shift swaps the slider into velocity mode, where the drag speed rather than the
    // position moves the thumb.
    range.setVelocityModeParameters(1.0, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    range.setTooltip("Random min and max values");
    range.onValueChange = [this] { rangeChanged(); };
    addAndMakeVisible(range);
    refresh();
}

// Brings the bar in line with the sequencer's edit mode. In mode 0 none of the four mode buttons
// is lit. The final repaint also updates the icons, whose colours paint() takes from the same
// state.
void SequencerWidget::refresh()
{
    const int m = processor.getSequencer().editMode;
    // Without dontSendNotification the toggle would fire onClick, and modeClicked() would change
    // the mode again from inside this refresh.
    paintMode.setToggleState(m == 2, juce::dontSendNotification);
    flipMode.setToggleState(m == 6, juce::dontSendNotification);
    skewMode.setToggleState(m == 7, juce::dontSendNotification);
    tenMode.setToggleState(m == 3, juce::dontSendNotification);
    const juce::Colour c(Sequencer::getModeColour(m));
    dice.setColour(juce::TextButton::buttonColourId, c);
    clearButton.setColour(juce::TextButton::buttonColourId, c);
    clearButton.setColour(juce::TextButton::buttonOnColourId, c);
    clearButton.setColour(juce::TextButton::textColourOffId, c);
    clearButton.setColour(juce::TextButton::textColourOnId, juce::Colour(COLOR_BG));
    range.setColour(juce::Slider::backgroundColourId, juce::Colour(0xff2d2d2du));
    range.setColour(juce::Slider::trackColourId, scaledColour(COLOR_ACTIVE, 0.6666667f));
    range.setColour(juce::Slider::thumbColourId, juce::Colour(COLOR_ACTIVE));
    repaint();
}

// Lays the right-hand group out from the right edge inwards, each control placed from one already
// set, so the order matters. At a width of 600, Apply starts at 470, the step selector at 410 and
// the link button at 375.
void SequencerWidget::resized()
{
    const int W = getWidth();
    applyButton.setBounds(W - 130, 0, 60, 25);
    resetButton.setBounds(W - 60, 0, 60, 25);
    stepSelector.setBounds(applyButton.getX() - 60, 0, 50, 25);
    linkButton.setBounds(stepSelector.getX() - 35, 0, 25, 25);
    // The second row hangs from the shape buttons, whose bounds the constructor fixed: dice at
    // 150, menu at 175, and the range slider from 200 to 325, the right edge of shape 6.
    dice.setBounds(shapeButton(1).getX(), 35, 25, 25);
    menuButton.setBounds(shapeButton(1).getRight(), 35, 25, 25);
    range.setBounds(menuButton.getRight(), 35, std::max(0, shapeButton(6).getRight() - menuButton.getRight()),
                    25);
    clearButton.setBounds(W - 60, 35, 60, 25);
}

// A second click on the active mode switches back to mode 0.
void SequencerWidget::modeClicked(int mode)
{
    auto& s = processor.getSequencer();
    s.editMode = s.editMode == mode ? 0 : mode;
    refresh();
}

// Picking a shape also forces mode 2, and shape 6 is the one that brings up the paint palette. The
// change message goes last, after the shape, the visibility flag and the mode are all set.
void SequencerWidget::shapeClicked(int shape)
{
    auto& s = processor.getSequencer();
    s.shape = shape;
    processor.paintToolsVisible = shape == 6;
    s.editMode = 2;
    refresh();
    processor.sendChangeMessage();
}

void SequencerWidget::diceClicked()
{
    auto& s = processor.getSequencer();
    const CellList before = s.cells;
    s.randomize(s.editMode, randomMin, randomMax);
    s.createUndo(before);
}

// Modes 2 and 1 are cleared first, then five modes are randomised in turn within the slider's
// range. One snapshot from before the clearing covers the whole run, so it makes a single
// createUndo() call.
void SequencerWidget::randomizeAll()
{
    auto& s = processor.getSequencer();
    const CellList before = s.cells;
    s.clear(2);
    s.clear(1);
    for (int m : {2, 1, 4, 5, 6}) s.randomize(m, randomMin, randomMax);
    s.createUndo(before);
}

void SequencerWidget::rangeChanged()
{
    randomMin = range.getMinValue();
    randomMax = range.getMaxValue();
    // If the thumbs cross, both are set to the maximum. The asynchronous notification calls this
    // method again, and that second pass stores the equal pair: 0.7 and 0.4 become 0.4 and 0.4.
    if (randomMax < randomMin) range.setMinAndMaxValues(randomMax, randomMax, juce::sendNotificationAsync);
}

void SequencerWidget::resetClicked()
{
    auto& s = processor.getSequencer();
    const CellList before = s.cells;
    // The cells are emptied before createUndo() and build(), so both run on the empty list while
    // the old cells survive in the copy.
    s.cells.clear();
    s.createUndo(before);
    s.build();
    s.editMode = 2;
    refresh();
}

// Applies the sequencer, then toggles the processor's edit mode between 3 and 0. That mode is
// separate from the sequencer's own editMode, which the other buttons of this bar change.
void SequencerWidget::applyClicked()
{
    processor.getSequencer().apply();
    processor.setEditMode(processor.editMode.load() == 3 ? 0 : 3);
}

void SequencerWidget::linkClicked()
{
    processor.linkSeqToGrid = processor.linkSeqToGrid.load() != 0 ? 0 : 1;
    // Turning the link on copies the grid size to the step size; turning it off leaves the step as
    // it is. The copied value is the normalised one, so both parameters need the same range to
    // land on the same size.
    if (processor.linkSeqToGrid.load() != 0)
        postTo(this, [](SequencerWidget& w)
               { setNormalised(w.processor, "seqstep", findParam(w.processor, "grid")->getValue()); });
    refresh();
}

// Draws the icons of the transparent buttons, taking each position from the button's current
// bounds.
void SequencerWidget::paint(juce::Graphics& g)
{
    auto& s = processor.getSequencer();
    const juce::PathStrokeType thin(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (int shape = 1; shape <= 7; ++shape)
    {
        // On a 25 px button these insets leave 13 px for shape 1, 19 px for shape 6 and 15 px for
        // the rest.
        const float inset = shape == 1 ? 6.0f : shape == 6 ? 3.0f : 5.0f;
        const auto r = shapeButton(shape).getBounds().toFloat().reduced(inset);
        const float L = r.getX(), T = r.getY(), R = r.getRight(), B = r.getBottom();
        const float cx = r.getCentreX(), cy = r.getCentreY();
        g.setColour(juce::Colour(s.shape == shape ? COLOR_ACTIVE : COLOR_GREY));
        juce::Path p;
        switch (shape)
        {
        case 1:
            p.startNewSubPath(L, B);
            p.lineTo(R, T);
            p.startNewSubPath(L, T);
            p.lineTo(R, B);
            break;
        case 3:
            p.startNewSubPath(L, B);
            p.lineTo(L, T);
            p.lineTo(R, B);
            break;
        case 2:
            p.startNewSubPath(L, B);
            p.lineTo(R, T);
            p.lineTo(R, B);
            break;
        case 4:
            p.startNewSubPath(L, B);
            p.lineTo(cx, T);
            p.lineTo(R, B);
            break;
        case 5:
            p.startNewSubPath(L, cy);
            p.lineTo(R, cy);
            break;
        case 7:
            p.startNewSubPath(L, B);
            // The control points sit level with the two ends, so the curve leaves and arrives
            // horizontally and forms an S.
            p.cubicTo(R, B, L, T, R, T);
            break;
        case 6:
            p.startNewSubPath(cx, cy);
            p.lineTo(cx, cy + 4.0f);
            p.startNewSubPath(cx, cy);
            p.lineTo(L, T + 8.0f);
            p.lineTo(L, T + 2.0f);
            p.lineTo(L + 4.0f, T + 2.0f);
            // The solid parts of this icon are filled here, while the thin line joining them is
            // stroked after the switch with the other shapes. The max calls keep the sizes from
            // going negative.
            g.fillRoundedRectangle(cx - 2.0f, cy + 2.0f, 4.0f, std::max(0.0f, B - cy - 2.0f), 1.0f);
            g.fillRoundedRectangle(L + 4.0f, T, std::max(0.0f, R - L - 6.0f), 4.0f, 1.0f);
            break;
        default:
            break;
        }
        g.strokePath(p, thin);
    }
    const juce::Colour mc(Sequencer::getModeColour(s.editMode));
    {
        const auto r = dice.getBounds().toFloat().reduced(2.0f);
        g.setColour(mc);
        g.fillRoundedRectangle(r, 3.0f);
        g.setColour(juce::Colour(COLOR_BG));
        const auto c = r.getCentre();
        // Five dots, one in the middle and four 6 px out on the diagonals, painted in the
        // background colour so they look like holes in the tile.
        for (auto d : {juce::Point<float>(0, 0), juce::Point<float>(-6, -6), juce::Point<float>(6, -6),
                       juce::Point<float>(-6, 6), juce::Point<float>(6, 6)})
            g.fillEllipse(c.x + d.x - 3.0f, c.y + d.y - 3.0f, 6.0f, 6.0f);
    }
    {
        const auto c = menuButton.getBounds().toFloat().getCentre();
        g.setColour(mc);
        for (float dy : {-6.0f, 0.0f, 6.0f}) g.fillEllipse(c.x - 2.0f, c.y + dy - 2.0f, 4.0f, 4.0f);
    }
    const auto lb = linkButton.getBounds().toFloat();
    if (processor.linkSeqToGrid.load() != 0)
    {
        g.setColour(juce::Colour(COLOR_ACTIVE));
        g.fillRoundedRectangle(lb, 3.0f);
        drawLinkIcon(g, lb, juce::Colour(COLOR_BG));
    }
    else
        drawLinkIcon(g, lb, juce::Colour(COLOR_ACTIVE));
}

// ---------------------------------------------------------------------------------------------
// Paint tool palette

PaintToolWidget::PaintToolWidget(VORLAAudioProcessor& p) : processor(p)
{
    edit.setComponentID("button");
    nextPage.setAlpha(0.0f);
    previousPage.setAlpha(0.0f);
    pageLabel.setText("16-24", juce::dontSendNotification);
    pageLabel.setJustificationType(juce::Justification::centred);
    pageLabel.setColour(juce::Label::textColourId, juce::Colour(COLOR_GREY));
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&edit, &nextPage, &previousPage, &pageLabel})
        addAndMakeVisible(*c);
    edit.onClick = [this]
    {
        // The button toggles: outside mode 2 it enters it, and inside it returns to the mode
        // stored in previousEditMode.
        const int m = processor.editMode.load() == 2 ? processor.previousEditMode.load() : 2;
        processor.setEditMode(m);
    };
    previousPage.onClick = [this] { pageBy(-1); };
    nextPage.onClick = [this] { pageBy(1); };
    // Repaints at about 60 Hz while visible, so the tiles follow pattern edits made elsewhere
    // without being told.
    startTimer(16);
}

void PaintToolWidget::pageBy(int step)
{
    // Adding 4 before the modulo keeps a step back from going negative: page 0 with step -1 gives
    // 3 % 4 = 3, the last page.
    processor.paintPage = (processor.paintPage.load() + step + 4) % 4;
    postTo(this, [](PaintToolWidget& w) { w.processor.sendChangeMessage(); });
}

// Shows or hides the four child controls, not the widget itself. The label counts from 1, so page
// 2 reads 17-24.
void PaintToolWidget::refresh()
{
    const bool show = processor.paintToolsVisible.load();
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&edit, &nextPage, &previousPage, &pageLabel})
        c->setVisible(show);
    edit.setToggleState(processor.editMode.load() == 2, juce::dontSendNotification);
    const int p = processor.paintPage.load();
    pageLabel.setText(juce::String(8 * p + 1) + "-" + juce::String(8 * p + 8), juce::dontSendNotification);
}

void PaintToolWidget::resized()
{
    edit.setBounds(0, getHeight() / 2 - 12, 60, 25);
    previousPage.setBounds(67, 2, 20, 20);
    nextPage.setBounds(88, 2, 20, 20);
    pageLabel.setBounds(65, 23, 45, 16);
}

// Splits what is left after 115 px of controls into eight tiles with seven gaps of 5 px. A width
// of 550 gives (435 - 35) / 8 = 50 per tile. At 555 the size rounds up to 51 and the last tile
// gets the remaining 48, because each cut is limited to the space still there.
std::array<juce::Rectangle<int>, 8> PaintToolWidget::tiles()
{
    auto b = getLocalBounds();
    b.removeFromLeft(std::min(115, b.getWidth()));
    const int t = static_cast<int>(std::nearbyint(static_cast<float>(b.getWidth() - 35) / 8.0f));
    std::array<juce::Rectangle<int>, 8> out;
    for (int i = 0; i < 8; ++i)
    {
        out[static_cast<std::size_t>(i)] = b.removeFromLeft(std::min(t, b.getWidth()));
        if (i < 7) b.removeFromLeft(std::min(5, b.getWidth()));
    }
    return out;
}

int PaintToolWidget::tileAt(juce::Point<int> p)
{
    const auto t = tiles();
    for (int i = 0; i < 8; ++i)
        if (t[static_cast<std::size_t>(i)].contains(p)) return i;
    return -1;
}

// Turns a tile into a tool number across all pages: tile 3 on page 2 is tool 19. In mode 2 the
// view switches along with it, and paint patterns are addressed there as 100 plus the tool, here
// 119. The -1 that tileAt() gives for a gap is ignored.
void PaintToolWidget::selectTile(int tile)
{
    if (tile < 0 || tile > 7) return;
    processor.paintTool = tile + 8 * processor.paintPage.load();
    if (processor.editMode.load() == 2) processor.setViewPattern(100 + processor.paintTool.load());
}

void PaintToolWidget::mouseDown(const juce::MouseEvent& e)
{
    selectTile(tileAt(e.getPosition()));
}

void PaintToolWidget::paint(juce::Graphics& g)
{
    const auto t = tiles();
    const int page = processor.paintPage.load(), tool = processor.paintTool.load();
    const bool editing = processor.editMode.load() == 2;
    for (int i = 0; i < 8; ++i)
    {
        const auto r = t[static_cast<std::size_t>(i)];
        const int n = i + 8 * page;
        // Compares numbers across all pages, so the highlight shows just on the page that holds
        // the selected tool.
        const bool selected = n == tool;
        g.setColour(juce::Colour(selected && editing ? 0x0d0000ffu : 0x1a000000u));
        g.fillRect(r);
        const juce::Colour c(selected ? 0xffffffffu : COLOR_GREY);
        g.setColour(c);
        g.drawRect(r, 1);
        if (Pattern* pp = processor.getPaintPattern(n))
        {
            auto inner = r.reduced(4);
            // A tile under 8 px wide would give a negative size after the inset, so both sides are
            // held at zero or more.
            drawPaintPattern(g, inner.withSize(std::max(0, inner.getWidth()), std::max(0, inner.getHeight())),
                             *pp, c);
        }
    }
    g.setColour(juce::Colour(COLOR_ACTIVE));
    {
        const auto c = nextPage.getBounds().toFloat().getCentre();
        juce::Path p;
        p.addTriangle(c.x - 5, c.y - 5, c.x - 5, c.y + 5, c.x + 5, c.y);
        g.fillPath(p);
    }
    {
        const auto c = previousPage.getBounds().toFloat().getCentre();
        juce::Path p;
        p.addTriangle(c.x - 5, c.y, c.x + 5, c.y - 5, c.x + 5, c.y + 5);
        g.fillPath(p);
    }
}

} // namespace vorla
