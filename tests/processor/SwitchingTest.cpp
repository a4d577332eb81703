#include "ProcessorFixture.h"

namespace taviromnivar::testing
{
TEST_F(ProcessorTest, AFreshProcessorSwitchesBothInstancesAtOnce)
{
    select("TestGain");
    EXPECT_NE(dynamic_cast<StandIns::TestGain*>(processor->audioEffect.get()), nullptr);
    EXPECT_NE(dynamic_cast<StandIns::TestGain*>(processor->uiEffect.get()), nullptr);
    EXPECT_EQ(processor->currentEffectIndex.load(), indexOf("TestGain"));
}

TEST_F(ProcessorTest, APreparedProcessorSwitchesAudioAtItsNextBlock)
{
    prepare(96000.0, 64);
    select("TestGain");
    EXPECT_EQ(processor->currentEffectIndex.load(), indexOf("TestGain"));
    EXPECT_NE(dynamic_cast<StandIns::TestGain*>(processor->uiEffect.get()), nullptr);
    EXPECT_NE(dynamic_cast<StandIns::Dravazz*>(processor->audioEffect.get()), nullptr);
    auto buffer = ramp<float>(2, 64);
    processor->processBlock(buffer, midi);
    ASSERT_NE(dynamic_cast<StandIns::TestGain*>(processor->audioEffect.get()), nullptr);
    EXPECT_EQ(processor->audioEffect->sampleRate, 96000.0f);
}

// Bypassed at 44.1 kHz, the user picks an effect; the host then prepares again at 96 kHz (after a
// release, or over the running preparation) and the user turns Bypass off: the effect that waited
// runs at 96 kHz.
TEST_F(ProcessorTest, AnEffectWaitingWhileBypassedRunsAtTheRateLastPrepared)
{
    for (const bool released : {true, false})
    {
        SCOPED_TRACE(released ? "released first" : "prepared again");
        prepare(44100.0, 64);
        setParam(10, 1.0f);
        select(released ? "TestGain" : "TestPlain");
        auto buffer = ramp<float>(2, 64);
        processor->processBlock(buffer, midi);
        ASSERT_TRUE(processor->hasPendingEffect());
        if (released) processor->releaseResources();
        prepare(96000.0, 64);
        setParam(10, 0.0f);
        processor->processBlock(buffer, midi);
        EXPECT_FALSE(processor->hasPendingEffect());
        EXPECT_EQ(processor->audioEffect->sampleRate, 96000.0f);
    }
}

// An effect that sets up what a rate needs does so when it is given the rate, away from the
// audio thread: every rate the processor runs an effect at reaches it through setSampleRate
// before a block does, the new rate of a prepare included, also for an effect that a bypass
// keeps waiting (it is given the rate by the prepare, not when the audio thread takes it).
TEST_F(ProcessorTest, EveryRateReachesTheEffectBeforeItsBlocks)
{
    using StandIns::TestRateWatch;
    TestRateWatch::blocksAtAnotherRate = 0;
    prepare(44100.0, 64);
    select("TestRateWatch");
    auto buffer = ramp<float>(2, 64);
    processor->processBlock(buffer, midi);
    ASSERT_NE(dynamic_cast<TestRateWatch*>(processor->audioEffect.get()), nullptr);
    prepare(96000.0, 64);
    EXPECT_EQ(TestRateWatch::lastGiven.load(), 96000.0f);
    processor->processBlock(buffer, midi);

    select("TestPlain");
    processor->processBlock(buffer, midi);
    setParam(10, 1.0f);
    select("TestRateWatch");
    processor->processBlock(buffer, midi);
    ASSERT_TRUE(processor->hasPendingEffect());
    prepare(192000.0, 64);
    EXPECT_EQ(TestRateWatch::lastGiven.load(), 192000.0f);
    setParam(10, 0.0f);
    processor->processBlock(buffer, midi);
    ASSERT_NE(dynamic_cast<TestRateWatch*>(processor->audioEffect.get()), nullptr);
    EXPECT_EQ(processor->audioEffect->sampleRate, 192000.0f);
    EXPECT_EQ(TestRateWatch::blocksAtAnotherRate.load(), 0);
}

TEST_F(ProcessorTest, AStalledProcessorStillHandsSwitchesToTheAudioThread)
{
    prepare(48000.0, 64, false);
    auto stall = ramp<double>(2, 64);
    processor->processBlock(stall, midi); // wrong precision: the block fails
    ASSERT_FALSE(processor->processingActive.load());
    const TavirOmnivarBase* before = processor->audioEffect.get();
    select("TestGain");
    // The audio thread may be inside processBlock: the request must not replace its instance.
    EXPECT_EQ(processor->audioEffect.get(), before);
    auto buffer = ramp<float>(2, 64);
    processor->processBlock(buffer, midi);
    EXPECT_NE(dynamic_cast<StandIns::TestGain*>(processor->audioEffect.get()), nullptr);
}

TEST_F(ProcessorTest, AfterReleaseSwitchesAreDirectAndOlderQueuedOnesAreDropped)
{
    prepare();
    select("TestPlain");
    processor->releaseResources();
    select("TestGain");
    EXPECT_NE(dynamic_cast<StandIns::TestGain*>(processor->audioEffect.get()), nullptr);
    prepare();
    auto buffer = ramp<float>(2, 16);
    processor->processBlock(buffer, midi);
    EXPECT_NE(dynamic_cast<StandIns::TestGain*>(processor->audioEffect.get()), nullptr);
}

TEST_F(ProcessorTest, ARunOfSwitchesKeepsOnlyTheNewestWaitingInstanceBypassedOrNot)
{
    using StandIns::TestCounted;
    prepare();
    const int32 counted = indexOf("TestCounted");
    auto buffer = ramp<float>(2, 16);
    for (const bool bypassed : {false, true})
    {
        setParam(10, bypassed ? 1.0f : 0.0f);
        // The editor's instance, the waiting one: no more however many requests come.
        for (int i = 0; i < 200; ++i) processor->setEffectFromUI(counted);
        EXPECT_EQ(TestCounted::live.load(), 2) << (bypassed ? "bypassed" : "playing");
        EXPECT_TRUE(processor->hasPendingEffect());
        setParam(10, 0.0f);
        processor->processBlock(buffer, midi);
        EXPECT_FALSE(processor->hasPendingEffect());
        EXPECT_NE(dynamic_cast<TestCounted*>(processor->audioEffect.get()), nullptr);
        // The instance the block replaced is freed off the audio thread, by the next request.
        select("TestPlain");
        processor->processBlock(buffer, midi);
        select("TestPlain");
        EXPECT_EQ(TestCounted::live.load(), 0);
    }
}

TEST_F(ProcessorTest, OutOfRangeIndicesAreIgnored)
{
    const int32 before = processor->currentEffectIndex.load();
    processor->setEffectFromUI(-1);
    processor->setEffectFromUI(TavirRegistry::registry().size());
    processor->setEffect(100000, true);
    EXPECT_EQ(processor->currentEffectIndex.load(), before);
}

TEST_F(ProcessorTest, MonoFallbackReplacesAStereoOnlyEffectOnAMonoLayout)
{
    struct Case
    {
        bool allowStereoInMono;
        int channels;
        const char* expected;
        const char* firstName;
    };
    const Case cases[] = {
        {false, 1, "Krikvoul", "Wetness"},
        {true, 1, "Dravazz", "Replace"},
        {false, 2, "Dravazz", "Replace"},
    };
    for (const Case& c : cases)
    {
        processor = std::make_unique<TQOmnivarAudioProcessor>();
        processor->properties->setValue("stereoZezavarInMono", c.allowStereoInMono);
        layout(c.channels, c.channels);
        prepare();
        EXPECT_EQ(processor->currentEffectIndex.load(), indexOf(c.expected));
        EXPECT_EQ(processor->fxParams[0]->getName(32), c.firstName);
        processor->properties->removeValue("stereoZezavarInMono");
    }
}

TEST_F(ProcessorTest, StartupEffectComesFromTheSettings)
{
    struct Case
    {
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"TestGain", "TestGain"}, {"NoSuchEffect", "Dravazz"}, {"TestWide", "Dravazz"}, {"", "Dravazz"}};
    for (const Case& c : cases)
    {
        processor->properties->setValue("startupEffect", c.stored);
        processor->properties->saveIfNeeded();
        processor = std::make_unique<TQOmnivarAudioProcessor>();
        EXPECT_EQ(processor->currentEffectIndex.load(), indexOf(c.expected)) << c.stored;
    }
    processor->properties->removeValue("startupEffect");
    processor->properties->saveIfNeeded();
}

