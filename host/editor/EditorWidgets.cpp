/*
 * Draws the editor's controls and turns mouse, keyboard and accessibility input into effect
 * switches and parameter changes. The picker switches effects through the editor or the processor
 * and takes the result back in refresh, which reads the editor's current record. Knobs and
 * displays with the same index share one parameter: the knob changes it by movement and keys, the
 * display by typed text that the processor's uiEffect converts under uiEffectMutex. Colours and
 * fonts come from the editor's lookAndFeel, so that object must exist before these widgets are
 * styled or painted.
 */
#include "EditorWidgets.h"

#include "TQOmnivarAudioProcessorEditor.h"

#include <cmath>

namespace taviromnivar
{
namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;

juce::String utf8(const std::string& text)
{
    // The registry's texts are UTF-8 bytes; building a juce::String straight from a char pointer
    // would treat them as ASCII.
    return juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size()));
}

TQLookAndFeel& lnf(TQOmnivarAudioProcessorEditor* editor)
{
    return *editor->lookAndFeel;
}

juce::Colour colour(TQOmnivarAudioProcessorEditor* editor, int id)
{
    // Asks the editor's own look and feel rather than the component's, so the colour does not
    // depend on where the widget sits in the component tree.
    return editor->lookAndFeel->findColour(id);
}

bool isShiftF10(const juce::KeyPress& key)
{
    // Shift+F10 is the common keyboard equivalent of a right click; the widgets use it to open
    // their menu or text field.
    return key.getKeyCode() == juce::KeyPress::F10Key && key.getModifiers().isShiftDown();
}
} // namespace

// ---------------------------------------------------------------------------------------
// Picker

Picker::Jog::Jog(Picker* owner, const juce::String& name, int dir)
    : juce::Button(name), picker(owner), direction(dir)
{
}

void Picker::Jog::mouseEnter(const juce::MouseEvent&)
{
    // The button keeps its own hover flag because these overrides replace the base class handlers,
    // and paintButton ignores the two state arguments it is given.
    hovered = true;
    repaint();
}

void Picker::Jog::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void Picker::Jog::mouseDown(const juce::MouseEvent&)
{
    // The step happens on the press, not on release. If the button stays down, the first repeat
    // comes after 800 ms and later ones 200 ms apart, so a held button steps at about 0, 800, 1000
    // and 1200 ms.
    picker->editor->jogEffect(direction);
    picker->jogRepeatTimer.schedule(800, direction, picker->jogPressId);
}

void Picker::Jog::mouseUp(const juce::MouseEvent&)
{
    // The new id makes a repeat that still carries the old one do nothing in jogRepeat, in
    // addition to stopping the timer.
    ++picker->jogPressId;
    picker->jogRepeatTimer.stopTimer();
}

bool Picker::Jog::keyPressed(const juce::KeyPress& key)
{
    // A key that is not handled must return false so that the parent components get their turn.
    // Return makes one step and starts no repeat timer.
    if (key.getKeyCode() != juce::KeyPress::returnKey) return false;
    picker->editor->jogEffect(direction);
    return true;
}

void Picker::Jog::paintButton(juce::Graphics& g, bool, bool)
{
    const auto b = getLocalBounds();
    // The triangle keeps 3 units free at the sides and 5 above and below: in a 22 by 22 button it
    // spans x 3 to 19 and y 5 to 17. It points up for a negative direction and down otherwise.
    const float left = static_cast<float>(b.getX() + 3);
    const float width = static_cast<float>(juce::jmax(b.getWidth() - 6, 0));
    const float top = static_cast<float>(b.getY() + 5);
    const float bottom = static_cast<float>(b.getY() + 5 + juce::jmax(b.getHeight() - 10, 0));
    juce::Path triangle;
    if (direction < 0)
        triangle.addTriangle(left, bottom, left + width, bottom, left + width / 2.0f, top);
    else
        triangle.addTriangle(left, top, left + width, top, left + width / 2.0f, bottom);
    auto* editor = picker->editor;
    g.setColour(
        colour(editor, hovered ? TQLookAndFeel::jogHoverFillColourId : TQLookAndFeel::jogFillColourId));
    g.fillPath(triangle);
    g.setColour(colour(editor, TQLookAndFeel::pickerIconOutlineColourId));
    g.strokePath(triangle, juce::PathStrokeType(1.0f));
}

Picker::Hamburger::Hamburger(Picker* owner) : juce::Button("Main Menu"), picker(owner) {}

void Picker::Hamburger::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void Picker::Hamburger::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void Picker::Hamburger::mouseDown(const juce::MouseEvent&)
{
    // Opens on the press. The argument false is what Picker::mouseDown also passes for a press
    // outside the category text.
    picker->editor->showEffectMenu(false);
}

bool Picker::Hamburger::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::returnKey && !isShiftF10(key)) return false;
    picker->editor->showEffectMenu(false);
    return true;
}

void Picker::Hamburger::paintButton(juce::Graphics& g, bool, bool)
{
    const auto b = getLocalBounds();
    // Three bars with equal gaps divide the height into five parts. A height of 20 gives a bar
    // slot of 4 and a spacing of 8, so the bars start at 1, 9 and 17 and are 2 high, the outline
    // taking the rest of the slot.
    const int barHeight = juce::jmax(b.getHeight() / 5, 0);
    const int d = (2 * b.getHeight()) / 5;
    auto* editor = picker->editor;
    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<float> bar(static_cast<float>(b.getX() + 1),
                                         static_cast<float>(b.getY() + i * d + 1),
                                         static_cast<float>(juce::jmax(b.getWidth() - 2, 0)),
                                         static_cast<float>(juce::jmax(barHeight - 2, 0)));
        g.setColour(colour(editor, hovered ? TQLookAndFeel::menuBarHoverFillColourId
                                           : TQLookAndFeel::menuBarFillColourId));
        g.fillRoundedRectangle(bar, 1.0f);
        g.setColour(colour(editor, TQLookAndFeel::menuBarOutlineColourId));
        g.drawRoundedRectangle(bar, 1.0f, 1.0f);
    }
}

