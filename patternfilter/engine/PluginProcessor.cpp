/*
 * Owns the patterns and paint patterns and ties host parameters, programs, the settings file and
 * the editor's views to them. Parameter listeners and pattern requests leave flags, queued numbers
 * and waits in atomics instead of switching patterns themselves. Edit mode and resonance view
 * changes are posted to the message thread and applied there, guarded by a lifetime token.
 * Patterns are refilled in place, so the atomic pointers to the current, viewed and background
 * patterns stay valid. prepareToPlay sets the rates first, because the latency and buffer sizes
 * are worked out from them.
 */
#include "engine/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "engine/FactoryPatterns.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace vorla
{

// Maps a sync choice to a length in beats. Indices 1 to 11 double from 1/64 to 16, 12 to 16 double
// from 1/6 to 8/3 (triplets), and 17 to 21 double from 3/8 to 6 (dotted). Index 18, for example,
// gives 3/4. An index outside the table keeps the previous length.
double beatsForSyncIndex(int index, double previous)
{
    static constexpr double beats[22] = {1.0,       1.0 / 64.0, 1.0 / 32.0, 1.0 / 16.0, 1.0 / 8.0, 1.0 / 4.0,
                                         1.0 / 2.0, 1.0,        2.0,        4.0,        8.0,       16.0,
                                         1.0 / 6.0, 1.0 / 3.0,  2.0 / 3.0,  4.0 / 3.0,  8.0 / 3.0, 3.0 / 8.0,
                                         3.0 / 4.0, 3.0 / 2.0,  3.0,        6.0};
    if (index < 0 || index > 21) return previous;
    return beats[index];
}

VORLAAudioProcessor::VORLAAudioProcessor()
    : AudioProcessor(BusesProperties()
                         .withInput("Input", juce::AudioChannelSet::stereo(), true)
                         .withInput("Sidechain", juce::AudioChannelSet::stereo(), true)
                         .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      params(*this, &undoManager, "PARAMETERS", createParameterLayout())
{
    oversampler = std::make_unique<TwoTimesOversampler>(2);
    // Looks up each value pointer once, so later reads need no search by name. The pointers stay
    // valid as long as params lives.
    for (std::size_t i = 0; i < blockControlIds.size(); ++i)
        blockControls[i] = params.getRawParameterValue(blockControlIds[i]);

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    settings.setStorageParameters(getSettingsOptions());

    // Two kinds of listener are registered: every parameter reports here that something changed,
    // while the two pattern choices also arrive in parameterChanged with their plain values.
    for (auto* prm : getParameters()) prm->addListener(this);
    params.addParameterListener("pattern", this);
    params.addParameterListener("respattern", this);

    // Indices 0 to 11 are cutoff patterns and 12 to 23 their resonance partners, so partners are
    // 12 apart. Each starts as a single point, at y 0 for cutoff and y 1 for resonance.
    for (int i = 0; i < 12; ++i)
    {
        patterns[static_cast<std::size_t>(i)] = std::make_unique<Pattern>(i);
        patterns[static_cast<std::size_t>(i)]->insertPoint(0.0, 0.0, 0.0, Curve, true);
        patterns[static_cast<std::size_t>(i)]->buildSegments();
        patterns[static_cast<std::size_t>(i + 12)] = std::make_unique<Pattern>(i + 12);
        patterns[static_cast<std::size_t>(i + 12)]->insertPoint(0.0, 1.0, 0.0, Curve, true);
        patterns[static_cast<std::size_t>(i + 12)]->buildSegments();
    }
    for (int n = 0; n < 32; ++n)
    {
        auto& pp = paintPatterns[static_cast<std::size_t>(n)];
        // Paint patterns are numbered from 100, which keeps them apart from the 24 others;
        // createUndoPoint and setViewPattern rely on that.
        pp = std::make_unique<Pattern>(100 + n);
        if (n < 8)
        {
            loadFactoryPaintPattern(*pp, n);
        }
        else
        {
            pp->insertPoint(0.0, 1.0, 0.0, Curve, true);
            pp->insertPoint(1.0, 0.0, 0.0, Curve, true);
            pp->buildSegments();
        }
    }

    sequencer = std::make_unique<Sequencer>(*this);

    currentPattern.store(patterns[0].get());
    viewPattern.store(patterns[0].get());
    currentResPattern.store(patterns[12].get());
    backgroundPattern.store(patterns[12].get());

    applyCutoffKnobToPattern();
    applyResKnobToPattern();
    // Must follow the paint pattern setup above, because a slot with no stored text keeps what it
    // was given there.
    loadSettings();
    takeSavedBaseline();
    // Started last, so that the timer callback cannot run before the patterns and the sequencer
    // exist.
    startTimer(20);
}

VORLAAudioProcessor::~VORLAAudioProcessor()
{
    // The timer stops before anything else is taken down, and the listeners go while params still
    // exists.
    stopTimer();
    params.removeParameterListener("pattern", this);
    params.removeParameterListener("respattern", this);
    for (auto* prm : getParameters()) prm->removeListener(this);
    // Drops an open dialog, whose export callback holds raw pointers to the patterns.
    patternChooser.reset();
}

juce::PropertiesFile::Options VORLAAudioProcessor::getSettingsOptions() const
{
    juce::PropertiesFile::Options o;
    o.applicationName = "Vorla";
    o.filenameSuffix = ".settings";
    o.folderName = "";
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    // A changed value is written after three seconds at the latest; saveSettings does not wait for
    // this and writes at once.
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    return o;
}

juce::AudioProcessorEditor* VORLAAudioProcessor::createEditor()
{
    // The caller takes ownership of the editor.
    return new VORLAAudioProcessorEditor(*this);
}

// The position here is the index into blockControls: "split_slope" is 0 and "trigger" is 2.
// Reordering the names shifts those indices.
const std::array<const char*, VORLAAudioProcessor::kNumBlockControls> VORLAAudioProcessor::blockControlIds{
    "split_slope", "mix",       "trigger", "sync",   "min",       "max",       "rate",     "phase",
    "algo",        "threshold", "sense",   "gain",   "cutoffset", "resoffset", "resenvon", "cutenvon",
    "cutenvamt",   "resenvamt", "stereo",  "lowcut", "highcut",   "offset"};

float VORLAAudioProcessor::param(const char* id) const
{
    // An unknown id reads as 0 instead of failing, so a mistyped name goes unnoticed here.
    if (auto* v = params.getRawParameterValue(id)) return v->load();
    return 0.0f;
}

void VORLAAudioProcessor::setParameterNotifying(const char* id, float plainValue)
{
    // The host works with values from 0 to 1, so the plain value is converted through the
    // parameter's own range first.
    if (auto* prm = params.getParameter(id)) prm->setValueNotifyingHost(prm->convertTo0to1(plainValue));
}

double VORLAAudioProcessor::getOversamplerLatency() const
{
    return oversampler != nullptr ? static_cast<double>(oversampler->getLatencyInSamples()) : 0.0;
}

// Mode 2 adds 4 ms of look-ahead. At 48000 Hz that is 192 samples, so an oversampler latency of
// 3.2 would give 195.2, rounded up to 196.
int VORLAAudioProcessor::computeLatency(int triggerMode) const
{
    double l = getOversamplerLatency();
    if (triggerMode == 2) l += hostRate * 4.0 / 1000.0;
    return static_cast<int>(std::ceil(l));
}

// ---------------------------------------------------------------------------------------------
// Preparation

void VORLAAudioProcessor::prepareToPlay(double sampleRate, int maximumBlock)
{
    // A rate that is zero or negative falls back to 44100, and the block size is at least 1, which
    // also keeps the division by B below valid.
    hostRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    oversampledRate = hostRate * 2.0;
    const int B = std::max(1, maximumBlock);
    preparedBlockSize = B;

    oversampler->initProcessing(static_cast<std::size_t>(B));
    oversampler->reset();

    workBuffer.setSize(2, B, false, false, true);
    lowBuffer.setSize(2, B, false, false, true);
    highBuffer.setSize(2, B, false, false, true);

    const int latency = computeLatency(static_cast<int>(param("trigger")));
    if (latency != getLatencySamples()) setLatencySamples(latency);

    const int T = static_cast<int>(std::ceil(getOversamplerLatency() + hostRate * 4.0 / 1000.0));
    // Rounds the longest delay up to whole blocks. With T = 196 and B = 64, k is 259 / 64 = 4, so
    // each ring holds 4 * 64 * 2 = 512 values.
    const int k = T <= 0 ? 0 : (T + B - 1) / B;
    cutEnvRing.resize(static_cast<std::size_t>(k) * static_cast<std::size_t>(B) * 2u, 0.0);
    resEnvRing.resize(static_cast<std::size_t>(k) * static_cast<std::size_t>(B) * 2u, 0.0);
    envWriteIndex = 0;

    // Knob levels asked for while processing went into the patterns first. A knob waiting to
    // take a pattern's level (after a program, an edit or a switch) does so in the parameter
    // application below instead: moving that pattern to the knob's old position first would
    // flatten what the program or edit made.
    foldKnobLevels();
    if (!cutoffKnobResync.load()) applyCutoffKnobToPattern();
    if (!resKnobResync.load()) applyResKnobToPattern();

    for (auto* s : {&detLpL, &detLpR, &detHpL, &detHpR}) s->clearState();
    for (auto& d : detectors) d.prepare(hostRate);
    for (auto& h : hitDisplay) h.store(0.0, std::memory_order_relaxed);

    // Reserved here so that entries up to this capacity can be added without allocating.
    pendingMidi.reserve(kPendingMidiCapacity);
    // The controller message, the waiting note-offs and a block's hits, with room to spare.
    generatedMidi.ensureSize(2048);
    // Room for the longest look-ahead and detector delay of any trigger mode, so that a
    // change of mode on the audio thread resizes within it.
    lookaheadLeft.reserve(static_cast<std::size_t>(std::ceil(hostRate * 4.0 / 1000.0)) * 2);
    lookaheadRight.reserve(lookaheadLeft.capacity());
    int longestLatency = 0;
    for (int mode = 0; mode < 3; ++mode) longestLatency = std::max(longestLatency, computeLatency(mode));
    detectorLeft.reserve(static_cast<std::size_t>(longestLatency));
    detectorRight.reserve(static_cast<std::size_t>(longestLatency));

    rebuildFilters();
    updateLatencyBuffers();
    applyParameterChanges();
    // No block runs yet: what the knobs asked for goes into the points now.
    foldKnobLevels();
    prepared = true;
}

bool VORLAAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo()) return false;
    // Input and output must match, both mono or both stereo. The sidechain layout plays no part in
    // this decision.
    return layouts.getMainInputChannelSet() == out;
}

