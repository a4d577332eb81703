/*
 * Checks what the processor writes as its saved state and what it accepts back. States come either
 * from getStateInformation or from XML text that blobOf packs in JUCE's binary form, and restore
 * feeds them to setStateInformation. The tests then read the effect index, the parameters and
 * paramsChanged, which tells a state that was taken up or at least parsed from one that was
 * refused outright.
 */
#include "ProcessorFixture.h"

#include <cmath>
#include <cstring>

namespace taviromnivar::testing
{
namespace
{
// Text that does not parse gives an empty block, so a typo in a test's XML would restore nothing
// instead of failing here.
juce::MemoryBlock blobOf(const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto xml = juce::parseXML(xmlText);
    if (xml != nullptr) juce::AudioProcessor::copyXmlToBinary(*xml, block);
    return block;
}

void restore(TQOmnivarAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}
} // namespace

TEST_F(ProcessorTest, StateNamesTheEffectAndHoldsItsValues)
{
    select("TestGain");
    setParam(0, 0.125f);
    setParam(1, 0.75f);
    setParam(11, 0.25f);
    setParam(13, 1.0f);
    juce::MemoryBlock block;
    processor->getStateInformation(block);

    const auto* bytes = static_cast<const unsigned char*>(block.getData());
    // JUCE puts a four-byte magic and a four-byte little-endian text length before the XML, so a
    // block of eight bytes or fewer carries no text.
    ASSERT_GT(block.getSize(), 8u);
    EXPECT_EQ(std::memcmp(bytes, "VC2!", 4), 0);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("tqomnivar"));
    const char* order[] = {"streamingVersion",
                           "currentProcessorName",
                           "tqp_0",
                           "tqp_1",
                           "tqp_2",
                           "tqp_3",
                           "tqp_4",
                           "tqp_5",
                           "tqp_6",
                           "tqp_7",
                           "tqp_8",
                           "tqp_9",
                           "inlev",
                           "outlev",
                           "monoBehaviour"};
    ASSERT_EQ(xml->getNumAttributes(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(xml->getAttributeName(i), order[i]);
    EXPECT_EQ(xml->getIntAttribute("streamingVersion"), 8524);
    EXPECT_EQ(xml->getStringAttribute("currentProcessorName"), "TestGain");
    // The values set here are exact in binary (0.125, 0.75, 0.25), so they survive float, text and
    // double unchanged and can be compared with EXPECT_EQ.
    EXPECT_EQ(xml->getDoubleAttribute("tqp_0"), 0.125);
    EXPECT_EQ(xml->getDoubleAttribute("tqp_1"), 0.75);
    // Never set above: 0.25 is the default of TestGain's third parameter.
    EXPECT_EQ(xml->getDoubleAttribute("tqp_2"), 0.25);
    // TestGain has three parameters, yet slots 3 to 9 are still written, as 0. The fallback of -1
    // tells a missing attribute from a stored zero.
    for (int i = 3; i < 10; ++i) EXPECT_EQ(xml->getDoubleAttribute("tqp_" + juce::String(i), -1.0), 0.0);
    EXPECT_EQ(xml->getDoubleAttribute("inlev"), 0.25);
    // The choice is stored as its plain value, not normalised: 1.0 set on the parameter becomes 2.
    EXPECT_EQ(xml->getIntAttribute("monoBehaviour"), 2);
    EXPECT_EQ(xml->getNumChildElements(), 0);
}

TEST_F(ProcessorTest, StateRoundTripsIntoAnotherInstance)
{
    select("TestGain");
    setParam(0, 0.3f);
    setParam(2, 0.9f);
    setParam(12, 0.7f);
    juce::MemoryBlock block;
    processor->getStateInformation(block);

    TQOmnivarAudioProcessor other;
    restore(other, block);
    EXPECT_EQ(other.currentEffectIndex.load(), indexOf("TestGain"));
    // Compared without tolerance: 0.3, 0.9 and 0.7 have no exact binary form, so the text must
    // carry enough digits to give back the same float.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(other.getParameters()[i]->getValue(), processor->getParameters()[i]->getValue()) << i;
    EXPECT_TRUE(other.paramsChanged.load());
}

TEST_F(ProcessorTest, RestoringTheCurrentEffectStillBuildsFreshInstances)
{
    select("TestGain");
    const TavirOmnivarBase* before = processor->uiEffect.get();
    restore(*processor, blobOf(R"(<tqomnivar currentProcessorName="TestGain" tqp_0="0.2"/>)"));
    EXPECT_NE(processor->uiEffect.get(), before);
    EXPECT_FLOAT_EQ(processor->fxParams[0]->get(), 0.2f);
}

TEST_F(ProcessorTest, RestoreRulesForAbsentUnknownAndOutOfRangeValues)
{
    select("TestGain");
    // Moved off unity first, so the check below shows that an absent level is reset rather than
    // left at 0.9.
    setParam(11, 0.9f);
    restore(*processor,
            blobOf(R"(<tqomnivar currentProcessorName="NotInThisBuild" tqp_0="0.6" monoBehaviour="7"/>)"));
    EXPECT_EQ(processor->currentEffectIndex.load(), indexOf("TestGain")); // unknown name keeps the effect
    EXPECT_FLOAT_EQ(processor->fxParams[0]->get(), 0.6f);                 // and takes the values
    EXPECT_FLOAT_EQ(processor->fxParams[1]->get(), 0.0f);                 // absent: 0, not the default
    EXPECT_NEAR(processor->inLevel->get(), 0.5011872f, 1e-7f);            // absent level: unity
    EXPECT_EQ(processor->monoBehaviourParam->get(), 2);                   // clamped
}

TEST_F(ProcessorTest, OtherTagsChangeNothingButRaiseTheFlag)
{
    select("TestGain");
    setParam(0, 0.3f);
    processor->paramsChanged = false;
    // TestPlain is a registered effect and 0.9 a valid value, so only the tag keeps them from
    // being applied.
    restore(*processor, blobOf(R"(<somethingElse currentProcessorName="TestPlain" tqp_0="0.9"/>)"));
    EXPECT_EQ(processor->currentEffectIndex.load(), indexOf("TestGain"));
    EXPECT_FLOAT_EQ(processor->fxParams[0]->get(), 0.3f);
    EXPECT_TRUE(processor->paramsChanged.load());
}

TEST_F(ProcessorTest, AStateCutShortChangesNothing)
{
    select("TestGain");
    setParam(0, 0.3f);
    setParam(2, 0.6f);
    setParam(12, 0.7f);
    juce::MemoryBlock good;
    processor->getStateInformation(good);
    // Switching away and back returns the parameters to their defaults, so the third stands at
    // 0.25 again. Had a cut state been taken up, it would show 0.6, and the first 0.3 instead of
    // 0.9.
    select("TestPlain");
    select("TestGain");
    setParam(0, 0.9f);
    // Cut inside the attributes: what remains still parses, but it has lost values.
    for (const size_t keep : {good.getSize() - 2, good.getSize() / 2, size_t{60}})
    {
        // Cleared on every pass, since a flag left raised by earlier calls would hide whether this
        // restore raised it.
        processor->paramsChanged = false;
        restore(*processor, juce::MemoryBlock(good.getData(), keep));
        EXPECT_FLOAT_EQ(processor->fxParams[0]->get(), 0.9f) << keep;
        EXPECT_FLOAT_EQ(processor->fxParams[2]->get(), 0.25f) << keep;
        EXPECT_FALSE(processor->paramsChanged.load()) << keep;
    }
}

TEST_F(ProcessorTest, HostileStatesLeaveThePluginRunning)
{
    select("TestGain");
    prepare();
    setParam(0, 0.3f);
    juce::MemoryBlock good;
    processor->getStateInformation(good);

    struct Case
    {
        const char* what;
        juce::MemoryBlock blob;
        // True for the cases that hold well-formed XML: their bad values are replaced, but the
        // state itself is accepted.
        bool raisesFlag;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", juce::MemoryBlock(), false});
    cases.push_back({"eight bytes", juce::MemoryBlock(good.getData(), 8), false});
    juce::MemoryBlock wrongMagic = good;
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    cases.push_back({"wrong magic", wrongMagic, false});
    juce::MemoryBlock hugeLength = good;
    // Byte 6 is the third byte of the length, so the header now claims at least 0x7f0000 bytes,
    // over eight million, for a block of a few hundred.
    static_cast<unsigned char*>(hugeLength.getData())[6] = 0x7f;
    cases.push_back({"huge length", hugeLength, false});
    juce::MemoryBlock topBit = good;
    // The highest byte of the length: 0x80 makes it negative when read as a signed int.
    static_cast<unsigned char*>(topBit.getData())[7] = 0x80;
    cases.push_back({"length with the top bit", topBit, false});
    cases.push_back({"truncated", juce::MemoryBlock(good.getData(), good.getSize() / 2), false});
    juce::MemoryBlock garbage(300);
    for (size_t i = 0; i < garbage.getSize(); ++i) garbage[i] = static_cast<char>(i * 37 + 11);
    cases.push_back({"garbage", garbage, false});
    juce::MemoryBlock brokenText = good;
    static_cast<unsigned char*>(brokenText.getData())[brokenText.getSize() - 3] =
        0xe2; // a cut three-byte sequence
    cases.push_back({"malformed UTF-8", brokenText, false});
    // These last two cases name no effect, so TestGain must stay selected.
    cases.push_back(
        {"non-numeric", blobOf(R"(<tqomnivar tqp_0="abc" inlev="loud" monoBehaviour="x"/>)"), true});
    // 1e999 overflows even a double, while -1e308 fits a double but not a float, so a check for
    // finiteness made before narrowing would miss it.
    cases.push_back(
        {"non-finite",
         blobOf(R"(<tqomnivar tqp_0="nan" tqp_1="inf" inlev="-inf" outlev="1e999" tqp_2="-1e308"/>)"), true});

    // The cases share one processor and run in order, so each state also meets whatever the ones
    // before it left behind.
    for (Case& c : cases)
    {
        processor->paramsChanged = false;
        restore(*processor, c.blob);
        EXPECT_EQ(processor->paramsChanged.load(), c.raisesFlag) << c.what;
        EXPECT_EQ(processor->currentEffectIndex.load(), indexOf("TestGain")) << c.what;
        for (auto* param : processor->getParameters())
        {
            EXPECT_TRUE(std::isfinite(param->getValue())) << c.what;
            EXPECT_GE(param->getValue(), 0.0f) << c.what;
            EXPECT_LE(param->getValue(), 1.0f) << c.what;
        }
        // A block is played after each restore so that a bad value held in the effect or the
        // levels can reach the output.
        auto buffer = ramp<float>(2, 64);
        processor->processBlock(buffer, midi);
        EXPECT_TRUE(std::isfinite(buffer.getMagnitude(0, 64))) << c.what;
    }
}
} // namespace taviromnivar::testing