Picker::Heart::Heart(Picker* owner) : juce::ToggleButton("Favorite"), picker(owner)
{
    // The button listens to itself, so buttonClicked runs for a click as well as for a toggle
    // change sent with a notification.
    addListener(this);
}

Picker::Heart::~Heart()
{
    removeListener(this);
}

void Picker::Heart::buttonClicked(juce::Button*)
{
    // The toggle state has already flipped when the listener is called, so a set state means the
    // effect has just been marked as a favourite.
    if (getToggleState())
        picker->editor->addFavorite();
    else
        picker->editor->removeFavorite();
}

void Picker::Heart::paintButton(juce::Graphics& g, bool, bool)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    juce::Graphics::ScopedSaveState state(g);
    // Shrinks the shape to 80 percent and moves it by a tenth of the size, which centres it and
    // leaves room for the outline.
    g.addTransform(juce::AffineTransform::scale(0.8f).translated(0.1f * w, 0.1f * h));
    juce::Path path;
    // Angles run clockwise from the top. The outline goes from the left flank over the left and
    // right lobes to the right flank, then to the tip at the bottom. The flanks use a smaller
    // vertical radius than the lobes; the pieces still meet because at a quarter turn to either
    // side the vertical radius has no effect on the point.
    path.addCentredArc(w / 4.0f, h / 3.0f, w / 4.0f, h / 4.0f, 0.0f, -5.0f * kPi / 8.0f, -kPi / 2.0f, true);
    path.addCentredArc(w / 4.0f, h / 3.0f, w / 4.0f, h / 3.0f, 0.0f, -kPi / 2.0f, kPi / 2.0f, false);
    path.addCentredArc(3.0f * w / 4.0f, h / 3.0f, w / 4.0f, h / 3.0f, 0.0f, -kPi / 2.0f, kPi / 2.0f, false);
    path.addCentredArc(3.0f * w / 4.0f, h / 3.0f, w / 4.0f, h / 4.0f, 0.0f, kPi / 2.0f, 5.0f * kPi / 8.0f,
                       false);
    path.lineTo(w / 2.0f, h);
    path.closeSubPath();
    auto* editor = picker->editor;
    if (getToggleState())
    {
        g.setColour(colour(editor, TQLookAndFeel::favoriteFillColourId));
        g.fillPath(path);
    }
    g.setColour(colour(editor, TQLookAndFeel::pickerIconOutlineColourId));
    g.strokePath(path, juce::PathStrokeType(1.0f));
}

void Picker::TALBM::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool)
{
    // JUCE may ask for rows beyond the end of the list to fill its visible area, so the row is
    // checked before it is used as an index.
    if (row < 0 || row >= getNumRows()) return;
    const auto& records = TavirRegistry::registry().registry;
    // A row holds a registry position, not a record, so the position is checked against the
    // records as well.
    const int32 index = rows[static_cast<std::size_t>(row)];
    if (index < 0 || index >= static_cast<int32>(records.size())) return;
    const auto& e = records[static_cast<std::size_t>(index)];
    auto* editor = picker->editor;
    const int w = juce::jmax(width - 8, 0);
    const int h = juce::jmax(height - 4, 0);

    g.setFont(lnf(editor).semiBoldFont(20.0f));
    g.setColour(colour(editor, TQLookAndFeel::typeaheadRowNameColourId));
    g.drawText(utf8(e.name), 4, 2, w, h, juce::Justification::bottomLeft, true);

    g.setColour(colour(editor, TQLookAndFeel::typeaheadRowDetailColourId));
    g.setFont(lnf(editor).mediumFont(14.0f));
    g.drawText(utf8(e.category), 4, 2, w, h, juce::Justification::topLeft, true);
    // The description gets the right half and wraps to at most three lines: for a width of 308, w
    // is 300 and the text box starts at 154 and is 150 wide.
    g.drawFittedText(utf8(e.description), 4 + w / 2, 2, w - w / 2, h, juce::Justification::bottomRight, 3);

    g.setColour(colour(editor, TQLookAndFeel::typeaheadRowSeparatorColourId));
    g.drawLine(5.0f, static_cast<float>(height), static_cast<float>(width - 5), static_cast<float>(height),
               1.0f);
}

void Picker::TALBM::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= getNumRows()) return;
    // Leaves tellHost at its default of true, so the host learns that the project has changed.
    picker->editor->processor->setEffectFromUI(rows[static_cast<std::size_t>(row)]);
    picker->closeTypeahead();
}

Picker::Picker(TQOmnivarAudioProcessorEditor* owner) : editor(owner)
{
    setAccessible(true);
    setTitle("Select Tavirro");
    setDescription("Select Tavirro");
    setWantsKeyboardFocus(true);

    jogPrevious = std::make_unique<Jog>(this, "Jog Previous", -1);
    jogNext = std::make_unique<Jog>(this, "Jog Next", 1);
    hamburger = std::make_unique<Hamburger>(this);
    heart = std::make_unique<Heart>(this);
    for (juce::Component* c : std::initializer_list<juce::Component*>{jogPrevious.get(), jogNext.get(),
                                                                      hamburger.get(), heart.get()})
        c->setAccessible(true);

    addAndMakeVisible(*jogPrevious);
    addAndMakeVisible(*jogNext);
    addAndMakeVisible(*hamburger);
    addAndMakeVisible(*heart);

    typeahead = std::make_unique<juce::TextEditor>("Typeahead");
    typeahead->setMultiLine(false);
    typeahead->addListener(this);
    // Added without being shown; openTypeahead makes it visible. The result list is not built here
    // because it belongs to the picker's parent, which does not exist yet.
    addChildComponent(*typeahead);
}

Picker::~Picker()
{
    // The list box holds a plain pointer to its model, so it is detached before the model is
    // destroyed.
    if (typeaheadList != nullptr) typeaheadList->setModel(nullptr);
    typeaheadModel.reset();
    typeaheadList.reset();
    typeahead->removeListener(this);
    typeahead.reset();
}

