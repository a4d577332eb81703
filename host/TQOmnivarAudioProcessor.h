// The audio processor of Tavirro Omnivar: one effect of the library at a time, two
// instances of it (one for the audio thread, one for names and texts), fourteen host
// parameters, bypass, levels, mono handling, saved state and the settings file.
#pragma once

#include "TavirOmnivarBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace taviromnivar
{
// The unity value of the level parameters: the cube root of 1 / 10^(18/20).
inline constexpr double kUnityLevel = 0.5011872336272724;
inline constexpr double kLevelTop = 7.943282347242815;

class TQOmnivarAudioProcessor : public juce::AudioProcessor,
                                public juce::AudioProcessorParameter::Listener,
                                public juce::AsyncUpdater,
                                private juce::Timer
{
public:
    class APFPublicDefault : public juce::AudioParameterFloat
    {
    public:
        using juce::AudioParameterFloat::AudioParameterFloat;
        float getDefaultValue() const override { return 0.0f; }
    };

    class TQParam : public APFPublicDefault
    {
    public:
        TQParam(const juce::ParameterID& id, const juce::String& frameworkName);
        float getDefaultValue() const override;
        juce::String getName(int maximumLength) const override;
        juce::String getText(float normalised, int maximumLength) const override;
        float getValueForText(const juce::String& text) const override;

        juce::String name;
        std::function<juce::String(float, int)> getTextFn;
        std::function<float(const juce::String&)> getValueFn;
        std::function<float()> getDefaultFn;
        // The processor's lock around the display names.
        std::mutex* nameGuard = nullptr;
    };

    class CubicDBParam : public APFPublicDefault
    {
    public:
        using APFPublicDefault::APFPublicDefault;
        float getDefaultValue() const override;
        juce::String getText(float normalised, int maximumLength) const override;
        float getValueForText(const juce::String& text) const override;
    };

    class MonoBehaviourParameter : public juce::AudioParameterInt
    {
    public:
        using juce::AudioParameterInt::AudioParameterInt;
        MonoBehaviourParameter& operator=(int newValue)
        {
            juce::AudioParameterInt::operator=(newValue);
            return *this;
        }
        ~MonoBehaviourParameter() override = default;
    };

    TQOmnivarAudioProcessor();
    ~TQOmnivarAudioProcessor() override;

    const juce::String getName() const override { return "Tavirro Omnivar"; }
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 2.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return "Tavirro Omnivar"; }
    void changeProgramName(int, const juce::String&) override {}
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypassParam; }
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}
    void handleAsyncUpdate() override {}

    // Effect switching. A choice made in the editor (tellHost) also tells the host that the
    // state changed, so that it marks the project modified; a state restore does not.
    void setEffect(int32 index, bool alsoUI);
    void setEffectFromUI(int32 index, bool tellHost = true);
    void resetParamsFromEffect(int32 index);
    juce::String paramValueToText(int32 i, float value);
    float paramTextToValue(int32 i, const juce::String& text);
    void applyLiveParameterFix();

    // Settings file options, shared with tests that open the same file.
    static juce::PropertiesFile::Options settingsOptions();

    std::atomic<bool> processingActive{false};
    // True while an instance waits for the audio thread.
    bool hasPendingEffect() const { return pendingEffect.load() != nullptr; }
    std::atomic<bool> paramsChanged{false};
    std::atomic<bool> editorRefresh{false};
    std::array<TQParam*, 10> fxParams{};
    std::array<float, 10> paramDefaults{};
    std::array<std::atomic<bool>, 10> paramActive{};
    CubicDBParam* inLevel = nullptr;
    CubicDBParam* outLevel = nullptr;
    juce::AudioParameterBool* bypassParam = nullptr;
    MonoBehaviourParameter* monoBehaviourParam = nullptr;
    std::unique_ptr<TavirOmnivarBase> audioEffect;
    std::unique_ptr<TavirOmnivarBase> uiEffect;
    std::mutex uiEffectMutex;
    std::atomic<int32> activeParamCount{0};
    std::atomic<int32> currentEffectIndex{0};
    std::unique_ptr<juce::PropertiesFile> properties;
    std::unique_ptr<juce::AudioBuffer<float>> monoScratchFloat;
    std::unique_ptr<juce::AudioBuffer<double>> monoScratchDouble;

private:
    template <typename T> void processBlockT(juce::AudioBuffer<T>& buffer);
    template <typename T>
    void runEffect(juce::AudioBuffer<T>& buffer, juce::AudioBuffer<T>& scratch, int inputChannels,
                   int outputChannels, int start, int frames);
    std::unique_ptr<TavirOmnivarBase> buildInstance(int32 index) const;
    float currentRate() const;
    void freeRetiredEffects();
    // Audio thread: puts the waiting instance in effect, the one it replaces to be freed.
    void takePendingEffect();
    void timerCallback() override { freeRetiredEffects(); }

    // True from prepare to release: while it holds, only the audio thread replaces
    // audioEffect (through the queue), whatever processingActive says.
    std::atomic<bool> prepared{false};
    // The newest instance asked for, built on the requesting thread and handed to the audio
    // thread as it is: a newer request replaces (and frees) one the audio thread has not
    // taken yet, so no more than one ever waits, bypassed or not.
    std::atomic<TavirOmnivarBase*> pendingEffect{nullptr};
    // Switch requests may come from the editor and from a state restore on a host thread.
    std::recursive_mutex switchMutex;
    std::mutex retiredMutex;
    // Instances the audio thread has swapped out, freed on the requesting thread and the
    // timer. It takes one per request, and every request frees the retired ones first.
    juce::AbstractFifo retiredFifo{4096};
    std::array<TavirOmnivarBase*, 4096> retiredEffects{};
    // Delayed calls check this before touching the processor.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TQOmnivarAudioProcessor)
};
} // namespace taviromnivar
