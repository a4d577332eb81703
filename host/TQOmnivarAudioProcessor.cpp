/*
 * Runs one registry effect at a time inside a JUCE processor and lets it be swapped while audio
 * plays. Two instances of the current effect exist: uiEffect, replaced under uiEffectMutex, and
 * audioEffect, which belongs to the audio thread once the processor is prepared. A switch then
 * travels through pendingEffect: setEffectFromUI puts a new instance there, the next block that is
 * not bypassed takes it, and the old one goes into a FIFO to be deleted by a later request or the
 * destructor. Each block passes the parameters to the effect, applies the input level, processes,
 * and applies the output level.
 */
#include "TQOmnivarAudioProcessor.h"

#include "TavirRegistry.h"

#include "editor/TQOmnivarAudioProcessorEditor.h"

#include <cmath>

namespace taviromnivar
{
namespace
{
// Null for a position outside the registry, which is how the callers below test an index.
const TavirRegistry::tqReg* recordAt(int32 index)
{
    const auto& records = TavirRegistry::registry().registry;
    if (index < 0 || index >= static_cast<int32>(records.size())) return nullptr;
    return &records[static_cast<std::size_t>(index)];
}

// The effect to start with: the stored name, else the default, else whatever the
// registry holds first, so a build without the default still starts.
int32 startupIndex(const juce::String& wanted)
{
    auto& registry = TavirRegistry::registry();
    if (auto found = registry.find(wanted.toStdString())) return *found;
    if (auto fallback = registry.find("Dravazz")) return *fallback;
    return registry.size() > 0 ? 0 : -1;
}
} // namespace

TQOmnivarAudioProcessor::TQOmnivarAudioProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
    TavirRegistry::pruneForProcessor();
    globalSampleRate = 48000.0f;

    for (int i = 0; i < 10; ++i)
    {
        auto* param = new TQParam(juce::ParameterID{"ctrl_" + juce::String(i), 1}, "Name");
        // These callbacks capture this and the slot number, so one parameter object serves
        // whichever effect is loaded.
        param->getTextFn = [this, i](float value, int) { return paramValueToText(i, value); };
        param->getValueFn = [this, i](const juce::String& text) { return paramTextToValue(i, text); };
        param->getDefaultFn = [this, i] { return paramDefaults[static_cast<std::size_t>(i)]; };
        param->nameGuard = &uiEffectMutex;
        fxParams[static_cast<std::size_t>(i)] = param;
        param->addListener(this);
        // addParameter takes ownership, and the raw pointers kept in the members are for access
        // only. The order of these calls fixes the parameter order the host sees: ten controls,
        // then bypass, the two levels and the mono setting.
        addParameter(param);
    }
    bypassParam = new juce::AudioParameterBool(juce::ParameterID{"bypass", 1}, "Bypass", false);
    inLevel = new CubicDBParam(juce::ParameterID{"inlev", 2}, "Input Level",
                               juce::NormalisableRange<float>(0.0f, 1.0f), static_cast<float>(kUnityLevel));
    outLevel = new CubicDBParam(juce::ParameterID{"outlev", 2}, "Output Level",
                                juce::NormalisableRange<float>(0.0f, 1.0f), static_cast<float>(kUnityLevel));
    monoBehaviourParam =
        new MonoBehaviourParameter(juce::ParameterID{"monoBehaviour", 3}, "Mono Behaviour", 0, 2, 0);
    for (juce::AudioProcessorParameter* p : std::initializer_list<juce::AudioProcessorParameter*>{
             bypassParam, inLevel, outLevel, monoBehaviourParam})
    {
        p->addListener(this);
        addParameter(p);
    }

    properties = std::make_unique<juce::PropertiesFile>(settingsOptions());

    const int32 index = startupIndex(properties->getValue("startupEffect", "Dravazz"));
    // With an empty registry the index is -1 and the processor starts without an effect;
    // processBlockT then leaves the buffer as it is.
    if (index >= 0) setEffect(index, true);

    startTimer(250);
}

TQOmnivarAudioProcessor::~TQOmnivarAudioProcessor()
{
    // The timer goes first, so that no callback meets members that are already torn down.
    stopTimer();
    // Tells a delayed call queued by setStateInformation that the processor is gone.
    alive->store(false);
    monoScratchDouble.reset();
    monoScratchFloat.reset();
    properties.reset();
    uiEffect.reset();
    audioEffect.reset();
    // An instance still waiting was never handed to the audio thread.
    delete pendingEffect.exchange(nullptr);
    freeRetiredEffects();
}

