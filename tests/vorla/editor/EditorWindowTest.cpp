/*
 * Opens the real editor on a processor and checks where its components lie, which of them show and
 * what they change in the processor. Most tests set a parameter or call a click or menu handler
 * directly, pump the message loop so that posted refreshes run, and then read the components. The
 * fixture saves a window size of 640 by 650 before it opens the editor, and the fixed pixel
 * positions in the tests rest on that size. The last tests build their own processor and editor,
 * because they are about notices and about the editor's lifetime.
 */
#include "EditorTestSupport.h"

#include <cmath>

namespace vorla::test
{
namespace
{

// The processor is declared first because the editor is built on it and has to be gone before it.
struct EditorFixture : ::testing::Test
{
    std::unique_ptr<VORLAAudioProcessor> processor = std::make_unique<VORLAAudioProcessor>();
    std::unique_ptr<VORLAAudioProcessorEditor> editor;

    void SetUp() override
    {
        processor->width = 640;
        processor->height = 650;
        processor->scale = 1.0f;
        // Opening an editor takes size and scale from the settings file, so setting the members
        // alone would not be enough: values saved by an earlier test would win.
        processor->saveSettings();
        open();
    }
    void TearDown() override
    {
        // The editor goes first, and the pump then delivers what it had posted while the processor
        // still exists.
        editor.reset();
        pump(5);
    }
    void open()
    {
        // The new editor is built before the assignment releases an old one, so call
        // editor.reset() first when reopening.
        editor = std::make_unique<VORLAAudioProcessorEditor>(*processor);
        pump(5);
    }
    VORLAAudioProcessorEditor& e() { return *editor; }
    void mode(int m)
    {
        // The edit mode is set on the processor, and the pump gives the editor time to follow
        // before a test reads its layout.
        processor->applyEditMode(m);
        pump();
    }
};

using EditorWindowTest = EditorFixture;

TEST_F(EditorWindowTest, OpensAtTheDefaultSizeWithTheDefaultLayout)
{
    EXPECT_EQ(e().getWidth(), 640);
    EXPECT_EQ(e().getHeight(), 650);
    EXPECT_EQ(e().settingsButton->getX(), 600);
    EXPECT_EQ(e().mixDial->getX(), 560);
    EXPECT_EQ(e().meter->getX(), 472);
    EXPECT_EQ(e().bandsButton.getX(), 560);
    EXPECT_EQ(e().stereoSlider.getX(), 475);
    // The panel is 30 pixels narrower than the window; the widening test below expects the same
    // difference at a width of 1000.
    EXPECT_EQ(e().audioPanel->getWidth(), 610);
    EXPECT_EQ(e().resEnvelope->getX(), 165);
    EXPECT_EQ(e().bands->getX(), 465);
    EXPECT_EQ(e().cutEnvelopeButton.getX(), 535);
    EXPECT_EQ(e().cutPowerButton.getX(), 500);
    EXPECT_EQ(e().undoButton.getX(), 380);
    EXPECT_EQ(e().redoButton.getX(), 415);
    EXPECT_EQ(e().shiftLeftButton.getX(), 445);
    EXPECT_EQ(e().shiftRightButton.getX(), 470);
    EXPECT_EQ(e().gridSelector->getX(), 505);
    EXPECT_EQ(e().snapButton.getX(), 565);
    EXPECT_EQ(e().latencyNotice.getPosition(), juce::Point<int>(170, 605));
    // With no tool bar showing, the view starts at 220 and runs down to the window's bottom edge.
    // The edit mode tests below measure the bars against this position.
    EXPECT_EQ(e().view->getY(), 220);
    EXPECT_EQ(e().view->getBottom(), 650);
}

TEST_F(EditorWindowTest, SizeLimitsAndScale)
{
    // The smallest size allowed is the default one. The largest is three times its width and twice
    // its height.
    auto* c = e().getConstrainer();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getMinimumWidth(), 640);
    EXPECT_EQ(c->getMinimumHeight(), 650);
    EXPECT_EQ(c->getMaximumWidth(), 1920);
    EXPECT_EQ(c->getMaximumHeight(), 1300);
    EXPECT_TRUE(e().isResizable());
    e().settingsButton->onMenuResult(3);
    EXPECT_FLOAT_EQ(processor->scale, 1.5f);
    // The scale reaches the window as a transform, whose mat00 is the horizontal factor. The scale
    // is stored in the processor as well.
    EXPECT_NEAR(e().getTransform().mat00, 1.5f, 1e-6f);
}

TEST_F(EditorWindowTest, WideningMovesTheRightHandGroups)
{
    // The window grows by 360 pixels, from 640 to 1000, and the right-hand groups move by just
    // that: the settings button from 600 to 960, undo from 380 to 740. The sequencer bar and the
    // audio panel stretch with the window, while the paint tools stay 610 wide.
    e().setSize(1000, 700);
    EXPECT_EQ(e().settingsButton->getX(), 960);
    EXPECT_EQ(e().mixDial->getX(), 920);
    EXPECT_EQ(e().meter->getX(), 832);
    EXPECT_EQ(e().bandsButton.getX(), 920);
    EXPECT_EQ(e().stereoSlider.getX(), 835);
    EXPECT_EQ(e().snapButton.getX(), 925);
    EXPECT_EQ(e().undoButton.getX(), 740);
    EXPECT_EQ(e().paintTools->getWidth(), 610);
    EXPECT_EQ(e().sequencerBar->getWidth(), 970);
    EXPECT_EQ(e().audioPanel->getWidth(), 970);
    EXPECT_EQ(e().view->getWidth(), 1000);
    // The processor's copy of the size follows a resize at once, without a pump.
    EXPECT_EQ(processor->width, 1000);
    EXPECT_EQ(processor->height, 700);
}

TEST_F(EditorWindowTest, ClosingAndReopeningRestoresSizeAndScale)
{
    e().setSize(900, 800);
    processor->setScale(1.25f);
    editor.reset();
    // The processor outlives the editor and still holds the new values. Overwriting them proves
    // that the reopened editor got its 900 by 800 and 1.25 from the settings file and not from
    // these members.
    processor->width = 640;
    processor->height = 650;
    processor->scale = 1.0f;
    open();
    EXPECT_EQ(e().getWidth(), 900);
    EXPECT_EQ(e().getHeight(), 800);
    EXPECT_FLOAT_EQ(processor->scale, 1.25f);
}

// What one edit mode is expected to show. barY is checked even in modes that hide the sequencer
// bar, so it has to be right in each row.
struct ModeLayout
{
    int mode;
    bool palette, bar;
    int barY, viewTop;
};

class EditorModeTest : public EditorFixture, public ::testing::WithParamInterface<ModeLayout>
{
};

TEST_P(EditorModeTest, ToolBarsAndViewFollowTheEditMode)
{
    const auto c = GetParam();
    // The shape is chosen before the mode is entered, because the layout depends on it: with shape
    // 6 the sequencer shows the paint tools too, as the test further down checks.
    if (c.mode == 3) processor->getSequencer().shape = 3;
    mode(c.mode);
    EXPECT_EQ(e().paintTools->isVisible(), c.palette);
    EXPECT_EQ(e().sequencerBar->isVisible(), c.bar);
    EXPECT_EQ(e().sequencerBar->getY(), c.barY);
    EXPECT_EQ(e().view->getY(), c.viewTop);
    EXPECT_EQ(e().view->getBottom(), 650);
    EXPECT_EQ(e().paintButton.getToggleState(), c.mode == 1);
    EXPECT_EQ(e().seqButton.getToggleState(), c.mode == 3);
}

// Counting from the bare view at 220, the paint tools take 50 pixels (view at 270) and the
// sequencer bar takes 70 (view at 290). The sequencer bar also moves down by 50, from 230 to 280,
// in the modes that show the paint tools.
INSTANTIATE_TEST_SUITE_P(Modes, EditorModeTest,
                         ::testing::Values(ModeLayout{0, false, false, 230, 220},
                                           ModeLayout{1, true, false, 280, 270},
                                           ModeLayout{2, true, false, 280, 270},
                                           ModeLayout{3, false, true, 230, 290}));

TEST_F(EditorWindowTest, SequencerWithThePaintShapeShowsBothBars)
{
    // With both bars the heights add up: 220 + 50 + 70 puts the view at 340, and the sequencer bar
    // sits below the paint tools at 280.
    processor->getSequencer().shape = 6;
    mode(3);
    EXPECT_TRUE(e().paintTools->isVisible());
    EXPECT_TRUE(e().sequencerBar->isVisible());
    EXPECT_EQ(e().sequencerBar->getY(), 280);
    EXPECT_EQ(e().view->getY(), 340);
}

TEST_F(EditorWindowTest, PaintAndSeqButtonsLeavePaintPatternEditingTheWayTheyCame)
{
    // What a button does in mode 2 depends on the mode before it. Coming from 3, Paint switches to
    // 1; coming from 1, Paint goes back to 0; coming from 3, Seq goes back to 0. Each part
    // therefore enters mode 2 anew from a known mode.
    mode(3);
    mode(2);
    e().clickPaint();
    pump();
    EXPECT_EQ(processor->editMode.load(), 1);
    mode(2);
    e().clickPaint();
    pump();
    EXPECT_EQ(processor->editMode.load(), 0);
    mode(3);
    mode(2);
    e().clickSeq();
    pump();
    EXPECT_EQ(processor->editMode.load(), 0);
}

TEST_F(EditorWindowTest, TriggerModeShowsAndHidesItsControls)
{
    struct Case
    {
        float trigger;
        bool algo, play;
        juce::uint32 colour;
    };
    // Opened before the loop so that its closing can be seen. The audio trigger, 2, comes first in
    // the list, and the later cases leave it.
    processor->audioPanelVisible = true;
    for (auto c : {Case{2.0f, true, true, COLOR_AUDIO}, Case{1.0f, false, true, COLOR_MIDI},
                   Case{0.0f, false, false, COLOR_ACTIVE}})
    {
        setParam(*processor, "trigger", c.trigger);
        pump();
        EXPECT_EQ(e().algoBox.isVisible(), c.algo);
        EXPECT_EQ(e().audioSettingsButton.isVisible(), c.algo);
        EXPECT_EQ(e().playButton.isVisible(), c.play);
        EXPECT_EQ(e().triggerBox.findColour(juce::ComboBox::textColourId), juce::Colour(c.colour));
    }
    // Leaving the audio trigger closed its panel.
    EXPECT_FALSE(processor->audioPanelVisible.load());
    EXPECT_FALSE(e().audioPanel->isVisible());
}

TEST_F(EditorWindowTest, AHostChangeOfTheTriggerRefreshesOncePerChange)
{
    // Only differences are compared, since opening the editor may already have refreshed it. The
    // exact count also catches a change that refreshes twice, and the pump after each change keeps
    // the two from being merged into one.
    const int before = e().refreshCount;
    setParam(*processor, "trigger", 1.0f);
    pump();
    EXPECT_EQ(e().refreshCount, before + 1);
    setParam(*processor, "trigger", 2.0f);
    pump();
    EXPECT_EQ(e().refreshCount, before + 2);
}

TEST_F(EditorWindowTest, SidePanelsAreExclusiveOnlyAsTheButtonsSay)
{
    // The audio trigger has to be on, because its panel is closed under the other triggers.
    setParam(*processor, "trigger", 2.0f);
    pump();
    e().clickAudioSettings();
    EXPECT_TRUE(e().audioPanel->isVisible());
    // The envelope replaces the audio panel, but the bands then open beside the envelope. Only the
    // audio settings button closes both of the others.
    e().clickEnvelope();
    EXPECT_FALSE(e().audioPanel->isVisible());
    EXPECT_TRUE(e().cutoffEnvelope->isVisible());
    EXPECT_FALSE(e().resEnvelope->isVisible());
    e().clickBands();
    EXPECT_TRUE(e().bands->isVisible());
    EXPECT_TRUE(e().cutoffEnvelope->isVisible());
    e().clickAudioSettings();
    EXPECT_FALSE(e().bands->isVisible());
    EXPECT_FALSE(e().cutoffEnvelope->isVisible());
    EXPECT_TRUE(e().audioPanel->isVisible());
}

TEST_F(EditorWindowTest, ResonanceViewSwapsButtonSetsKnobsAndEnvelopePanel)
{
    // With the envelope panel already open, switching the view must swap the cutoff panel for the
    // resonance one, not merely change the buttons.
    processor->envelopePanelVisible = true;
    processor->applyResonanceView(true);
    pump();
    EXPECT_TRUE(e().resEnvelope->isVisible());
    EXPECT_FALSE(e().cutoffEnvelope->isVisible());
    EXPECT_TRUE(e().resEnvelopeButton.isVisible());
    EXPECT_FALSE(e().cutEnvelopeButton.isVisible());
    EXPECT_TRUE(e().resEnvelopeButton.getToggleState());
    EXPECT_TRUE(e().resPatternButtons[0]->isVisible());
    EXPECT_FALSE(e().cutoffPatternButtons[0]->isVisible());
    EXPECT_TRUE(e().resOffsetKnob->isVisible());
    EXPECT_FALSE(e().cutOffsetKnob->isVisible());
}

TEST_F(EditorWindowTest, FilterTypeChoosesTheKnobAndTheButtonTexts)
{
    // Which of the four controls are visible for a filter type, and the text on the type button.
    struct Case
    {
        float type;
        bool mode, drive, morph, slope;
        const char* text;
    };
    for (auto c :
         {Case{9.0f, false, false, true, false, "Phaser-"}, Case{10.0f, true, false, false, true, "SVF"},
          Case{3.0f, true, true, false, false, "Analog 24"}})
    {
        setParam(*processor, "ftype", c.type);
        pump();
        EXPECT_EQ(e().filterModeButton.isVisible(), c.mode);
        EXPECT_EQ(e().driveKnob->isVisible(), c.drive);
        EXPECT_EQ(e().morphKnob->isVisible(), c.morph);
        EXPECT_EQ(e().slopeKnob->isVisible(), c.slope);
        EXPECT_EQ(e().filterTypeButton.getButtonText(), c.text);
    }
    // A type whose mode 1 has no text, so the button must turn blank and not keep the text of the
    // type before.
    setParam(*processor, "ftype", 24.0f);
    setParam(*processor, "fmode", 1.0f);
    pump();
    EXPECT_EQ(e().filterModeButton.getButtonText(), "");
    // Menu results are one above the parameter's value, since JUCE returns 0 for a menu closed
    // without a choice. So 3 sets mode 2, 21 sets type 20, and 0 leaves the type at 20.
    e().applyFilterModeResult(3);
    pump();
    EXPECT_EQ(static_cast<int>(rawParam(*processor, "fmode")), 2);
    EXPECT_EQ(e().filterModeButton.getButtonText(), "HP");
    e().applyFilterTypeResult(21);
    EXPECT_EQ(static_cast<int>(rawParam(*processor, "ftype")), 20);
    e().applyFilterTypeResult(0);
    EXPECT_EQ(static_cast<int>(rawParam(*processor, "ftype")), 20);
}

// The expected left edge of each knob for one pair of dual settings; -1 means that the knob is
// hidden.
struct KnobRowCase
{
    bool dualSmooth, dualTension;
    int smooth, attack, release, tension, tensionAtk, tensionRel, rate;
};

class EditorKnobRowTest : public EditorFixture, public ::testing::WithParamInterface<KnobRowCase>
{
};

TEST_P(EditorKnobRowTest, PacksTheKnobRow)
{
    const auto c = GetParam();
    processor->dualSmooth = c.dualSmooth;
    processor->dualTension = c.dualTension;
    // The rate knob shows with sync at 0 and is hidden with sync at 3, which the end of the test
    // checks.
    setParam(*processor, "sync", 0.0f);
    pump();
    // Called directly so that the row is packed from the two flags written above, whether or not
    // the parameter change caused a refresh.
    e().updateUI();
    auto check = [](Rotary& k, int x)
    {
        if (x < 0)
            EXPECT_FALSE(k.isVisible()) << k.getName();
        else
        {
            EXPECT_TRUE(k.isVisible()) << k.getName();
            EXPECT_EQ(k.getX(), x) << k.getName();
        }
    };
    check(*e().smoothKnob, c.smooth);
    check(*e().attackKnob, c.attack);
    check(*e().releaseKnob, c.release);
    check(*e().tensionKnob, c.tension);
    check(*e().tensionAtkKnob, c.tensionAtk);
    check(*e().tensionRelKnob, c.tensionRel);
    check(*e().rateKnob, c.rate);
    setParam(*processor, "sync", 3.0f);
    pump();
    EXPECT_FALSE(e().rateKnob->isVisible());
}

// Visible knobs stand 75 pixels apart from 315 on, with no gaps for hidden ones. A dual setting
// puts two knobs in place of one, so rate comes third at 315 + 2 * 75 = 465, fourth at 540 with
// one dual setting and fifth at 615 with both.
INSTANTIATE_TEST_SUITE_P(Table, EditorKnobRowTest,
                         ::testing::Values(KnobRowCase{false, false, 315, -1, -1, 390, -1, -1, 465},
                                           KnobRowCase{true, false, -1, 315, 390, 465, -1, -1, 540},
                                           KnobRowCase{false, true, 315, -1, -1, -1, 390, 465, 540},
                                           KnobRowCase{true, true, -1, 315, 390, -1, 465, 540, 615}));

TEST_F(EditorWindowTest, LinkingRequestsTheMatchingResonancePattern)
{
    // Linking is off at first so that the resonance pattern can be moved away from the cutoff
    // pattern's number.
    setParam(*processor, "linkpats", 0.0f);
    processor->queueResPattern(7);
    processor->prepareToPlay(48000.0, 64);
    juce::AudioBuffer<float> buffer(4, 64);
    juce::MidiBuffer midi;
    buffer.clear();
    // The queued request takes effect while a block is processed, so one block has to run before
    // the current pattern is read. Request 7 comes out as index 18, as the two count from
    // different starting points.
    processor->processBlock(buffer, midi);
    ASSERT_EQ(processor->getCurrentResPattern()->getIndex(), 18);
    e().clickLink();
    EXPECT_EQ(rawParam(*processor, "linkpats"), 1.0f);
    // No further block runs after the click, so the request can still be read from the queue.
    EXPECT_EQ(processor->getQueuedResPattern(), 1);
}

TEST_F(EditorWindowTest, ShiftRightWrapsOnTheGridAndOneUndoRestores)
{
    setParam(*processor, "grid", 5.0f); // 6 divisions
    Pattern& v = *processor->viewPattern.load();
    v.clear();
    v.insertPoint(0.9, 0.5, 0.0, Curve, true);
    v.buildSegments();
    // Filling the pattern must leave no undo step behind, or the count of 1 below would not be the
    // shift's alone.
    v.clearUndo();
    e().shiftPattern(1);
    // A step on this grid is 1/6, so 0.9 moves to about 1.0667, past the right edge, and comes
    // back in at about 0.0667.
    EXPECT_NEAR(v.getPoints()[0].x, 0.9 + 1.0 / 6.0 - 1.0, 1e-6);
    EXPECT_EQ(v.undoCount(), 1u);
    e().undoOrRedo(false);
    // The tolerance is much tighter than for the shift: undo has to bring back the stored point,
    // not work out a reverse shift.
    EXPECT_NEAR(v.getPoints()[0].x, 0.9, 1e-12);
}

TEST_F(EditorWindowTest, UndoWithAnEmptyStackStillAsksForAKnobResync)
{
    processor->viewPattern.load()->clearUndo();
    // Cleared first so that the flag found at the end can only come from the undo call, although
    // that call leaves the points as they were.
    processor->parametersChanged = false;
    const auto before = processor->viewPattern.load()->getPoints();
    e().undoOrRedo(false);
    EXPECT_EQ(processor->viewPattern.load()->getPoints(), before);
    EXPECT_TRUE(processor->parametersChanged.load());
}

// Edits, their undo and redo and the menu's choices that change the state tell the host;
// an undo with nothing to undo, a copy and a new scale (kept in the settings file) do not.
TEST_F(EditorWindowTest, EditsUndoRedoAndStateMenuChoicesTellTheHost)
{
    // Counts only notices that say state outside the parameters has changed. The parameter
    // callback is pure virtual in JUCE's listener, so it needs a body even though it does nothing
    // here.
    struct Notices : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& d) override
        {
            if (d.nonParameterStateChanged) ++count;
        }
        int count = 0;
    } notices;
    // The first step needs an empty undo stack.
    processor->viewPattern.load()->clearUndo();
    processor->addListener(&notices);
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool tells;
    };
    // The order matters: the undo step takes back the shift made just before it, and the redo step
    // needs that undo.
    const Step steps[] = {
        {"empty undo", [this] { e().undoOrRedo(false); }, false},
        {"shift", [this] { e().shiftPattern(1); }, true},
        {"undo", [this] { e().undoOrRedo(false); }, true},
        {"redo", [this] { e().undoOrRedo(true); }, true},
        {"sine", [this] { e().settingsButton->onMenuResult(100); }, true},
        {"copy", [this] { e().settingsButton->onMenuResult(53); }, false},
        {"scale", [this] { e().settingsButton->onMenuResult(2); }, false},
        {"channel off", [this] { e().settingsButton->onMenuResult(2010); }, true},
        {"output CV", [this] { e().settingsButton->onMenuResult(700); }, true},
        {"dual tension", [this] { e().settingsButton->onMenuResult(31); }, true},
        {"a program", [this] { e().settingsButton->onMenuResult(115); }, true},
    };
    for (const Step& step : steps)
    {
        // Reset for each step and read only after the pump and the processor's message thread
        // work, so a notice sent late still counts for the step that caused it.
        notices.count = 0;
        step.act();
        pump();
        processor->serviceMessageThreadWork();
        // One notice or several will do; only whether the host was told is compared.
        EXPECT_EQ(notices.count > 0, step.tells) << step.what;
    }
    // The listener is a local of this test, while the processor lives on until the fixture is
    // destroyed.
    processor->removeListener(&notices);
}