void Picker::resized()
{
    const auto b = getLocalBounds();
    const int x0 = b.getX();
    const int y0 = b.getY();
    const int W = b.getWidth();
    const int H = b.getHeight();
    // The two jog buttons share the height left after a margin of 10 above and below. With a
    // picker of 600 by 64, s is 22, h is 0 and jx is 570, so they cover y 10 to 32 and 32 to 54.
    const int s = juce::jmax(H - 20, 0) / 2;
    // Half the difference between 22 and the jog size. Growing the heart by h on every side keeps
    // it about 22 units large whatever the picker's height, and centred on the seam between the
    // jog buttons.
    const int h = (22 - s) / 2;
    const int jx = x0 + 8 + juce::jmax(W - 16, 0) - s;
    jogPrevious->setBounds(jx, y0 + 10, s, s);
    jogNext->setBounds(jx, y0 + 10 + s, s, s);
    heart->setBounds(jx - h - 23, y0 + 10 + s / 2 - h, juce::jmax(0, s + 2 * h), juce::jmax(0, s + 2 * h));
    hamburger->setBounds(x0 + 8, y0 + 16, juce::jmax(H - 32, 0), juce::jmax(H - 32, 0));
    typeahead->setBounds(x0 + 90, y0 + H - 38, juce::jmax(W - 180, 0), 32);
}

void Picker::paint(juce::Graphics& g)
{
    const auto b = getLocalBounds();
    const int x0 = b.getX();
    const int y0 = b.getY();
    const int W = b.getWidth();
    const int H = b.getHeight();
    const auto r = b.toFloat().reduced(2.0f);
    g.setColour(colour(editor, TQLookAndFeel::pickerBackgroundColourId));
    g.fillRoundedRectangle(r, 5.0f);
    g.setColour(colour(editor, TQLookAndFeel::pickerOutlineColourId));
    g.drawRoundedRectangle(r, 5.0f, 1.0f);

    const TavirRegistry::tqReg* e = editor->currentRecord();
    const juce::String name = e != nullptr ? utf8(e->name) : juce::String();
    const juce::String category = e != nullptr ? utf8(e->category) : juce::String();

    g.setColour(colour(editor, TQLookAndFeel::pickerTextColourId));
    const auto nameFont = lnf(editor).semiBoldFont(28.0f);
    g.setFont(nameFont);
    const juce::Rectangle<int> nameBox(x0 + 10, y0 + 7, juce::jmax(W - 20, 0), juce::jmax(H - 14, 0));
    // The name gives way to the text field while that is open, but its area is still measured
    // below.
    if (!typeahead->isVisible()) g.drawText(name, nameBox, juce::Justification::centredBottom, true);
    {
        // Lays the name out with the same font, box and justification as the drawing above to
        // learn where the text lies. mouseDown tests against this area, so the two must change
        // together.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(nameFont, name, static_cast<float>(nameBox.getX()),
                             static_cast<float>(nameBox.getY()), static_cast<float>(nameBox.getWidth()),
                             static_cast<float>(nameBox.getHeight()), juce::Justification::centredBottom, 1);
        nameArea = glyphs.getBoundingBox(0, -1, true);
    }

    const auto categoryFont = lnf(editor).mediumFont(18.0f);
    g.setFont(categoryFont);
    g.drawText(category, juce::Rectangle<int>(x0 + 10, y0 + 5, juce::jmax(W - 20, 0), juce::jmax(H - 10, 0)),
               juce::Justification::centredTop, true);
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(categoryFont, category, static_cast<float>(x0 + 2), static_cast<float>(y0 + 2),
                             static_cast<float>(juce::jmax(W - 4, 0)),
                             static_cast<float>(juce::jmax(H - 4, 0)), juce::Justification::centredTop, 1);
        const auto box = glyphs.getBoundingBox(0, -1, true);
        // Widens the category's target by 10 units left and right and 3 above and below: a text
        // box of 60 by 18 at (100, 8) becomes 80 by 24 at (90, 5).
        categoryArea = {box.getX() - 10.0f, box.getY() - 3.0f, juce::jmax(0.0f, box.getWidth() + 20.0f),
                        juce::jmax(0.0f, box.getHeight() + 6.0f)};
    }
}

void Picker::mouseDown(const juce::MouseEvent& event)
{
    const auto p = event.position;
    // Both areas are those found by the last paint. A press on the name starts the search; a press
    // elsewhere opens the menu and says whether it hit the category.
    if (nameArea.contains(p))
        openTypeahead();
    else
        editor->showEffectMenu(categoryArea.contains(p));
}

bool Picker::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::returnKey && !isShiftF10(key)) return false;
    editor->showEffectMenu(false);
    return true;
}

void Picker::parentHierarchyChanged()
{
    styleTypeahead();
}

void Picker::styleTypeahead()
{
    // Both pointers are tested because this runs at different stages: the list exists only after
    // the type-ahead has been opened for the first time.
    if (typeahead != nullptr)
    {
        typeahead->setFont(lnf(editor).semiBoldFont(28.0f));
        typeahead->setColour(juce::TextEditor::textColourId,
                             colour(editor, TQLookAndFeel::typeaheadTextColourId));
        typeahead->setColour(juce::TextEditor::backgroundColourId,
                             colour(editor, TQLookAndFeel::typeaheadBackgroundColourId));
        typeahead->setColour(juce::TextEditor::outlineColourId,
                             colour(editor, TQLookAndFeel::typeaheadOutlineColourId));
        // In JUCE a new text colour applies to text entered afterwards, so text already in the
        // field has to be recoloured separately.
        typeahead->applyColourToAllText(colour(editor, TQLookAndFeel::typeaheadTextColourId), true);
    }
    if (typeaheadList != nullptr)
    {
        typeaheadList->setColour(juce::ListBox::backgroundColourId,
                                 colour(editor, TQLookAndFeel::typeaheadListBackgroundColourId));
        typeaheadList->setColour(juce::ListBox::outlineColourId,
                                 colour(editor, TQLookAndFeel::typeaheadOutlineColourId));
    }
}