juce::PropertiesFile::Options TQOmnivarAudioProcessor::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "TavirroOmnivar";
    options.folderName = "TavirroOmnivar";
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

float TQOmnivarAudioProcessor::currentRate() const
{
    return static_cast<float>(getSampleRate());
}

std::unique_ptr<TavirOmnivarBase> TQOmnivarAudioProcessor::buildInstance(int32 index) const
{
    const TavirRegistry::tqReg* record = recordAt(index);
    if (record == nullptr || record->factory == nullptr) return nullptr;
    auto instance = record->factory();
    if (instance) instance->setSampleRate(currentRate());
    return instance;
}

// Replaces audioEffect directly, without the hand-over, so it may run only while the audio thread
// is not processing: in the constructor, in prepareToPlay, or for a request made while unprepared.
void TQOmnivarAudioProcessor::setEffect(int32 index, bool alsoUI)
{
    if (recordAt(index) == nullptr) return;
    currentEffectIndex = index;
    audioEffect = buildInstance(index);
    if (alsoUI)
    {
        {
            std::lock_guard<std::mutex> lock(uiEffectMutex);
            uiEffect = buildInstance(index);
        }
        resetParamsFromEffect(index);
    }
}

void TQOmnivarAudioProcessor::setEffectFromUI(int32 index, bool tellHost)
{
    if (recordAt(index) == nullptr) return;
    std::lock_guard<std::recursive_mutex> producer(switchMutex);
    // Instances retired by earlier switches are deleted here, on the requesting thread, which also
    // makes room in the FIFO for the one this switch will retire.
    freeRetiredEffects();
    {
        std::lock_guard<std::mutex> lock(uiEffectMutex);
        uiEffect = buildInstance(index);
    }
    resetParamsFromEffect(index);

    if (prepared.load())
    {
        // The audio thread owns audioEffect: hand it a ready instance. One it has not taken
        // yet is older than this request and never will be taken.
        currentEffectIndex = index;
        // The exchange gives each instance exactly one owner. If A is requested and then B before
        // a block runs, the second exchange returns A, which is deleted here, and the audio thread
        // sees only B.
        delete pendingEffect.exchange(buildInstance(index).release());
    }
    else
    {
        // No audio thread runs: an instance still waiting is older than this request.
        delete pendingEffect.exchange(nullptr);
        setEffect(index, false);
    }
    paramsChanged = true;
    // The effect's name is in the state and in no parameter.
    if (tellHost) updateHostDisplay(juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged(true));
}

// Called at the start of a block. It takes no lock, and in the normal case frees nothing, since
// freeing memory could stall the audio thread.
void TQOmnivarAudioProcessor::takePendingEffect()
{
    // Taking the pointer and leaving null is one atomic step, so a request arriving at the same
    // moment cannot delete the instance taken here.
    TavirOmnivarBase* next = pendingEffect.exchange(nullptr);
    if (next == nullptr) return;
    // It was given the rate of its request, and of every prepare since, where it was set
    // up for it: here the rate is the same, and the effect has nothing to prepare.
    next->setSampleRate(currentRate());
    TavirOmnivarBase* previous = audioEffect.release();
    audioEffect.reset(next);
    if (previous == nullptr) return;
    // The scoped write publishes its slot when it goes out of scope, after the pointer has been
    // stored, so the reader cannot see an empty slot. blockSize1 is 0 when the FIFO is full.
    const auto write = retiredFifo.write(1);
    if (write.blockSize1 > 0)
        retiredEffects[static_cast<std::size_t>(write.startIndex1)] = previous;
    else
        delete previous; // cannot happen: the audio thread retires one per request
}

void TQOmnivarAudioProcessor::freeRetiredEffects()
{
    // The FIFO allows one reader at a time, and this lock keeps it so when several threads free
    // instances.
    std::lock_guard<std::mutex> consumer(retiredMutex);
    while (retiredFifo.getNumReady() > 0)
    {
        const auto read = retiredFifo.read(1);
        delete std::exchange(retiredEffects[static_cast<std::size_t>(read.startIndex1)], nullptr);
    }
}