// ---------------------------------------------------------------------------------------------
// Listeners

void VORLAAudioProcessor::parameterValueChanged(int, float)
{
    // The call comes on whatever thread changed the parameter, possibly the audio thread, so it
    // does no more than raise a flag.
    parametersChanged.store(true);
}

// Parameter values count from 1 and pattern indices from 0, with resonance starting at 12:
// "respattern" 1 means index 12, hence n + 11. A value naming the current or the already queued
// pattern is ignored, so a parameter that merely follows a switch does not request it again.
void VORLAAudioProcessor::parameterChanged(const juce::String& id, float value)
{
    const int n = static_cast<int>(value);
    if (id == "pattern")
    {
        Pattern* cur = currentPattern.load();
        if (!(cur != nullptr && n == cur->getIndex() + 1) && n != queuedPattern.load()) queuePattern(n);
    }
    else if (id == "respattern")
    {
        Pattern* cur = currentResPattern.load();
        if (!(cur != nullptr && cur->getIndex() == n + 11) && n != queuedResPattern.load())
            queueResPattern(n);
    }
}

// ---------------------------------------------------------------------------------------------
// Pattern requests

// Samples from the given frame of the current block until the next "patsync" boundary while
// the host plays; 0 switches at once.
juce::int64 VORLAAudioProcessor::patternSyncWait(int framesIntoBlock) const
{
    const int patsync = static_cast<int>(param("patsync"));
    if (!wasPlaying.load() || patsync == 0) return 0;
    int c = samplesPerBeat.load();
    // The wait is aligned to a quarter beat for 1, half a beat for 2, two beats for 4 and four
    // beats for 5. Any other nonzero choice, such as 3, keeps one beat.
    switch (patsync)
    {
    case 1:
        c /= 4;
        break;
    case 2:
        c /= 2;
        break;
    case 4:
        c *= 2;
        break;
    case 5:
        c *= 4;
        break;
    default:
        break;
    }
    // Without a known beat length the switch happens at once, and the modulo below never divides
    // by zero.
    if (c <= 0) return 0;
    const juce::int64 pos = hostSamplePosition.load() + std::max(0, framesIntoBlock);
    const juce::int64 cc = c;
    // Distance to the next multiple of cc, 0 when already on one. With cc = 6000, position 13000
    // gives 5000, and a negative position of -1000 gives 1000.
    return ((cc - pos % cc) % cc + cc) % cc;
}