// Brings the picker in line with the editor's current record, with empty texts when there is none.
// It only reads the editor's state and sends no clicks or text changes back, so it can follow a
// switch without starting another one.
void Picker::refresh()
{
    const TavirRegistry::tqReg* e = editor->currentRecord();
    const juce::String name = e != nullptr ? utf8(e->name) : juce::String();
    const juce::String category = e != nullptr ? utf8(e->category) : juce::String();
    setTitle(name + " (" + category + ")");
    // The handler can be null, for instance while the component is not in a window, so it is
    // checked at each use.
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
    jogPrevious->setTitle("Select Previous from " + name);
    if (auto* handler = jogPrevious->getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
    jogNext->setTitle("Select Next from " + name);
    if (auto* handler = jogNext->getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);

    // Without dontSendNotification, showing the state of a new effect would count as a click and
    // make buttonClicked change the favourites.
    heart->setToggleState(isFavorite(), juce::dontSendNotification);
    // While the favourites themselves are the chosen collection the heart shows its state but
    // cannot be toggled.
    heart->setEnabled(editor->currentCollection() != editor->favoritesCollectionName);

    typeahead->clear();
    // The false keeps the field from reporting a change, which would rebuild the type-ahead rows
    // through textEditorTextChanged.
    typeahead->setText(name, false);
    typeahead->setJustification(juce::Justification::centred);
    repaint();
}

bool Picker::isFavorite() const
{
    const TavirRegistry::tqReg* e = editor->currentRecord();
    return e != nullptr && editor->favorites.count(e->name) > 0;
}

void Picker::jogRepeat(int direction, juce::int64 pressId)
{
    // Ignores a repeat that belongs to a press already released, since mouseUp has raised the id
    // in the meantime.
    if (pressId != jogPressId) return;
    editor->jogEffect(direction);
    jogRepeatTimer.schedule(200, direction, pressId);
}

void Picker::JogRepeatTimer::schedule(int milliseconds, int dir, juce::int64 press)
{
    direction = dir;
    pressId = press;
    // Starting a running timer again restarts it with the new interval, so no more than one repeat
    // is waiting at a time.
    startTimer(milliseconds);
}

void Picker::JogRepeatTimer::timerCallback()
{
    // Stopped first to make the timer fire once per schedule. jogRepeat may schedule the next
    // step, and stopping afterwards would cancel that.
    stopTimer();
    picker.jogRepeat(direction, pressId);
}

void Picker::openTypeahead()
{
    const TavirRegistry::tqReg* e = editor->currentRecord();
    typeahead->setVisible(true);
    typeahead->grabKeyboardFocus();
    typeahead->selectAll();
    typeahead->setText(e != nullptr ? utf8(e->name) : juce::String(), false);

    auto* parent = getParentComponent();
    // The list is a child of the picker's parent because it reaches far below the picker, and a
    // component clips its children to its own bounds. It is built on the first opening and only
    // hidden and shown after that.
    if (typeaheadList == nullptr && parent != nullptr)
    {
        typeaheadModel = std::make_unique<TALBM>(this);
        typeaheadList = std::make_unique<juce::ListBox>(juce::String(), typeaheadModel.get());
        typeaheadList->setRowHeight(40);
        typeaheadList->setOutlineThickness(1);
        // Scrolling the list must not take the focus from the field, which would close it.
        typeaheadList->getVerticalScrollBar().setMouseClickGrabsKeyboardFocus(false);
        styleTypeahead();
        parent->addAndMakeVisible(*typeaheadList);
        typeaheadList->toFront(false);
    }
    if (typeaheadList == nullptr) return;
    typeaheadList->setVisible(true);

    const auto field = typeahead->getBounds();
    // The field's bounds are relative to the picker while the list is placed in the parent, so the
    // picker's own position is added.
    int x = getX() + field.getX();
    int width = field.getWidth();
    if (!editor->settings().getBoolValue("isDocDisplayed", true))
    {
        // With the documentation hidden the list widens to 5 units from the picker's edges. For a
        // picker 600 wide and a field of 420 at x 90, u is 85: the list starts at 5 and is 590
        // wide.
        const int u = static_cast<int>((getWidth() - field.getWidth()) * 0.5 - 5);
        x -= u;
        width = juce::jmax(field.getWidth() + 2 * u, 0);
    }
    typeaheadList->setBounds(x, getY() + field.getBottom(), width, 400);
    updateTypeahead();
}

void Picker::closeTypeahead()
{
    // Hiding the focused field can raise its focus-lost callback, which calls this method again;
    // the steps can be repeated without further effect.
    typeahead->setVisible(false);
    if (typeaheadList != nullptr) typeaheadList->setVisible(false);
    // paint left the name out while the field was visible, so it has to be drawn again.
    repaint();
}

void Picker::updateTypeahead()
{
    // There is no model before the first opening, yet a text change may arrive earlier.
    if (typeaheadModel == nullptr) return;
    typeaheadModel->rows =
        typeaheadRows(typeahead->getText(), editor->currentCollection(), editor->isMonoBus(),
                      editor->settings().getBoolValue("stereoZezavarInMono", true));
    // updateContent lets the list pick up a new number of rows; the repaint is needed as well
    // because other effects may fill the same number of rows.
    typeaheadList->updateContent();
    typeaheadList->repaint();
}

void Picker::textEditorTextChanged(juce::TextEditor&)
{
    updateTypeahead();
}

void Picker::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // Return takes the best-placed row, the first in the list's order. With no match the current
    // effect stays and the type-ahead just closes.
    if (typeaheadModel != nullptr && !typeaheadModel->rows.empty())
        editor->processor->setEffectFromUI(typeaheadModel->rows.front());
    closeTypeahead();
}

void Picker::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    closeTypeahead();
}