bool TQOmnivarAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto monoOrStereo = [](const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };
    // Mono to mono, mono to stereo and stereo to stereo pass. Stereo to mono fails, as 1 >= 2 does
    // not hold, so runEffect has no case for it.
    return monoOrStereo(in) && monoOrStereo(out) && out.size() >= in.size();
}

void TQOmnivarAudioProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    // Only with this setting turned off, and only in mono to mono, is an effect that is not
    // monoCapable replaced. The replacement also resets the parameters, since setEffect is asked
    // to renew the UI instance.
    if (!properties->getBoolValue("stereoZezavarInMono", true) && getTotalNumInputChannels() == 1 &&
        getTotalNumOutputChannels() == 1)
    {
        const TavirRegistry::tqReg* record = recordAt(currentEffectIndex);
        if (record != nullptr && !record->monoCapable)
            if (auto fallback = TavirRegistry::registry().find("Krikvoul")) setEffect(*fallback, true);
    }

    // At least one frame, because the scratch length is the step of the loop in processBlockT, and
    // a step of 0 would never end.
    const int frames = juce::jmax(1, samplesPerBlock);
    // Only the scratch buffer of the precision in use exists. A block of the other precision finds
    // a null pointer and returns early.
    if (isUsingDoublePrecision())
        monoScratchDouble = std::make_unique<juce::AudioBuffer<double>>(1, frames);
    else
        monoScratchDouble.reset();
    if (!isUsingDoublePrecision())
        monoScratchFloat = std::make_unique<juce::AudioBuffer<float>>(1, frames);
    else
        monoScratchFloat.reset();

    const float rate = static_cast<float>(sampleRate);
    globalSampleRate = rate;
    if (audioEffect) audioEffect->setSampleRate(rate);
    {
        // An instance still waiting (a bypass can keep it waiting across a prepare) takes
        // the new rate here too, so that the audio thread finds it set up for it.
        std::lock_guard<std::recursive_mutex> producer(switchMutex);
        if (TavirOmnivarBase* waiting = pendingEffect.exchange(nullptr))
        {
            // While the rate is set the instance is out of the slot, so the audio thread cannot
            // take it half set up.
            waiting->setSampleRate(rate);
            TavirOmnivarBase* none = nullptr;
            // Nothing else hands one over while the lock is held; a newer one would win.
            if (!pendingEffect.compare_exchange_strong(none, waiting)) delete waiting;
        }
    }
    processingActive = true;
    // Set last: from here on processBlockT may use the scratch buffer and the effect prepared
    // above.
    prepared = true;
}

void TQOmnivarAudioProcessor::releaseResources()
{
    monoScratchFloat.reset();
    monoScratchDouble.reset();
    processingActive = false;
    prepared = false;
}

void TQOmnivarAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBlockT(buffer);
}

void TQOmnivarAudioProcessor::processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processBlockT(buffer);
}

namespace
{
// The gain is the cube of the level times kLevelTop: a level of 0.5 gives 0.125 * kLevelTop, and 1
// gives kLevelTop itself. The float form cubes in float and rounds once more after the
// multiplication, so the two forms can differ in the last bits.
template <typename T> T levelGain(float v)
{
    if constexpr (std::is_same_v<T, float>)
        return static_cast<float>(static_cast<double>(v * v * v) * kLevelTop);
    else
        return static_cast<double>(v) * static_cast<double>(v) * static_cast<double>(v) * kLevelTop;
}

template <typename T> void applyLevel(juce::AudioBuffer<T>& buffer, float v)
{
    // At unity the samples are left untouched. The tolerance is needed because the level is held
    // as a float, which may not equal the double kUnityLevel exactly.
    if (std::abs(static_cast<double>(v) - kUnityLevel) > 5e-6) buffer.applyGain(levelGain<T>(v));
}
} // namespace