void VORLAAudioProcessor::queuePattern(int n, int framesIntoBlock)
{
    n = std::clamp(n, 1, 12);
    queuedPattern.store(n);
    queuedPatternWait.store(0);
    // Linked patterns get the same number and the same frame offset, so both waits are measured
    // from the same place in the block.
    if (param("linkpats") >= 0.5f) queueResPattern(n, framesIntoBlock);
    queuedPatternWait.store(patternSyncWait(framesIntoBlock));
}

void VORLAAudioProcessor::queueResPattern(int n, int framesIntoBlock)
{
    n = std::clamp(n, 1, 12);
    queuedResPattern.store(n);
    queuedResPatternWait.store(patternSyncWait(framesIntoBlock));
}

// ---------------------------------------------------------------------------------------------
// Sequencer host

Pattern* VORLAAudioProcessor::getSequencerTarget()
{
    // Follows the side on show, so flipping resonanceView changes which pattern the sequencer
    // gets.
    return resonanceView.load() ? currentResPattern.load() : currentPattern.load();
}

Pattern* VORLAAudioProcessor::getPatternByIndex(int index)
{
    // Paint patterns are not reachable here: their indices from 100 up return null, and
    // getPaintPatternAt takes 0 to 31 instead.
    if (index < 0 || index >= 24) return nullptr;
    return patterns[static_cast<std::size_t>(index)].get();
}