void Picker::textEditorFocusLost(juce::TextEditor&)
{
    // Leaving the field by a click or by tabbing counts as cancelling; no effect is chosen.
    closeTypeahead();
}

// ---------------------------------------------------------------------------------------
// ParamKnob

ParamKnob::AH::AH(ParamKnob& owner)
    : juce::AccessibilityHandler(owner, juce::AccessibilityRole::slider, juce::AccessibilityActions(),
                                 juce::AccessibilityHandler::Interfaces(std::make_unique<AHValue>(owner))),
      knob(owner)
{
}

juce::String ParamKnob::AH::getTitle() const
{
    // Asked from the parameter at each call, so the spoken title follows a parameter name that
    // changes with the effect.
    return knob.parameter->getName(64);
}

double ParamKnob::AHValue::getCurrentValue() const
{
    return static_cast<double>(knob.value());
}

juce::String ParamKnob::AHValue::getCurrentValueAsString() const
{
    return knob.parameter->getCurrentValueAsText();
}

void ParamKnob::AHValue::setValue(double newValue)
{
    // NaN would slip through jlimit, whose comparisons are all false for it, so non-finite values
    // are turned away before the clamp.
    if (!std::isfinite(newValue)) return;
    knob.parameter->setValueNotifyingHost(static_cast<float>(juce::jlimit(0.0, 1.0, newValue)));
    knob.notifyValueChanged();
    knob.repaint();
}

juce::AccessibilityValueInterface::AccessibleValueRange ParamKnob::AHValue::getRange() const
{
    // Assistive tools see the normalised range, so one of their steps of 0.01 is a hundredth of
    // the knob's travel.
    return juce::AccessibilityValueInterface::AccessibleValueRange({0.0, 1.0}, 0.01);
}

ParamKnob::ParamKnob(const juce::String& name, juce::RangedAudioParameter* param,
                     const std::atomic<bool>* isUsed, TQOmnivarAudioProcessorEditor* owner, int knobIndex)
    : juce::Component(name), parameter(param), active(isUsed), editor(owner), index(knobIndex)
{
    refreshActiveState();
}

// Has to run when a switch of effect changes whether the parameter is in use. An unused knob
// leaves the keyboard focus order and the accessibility tree, and paint draws nothing for it; its
// title is left as it was.
void ParamKnob::refreshActiveState()
{
    const bool on = isActive();
    setAccessible(on);
    setWantsKeyboardFocus(on);
    if (on) setTitle(parameter->getName(64));
    if (auto* handler = getAccessibilityHandler())
    {
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::textChanged);
    }
    repaint();
}

void ParamKnob::notifyValueChanged()
{
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

void ParamKnob::setValueFromUser(float newValue)
{
    // The value goes out unchanged, so callers must pass one already within 0 to 1.
    parameter->setValueNotifyingHost(newValue);
    notifyValueChanged();
}

juce::Path ParamKnob::makeKnobArc(juce::Rectangle<float> bounds, float from, float to)
{
    juce::Path path;
    const auto centre = bounds.getCentre();
    path.startNewSubPath(centre);
    // Maps 0 to 1 onto -0.8 pi to 0.8 pi, measured clockwise from the top: 0 is -144 degrees, 0.25
    // is -72, 0.5 points straight up and 1 is 144. The 72 degrees at the bottom stay open.
    path.addCentredArc(centre.x, centre.y, bounds.getWidth() * 0.5f, bounds.getHeight() * 0.5f, 0.0f,
                       (2.0f * from - 1.0f) * 0.8f * kPi, (2.0f * to - 1.0f) * 0.8f * kPi, true);
    return path;
}

void ParamKnob::paint(juce::Graphics& g)
{
    if (!isActive()) return;
    const auto b = getLocalBounds();
    juce::Rectangle<float> r(static_cast<float>(b.getX() + 4), static_cast<float>(b.getY() + 4),
                             static_cast<float>(juce::jmax(b.getWidth() - 8, 0)),
                             static_cast<float>(juce::jmax(b.getHeight() - 8, 0)));
    // A knob with a label also prints its value, so its circle gives up height at the bottom for
    // that line.
    if (showsLabel)
        r = {static_cast<float>(b.getX() + 5), static_cast<float>(b.getY() + 2),
             static_cast<float>(juce::jmax(b.getWidth() - 10, 0)),
             static_cast<float>(juce::jmax(b.getHeight() - 12, 0))};

    g.setColour(
        colour(editor, hovered ? TQLookAndFeel::knobHoverFillColourId : TQLookAndFeel::knobFillColourId));
    g.fillEllipse(r.reduced(2.0f));

    const float t = showsLabel ? 3.0f : 4.0f;
    g.setColour(colour(editor, TQLookAndFeel::knobTrackBorderColourId));
    // Three strokes lie on top of each other and their order matters. The border goes first, 2
    // units thicker and slightly longer than the track, so that a rim shows around it; the track
    // covers the middle, and the value arc covers the track from 0 to the current value.
    g.strokePath(makeKnobArc(r, -0.01f, 1.01f), juce::PathStrokeType(t + 2.0f));
    g.setColour(colour(editor, TQLookAndFeel::knobTrackArcColourId));
    g.strokePath(makeKnobArc(r, 0.0f, 1.0f), juce::PathStrokeType(t));
    g.setColour(colour(editor, TQLookAndFeel::knobValueArcColourId));
    g.strokePath(makeKnobArc(r, 0.0f, value()), juce::PathStrokeType(t));

    if (showsLabel)
    {
        g.setFont(lnf(editor).mediumFont(8.5f));
        g.setColour(colour(editor, TQLookAndFeel::levelKnobValueColourId));
        g.drawText(parameter->getCurrentValueAsText(), b, juce::Justification::centredBottom, true);
        g.setColour(colour(editor, TQLookAndFeel::levelKnobLabelColourId));
        g.drawText(label, r, juce::Justification::centred, true);
    }
}

void ParamKnob::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ParamKnob::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ParamKnob::mouseDown(const juce::MouseEvent& event)
{
    lastMousePosition = event.position;
    // Opens the gesture that mouseUp closes, so the host can treat the changes of one drag as a
    // single edit.
    parameter->beginChangeGesture();
}

void ParamKnob::mouseDrag(const juce::MouseEvent& event)
{
    // Upward movement raises the value because y grows downwards. Moving up by 10 units adds 0.1,
    // or 0.01 with Shift.
    const float dy = lastMousePosition.y - event.position.y;
    // The change is measured from the last event, not from the press. Pressing Shift in mid-drag
    // therefore causes no jump, and after running into an end the value moves again as soon as the
    // direction turns.
    lastMousePosition = event.position;
    const float v = value() + dy * (event.mods.isShiftDown() ? 0.001f : 0.01f);
    parameter->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, v));
    repaint();
}

