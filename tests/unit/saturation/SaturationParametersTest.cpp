/*
 * Checks the controls of the saturation effects as a host sees them: names, labels, defaults,
 * display texts and typed input. Most of it is data, with tables that name an effect and a control
 * index and go to shared checkers, so covering another control usually means adding a row. The
 * display and typed tables describe opposite directions of the same mapping between stored value
 * and shown number, and a change of scale touches both. The remaining tests create effects
 * themselves and cover bad indices, fixed texts and stored values far outside 0 to 1.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/saturation/Floark.h"
#include "host/effects/saturation/HorkTus2.h"
#include "host/effects/saturation/MQHork7.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace taviromnivar::testing
{
namespace
{
// Each row gives effect, control index, name, label and stored default; the last column says
// whether text may be typed. It is false for the Mode controls only, which show words instead of
// numbers. Defaults are stored positions, not shown numbers: 0.33333334 for the BlerGroubeskHork
// input is 0 dB, because 36 * 0.33333334 - 12 is 0. Labels differ in detail between relatives:
// Raetweing has a single space where Raetweing2 has an empty label.
const ParamCase kParamCases[] = {
    {"MQHork7", 0, "Boost", "dB", 0.0f, nullptr, true},
    {"MQHork7", 1, "Soften", "", 0.5f, nullptr, true},
    {"MQHork7", 2, "Enhance", "", 0.5f, nullptr, true},
    {"MQHork7", 3, "Mode", "", 0.0f, nullptr, false},
    {"MQHork8", 0, "Boost", "dB", 0.0f, nullptr, true},
    {"MQHork8", 1, "Ceiling", "", 0.883f, nullptr, true},
    {"MQHork8", 2, "Mode", "", 0.0f, nullptr, false},
    {"MQHork9", 0, "Boost", "dB", 0.0f, nullptr, true},
    {"MQHork9", 1, "Match", "dB", 0.0f, nullptr, true},
    {"MQHork9", 2, "Noise", "", 0.7f, nullptr, true},
    {"MQHork9", 3, "Ceiling", "", 0.75f, nullptr, true},
    {"MQHork9", 4, "Mode", "", 0.0f, nullptr, false},
    {"BlerGroubeskHork", 0, "Input", "", 0.33333334f, nullptr, true},
    {"BlerGroubeskHork", 1, "Pos Thr", "", 0.966f, nullptr, true},
    {"BlerGroubeskHork", 2, "Neg Thr", "", 0.966f, nullptr, true},
    {"BlerGroubeskHork", 3, "Voicing", "", 0.618f, nullptr, true},
    {"BlerGroubeskHork", 4, "Dry/Wet", "", 1.0f, nullptr, true},
    {"Raetweing", 0, "Raetweing", " ", 0.2f, nullptr, true},
    {"Raetweing", 1, "Highpass", " ", 0.0f, nullptr, true},
    {"Raetweing", 2, "Out Level", " ", 1.0f, nullptr, true},
    {"Raetweing", 3, "Dry/Wet", " ", 1.0f, nullptr, true},
    {"Raetweing2", 0, "Raetweing", "", 0.2f, nullptr, true},
    {"Raetweing2", 1, "Highpass", "", 0.0f, nullptr, true},
    {"Raetweing2", 2, "Output", "", 1.0f, nullptr, true},
    {"Raetweing2", 3, "Dry/Wet", "", 1.0f, nullptr, true},
    {"Raetweing3", 0, "Raetweing", "", 0.0f, nullptr, true},
    {"Raetweing3", 1, "Highpas", "", 0.0f, nullptr, true},
    {"Raetweing3", 2, "Output", "", 1.0f, nullptr, true},
    {"Raetweing3", 3, "Dry/Wet", "", 1.0f, nullptr, true},
    {"Kaegrong", 0, "Kaegrong", "%", 0.0f, nullptr, true},
    {"Kaegrong", 1, "Highpass", " ", 0.0f, nullptr, true},
    {"Kaegrong", 2, "Out Level", " ", 1.0f, nullptr, true},
    {"Kaegrong", 3, "Dry/Wet", " ", 1.0f, nullptr, true},
    {"Joasvyr2", 0, "Input", "", 0.5f, nullptr, true},
    {"Joasvyr2", 1, "Highpass", "", 0.0f, nullptr, true},
    {"Joasvyr2", 2, "Presence", "", 0.5f, nullptr, true},
    {"Joasvyr2", 3, "Output", "", 1.0f, nullptr, true},
    {"Joasvyr2", 4, "Dry/Wet", "", 1.0f, nullptr, true},
    {"Flyn", 0, "Input", "dB", 0.5f, nullptr, true},
    {"Zhusk", 0, "Input", "dB", 0.5f, nullptr, true},
    {"Skysnelym", 0, "Input", "dB", 0.5f, nullptr, true},
    {"Skysnelym", 1, "Mode", "", 0.5f, nullptr, false},
    {"Skysnelym", 2, "Output", "dB", 0.5f, nullptr, true},
    {"Skysnelym", 3, "Dry/Wet", "", 1.0f, nullptr, true},
    {"Shiabran", 0, "Boost", "dB", 0.0f, nullptr, true},
    {"Shiabran", 1, "Shiabran", "", 0.5f, nullptr, true},
    {"Shiabran", 2, "Mode", "", 0.5f, nullptr, false},
    {"Shiabran", 3, "Output", "", 1.0f, nullptr, true},
    {"Shiabran", 4, "Dry/Wet", "", 1.0f, nullptr, true},
    {"Glu", 0, "Gain", "", 0.1f, nullptr, true},
    {"Glu", 1, "Lowpass", "", 1.0f, nullptr, true},
    {"Glu", 2, "Highpass", "", 0.0f, nullptr, true},
    {"Glu", 3, "Output", "", 1.0f, nullptr, true},
    {"Glu", 4, "Dry/Wet", "", 1.0f, nullptr, true},
    {"Shyr", 0, "Gain", "", 0.1f, nullptr, true},
    {"Shyr", 4, "Dry/Wet", "", 1.0f, nullptr, true},
    {"TyskKvyvind", 0, "Drive", "", 0.0f, nullptr, true},
    {"TyskKvyvind", 1, "Warmth", "", 0.0f, nullptr, true},
    {"TyskKvyvind", 2, "Aura", "", 0.0f, nullptr, true},
    {"TyskKvyvind", 3, "Output", "", 1.0f, nullptr, true},
    {"TyskKvyvind", 4, "Dry/Wet", "", 1.0f, nullptr, true},
    {"KourkSheiflok", 0, "Impact", " ", 0.0f, nullptr, true},
    {"KourkSheiflok", 1, "Output Level", " ", 0.0f, nullptr, true},
    {"KourkSheiflok", 2, "Dry/Wet", " ", 0.0f, nullptr, true},
    {"Floark", 0, "Boost", " ", 0.0f, nullptr, true},
    {"Floark", 1, "Output Level", " ", 1.0f, nullptr, true},
    {"Floark", 2, "Dry/Wet", " ", 1.0f, nullptr, true},
};

TEST(SaturationParameters, NamesLabelsDefaultsAndWhichTakeTypedText)
{
    expectParameters(kParamCases);
}

// Numeric rows pin the scale of a control: MQHork7 shows 18 * 0.5 = 9 dB, Flyn 24 * 0.5 - 12 = 0
// dB, Raetweing 5 * 0.2 - 1 = 0. Mode rows sit close to the borders between modes. MQHork8 divides
// the range into eighths, and a value exactly on a border still belongs to the lower mode, so
// 0.125 is "Normal" and 0.126 is "Atten". Skysnelym has five modes and keeps the first up to
// 0.20004. Its values 1.5 and -0.5 select no mode and expect "untouched", which means nothing is
// written.
const DisplayCase kDisplayCases[] = {
    {"MQHork7", 0, 0.0f, "  0.0000"},
    {"MQHork7", 0, 1.0f, " 18.0000"},
    {"MQHork7", 0, 0.5f, "  9.0000"},
    {"MQHork7", 1, 0.5f, "  0.5000"},
    {"MQHork7", 3, 0.0f, "Normal"},
    {"MQHork7", 3, 0.5f, "Atten"},
    {"MQHork7", 3, 0.66f, "Atten"},
    {"MQHork7", 3, 0.67f, "Clips"},
    {"MQHork7", 3, 1.0f, "Clips"},
    {"MQHork8", 1, 0.883f, "  0.8830"},
    {"MQHork8", 2, 0.0f, "Normal"},
    {"MQHork8", 2, 0.125f, "Normal"},
    {"MQHork8", 2, 0.126f, "Atten"},
    {"MQHork8", 2, 0.375f, "Clips"},
    {"MQHork8", 2, 0.38f, "Afterbr"},
    {"MQHork8", 2, 0.5f, "Afterbr"},
    {"MQHork8", 2, 0.51f, "Explode"},
    {"MQHork8", 2, 0.63f, "Nuke"},
    {"MQHork8", 2, 0.76f, "Apocaly"},
    {"MQHork8", 2, 1.0f, "Apothes"},
    {"MQHork9", 1, 1.0f, " 18.0000"},
    {"MQHork9", 4, 0.0f, "Boost"},
    {"MQHork9", 4, 0.5f, "Match"},
    {"MQHork9", 4, 1.0f, "HorkTus"},
    {"BlerGroubeskHork", 0, 0.33333334f, "  0.0000"},
    {"BlerGroubeskHork", 0, 0.0f, "-12.0000"},
    {"BlerGroubeskHork", 0, 1.0f, " 24.0000"},
    {"BlerGroubeskHork", 1, 0.966f, " -0.3005"},
    {"BlerGroubeskHork", 2, 0.5f, " -6.0206"},
    {"BlerGroubeskHork", 1, 0.00001f, "-inf"},
    {"BlerGroubeskHork", 1, 0.0f, "-inf"},
    {"BlerGroubeskHork", 1, 1.0f, "  0.0000"},
    {"Raetweing", 0, 0.2f, "  0.0000"},
    {"Raetweing", 0, 0.0f, " -1.0000"},
    {"Raetweing", 0, 1.0f, "  4.0000"},
    {"Raetweing3", 0, 0.0f, " -1.0000"},
    {"Raetweing3", 0, 0.2f, "  0.0000"},
    {"Kaegrong", 0, 0.5f, " 50.0000"},
    {"Kaegrong", 0, 1.0f, "100.0000"},
    {"Flyn", 0, 0.0f, "-12.0000"},
    {"Flyn", 0, 0.5f, "  0.0000"},
    {"Zhusk", 0, 1.0f, " 12.0000"},
    {"Skysnelym", 0, 0.5f, "  0.0000"},
    {"Skysnelym", 0, 1.0f, " 12.0000"},
    {"Skysnelym", 2, 0.0f, "-12.0000"},
    {"Skysnelym", 1, 0.0f, "Raetweing"},
    {"Skysnelym", 1, 0.2f, "Raetweing"},
    {"Skysnelym", 1, 0.20004f, "Raetweing"},
    {"Skysnelym", 1, 0.21f, "Kaegrong"},
    {"Skysnelym", 1, 0.5f, "Joasvyr"},
    {"Skysnelym", 1, 0.7f, "Flyn"},
    {"Skysnelym", 1, 1.0f, "Zhusk"},
    {"Skysnelym", 1, 1.5f, "untouched"},
    {"Skysnelym", 1, -0.5f, "untouched"},
    {"Shiabran", 0, 1.0f, " 12.0000"},
    {"Shiabran", 2, 0.5f, "Joasvyr"},
    {"Shiabran", 2, 0.81f, "Zhusk"},
    {"TyskKvyvind", 0, 1.0f, "  2.0000"},
    {"TyskKvyvind", 0, 0.3f, "  0.6000"},
    {"Glu", 0, 0.1f, "  0.1000"},
    {"KourkSheiflok", 0, 0.25f, "  0.2500"},
    {"Floark", 2, 1.0f, "  1.0000"},
};

TEST(SaturationParameters, DisplayTexts)
{
    expectDisplays(kDisplayCases);
}

// Accepted rows invert the display scale: "9" dB on MQHork7 gives 9 / 18 = 0.5, "6" on Flyn gives
// (6 + 12) / 24 = 0.75, and "-6" on a BlerGroubeskHork threshold gives 10^-0.3. Nothing is limited
// to 0 to 1, so "36" gives 2 and "-18" gives -1. Text is refused for Mode controls, for words that
// are not numbers, and for an index past the last control, such as 4 on MQHork7. In refused rows
// the last number is not the expected result.
const TypedCase kTypedCases[] = {
    {"MQHork7", 0, "9", true, 0.5f},
    {"MQHork7", 0, "36", true, 2.0f},
    {"MQHork7", 0, "18 dB", true, 1.0f},
    {"MQHork7", 1, "0.25", true, 0.25f},
    {"MQHork7", 3, "1", false, 0.0f},
    {"MQHork7", 0, "loud", false, 0.0f},
    {"MQHork7", 4, "1", false, 0.0f},
    {"MQHork8", 0, "4.5", true, 0.25f},
    {"MQHork8", 2, "2", false, 0.0f},
    {"MQHork9", 1, "-18", true, -1.0f},
    {"MQHork9", 3, "0.5", true, 0.5f},
    {"MQHork9", 4, "0", false, 0.0f},
    {"BlerGroubeskHork", 0, "0", true, static_cast<float>(12.0 / 36.0)},
    {"BlerGroubeskHork", 0, "24", true, 1.0f},
    {"BlerGroubeskHork", 1, "-inf", true, 0.0f},
    {"BlerGroubeskHork", 1, "0", true, 1.0f},
    {"BlerGroubeskHork", 2, "-6", true, static_cast<float>(std::pow(10.0, -0.3))},
    {"BlerGroubeskHork", 2, "six", false, 0.0f},
    {"BlerGroubeskHork", 3, "0.1", true, 0.1f},
    {"Raetweing", 0, "0", true, 0.2f},
    {"Raetweing", 0, "4", true, 1.0f},
    {"Raetweing", 0, "-1", true, 0.0f},
    {"Raetweing2", 2, "2", true, 2.0f},
    {"Raetweing3", 0, "-1", true, 0.0f},
    {"Kaegrong", 0, "50", true, 0.5f},
    {"Joasvyr2", 2, "-0.5", true, -0.5f},
    {"Flyn", 0, "6", true, 0.75f},
    {"Zhusk", 0, "-12", true, 0.0f},
    {"Skysnelym", 0, "12", true, 1.0f},
    {"Skysnelym", 2, "-6", true, 0.25f},
    {"Skysnelym", 1, "0.5", false, 0.0f},
    {"Shiabran", 0, "6", true, 0.5f},
    {"Shiabran", 2, "Flyn", false, 0.0f},
    {"Shiabran", 4, "0.3", true, 0.3f},
    {"Glu", 1, "0.5", true, 0.5f},
    {"TyskKvyvind", 0, "2", true, 1.0f},
    {"TyskKvyvind", 0, "1", true, 0.5f},
    {"KourkSheiflok", 0, "1", true, 1.0f},
    {"Floark", 0, "0.5", true, 0.5f},
    {"Floark", 3, "0.5", false, 0.0f},
};

// No accepted row yields -7, so a value that was written cannot be mistaken for one that was left
// alone.
TEST(SaturationParameters, TypedTextIsMappedBackWithoutClamping)
{
    // A refused text leaves the value at -7.
    expectTypedTexts(kTypedCases, -7.0f);
}

TEST(SaturationParameters, EffectsWithoutControlsAnswerNothing)
{
    // None of these names has a row in kParamCases. Joasvyr has no controls although Joasvyr2 has
    // five.
    for (const char* name : {"HorkTus2", "HorkTus3", "HorkMouskor", "TragryltHork", "Joasvyr"})
        expectNoParameters(name);
}

TEST(SaturationParameters, IndicesOutsideTheControlsAreIgnored)
{
    auto fx = makeEffect("MQHork7");
    // MQHork7 has controls 0 to 3, so 4 is the first index past the end and -1 the last one before
    // the start.
    for (const int32 index : {-1, 4, 99})
    {
        fx->setParameter(index, 0.9f);
        // Reading an outside index gives 0, not the 0.9 just passed in, so nothing was stored for
        // it.
        EXPECT_EQ(fx->getParameter(index), 0.0f);
        char text[32] = "untouched";
        fx->getParameterDisplay(index, text);
        fx->getParameterName(index, text);
        // One check serves both calls above, since a write by either would replace the text.
        EXPECT_STREQ(text, "untouched");
    }
    // Values are stored as given, without clamping.
    fx->setParameter(0, 2.5f);
    EXPECT_EQ(fx->getParameter(0), 2.5f);
}

TEST(SaturationParameters, TemplateTexts)
{
    // Owned by hand until the delete below. The checks in between are EXPECTs, which carry on
    // after a failure, so the delete is still reached.
    MQHork7::MQHork7* big = new MQHork7::MQHork7();
    expectTemplateTexts(*big, "tavirro MQHork7");
    // Writable arrays, because a string literal cannot be passed as a plain char pointer.
    char word[] = "x2in2out";
    char other[] = "receiveVstMidiEvent";
    // In VST 2, canDo answers 1 for yes, 0 for unknown and -1 for no. The effect says yes to
    // stereo in and out and plainly no to receiving MIDI.
    EXPECT_EQ(big->canDo(word), 1);
    EXPECT_EQ(big->canDo(other), -1);
    delete big;

    Floark::Floark floark;
    expectTemplateTexts(floark, "tavirro Floark");
    HorkTus2::HorkTus2 plain;
    expectTemplateTexts(plain, "tavirro HorkTus2");
}
} // namespace
} // namespace taviromnivar::testing

namespace taviromnivar::testing
{
namespace
{
// A control and a value to store in it that lies far outside 0 to 1.
struct FarCase
{
    const char* effect;
    int32 index;
    float value;
};

// The processor hands over values from 0 to 1, but the parameter slots store whatever
// they are given. Stage loops counted down from such a value must still end.
TEST(SaturationParameters, StageLoopsEndForStoredValuesFarOutsideTheRange)
{
    // At 1e30 neighbouring floats are about 7.6e22 apart, and doubles about 1.4e14, so subtracting
    // 1 changes nothing and a loop counting down from there would never end. 3e38 is close to the
    // largest float, and five times as much, the scale Raetweing shows, no longer fits one. The
    // negative values try a count below zero, and the Mode rows a choice that matches no mode.
    const FarCase cases[] = {
        {"Raetweing", 0, 1e30f}, {"Raetweing2", 0, -1e30f}, {"Raetweing", 0, 3e38f},
        {"Kaegrong", 0, 1e30f},  {"TyskKvyvind", 0, 1e30f}, {"KourkSheiflok", 0, 1e30f},
        {"MQHork8", 2, 1e30f},   {"Skysnelym", 1, 1e30f},   {"Shiabran", 2, -1e30f},
    };
    for (const FarCase& c : cases)
    {
        // A new effect for each case, so one extreme value cannot influence the next.
        auto fx = makeEffect(c.effect);
        fx->setParameter(c.index, c.value);
        // Returning at all is the real check: an endless loop would hang the test here and not
        // fail it. The size confirms that the whole block came back; the sample values are left
        // unchecked, as nothing is promised about them for such settings.
        const auto out = runMono(*fx, constant(64, 0.5));
        EXPECT_EQ(out.size(), 64u) << c.effect;
    }
}
} // namespace
} // namespace taviromnivar::testing