Pattern* VORLAAudioProcessor::getPaintPatternAt(int n)
{
    if (n < 0 || n >= 32) return nullptr;
    return paintPatterns[static_cast<std::size_t>(n)].get();
}

bool VORLAAudioProcessor::isSnapOn()
{
    return param("snap") >= 0.5f;
}

void VORLAAudioProcessor::postChangeBroadcast()
{
    // Listeners are called later on the message thread, and calls made before then merge into one
    // notification.
    sendChangeMessage();
}

// Gives out raw pointers while patterns keeps ownership, so a set must not outlive the processor.
PatternSet VORLAAudioProcessor::cutoffSet()
{
    PatternSet s{};
    for (std::size_t i = 0; i < 12; ++i) s[i] = patterns[i].get();
    return s;
}

PatternSet VORLAAudioProcessor::resonanceSet()
{
    PatternSet s{};
    for (std::size_t i = 0; i < 12; ++i) s[i] = patterns[i + 12].get();
    return s;
}

// ---------------------------------------------------------------------------------------------
// Settings menu

void VORLAAudioProcessor::exportPatterns()
{
    if (sequencer->isOpenNow()) sequencer->close();
    // Returns at once with the dialog still open; the edit mode below is posted without waiting
    // for the user's choice.
    launchExportChooser(patternChooser, cutoffSet(), resonanceSet());
    postEditMode(0);
}

void VORLAAudioProcessor::importPatterns()
{
    if (sequencer->isOpenNow()) sequencer->close();
    // The dialog can answer after the processor is gone. The token is held weakly, and the
    // callback touches this only if the token still exists.
    std::weak_ptr<int> alive = lifetimeToken;
    launchImportChooser(patternChooser,
                        [this, alive](const juce::File& file)
                        {
                            if (alive.lock()) importPatternsFrom(file);
                        });
    postEditMode(0);
}

