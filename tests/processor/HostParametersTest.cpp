/*
 * Checks what a host sees of the processor's parameters: their order, ids, names and defaults, and
 * the conversion between values and texts in both directions. The first ten are generic slots that
 * take their names, defaults and texts from the selected effect, while the last four stay the same
 * whichever effect runs. Tests select an effect first and then read the slots, because a switch
 * rewrites them. Value texts come from an interface instance of the effect, kept apart from the
 * one that makes the sound.
 */
#include "ProcessorFixture.h"

#include <cmath>

namespace taviromnivar::testing
{
// Position matters as much as the id, since setParam in these tests takes an index in this order:
// 0 to 9 are the generic slots, 10 is the bypass, 11 and 12 are the levels, 13 is the mono
// behaviour.
TEST_F(ProcessorTest, FourteenParametersWithTheirIdsInHostOrder)
{
    const auto& params = processor->getParameters();
    ASSERT_EQ(params.size(), 14);
    const char* ids[] = {"ctrl_0", "ctrl_1", "ctrl_2", "ctrl_3", "ctrl_4", "ctrl_5", "ctrl_6",
                         "ctrl_7", "ctrl_8", "ctrl_9", "bypass", "inlev",  "outlev", "monoBehaviour"};
    for (int i = 0; i < 14; ++i)
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(params[i]);
        ASSERT_NE(hosted, nullptr);
        EXPECT_EQ(hosted->getParameterID(), ids[i]);
    }
    EXPECT_EQ(params[10]->getName(64), "Bypass");
    EXPECT_EQ(params[11]->getName(64), "Input Level");
    EXPECT_EQ(params[12]->getName(64), "Output Level");
    EXPECT_EQ(params[13]->getName(64), "Mono Behaviour");
    EXPECT_EQ(processor->getBypassParameter(), params[10]);
    // The default is unity gain: a level v stands for 18 + 60 * log10(v) dB, so 10^-0.3 =
    // 0.5011872 gives 0 dB.
    EXPECT_FLOAT_EQ(params[11]->getDefaultValue(), 0.5011872f);
    EXPECT_FLOAT_EQ(params[11]->getValue(), 0.5011872f);
}

TEST_F(ProcessorTest, StartsWithTheDefaultEffectNamedOnEveryGenericParameter)
{
    EXPECT_EQ(processor->currentEffectIndex.load(), indexOf("Dravazz"));
    EXPECT_EQ(processor->fxParams[0]->getName(32), "Replace");
    EXPECT_EQ(processor->fxParams[5]->getName(32), "-");
}

TEST_F(ProcessorTest, SwitchRenamesActivatesAndResetsTheGenericParameters)
{
    setParam(5, 0.9f); // a leftover value of the previous effect
    select("TestGain");
    const char* names[] = {"Left", "Right", "Spare"};
    const float defaults[] = {0.5f, 0.5f, 0.25f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(processor->fxParams[i]->getName(32), names[i]);
        EXPECT_FLOAT_EQ(processor->fxParams[i]->get(), defaults[i]);
        EXPECT_FLOAT_EQ(processor->fxParams[i]->getDefaultValue(), defaults[i]);
        EXPECT_TRUE(processor->paramActive[i].load());
    }
    // Slots past the effect's last parameter go back to 0 and show a dash whatever value is asked
    // about; slot 5 loses its 0.9 here.
    for (int i = 3; i < 10; ++i)
    {
        EXPECT_EQ(processor->fxParams[i]->getName(32), "-");
        EXPECT_FLOAT_EQ(processor->fxParams[i]->get(), 0.0f);
        EXPECT_FALSE(processor->paramActive[i].load());
        EXPECT_EQ(processor->fxParams[i]->getText(0.3f, 32), "-");
    }
    EXPECT_EQ(processor->activeParamCount.load(), 3);
    EXPECT_TRUE(processor->editorRefresh.load());
    EXPECT_TRUE(processor->paramsChanged.load());
}

TEST_F(ProcessorTest, ValueTextsJoinTheDisplayAndTheLabel)
{
    select("TestGain");
    EXPECT_EQ(processor->fxParams[0]->getText(0.5f, 32), "  0.5000 dB");
    // This parameter has no label, so the text ends at the digits without a trailing space.
    EXPECT_EQ(processor->fxParams[1]->getText(0.5f, 32), "  0.5000");
}

TEST_F(ProcessorTest, AskingATextUsesTheInterfaceInstanceOnly)
{
    select("TestGain");
    setParam(0, 0.2f);
    // Asking for the text writes 0.9 into the interface instance and leaves it there; the audio
    // instance and the host's value stay at the default 0.5.
    processor->fxParams[1]->getText(0.9f, 32);
    EXPECT_FLOAT_EQ(processor->uiEffect->getParameter(1), 0.9f);
    EXPECT_FLOAT_EQ(processor->uiEffect->getParameter(0), 0.2f);
    EXPECT_FLOAT_EQ(processor->audioEffect->getParameter(1), 0.5f);
    EXPECT_FLOAT_EQ(processor->fxParams[1]->get(), 0.5f);
}

TEST_F(ProcessorTest, TypedTextsOfGenericParameters)
{
    select("TestGain");
    setParam(0, 0.3f);
    struct Case
    {
        int index;
        const char* text;
        float expected;
    };
    // The 0.3 set above differs from the default 0.5, so falling back to the current value can't
    // be mistaken for a reset.
    const Case cases[] = {
        {0, "0.25", 0.25f}, {0, "  0.75 dB", 0.75f},
        {0, "abc", 0.3f},   {0, "inf", 0.3f}, // a non-finite number never becomes a value
        {0, "nan", 0.3f},   {0, "1.5", 1.5f}, // the effect's own value, not clamped here
        {4, "0.5", 0.0f},                     // an inactive parameter keeps its value
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(processor->fxParams[c.index]->getValueForText(c.text), c.expected) << c.text;
}

TEST_F(ProcessorTest, LevelTexts)
{
    auto* level = processor->inLevel;
    EXPECT_EQ(level->getText(0.0f, 32), "-inf");
    EXPECT_EQ(level->getText(0.5011872f, 32), "0.00 dB");
    EXPECT_EQ(level->getText(1.0f, 32), "18.00 dB");
    // Just below unity: 18 + 60 * log10(0.5) = 18 - 18.06 = -0.06 dB.
    EXPECT_EQ(level->getText(0.5f, 32), "-0.06 dB");
}

TEST_F(ProcessorTest, TypedLevelTexts)
{
    auto* level = processor->inLevel;
    setParam(11, 0.4f);
    struct Case
    {
        const char* text;
        float expected;
        float tolerance;
    };
    // 6 dB becomes 10^((6 - 18) / 60) = 0.6309573. A number above the 18 dB top gives the default
    // level, whereas text without a usable number keeps the current one, set to 0.4 above to tell
    // the two outcomes apart.
    const Case cases[] = {
        {"-inf", 0.0f, 0.0f}, {"-inf dB", 0.0f, 0.0f},  {"6", 0.6309573f, 1e-6f},    {"0", 0.5011872f, 1e-7f},
        {"18", 1.0f, 1e-6f},  {"20", 0.5011872f, 0.0f}, {"not a level", 0.4f, 0.0f}, {"nan", 0.4f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(level->getValueForText(c.text), c.expected, c.tolerance) << c.text;
}

TEST_F(ProcessorTest, LongNamesAreCutToTheHostsLength)
{
    select("TestGain");
    EXPECT_EQ(processor->fxParams[1]->getName(3), "Rig");
}
} // namespace taviromnivar::testing