void ParamKnob::mouseUp(const juce::MouseEvent&)
{
    parameter->endChangeGesture();
}

void ParamKnob::mouseDoubleClick(const juce::MouseEvent&)
{
    parameter->setValueNotifyingHost(parameter->getDefaultValue());
    notifyValueChanged();
    repaint();
}

void ParamKnob::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // A wheel delta of 0.5 moves the value by 0.05, or by 0.005 with Shift; a reversed wheel has
    // its sign turned back first.
    float d = wheel.deltaY * 0.1f;
    if (wheel.isReversed) d = -d;
    if (event.mods.isShiftDown()) d *= 0.1f;
    const float v = juce::jlimit(0.0f, 1.0f, value() + d);
    // A wheel movement has no press and release around it, so each event forms a complete gesture
    // of its own.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(v);
    parameter->endChangeGesture();
    repaint();
}

bool ParamKnob::keyPressed(const juce::KeyPress& key)
{
    // Shift makes the arrow keys finer, as it does for dragging and the wheel: 0.01 instead of
    // 0.05.
    const float step = key.getModifiers().isShiftDown() ? 0.01f : 0.05f;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::endKey)
        setValueFromUser(0.0f);
    else if (code == juce::KeyPress::homeKey)
        setValueFromUser(1.0f);
    else if (code == juce::KeyPress::upKey)
        setValueFromUser(juce::jlimit(0.0f, 1.0f, value() + step));
    else if (code == juce::KeyPress::downKey)
        setValueFromUser(juce::jlimit(0.0f, 1.0f, value() - step));
    else if (code == juce::KeyPress::deleteKey)
        setValueFromUser(parameter->getDefaultValue());
    else if (isShiftF10(key))
    {
        // The typed entry belongs to the display with the same index. A knob whose index lies
        // outside 0 to 9 has no such display; the key is then consumed without effect.
        if (index >= 0 && index < 10) editor->displays[static_cast<std::size_t>(index)]->beginTextEntry();
    }
    else
        return false;
    repaint();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> ParamKnob::createAccessibilityHandler()
{
    return std::make_unique<AH>(*this);
}

// ---------------------------------------------------------------------------------------
// ParamDisp

ParamDisp::ParamDisp(const juce::String& name, juce::RangedAudioParameter* param,
                     const std::atomic<bool>* isUsed, TQOmnivarAudioProcessorEditor* owner, int displayIndex,
                     bool first)
    : juce::Component(name), parameter(param), active(isUsed), isFirst(first), index(displayIndex),
      editor(owner)
{
    valueEditor = std::make_unique<juce::TextEditor>("Editor");
    valueEditor->setMultiLine(false);
    addChildComponent(*valueEditor);
}

ParamDisp::~ParamDisp()
{
    // The display is itself the listener, so it must be off the list before its own part of the
    // object is gone.
    valueEditor->removeListener(this);
}

void ParamDisp::parentHierarchyChanged()
{
    // The call also comes when the display is taken out of its parent, and then there is nothing
    // to prepare.
    if (getParentComponent() == nullptr) return;
    styleValueEditor();
    // Removing before adding leaves a single registration however often the hierarchy changes.
    valueEditor->removeListener(this);
    valueEditor->addListener(this);
}

void ParamDisp::styleValueEditor()
{
    valueEditor->setFont(lnf(editor).monoFont(18.0f));
    // setFont affects text entered later; this call changes what the field already holds.
    valueEditor->applyFontToAllText(lnf(editor).monoFont(18.0f));
    valueEditor->setColour(juce::TextEditor::textColourId,
                           colour(editor, TQLookAndFeel::valueEditorTextColourId));
    valueEditor->setColour(juce::TextEditor::outlineColourId,
                           colour(editor, TQLookAndFeel::valueEditorOutlineColourId));
    valueEditor->setColour(juce::TextEditor::focusedOutlineColourId,
                           colour(editor, TQLookAndFeel::valueEditorFocusedOutlineColourId));
    valueEditor->setColour(juce::TextEditor::backgroundColourId,
                           colour(editor, TQLookAndFeel::valueEditorBackgroundColourId));
}

void ParamDisp::paint(juce::Graphics& g)
{
    const auto b = getLocalBounds();
    if (isActive())
    {
        const auto r = b.toFloat().reduced(1.0f);
        g.setColour(colour(editor, TQLookAndFeel::displayFillColourId));
        g.fillRoundedRectangle(r, 3.0f);
        g.setColour(colour(editor, TQLookAndFeel::displayOutlineColourId));
        g.drawRoundedRectangle(r, 3.0f, 1.0f);
        g.setFont(lnf(editor).monoFont(18.0f));
        // The value sits at the bottom left and the name at the top left of the same area. Effects
        // may pad their texts with spaces, so the value is trimmed to line up with the name.
        g.drawText(parameter->getCurrentValueAsText().trim(),
                   juce::Rectangle<int>(b.getX() + 5, b.getY() + 2, juce::jmax(b.getWidth() - 10, 0),
                                        juce::jmax(b.getHeight() - 6, 0)),
                   juce::Justification::bottomLeft, true);
        g.setFont(lnf(editor).mediumFont(14.0f));
        g.drawText(parameter->getName(64),
                   juce::Rectangle<int>(b.getX() + 5, b.getY() + 2, juce::jmax(b.getWidth() - 10, 0),
                                        juce::jmax(b.getHeight() - 4, 0)),
                   juce::Justification::topLeft, true);
    }
    else if (isFirst)
    {
        g.setColour(colour(editor, TQLookAndFeel::noParametersTextColourId));
        g.setFont(lnf(editor).semiBoldFont(20.0f));
        g.drawText("No Parameters",
                   juce::Rectangle<int>(b.getX(), b.getY(), juce::jmax(b.getWidth() - 43, 0), b.getHeight()),
                   juce::Justification::centredTop, true);
    }
}