bool VORLAAudioProcessor::importPatternsFrom(const juce::File& file)
{
    // The current tension settings are applied to every pattern the file fills.
    TensionSettings t;
    t.tension = param("tension");
    t.tensionAtk = param("tensionatk");
    t.tensionRel = param("tensionrel");
    t.dualTension = dualTension.load();
    if (!importPatternFile(file, cutoffSet(), resonanceSet(), t)) return false;
    // Reached only when the file was read; a rejected file leaves the state unmarked. A file with
    // fewer lines than patterns still counts as read.
    markStateChanged();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Programs

int VORLAAudioProcessor::getCurrentProgram()
{
    const int p = currentProgram.load();
    // A negative value means no program has been loaded yet, which the host sees as program 0.
    return p < 0 ? 0 : p;
}

void VORLAAudioProcessor::setCurrentProgram(int index)
{
    // Re-selecting the program we report (0 before any program was loaded) must not
    // replace the user's patterns.
    if (index < 0 || index >= kNumPrograms || index == getCurrentProgram()) return;
    loadProgram(index);
}

const juce::String VORLAAudioProcessor::getProgramName(int index)
{
    return getProgramNameText(index);
}

void VORLAAudioProcessor::loadProgram(int p)
{
    finishAudioThreadWork();
    if (sequencer->isOpenNow()) sequencer->close();
    currentProgram.store(p);
    // Program 0 resets all 24 patterns to one point. Programs 1, 14 and 27 fill every slot on both
    // sides: 14 puts factory patterns 14 to 25 into slots 0 to 11. Any other program changes just
    // the two current patterns, so 15 loads factory pattern 14 into both.
    if (p == 0)
    {
        for (int n = 0; n < 12; ++n)
        {
            for (auto [pat, y] : {std::pair{patterns[static_cast<std::size_t>(n)].get(), 0.0},
                                  std::pair{patterns[static_cast<std::size_t>(n + 12)].get(), 1.0}})
            {
                pat->clear();
                pat->insertPoint(0.0, y, 0.0, Curve, true);
                pat->buildSegments();
                pat->clearUndo();
            }
        }
    }
    else if (p == 1 || p == 14 || p == 27)
    {
        for (int n = 0; n < 12; ++n)
        {
            loadFactoryPattern(*patterns[static_cast<std::size_t>(n)], p + n);
            loadFactoryPattern(*patterns[static_cast<std::size_t>(n + 12)], p + n);
        }
    }
    else
    {
        loadFactoryPattern(*currentPattern.load(), p - 1);
        loadFactoryPattern(*currentResPattern.load(), p - 1);
    }
    // Makes the knobs take their level from the new patterns instead of pushing the old knob level
    // onto them. The general change flag follows, so whoever sees it finds both resync flags
    // already set.
    cutoffKnobResync.store(true);
    resKnobResync.store(true);
    parametersChanged.store(true);
    setEditMode(0);
    sendChangeMessage();
    markStateChanged();
}

void VORLAAudioProcessor::restorePaintPatterns()
{
    // Only the first eight slots have factory shapes; slots 8 to 31 keep the user's own. The
    // settings file is not written here.
    for (int n = 0; n < 8; ++n) loadFactoryPaintPattern(*paintPatterns[static_cast<std::size_t>(n)], n);
    sendChangeMessage();
}

// ---------------------------------------------------------------------------------------------
// Settings file

void VORLAAudioProcessor::loadSettings()
{
    // Closing first makes the next call open the file anew, so values saved by another instance
    // are picked up.
    settings.closeFiles();
    juce::PropertiesFile* file = settings.getUserSettings();
    if (file == nullptr) return;
    // A damaged file must not hand the editor a size or scale it cannot draw with.
    const double storedScale = file->getDoubleValue("scale", 1.0);
    scale = std::isfinite(storedScale) && storedScale > 0.0 && storedScale <= 16.0
                ? static_cast<float>(storedScale)
                : 1.0f;
    const int storedWidth = file->getIntValue("width", 640);
    const int storedHeight = file->getIntValue("height", 650);
    width = storedWidth > 0 ? storedWidth : 640;
    height = storedHeight > 0 ? storedHeight : 650;
    const double t = param("tension"), ta = param("tensionatk"), tr = param("tensionrel");
    for (int n = 0; n < 32; ++n)
    {
        const juce::String text = file->getValue("paintpat" + juce::String(n), "");
        // A slot without stored text keeps its present pattern.
        if (text.isEmpty()) continue;
        Pattern& pp = *paintPatterns[static_cast<std::size_t>(n)];
        pp.clear();
        pp.clearUndo();
        for (const auto& pt : parsePatternPoints(text.toStdString()))
            pp.insertPoint(pt.x, pt.y, pt.tension, pt.type, true);
        pp.setTension(t, ta, tr, dualTension.load());
        pp.buildSegments();
    }
}

void VORLAAudioProcessor::saveSettings()
{
    // Reopens the file before writing, so keys not set below keep their latest values from disk.
    settings.closeFiles();
    juce::PropertiesFile* file = settings.getUserSettings();
    if (file == nullptr) return;
    file->setValue("scale", static_cast<double>(scale));
    file->setValue("width", width);
    file->setValue("height", height);
    for (int n = 0; n < 32; ++n)
        file->setValue("paintpat" + juce::String(n),
                       juce::String(writePointText(paintPatterns[static_cast<std::size_t>(n)]->getPoints())));
    settings.saveIfNeeded();
}

void VORLAAudioProcessor::setScale(float newScale)
{
    scale = newScale;
    // Writes the complete settings, with the window size and all paint patterns, not only the
    // scale.
    saveSettings();
}

// ---------------------------------------------------------------------------------------------
// View, edit mode and undo

void VORLAAudioProcessor::postEditMode(int mode)
{
    // The change is applied later on the message thread, and only if the processor still exists.
    // Until then editMode holds its old value, so code reading it right after this call sees the
    // previous mode.
    std::weak_ptr<int> alive = lifetimeToken;
    juce::MessageManager::callAsync(
        [this, alive, mode]
        {
            if (alive.lock()) applyEditMode(mode);
        });
}

void VORLAAudioProcessor::postResonanceView(bool flag)
{
    std::weak_ptr<int> alive = lifetimeToken;
    juce::MessageManager::callAsync(
        [this, alive, flag]
        {
            if (alive.lock()) applyResonanceView(flag);
        });
}

void VORLAAudioProcessor::closeSequencerAfterSwitch()
{
    // Nothing is closed here; the request waits in an atomic flag.
    sequencerClosePending.store(true);
}

void VORLAAudioProcessor::repointView()
{
    // View and background are always the two current patterns, swapped by resonanceView. This has
    // to run again whenever either one or the flag changes, or the view shows a stale pattern.
    if (resonanceView.load())
    {
        viewPattern.store(currentResPattern.load());
        backgroundPattern.store(currentPattern.load());
    }
    else
    {
        viewPattern.store(currentPattern.load());
        backgroundPattern.store(currentResPattern.load());
    }
}

void VORLAAudioProcessor::setViewPattern(int index)
{
    // Accepts cutoff indices 0 to 11 and paint indices 100 to 131. Other values leave the view
    // alone, though listeners are still notified.
    if (index >= 0 && index <= 11)
        viewPattern.store(patterns[static_cast<std::size_t>(index)].get());
    else if (index >= 100 && index <= 131)
        viewPattern.store(paintPatterns[static_cast<std::size_t>(index - 100)].get());
    sendChangeMessage();
}

void VORLAAudioProcessor::setEditMode(int mode)
{
    postEditMode(mode);
}
void VORLAAudioProcessor::toggleSequencerMode()
{
    postEditMode(editMode.load() == 3 ? 0 : 3);
}
void VORLAAudioProcessor::togglePaintMode()
{
    postEditMode(editMode.load() == 1 ? 0 : 1);
}
void VORLAAudioProcessor::togglePaintEditMode()
{
    // Leaving paint editing returns to the mode it was entered from: after going from 1 to 2, the
    // next toggle posts 1.
    postEditMode(editMode.load() == 2 ? previousEditMode.load() : 2);
}

void VORLAAudioProcessor::applyEditMode(int m)
{
    // Mode 2 leaves the sequencer open, so a visit to paint editing does not end it; modes 0 and 1
    // do.
    if (m != 2 && m != 3 && sequencer->isOpenNow()) sequencer->close();
    switch (m)
    {
    case 0:
        repointView();
        paintToolsVisible.store(false);
        sequencerToolsVisible.store(false);
        break;
    case 1:
        repointView();
        paintToolsVisible.store(true);
        sequencerToolsVisible.store(false);
        break;
    case 2:
        // The tool number is clamped to the 32 paint slots before it is used as an index.
        viewPattern.store(paintPatterns[static_cast<std::size_t>(std::clamp(paintTool.load(), 0, 31))].get());
        paintToolsVisible.store(true);
        sequencerToolsVisible.store(false);
        break;
    case 3:
        // Entering mode 3 with the sequencer still open, as after mode 2, starts it afresh.
        if (sequencer->isOpenNow()) sequencer->close();
        sequencer->open();
        repointView();
        paintToolsVisible.store(sequencer->shape == 6);
        sequencerToolsVisible.store(true);
        break;
    default:
        break;
    }
    // The old mode must be saved before it is overwritten; togglePaintEditMode goes back to it.
    previousEditMode.store(editMode.load());
    editMode.store(m);
    sendChangeMessage();
}

void VORLAAudioProcessor::setResonanceView(bool flag)
{
    postResonanceView(flag);
}

void VORLAAudioProcessor::applyResonanceView(bool f)
{
    if (f == resonanceView.load()) return;
    const bool wasOpen = sequencer->isOpenNow();
    // The order matters: the sequencer closes while getSequencerTarget still returns the old side,
    // and reopens after the flag has flipped, so it works on the new side.
    if (wasOpen) sequencer->close();
    resonanceView.store(f);
    // While a paint pattern is being edited it stays in view; leaving for another mode repoints
    // the view.
    if (editMode.load() != 2) repointView();
    if (wasOpen) sequencer->open();
    sendChangeMessage();
}

void VORLAAudioProcessor::createUndoPoint()
{
    Pattern* v = viewPattern.load();
    if (v != nullptr) v->pushUndo();
    cutoffKnobResync.store(true);
    resKnobResync.store(true);
    parametersChanged.store(true);
    sendChangeMessage();
    // Paint patterns live in the settings file, not in the state.
    if (v != nullptr && v->getIndex() < 24) markStateChanged();
}

void VORLAAudioProcessor::createUndo(PointList before)
{
    Pattern* v = viewPattern.load();
    if (v == nullptr) return;
    const PointList present = v->getPoints();
    // Exact comparison: a NaN makes two values unequal, so such an edit always records.
    if (before == present) return;
    // The undo step has to hold the points from before the edit, so they are put back briefly,
    // recorded, and then replaced by the edited ones.
    v->setPoints(before);
    createUndoPoint();
    v->setPoints(present);
    // Raised again because createUndoPoint set these flags while the pattern held its old points;
    // a level taken in between would be out of date.
    cutoffKnobResync.store(true);
    resKnobResync.store(true);
    parametersChanged.store(true);
}

int VORLAAudioProcessor::getCurrentGrid()
{
    // The choice is clamped to 0 to 8 before the lookup. getCurrentSeqStep reads the same table
    // with its own parameter.
    return kGridTable[static_cast<std::size_t>(std::clamp(static_cast<int>(param("grid")), 0, 8))];
}

int VORLAAudioProcessor::getCurrentSeqStep()
{
    return kGridTable[static_cast<std::size_t>(std::clamp(static_cast<int>(param("seqstep")), 0, 8))];
}

void VORLAAudioProcessor::restartOnMidiTrigger()
{
    const double ph = param("phase");
    clearDisplayBuffers();
    cycleProgress = 0.0;
    // One-shot playback is armed only when the pattern is not set to run all the time.
    midiOneShot = !alwaysPlaying.load();
    restartPhase = ph;
    resetPhaseAndSmoothers(true);
}

} // namespace vorla

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The plugin wrapper calls this for each instance and owns the returned object.
    return new vorla::VORLAAudioProcessor();
}