template <typename T> void TQOmnivarAudioProcessor::processBlockT(juce::AudioBuffer<T>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    const int frames = buffer.getNumSamples();
    const int inputChannels = getMainBusNumInputChannels();
    const int outputChannels = getMainBusNumOutputChannels();
    const int totalOutputs = getTotalNumOutputChannels();

    // Bypass returns before takePendingEffect, so a requested effect stays waiting until bypass
    // ends. Mono input is copied to the right output; in other layouts the outputs without an
    // input are cleared, as they may hold old data.
    if (bypassParam->get())
    {
        if (inputChannels == 1 && totalOutputs == 2 && buffer.getNumChannels() >= 2)
            buffer.copyFrom(1, 0, buffer, 0, 0, frames);
        else
            for (int ch = inputChannels; ch < totalOutputs && ch < buffer.getNumChannels(); ++ch)
                buffer.clear(ch, 0, frames);
        return;
    }

    juce::AudioBuffer<T>* scratch = nullptr;
    if constexpr (std::is_same_v<T, float>)
        scratch = monoScratchFloat.get();
    else
        scratch = monoScratchDouble.get();

    // Only a prepared processor touches the effect: before prepare and after release
    // the message thread may be replacing it.
    if (!prepared.load() || scratch == nullptr)
    {
        processingActive = false;
        return;
    }

    // Comes before the parameters are passed on, so that a newly taken instance gets the current
    // values in its first block.
    takePendingEffect();

    if (!audioEffect || inputChannels < 1 || outputChannels < 1 ||
        buffer.getNumChannels() < juce::jmax(inputChannels, outputChannels))
    {
        processingActive = false;
        return;
    }

    // The cap at 10 keeps the loop within fxParams whatever the count says.
    const int active = juce::jmin(10, activeParamCount.load());
    for (int i = 0; i < active; ++i)
        audioEffect->setParameter(i, fxParams[static_cast<std::size_t>(i)]->get());

    applyLevel(buffer, inLevel->get());

    // A block longer than the prepared size runs through the scratch channel in pieces.
    const bool usesScratch = inputChannels == 1 || outputChannels == 1;
    // With a scratch of 512 frames, a block of 1200 runs as 512, 512 and 176. Stereo to stereo
    // needs no scratch and runs in one piece; jmax keeps the step above 0 there too.
    const int piece = usesScratch ? scratch->getNumSamples() : juce::jmax(1, frames);
    processingActive = true;
    // An empty block still reaches the effect once, with zero frames, as the loop below would not
    // run at all.
    if (frames == 0) runEffect(buffer, *scratch, inputChannels, outputChannels, 0, 0);
    for (int start = 0; start < frames; start += piece)
        runEffect(buffer, *scratch, inputChannels, outputChannels, start, juce::jmin(piece, frames - start));

    applyLevel(buffer, outLevel->get());
}

// Processes one piece in place, giving the effect two input and two output channels in any layout.
// In mono the scratch channel stands in for the missing right side, as input, output or both.
template <typename T>
void TQOmnivarAudioProcessor::runEffect(juce::AudioBuffer<T>& buffer, juce::AudioBuffer<T>& scratch,
                                        int inputChannels, int outputChannels, int start, int frames)
{
    // The right input must be a copy of the mono signal: the left channel is also an output, and
    // the effect may overwrite it before reading the right.
    if (inputChannels == 1) scratch.copyFrom(0, 0, buffer, 0, start, frames);
    T* left = buffer.getWritePointer(0, start);
    // start is an offset into the buffer only. The scratch is used from its first frame for each
    // piece.
    T* scratchChannel = scratch.getWritePointer(0);
    T* inputs[2] = {left, inputChannels == 2 ? buffer.getWritePointer(1, start) : scratchChannel};
    T* outputs[2] = {left, outputChannels == 2 ? buffer.getWritePointer(1, start) : scratchChannel};

    if constexpr (std::is_same_v<T, float>)
        audioEffect->processReplacing(inputs, outputs, frames);
    else
        audioEffect->processDoubleReplacing(inputs, outputs, frames);

    // With mono output the right result lies in the scratch and is normally dropped. Setting 2
    // averages both sides instead: 0.6 left and 0.2 right give 0.4.
    if (outputChannels == 1 && monoBehaviourParam->get() == 2)
    {
        buffer.addFrom(0, start, scratch, 0, 0, frames);
        // Limited to this piece, so that earlier pieces of the same block are not halved again.
        buffer.applyGain(start, frames, static_cast<T>(0.5));
    }
}

juce::AudioProcessorEditor* TQOmnivarAudioProcessor::createEditor()
{
    editorRefresh = true;
    return new TQOmnivarAudioProcessorEditor(*this);
}
} // namespace taviromnivar

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new taviromnivar::TQOmnivarAudioProcessor();
}