TEST_F(EditorWindowTest, TheAboutItemShowsTheOverlay)
{
    EXPECT_FALSE(e().about->isVisible());
    e().settingsButton->onMenuResult(1000);
    EXPECT_TRUE(e().about->isVisible());
}

TEST_F(EditorWindowTest, OpensDrawsAndClosesRepeatedly)
{
    for (int i = 0; i < 20; ++i)
    {
        // Closed before the next one opens, so two editors never share the processor. The 20
        // rounds go through the four edit modes five times, and the snapshot makes each editor
        // paint itself without a window on the screen.
        editor.reset();
        open();
        mode(i % 4);
        const auto image = e().createComponentSnapshot(e().getLocalBounds(), true, 1.0f);
        ASSERT_EQ(image.getWidth(), 640);
    }
}

// ---------------------------------------------------------------------------------------------
// Band display

TEST_F(EditorWindowTest, BandDisplayAnalysesTheProcessorRing)
{
    processor->prepareToPlay(48000.0, 512);
    e().clickBands();
    // Opening the band display is what asks the processor for samples, so it comes before the
    // blocks are processed.
    ASSERT_TRUE(processor->spectrumRequest.load());
    // A sine at the centre of bin 200 through the processor's own capture.
    const double f = 200.0 * 48000.0 / 4096.0;
    juce::AudioBuffer<float> buffer(4, 512);
    juce::MidiBuffer midi;
    int n = 0;
    // The bins are 48000 / 4096, about 11.72 Hz, apart, which puts bin 200 at 2343.75 Hz. The 16
    // blocks of 512 make 8192 samples, twice the length of one analysis.
    for (int block = 0; block < 16; ++block)
    {
        buffer.clear();
        // n runs on from block to block, which keeps the sine free of jumps that would spread its
        // energy over other bins.
        for (int i = 0; i < 512; ++i, ++n)
        {
            const float s =
                0.5f * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * f * n / 48000.0));
            buffer.setSample(0, i, s);
            buffer.setSample(1, i, s);
        }
        processor->processBlock(buffer, midi);
    }
    ASSERT_TRUE(processor->spectrumFilled.load());
    // Polling takes the filled ring and clears the flag, so the second poll below finds nothing to
    // do.
    EXPECT_TRUE(e().bands->pollSpectrum());
    EXPECT_FALSE(processor->spectrumFilled.load());
    const auto& sp = e().bands->spectrum;
    const auto peak = static_cast<int>(std::max_element(sp.begin(), sp.end()) - sp.begin());
    // One bin of leeway for the peak; the next check makes sure that the energy is really gathered
    // there and not spread up to bin 600.
    EXPECT_NEAR(peak, 200, 1);
    EXPECT_GT(sp[200], 100.0f * sp[600]);
    // Nothing new: nothing recomputed.
    EXPECT_FALSE(e().bands->pollSpectrum());
}

