#pragma once

// The audio processor of the pattern filter: parameters, patterns, sequencer, triggering,
// filtering at twice the host rate, state, programs and settings.

#include "engine/Analysis.h"
#include "engine/BandSplitter.h"
#include "engine/Filter.h"
#include "engine/Oversampler.h"
#include "engine/Pattern.h"
#include "engine/PatternFiles.h"
#include "engine/Sequencer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace vorla
{

// A cutoff position between 0 and 1 and the frequency in Hz made of it.
struct MadeCutoff
{
    double position = -1.0;
    double hz = 0.0;
};

struct ModulationSmoother
{
    double attack = 0.0;
    double release = 0.0;
    double value = 0.0;

    double step(double target, double lastProduced)
    {
        const double c = target > lastProduced ? attack : release;
        value = c * (target - value) + value;
        return value;
    }
    void set(double v) { value = v; }
};

struct PendingMidiEvent
{
    juce::uint8 message[3] = {0, 0, 0};
    int size = 3;
    int samplesRemaining = 0;
};

// Divisions of one pattern cycle for each "grid" and "seqstep" value.
constexpr std::array<int, 9> kGridTable = {4, 8, 16, 32, 64, 6, 12, 24, 48};
// Beats per cycle for each "sync" item.
double beatsForSyncIndex(int index, double previous);

constexpr int kDisplaySize = 1920;
constexpr int kSpectrumSize = 8192;
constexpr int kMidiChannelOff = -1;        // a channel setting that matches no note
constexpr int kMaxMidiChannelSetting = 16; // 0..15 one channel, 16 any
// Note-offs of audio hits waiting for a later block. A hit holds the detectors off for 50 ms
// and its note-off follows 100 ms later, so no more than three ever wait.
constexpr std::size_t kPendingMidiCapacity = 64;
// A knob and a pattern level closer than this (the precision of the point text) agree.
constexpr double kKnobLevelTolerance = 1e-5;

class VORLAAudioProcessor : public juce::AudioProcessor,
                            public juce::AudioProcessorParameter::Listener,
                            public juce::ChangeBroadcaster,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public SequencerHost,
                            private juce::Timer
{
public:
    VORLAAudioProcessor();
    ~VORLAAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // juce::AudioProcessor
    const juce::String getName() const override { return "Vorla"; }
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 40; }
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Listeners
    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    // SequencerHost
    Pattern* getSequencerTarget() override;
    Pattern* getPatternByIndex(int index) override;
    Pattern* getPaintPatternAt(int n) override;
    int getPaintToolIndex() override { return paintTool.load(); }
    int getGridDivisions() override { return getCurrentGrid(); }
    int getSeqStepDivisions() override { return getCurrentSeqStep(); }
    bool isSnapOn() override;
    void postChangeBroadcast() override;
    void recordViewUndo(const PointList& before) override { createUndo(before); }

    // Settings menu
    void exportPatterns();
    void importPatterns();
    // Reads a pattern file into the 24 patterns and tells the host; false (and no change)
    // when the file cannot be read. What the import dialog calls with the chosen file.
    bool importPatternsFrom(const juce::File& file);
    void loadProgram(int program);
    void restorePaintPatterns();
    void loadSettings();
    void saveSettings();
    void setScale(float newScale);

    // Pattern requests. A note asks from its own place in the block (frames after the block's
    // start), so that a switch held for "patsync" lands on the boundary itself; other requests
    // count from the block's start.
    void queuePattern(int n, int framesIntoBlock = 0);
    void queueResPattern(int n, int framesIntoBlock = 0);

    // View, edit mode and undo
    void setViewPattern(int index);
    Pattern* getPaintPattern(int index) { return getPaintPatternAt(index); }
    void setEditMode(int mode);
    void toggleSequencerMode();
    void togglePaintMode();
    void togglePaintEditMode();
    void applyEditMode(int mode);
    void setResonanceView(bool flag);
    void applyResonanceView(bool flag);
    void createUndo(PointList before);
    void createUndoPoint();
    int getCurrentGrid();
    int getCurrentSeqStep();
    void restartOnMidiTrigger();

    // Parameter application (audio thread, and prepare)
    void applyParameterChanges();
    void updateSmoothing();
    void updateLatencyBuffers();
    void updateTension();
    double getCutoffTarget(double phase, double lo, double hi, double offset);
    double getResTarget(double phase, double lo, double hi, double offset);
    void resetPhaseAndSmoothers(bool keep);
    void onPlaybackStart();
    void onPlaybackStop();
    void clearDisplayBuffers();
    void applyCutoffKnobToPattern();
    void applyResKnobToPattern();
    // Message-thread work that follows the audio thread: closing the sequencer after a switch,
    // scaling the points to the levels the knobs asked for (which the audio already hears),
    // telling the host of changes to the state. Runs on a timer; tests call it directly.
    void serviceMessageThreadWork();
    // The part of it that finishes what the audio thread set going: the closing of the
    // sequencer and the knob levels.
    void finishAudioThreadWork();
    // Scales every pattern's points to the level its knob last asked for.
    void foldKnobLevels();
    // Tells the host that something the state holds, which no parameter shows, has changed,
    // so that it marks the project modified: at once on the message thread, else from the
    // next timer call.
    void markStateChanged();
    void requestCutoffKnobSync();
    void requestResKnobSync();
    void rebuildFilters();

    // Accessors used by the editor and the tests.
    Pattern* getCutoffPattern(int n)
    {
        return n >= 0 && n < 12 ? patterns[static_cast<std::size_t>(n)].get() : nullptr;
    }
    Pattern* getResPattern(int n)
    {
        return n >= 0 && n < 12 ? patterns[static_cast<std::size_t>(n + 12)].get() : nullptr;
    }
    Pattern* getCurrentCutoffPattern() const { return currentPattern.load(); }
    Pattern* getCurrentResPattern() const { return currentResPattern.load(); }
    Sequencer& getSequencer() { return *sequencer; }
    const Filter* getLeftFilter() const { return filterLeft.get(); }
    const Filter* getRightFilter() const { return filterRight.get(); }
    int getFilterBuilds() const { return filterLeft.builds(); }
    int getQueuedCutoffPattern() const { return queuedPattern.load(); }
    int getQueuedResPattern() const { return queuedResPattern.load(); }
    juce::int64 getQueuedCutoffWait() const { return queuedPatternWait.load(); }
    double getOversamplerLatency() const;
    double getLeftPhase() const { return phaseLeft; }
    double getCutoffValueLeft() const { return cutoffValueLeft; }
    double getResValueLeft() const { return resValueLeft; }
    double getBeatsPerCycle() const { return beatsPerCycle; }
    std::size_t getEnvelopeRingSize() const { return cutEnvRing.size(); }
    const juce::ApplicationProperties& getSettingsStore() const { return settings; }
    juce::PropertiesFile::Options getSettingsOptions() const;

    // User settings that are not host parameters.
    float scale = 1.0f;
    int width = 640;
    int height = 650;
    std::atomic<int> currentProgram{-1};
    std::atomic<bool> alwaysPlaying{false};
    std::atomic<bool> dualSmooth{true};
    std::atomic<bool> dualTension{false};
    std::atomic<int> midiTriggerChn{0};
    std::atomic<int> triggerChn{9};
    std::atomic<int> triggerResChn{10};
    std::atomic<bool> audioTriggerMonitor{false};
    std::atomic<bool> useSidechain{false};
    std::atomic<bool> audioIgnoreHitsWhilePlaying{false};
    std::atomic<int> outputCC{0};
    std::atomic<int> outputCCChan{0};
    std::atomic<int> outputATMIDI{0};
    std::atomic<bool> bipolarCC{false};
    std::atomic<bool> outputCV{false};
    std::atomic<int> paintTool{0};
    std::atomic<int> paintPage{0};
    std::atomic<int> pointMode{1};
    std::atomic<int> linkSeqToGrid{1};

    std::atomic<Pattern*> viewPattern{nullptr};
    std::atomic<Pattern*> backgroundPattern{nullptr};

    std::atomic<bool> cutenvMonitor{false};
    std::atomic<bool> cutenvSidechain{false};
    std::atomic<bool> cutenvAutoRel{true};
    std::atomic<bool> resenvMonitor{false};
    std::atomic<bool> resenvSidechain{false};
    std::atomic<bool> resenvAutoRel{true};

    // Editor-facing state.
    std::atomic<int> editMode{0};
    std::atomic<int> previousEditMode{0};
    std::atomic<bool> paintToolsVisible{false};
    std::atomic<bool> sequencerToolsVisible{false};
    std::atomic<bool> resonanceView{false};
    std::atomic<bool> spectrumRequest{false};
    std::atomic<bool> latencyNotice{false};
    // Which side panel the editor shows; kept here so that a reopened editor shows the same.
    std::atomic<bool> audioPanelVisible{false};
    std::atomic<bool> envelopePanelVisible{false};

    // Values published for the displays.
    std::atomic<double> displayPhaseLeft{0.0}, displayPhaseRight{0.0}, displayValueLeft{0.0},
        displayValueRight{0.0};
    std::atomic<bool> displayRunning{false}, displayStereo{false};
    std::atomic<double> outputMeterLeft{0.0}, outputMeterRight{0.0};
    std::atomic<int> displayLength{1};
    std::array<std::atomic<double>, kDisplaySize> inputPeaks{};
    std::array<std::atomic<double>, kDisplaySize> outputPeaks{};
    std::array<std::atomic<double>, kDisplaySize> hitDisplay{};
    std::atomic<double> hitDisplayPosition{0.0};
    std::atomic<int> hitDisplayLength{1};
    std::array<std::atomic<float>, kSpectrumSize> spectrumRing{};
    std::atomic<juce::int64> spectrumWriteIndex{0};
    std::atomic<bool> spectrumFilled{false};

    std::atomic<bool> parametersChanged{false};
    // Something the state holds changed and the host has not been told yet.
    std::atomic<bool> stateDirty{false};

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState params;

    // The controls every block reads, found by name once: what param gives for each.
    enum BlockControl
    {
        kSplitSlope,
        kMix,
        kTrigger,
        kSync,
        kMin,
        kMax,
        kRate,
        kPhase,
        kAlgo,
        kThreshold,
        kSense,
        kGain,
        kCutOffset,
        kResOffset,
        kResEnvOn,
        kCutEnvOn,
        kCutEnvAmt,
        kResEnvAmt,
        kStereo,
        kLowCut,
        kHighCut,
        kOffset,
        kNumBlockControls
    };
    static const std::array<const char*, kNumBlockControls> blockControlIds;

private:
    template <typename Sample> void processBlockT(juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi);
    void postEditMode(int mode);
    void postResonanceView(bool flag);
    void closeSequencerAfterSwitch();
    void timerCallback() override { serviceMessageThreadWork(); }
    void repointView();
    int computeLatency(int triggerMode) const;
    juce::int64 patternSyncWait(int framesIntoBlock) const;
    void setParameterNotifying(const char* id, float plainValue);
    float param(const char* id) const;
    std::array<std::atomic<float>*, kNumBlockControls> blockControls{};
    float blockControl(BlockControl c) const
    {
        const auto* v = blockControls[static_cast<std::size_t>(c)];
        return v != nullptr ? v->load() : 0.0f;
    }
    bool channelMatches(int setting, int channel) const { return setting == 16 || setting == channel; }
    PatternSet cutoffSet();
    PatternSet resonanceSet();
    bool sequencerStepSwitches();
    void restartCycleFromHit();

    std::array<std::unique_ptr<Pattern>, 24> patterns;
    std::array<std::unique_ptr<Pattern>, 32> paintPatterns;
    std::atomic<Pattern*> currentPattern{nullptr};
    std::atomic<Pattern*> currentResPattern{nullptr};
    std::unique_ptr<Sequencer> sequencer;

    BandSplitter splitter;
    juce::AudioBuffer<double> workBuffer, lowBuffer, highBuffer;
    std::atomic<int> queuedPattern{0}, queuedResPattern{0};
    std::atomic<juce::int64> queuedPatternWait{0}, queuedResPatternWait{0};
    int queuedPatternSub = 0, queuedResPatternSub = 0;
    bool restartAfterSwitch = false;
    double phaseLeft = 0.0, phaseRight = 0.0;
    double cutoffValueLeft = 0.0, cutoffValueRight = 0.0, resValueLeft = 0.0, resValueRight = 0.0;
    // The last cutoff position turned into Hz per channel, and the result.
    MadeCutoff madeCutoffLeft, madeCutoffRight;
    // The curve exponent each of the four per-sample pattern reads made last.
    PatternExponentMemo exponentCutLeft, exponentResLeft, exponentCutRight, exponentResRight;
    double cycleProgress = 0.0;
    double hitProgress = 1.0;
    double restartPhase = 0.0;
    double beatsPerCycle = 1.0;
    int lastTriggerMode = -1;
    bool midiOneShot = false;
    int previousDisplaySlot = 0;
    double lastTension = -10.0, lastTensionAtk = -10.0, lastTensionRel = -10.0;
    double lastCutoffKnob = 0.0, lastResKnob = 0.0;
    ModulationSmoother smCutL, smCutR, smResL, smResR;
    std::unique_ptr<TwoTimesOversampler> oversampler;
    FilterSlot filterLeft, filterRight;
    int lastFtype = 0, lastFmode = 0;
    double lastFlerp = -1.0, lastFdrive = -1.0, lastFmorph = -1.0;
    double lastOutLeft = 0.0, lastOutRight = 0.0;
    std::atomic<bool> cutoffKnobResync{false}, resKnobResync{false};
    // Set by a state restore: the next parameter application only takes note of the knobs.
    std::atomic<bool> knobsFollowState{false};
    int cutoffKnobHold = 0, resKnobHold = 0;
    bool audioOneShot = false;
    int hitCountdown = -1;
    std::vector<double> lookaheadLeft, lookaheadRight, detectorLeft, detectorRight;
    std::size_t lookaheadIndex = 0, detectorIndex = 0;
    DirectFormSection detLpL, detLpR, detHpL, detHpR;
    double hitLevel = 0.0;
    EnvelopeFollower cutEnv, resEnv;
    std::vector<double> cutEnvRing, resEnvRing;
    std::size_t envWriteIndex = 0, envBlockStart = 0;
    double hostRate = 44100.0, oversampledRate = 88200.0;
    std::atomic<bool> wasPlaying{false};
    std::atomic<juce::int64> hostSamplePosition{0};
    double beatPosition = 0.0, rateCycles = 0.0, hostPosition = 0.0;
    double beatsPerOversampledSample = 0.00005, beatsPerSecond = 1.0;
    std::atomic<int> samplesPerBeat{44100};
    double secondsPerBeat = 0.1;
    bool isLooping = false;
    double loopStart = 0.0, loopEnd = 0.0;
    int hitDisplaySlot = 0;
    int preparedBlockSize = 0;
    bool prepared = false;

    std::array<TransientDetector, 2> detectors;
    juce::ApplicationProperties settings;
    // Keeps the capacity reserved at prepare (see kPendingMidiCapacity).
    std::vector<PendingMidiEvent> pendingMidi;
    // What the block sends out, gathered apart from the incoming events the block reads and
    // added to the host's buffer at its end, in the order made.
    juce::MidiBuffer generatedMidi;
    std::atomic<bool> sequencerClosePending{false};

    // The saved settings that are not parameters, as the host last knew them: a change of any
    // of them (menus, panels, tool bars) marks the state changed.
    struct SavedSettings
    {
        std::array<int, 22> values{};
        bool operator==(const SavedSettings& o) const { return values == o.values; }
        bool operator!=(const SavedSettings& o) const { return !(*this == o); }
    };
    SavedSettings savedSettingsNow() const;
    void takeSavedBaseline();
    void watchSavedSettings();
    void tellHostStateChanged();
    // Host calls (a restore) and the timer may run on different threads until an editor
    // ties the framework to the host's thread: a restore runs under this lock, and the
    // baseline and the cells it compares are touched under it.
    std::recursive_mutex knownMutex;
    SavedSettings knownSettings;
    CellList knownCells;
    std::unique_ptr<juce::FileChooser> patternChooser;

    // Posted messages check it, so that none runs after the processor is gone.
    std::shared_ptr<int> lifetimeToken = std::make_shared<int>(0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VORLAAudioProcessor)
};

} // namespace vorla