void ParamDisp::resized()
{
    const auto b = getLocalBounds();
    // Lays the field over the line where paint draws the value. In a display of 150 by 44 it
    // starts at (1, 17) and is 142 by 26.
    valueEditor->setBounds(b.getX() + 1, b.getY() + juce::jmax(b.getHeight() - 4, 0) - 23,
                           juce::jmax(b.getWidth() - 10, 0) + 2, 26);
}

void ParamDisp::mouseDown(const juce::MouseEvent&)
{
    if (isActive()) beginTextEntry();
}

void ParamDisp::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (index >= 0 && index < 10)
        if (auto& knob = editor->knobs[static_cast<std::size_t>(index)]) knob->mouseWheelMove(event, wheel);
}

void ParamDisp::beginTextEntry()
{
    auto* processor = editor->processor;
    bool canConvert = false;
    {
        // Another thread may be replacing uiEffect, so both the null check and the call happen
        // under the lock. The block ends before the parameter and focus calls because a std::mutex
        // must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(processor->uiEffectMutex);
        canConvert =
            processor->uiEffect != nullptr && processor->uiEffect->canConvertParameterTextToValue(index);
    }
    // An effect that cannot read typed text for this parameter gets no field at all.
    if (!canConvert) return;
    valueEditor->setVisible(true);
    valueEditor->setText(parameter->getCurrentValueAsText().trim(), false);
    valueEditor->selectAll();
    valueEditor->grabKeyboardFocus();
}

void ParamDisp::endTextEntry()
{
    // Must come before the focus moves: the field then reports the loss of focus, and
    // textEditorFocusLost uses the visibility to tell that the entry has already ended.
    valueEditor->setVisible(false);
    if (index >= 0 && index < 10) editor->knobs[static_cast<std::size_t>(index)]->grabKeyboardFocus();
}

void ParamDisp::textEditorReturnKeyPressed(juce::TextEditor&)
{
    const juce::String t = valueEditor->getText().trim();
    auto* processor = editor->processor;
    // Empty text asks for the default value. Text that cannot be converted leaves the parameter
    // unchanged, and the field closes in either case.
    if (t.isNotEmpty())
    {
        float v = 0.0f;
        bool ok = false;
        {
            std::lock_guard<std::mutex> lock(processor->uiEffectMutex);
            // The raw text pointer belongs to t, which outlives the call. The effect only converts
            // here; the value is set after the lock has been released.
            ok = processor->uiEffect != nullptr &&
                 processor->uiEffect->parameterTextToValue(index, t.toRawUTF8(), &v);
        }
        // A conversion may yield anything; only a finite value inside the range is set.
        if (ok && std::isfinite(v))
        {
            parameter->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, v));
            if (auto* handler = getAccessibilityHandler())
                handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
        }
    }
    else
    {
        parameter->setValueNotifyingHost(parameter->getDefaultValue());
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
    }
    endTextEntry();
}

void ParamDisp::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    // Closes the field without reading it, so the typed text is dropped and the parameter keeps
    // its value.
    endTextEntry();
}

void ParamDisp::textEditorFocusLost(juce::TextEditor&)
{
    // Skips the call that endTextEntry itself causes by moving the focus. A real loss of focus
    // ends the entry without applying the text.
    if (valueEditor->isVisible()) endTextEntry();
}

// ---------------------------------------------------------------------------------------
// Footer buttons and documentation header

BypassButton::BypassButton(TQOmnivarAudioProcessorEditor* owner) : juce::ToggleButton("Bypass"), editor(owner)
{
}

bool BypassButton::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::returnKey) return false;
    // The notification leads to buttonStateChanged, which carries the new state to the parameter
    // as a mouse click would.
    setToggleState(!getToggleState(), juce::sendNotification);
    return true;
}

void BypassButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getLocalBounds();
    const int w = b.getWidth();
    const int h = b.getHeight();
    const float cx = static_cast<float>(b.getX() + w / 2);
    const float cy = static_cast<float>(b.getY() + h / 2);
    const float R = static_cast<float>(juce::jmin(w, h)) * 0.4f;
    juce::Path ring;
    // The outer arc runs clockwise and the inner one, at 0.7 of the radius, runs back, so that
    // closing the path gives a ring. It stops at 0.85 pi on both sides, which leaves a gap of 54
    // degrees at the bottom for the stem.
    ring.addCentredArc(cx, cy, R, R, 0.0f, -0.85f * kPi, 0.85f * kPi, true);
    ring.addCentredArc(cx, cy, 0.7f * R, 0.7f * R, 0.0f, 0.85f * kPi, -0.85f * kPi, false);
    ring.closeSubPath();

    const bool on = getToggleState();
    const int id = (highlighted || down)
                       ? (on ? TQLookAndFeel::bypassOnHoverColourId : TQLookAndFeel::bypassOffHoverColourId)
                       : (on ? TQLookAndFeel::bypassOnColourId : TQLookAndFeel::bypassOffColourId);
    const juce::Colour c = colour(editor, id);
    g.setColour(c);
    g.fillPath(ring);
    g.setColour(colour(editor, TQLookAndFeel::bypassOutlineColourId));
    g.strokePath(ring, juce::PathStrokeType(1.0f));

    // Integer edges keep the stem centred: in a 30 by 30 button half is 13 and stemTop is 16, so
    // the stem is 4 wide, 12 high and ends 2 units above the bottom.
    const int half = static_cast<int>(static_cast<float>(w) * 0.5f - 2.0f);
    const int stemTop = static_cast<int>(0.55f * static_cast<float>(h));
    const juce::Rectangle<int> stem(b.getX() + half, b.getY() + stemTop, juce::jmax(w - 2 * half, 0),
                                    juce::jmax(h - stemTop - 2, 0));
    g.setColour(c);
    g.fillRect(stem);
    g.setColour(colour(editor, TQLookAndFeel::bypassOutlineColourId));
    g.drawRect(stem, 1);
}

