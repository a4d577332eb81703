/*
 * Checks that an effect built on EffectFrame answers parameter, text, capability and sample-rate
 * queries from its static parameter table and class constants, using a small stereo pass-through
 * effect as the probe.
 */
#include "host/EffectFrame.h"
#include "host/TavirRegistry.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace taviromnivar
{
namespace FrameProbe
{
inline const char* const kModes[] = {"Low", "Mid", "High"};
inline constexpr EffectParam kParams[] = {
    numberParam(
        "Gain", "dB", 0.5f, [](double v) { return v * 2.0 - 1.0; }, [](double x) { return (x + 1.0) * 0.5; }),
    modeParam("Mode", 0.0f, kModes),
    shownParam("A name of thirty-two characters!", "", 0.25f),
};

class FrameProbe : public EffectFrame<FrameProbe, kParams>
{
public:
    static constexpr const char* effectName = "FrameProbe";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            outputs[0][i] = inputs[0][i];
            outputs[1][i] = inputs[1][i];
        }
    }
};
} // namespace FrameProbe

TEST(EffectFrame, ParametersAreAnsweredFromTheTable)
{
    FrameProbe::FrameProbe fx;
    char text[32];
    EXPECT_FLOAT_EQ(fx.getParameter(0), 0.5f);
    // Index 3 is one past the three-entry table and must read as zero.
    EXPECT_FLOAT_EQ(fx.getParameter(3), 0.0f);
    fx.getParameterDisplay(0, text);
    EXPECT_STREQ(text, "  0.0000");
    fx.getParameterLabel(0, text);
    EXPECT_STREQ(text, "dB");
    float v = -1.0f;
    EXPECT_TRUE(fx.parameterTextToValue(0, "0.5", &v));
    EXPECT_FLOAT_EQ(v, 0.75f);
    EXPECT_FALSE(fx.canConvertParameterTextToValue(1));
    EXPECT_FALSE(fx.parameterTextToValue(2, "0.5", &v));

    fx.setParameter(1, 1.0f);
    fx.getParameterDisplay(1, text);
    EXPECT_STREQ(text, "High");
    // A stored 1.5 selects no mode, so the display call must write nothing; the marker text would
    // reveal a write.
    std::strcpy(text, "unchanged");
    fx.setParameter(1, 1.5f);
    fx.getParameterDisplay(1, text);
    EXPECT_STREQ(text, "unchanged");

    fx.getParameterName(2, text);
    // The 32-character name is cut to 31, leaving room for the terminator in the 32-byte buffer.
    EXPECT_EQ(std::strlen(text), 31u);
}

TEST(EffectFrame, TemplateTextsAndCapabilities)
{
    FrameProbe::FrameProbe fx;
    testing::expectTemplateTexts(fx, "tavirro FrameProbe");
    char word[] = "x2in2out";
    char other[] = "receiveVstEvents";
    EXPECT_EQ(fx.canDo(word), 1);
    EXPECT_EQ(fx.canDo(other), -1);
}

TEST(EffectFrame, SampleRateStartsFromTheGlobalRate)
{
    const float saved = globalSampleRate.load();
    // Set before construction, because the effect takes its rate then. EXPECT_EQ does not return
    // on a mismatch, so the shared rate is still restored for later tests.
    globalSampleRate = 48000.0f;
    FrameProbe::FrameProbe fx;
    EXPECT_EQ(fx.sampleRate, 48000.0f);
    globalSampleRate = saved;
}
} // namespace taviromnivar