TEST_F(EditorWindowTest, BandHandlesCannotCrossAndTheSlopeCycles)
{
    auto& b = *e().bands;
    // A known size, followed by layoutHandles, gives the handles usable positions without the
    // panel being opened.
    b.setSize(160, 65);
    setParam(*processor, "split_high", 1000.0f);
    b.layoutHandles();
    b.hoverAt(b.lowHandle.getCentre().toInt());
    ASSERT_EQ(b.hover, 1);
    b.press(b.lowHandle.getCentre().toInt());
    // 2000 pixels is far beyond the 160 pixel display, so the low split must stop at the high one.
    // The two are compared as normalised values, where equal means the same frequency if both
    // share a range.
    b.dragTo(b.lowHandle.getCentre().toInt() + juce::Point<int>(2000, 0), false);
    EXPECT_FLOAT_EQ(findParam(*processor, "split_low")->getValue(),
                    findParam(*processor, "split_high")->getValue());
    // The slope must read 0 after three steps and 1 after the fourth, so it wraps round and does
    // not stop at its last choice.
    for (int i = 0; i < 3; ++i) b.cycleSlope();
    EXPECT_EQ(static_cast<int>(rawParam(*processor, "split_slope")), 0);
    b.cycleSlope();
    EXPECT_EQ(static_cast<int>(rawParam(*processor, "split_slope")), 1);
}