TEST(ProcessorRegistry, ConstructionPrunesEffectsWithMoreThanTenParameters)
{
    const TQOmnivarAudioProcessor first;
    auto& registry = TavirRegistry::registry();
    EXPECT_FALSE(registry.find("TestWide").has_value());
    EXPECT_EQ(registry.fxByCategoryAlpha.count("Unclassified"), 0u);
    const auto records = registry.size();
    const auto order = registry.fxAlphaOrder;
    const TQOmnivarAudioProcessor second;
    EXPECT_EQ(registry.size(), records);
    EXPECT_EQ(registry.fxAlphaOrder, order);
    EXPECT_EQ(globalSampleRate.load(), 48000.0f);
}

TEST(ProcessorSettings, OptionsOfTheSettingsFile)
{
    const auto options = TQOmnivarAudioProcessor::settingsOptions();
    EXPECT_EQ(options.applicationName, "TavirroOmnivar");
    EXPECT_EQ(options.folderName, "TavirroOmnivar");
    EXPECT_EQ(options.filenameSuffix, "settings");
    EXPECT_EQ(options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ(options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE(options.commonToAllUsers);
    EXPECT_FALSE(options.ignoreCaseOfKeyNames);
}
} // namespace taviromnivar::testing

namespace taviromnivar::testing
{
// The effect's name is in the state and in no parameter: a choice made in the editor tells
// the host that the state changed, whether or not audio runs; a restore, which the host asked
// for, does not.
TEST_F(ProcessorTest, AnEditorChoiceTellsTheHostTheStateChangedAndARestoreDoesNot)
{
    struct Notices : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& d) override
        {
            if (d.nonParameterStateChanged) ++count;
        }
        int count = 0;
    } notices;
    processor->addListener(&notices);
    select("TestGain");
    EXPECT_EQ(notices.count, 1) << "not prepared";
    prepare();
    select("TestPlain");
    EXPECT_EQ(notices.count, 2) << "prepared";
    juce::MemoryBlock state;
    processor->getStateInformation(state);
    select("TestGain");
    notices.count = 0;
    processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(notices.count, 0);
    EXPECT_EQ(processor->currentEffectIndex.load(), indexOf("TestPlain"));
    processor->removeListener(&notices);
}
} // namespace taviromnivar::testing