void BypassButton::buttonStateChanged()
{
    repaint();
    auto* bypass = editor->processor->bypassParam;
    if (bypass == nullptr) return;
    const bool on = getToggleState();
    // JUCE also calls this for hovering and pressing, so a gesture is sent only when the toggle
    // and the parameter differ. The same test stops an echo when the button is set to match a
    // parameter the host has changed.
    if (on != (static_cast<juce::AudioProcessorParameter*>(bypass)->getValue() >= 0.5f))
    {
        bypass->beginChangeGesture();
        bypass->setValueNotifyingHost(on ? 1.0f : 0.0f);
        bypass->endChangeGesture();
    }
}

SettingsCog::SettingsCog(TQOmnivarAudioProcessorEditor* owner) : juce::Button("Settings"), editor(owner) {}

void SettingsCog::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void SettingsCog::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void SettingsCog::mouseDown(const juce::MouseEvent& event)
{
    // Cancels the position of the press inside the button, so the menu is anchored 3 units above
    // the cog's top left corner wherever it was hit.
    showSettingsMenu(-event.x, -event.y - 3);
}

bool SettingsCog::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::returnKey && !isShiftF10(key)) return false;
    // A key press has no position in the button, so the menu opens at the mouse pointer.
    showSettingsMenu(0, 0);
    return true;
}

void SettingsCog::showSettingsMenu(int dx, int dy)
{
    juce::PopupMenu menu = editor->createSettingsMenu();
    // The offset is in design units; the window may be zoomed.
    const float scale = static_cast<float>(editor->zoomLevel) / 100.0f;
    // The mouse position is in screen units, so the offset is scaled before it is added. A press
    // at (12, 9) gives (-12, -12), which at a zoom of 150 becomes (-18, -18).
    const auto mouse = juce::Desktop::getMousePosition() +
                       juce::Point<int>(juce::roundToInt(static_cast<float>(dx) * scale),
                                        juce::roundToInt(static_cast<float>(dy) * scale));
    menu.showMenuAsync(juce::PopupMenu::Options()
                           .withTargetComponent(editor->zoomFrame.get())
                           .withTargetScreenArea({mouse.x, mouse.y, 0, 0})
                           .withMaximumNumColumns(1));
}

void SettingsCog::paintButton(juce::Graphics& g, bool, bool)
{
    const auto b = getLocalBounds();
    const float cx = static_cast<float>(b.getX() + b.getWidth() / 2);
    const float cy = static_cast<float>(b.getY() + b.getHeight() / 2);
    const float R = static_cast<float>(juce::jmin(b.getWidth(), b.getHeight())) * 0.45f;
    juce::Path cog;
    // Twelve sectors of 30 degrees alternate between teeth at the full radius and notches at 0.72
    // of it. Tooth 0 covers -15 to 15 degrees and notch 1 covers 20.7 to 39.3; the path joins them
    // with a slanted flank. Only the first arc starts a sub-path, so the outline stays in one
    // piece.
    for (int i = 0; i < 12; ++i)
    {
        const bool tooth = i % 2 == 0;
        const float g0 = tooth ? 0.5f : 0.31f;
        const float radius = tooth ? R : 0.72f * R;
        cog.addCentredArc(cx, cy, radius, radius, 0.0f, (static_cast<float>(i) - g0) * 2.0f * kPi / 12.0f,
                          (static_cast<float>(i) + g0) * 2.0f * kPi / 12.0f, i == 0);
    }
    cog.closeSubPath();
    g.setColour(
        colour(editor, hovered ? TQLookAndFeel::cogHoverFillColourId : TQLookAndFeel::cogFillColourId));
    g.fillPath(cog);
    g.setColour(colour(editor, TQLookAndFeel::cogOutlineColourId));
    g.strokePath(cog, juce::PathStrokeType(1.0f));

    // The hub is painted in the footer's background colour to look like a hole, so it matches only
    // on that background.
    const float r = 0.47f * R;
    g.setColour(colour(editor, TQLookAndFeel::footerBackgroundColourId));
    g.fillEllipse(cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.setColour(colour(editor, TQLookAndFeel::cogOutlineColourId));
    g.drawEllipse(cx - r, cy - r, 2.0f * r, 2.0f * r, 1.0f);
}

DocHeader::AH::AH(DocHeader& owner)
    : juce::AccessibilityHandler(owner, juce::AccessibilityRole::label), header(owner)
{
}

DocHeader::DocHeader(TQOmnivarAudioProcessorEditor* owner) : editor(owner) {}

void DocHeader::paint(juce::Graphics& g)
{
    g.setColour(colour(editor, TQLookAndFeel::documentationHeaderColourId));
    // Grows with the documentation font size chosen in the look and feel, staying 19 units above
    // it.
    g.setFont(lnf(editor).mediumFont(19.0f + static_cast<float>(lnf(editor).docFontSize())));
    // Wraps to at most ten lines; drawFittedText may squeeze or shorten a text that still does not
    // fit the component.
    g.drawFittedText(text, juce::Rectangle<int>(5, 0, getWidth() - 10, getHeight()),
                     juce::Justification::topLeft, 10);
}

std::unique_ptr<juce::AccessibilityHandler> DocHeader::createAccessibilityHandler()
{
    return std::make_unique<AH>(*this);
}
} // namespace taviromnivar