// ---------------------------------------------------------------------------------------------
// Snapshots of the window in every edit mode

TEST_F(EditorWindowTest, SnapshotsOfEveryEditMode)
{
    // The pictures are written out to be looked at; the test itself checks only their size, one
    // background pixel and that they could be written.
    const juce::File dir(VORLA_SCREENSHOT_DIR);
    dir.createDirectory();
    Pattern& cut = *processor->getCurrentCutoffPattern();
    cut.clear();
    for (auto [x, y, t] : {std::tuple{0.0, 0.8, 0.0}, {0.25, 0.1, 0.4}, {0.5, 0.6, -0.3}, {0.75, 0.3, 0.0}})
        cut.insertPoint(x, y, t, Curve, true);
    cut.buildSegments();
    const char* names[] = {"points", "paint", "paint-pattern", "sequencer"};
    for (int m = 0; m < 4; ++m)
    {
        if (m == 3)
        {
            processor->getSequencer().shape = 3;
            mode(3);
            auto& s = processor->getSequencer();
            // Eight cells, each an eighth of the pattern wide. Their minY rises in steps of 0.08
            // from 0.2 to 0.76, so the picture shows a staircase.
            for (int i = 0; i < 8; ++i) s.insertCell(i / 8.0, (i + 1) / 8.0);
            for (std::size_t i = 0; i < s.cells.size(); ++i)
                s.cells[i].minY = 0.2 + 0.08 * static_cast<double>(i);
            // Has to follow the edits of the cells, since it builds the result from them.
            s.build();
        }
        else
            mode(m);
        e().view->tick();
        const auto image = e().createComponentSnapshot(e().getLocalBounds(), true, 1.0f);
        EXPECT_EQ(image.getWidth(), 640);
        EXPECT_EQ(image.getHeight(), 650);
        // The background and the view's area are drawn, not left empty.
        EXPECT_EQ(image.getPixelAt(5, 5), juce::Colour(COLOR_BG));
        const juce::File file = dir.getChildFile(juce::String("vorla-editor-") + names[m] + ".png");
        // JUCE's FileOutputStream appends to a file that exists, so a picture from an earlier run
        // has to go first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE(png.writeImageToStream(image, out));
    }
}

} // namespace
} // namespace vorla::test

namespace vorla::test
{
namespace
{

TEST(EditorNoticeTest, TheLatencyNoticeFollowsTheProcessorFlag)
{
    VORLAAudioProcessor processor;
    VORLAAudioProcessorEditor editor(processor);
    pump(5);
    EXPECT_FALSE(editor.latencyNotice.isVisible());
    processor.latencyNotice = true;
    // The test announces the flag itself. Change messages are delivered asynchronously, so the
    // notice can be checked only after a pump.
    processor.sendChangeMessage();
    pump();
    EXPECT_TRUE(editor.latencyNotice.isVisible());
    processor.latencyNotice = false;
    processor.sendChangeMessage();
    pump();
    EXPECT_FALSE(editor.latencyNotice.isVisible());
}

TEST(EditorNoticeTest, APostedRefreshDoesNotOutliveTheEditor)
{
    VORLAAudioProcessor processor;
    {
        // The inner scope destroys the editor before the message loop has run, so whatever is
        // still posted for it is delivered by the pump outside, while the processor still lives.
        // Getting through that pump without a crash is the whole check.
        VORLAAudioProcessorEditor editor(processor);
        setParam(processor, "trigger", 1.0f);
        processor.sendChangeMessage();
    }
    // The refreshes posted above find the editor gone.
    pump();
    SUCCEED();
}

} // namespace
} // namespace vorla::test
