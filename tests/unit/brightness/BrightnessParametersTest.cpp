// Parameter names, labels, defaults, displays and typed texts of the brightness library,
// and the few fixed answers where an effect departs from the template.
#include "AllBrightnessEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace taviromnivar::testing
{
namespace
{
const ParamCase kParamCases[] = {
    {"Kwelm", 0, "Clamping", "", 0.0f, "  0.0000", false},
    {"Kwelm2", 0, "Clamping", " ", 0.0f, "  0.0000", true},
    {"Kwelm3", 0, "Clampng", "", 0.0f, "  0.0000", true},
    {"Kwelm4", 0, "Compres", "", 0.5f, "  0.5000", true},
    {"JaemoaltKwelm", 0, "Slew", "", 0.0f, "  0.0000", true},
    {"SuniasKwelm", 0, "Slew", "", 0.0f, "  0.0000", true},
    {"PlozezzKwelm", 0, "Slew", "", 0.0f, "  0.0000", true},
    {"PlozezzKwelm", 1, "Depth", "", 1.0f, "  1.0000", true},
    {"PlozezzKwelm", 2, "Halo", "", 0.16f, "  0.1600", true},
    {"PlozezzKwelm", 3, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"Hybros", 0, "Hybros", "", 0.5f, "  0.5000", true},
    {"KwelmProupyrk", 0, "Mute", "kHz", 0.5f, " 15.0000", true},
    {"KwelmProupyrk", 1, "Bright", "", 0.0f, "  0.0000", true},
    {"DweiglyltT", 0, "Q", "", 0.5f, "Reso C", false},
    {"SnoudwenT", 0, "Q", "", 0.5f, "Reso D", false},
    {"Dusnusveilm", 0, "Limit", "", 0.32f, "  0.3200", true},
    {"Dusnusveilm", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Dusnusveilm2", 0, "Limit", "", 0.32f, "  0.3200", true},
    {"Dusnusveilm2", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Rilt", 0, "22K tap", " ", 0.5f, "  0.0000", true},
    {"Rilt", 1, "15K tap", " ", 0.5f, "  0.0000", true},
    {"Rilt", 2, "11K tap", " ", 0.5f, "  0.0000", true},
    {"Rilt", 3, "filters Q", " ", 0.0f, "  0.0000", true},
    {"Rilt", 4, "Output Level", " ", 1.0f, "  1.0000", true},
    {"Rilt", 5, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"Rilt2", 0, "Hiss", "", 0.5f, "  0.0000", true},
    {"Rilt2", 1, "Glitter", "", 0.5f, "  0.0000", true},
    {"Rilt2", 2, "Air", "", 0.5f, "  0.0000", true},
    {"Rilt2", 3, "Silk", "", 0.0f, "  0.0000", true},
    {"Rilt2", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Rilt3", 0, "Air", "", 0.5f, "  0.5000", true},
    {"Rilt3", 1, "Gnd", "", 0.5f, "  0.5000", true},
    {"Rilt4", 0, "Air", "", 0.5f, "  0.5000", true},
    {"Rilt4", 1, "Gnd", "", 0.5f, "  0.5000", true},
    {"Rilt4", 2, "DarkF", "", 0.52f, "  0.5200", true},
    {"Rilt4", 3, "Ratio", "", 0.0f, "  0.0000", true},
    {"DugiakRilt", 0, "Boost", "", 0.5f, "  0.0000", true},
    {"DugiakRilt", 1, "Limit", "", 0.0f, "  0.0000", true},
    {"DugiakRilt", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"PoarkTwu", 0, "Intense", "", 0.0f, "  0.0000", true},
    {"PoarkTwu", 1, "Max DS", "", 0.5f, "-24.0000", true},
    {"PoarkTwu", 2, "Freq", "", 0.5f, "  0.5000", true},
    {"PoarkPlyrk", 0, "Intense", "", 0.0f, "  0.0000", true},
    {"PoarkPlyrk", 1, "Sharp", "", 0.5f, "  0.5000", true},
    {"PoarkPlyrk", 2, "Depth", "", 0.5f, "  0.5000", true},
    {"PoarkPlyrk", 3, "Filter", "", 0.5f, "  0.5000", true},
    {"PoarkPlyrk", 4, "Sense", "Ess", 0.0f, "  0.0000", true},
    {"PoarkDezz", 0, "Thresh", "", 0.0f, "  0.0000", true},
    {"PoarkDezz", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Flijum", 0, "Flijum", "", 0.0f, "  0.0000", true},
    {"Flijum", 1, "Output", "", 1.0f, "  1.0000", true},
    {"Flijum", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
};

TEST(BrightnessParameters, NamesLabelsDefaultsAndTypedTextSupport)
{
    expectParameters(kParamCases);
}

// The word "untouched" stands for a text buffer that the effect did not write to. The mode rows
// sit close to the borders between words. Five words split the range into fifths, and 0.2 still
// belongs to the first while 0.21 is in the second. Seven words put the last border near 6/7,
// about 0.857, so 0.85 reads F and 0.86 reads G.
const DisplayCase kDisplays[] = {
    // Centred controls run from −1 to 1.
    {"Rilt", 0, 1.0f, "  1.0000"},
    {"Rilt", 2, 0.0f, " -1.0000"},
    {"Rilt2", 1, 0.25f, " -0.5000"},
    {"DugiakRilt", 0, 0.75f, "  0.5000"},
    // Cutoff in kilohertz, reduction in decibels.
    {"KwelmProupyrk", 0, 0.0f, "  5.0000"},
    {"KwelmProupyrk", 0, 1.0f, " 25.0000"},
    {"PoarkTwu", 1, 0.0f, "-48.0000"},
    {"PoarkTwu", 1, 1.0f, "  0.0000"},
    // Mode words: the whole range stays inside each list; beyond it nothing is written.
    {"DweiglyltT", 0, 0.0f, "Reso A"},
    {"DweiglyltT", 0, 0.2f, "Reso A"},
    {"DweiglyltT", 0, 0.21f, "Reso B"},
    {"DweiglyltT", 0, 1.0f, "Reso E"},
    {"DweiglyltT", 0, 1.5f, "untouched"},
    {"DweiglyltT", 0, -0.5f, "untouched"},
    {"SnoudwenT", 0, 0.0f, "Reso A"},
    {"SnoudwenT", 0, 1.0f, "Reso G"},
    {"SnoudwenT", 0, 0.86f, "Reso G"},
    {"SnoudwenT", 0, 0.85f, "Reso F"},
    {"SnoudwenT", 0, 1.2f, "untouched"},
    // Plain values, outside 0..1 as well.
    {"Kwelm4", 0, 2.5f, "  2.5000"},
};

TEST(BrightnessParameters, DisplaysOfStoredValues)
{
    expectDisplays(kDisplays);
}

// A row gives effect, index, typed text, whether it is accepted, and the value stored. Reading
// stops after the leading number, so "0.3 units" stores 0.3. Scaled controls are converted back:
// 15 kHz becomes (15 - 5) / 20 = 0.5, -12 dB becomes 1 - 12 / 48 = 0.75, and 0.5 on a centred
// control becomes (0.5 + 1) / 2 = 0.75. Refusals cover effects without typed input, text with no
// number in it, and index 4 of Rilt4, one past its last control.
const TypedCase kTyped[] = {
    // Stored as typed, with no clamp.
    {"Kwelm2", 0, "1.7", true, 1.7f},
    {"Kwelm3", 0, "-0.25", true, -0.25f},
    {"Kwelm4", 0, "0.3 units", true, 0.3f},
    {"PlozezzKwelm", 3, "0.5", true, 0.5f},
    {"Dusnusveilm2", 0, "3", true, 3.0f},
    {"Flijum", 2, "0.125", true, 0.125f},
    // Through the inverse of the display.
    {"KwelmProupyrk", 0, "15", true, 0.5f},
    {"KwelmProupyrk", 0, "25", true, 1.0f},
    {"Rilt", 0, "-1", true, 0.0f},
    {"Rilt2", 2, "0.5", true, 0.75f},
    {"DugiakRilt", 0, "1", true, 1.0f},
    {"PoarkTwu", 1, "-12", true, 0.75f},
    {"PoarkTwu", 1, "0", true, 1.0f},
    // Refused.
    {"Kwelm", 0, "0.5", false, 0.0f},
    {"DweiglyltT", 0, "0.5", false, 0.0f},
    {"SnoudwenT", 0, "1", false, 0.0f},
    {"Rilt3", 0, "loud", false, 0.0f},
    {"PoarkDezz", 1, "", false, 0.0f},
    {"Rilt4", 4, "0.5", false, 0.0f},
};

TEST(BrightnessParameters, TypedTexts)
{
    // No row expects -3, so this value cannot be mistaken for the result of an accepted text.
    expectTypedTexts(kTyped, -3.0f);
}

TEST(BrightnessParameters, EffectsWithoutControlsAnswerNothing)
{
    // These are the four effects whose registry records list zero parameters. One that gains a
    // control has to leave this list and get rows in the tables above.
    for (const char* name : {"Goaliriat", "GoaliriatTrouk", "GoaliriatHil", "Nitutwarv"})
        expectNoParameters(name);
}

TEST(BrightnessParameters, TheSenseLabelNamesWhatIsListenedFor)
{
    PoarkPlyrk::PoarkPlyrk fx;
    EXPECT_EQ(labelOf(fx, 4), "Ess");
    // The label changes slightly below the middle: 0.4999995 already reads "Vox" while 0.49999
    // still reads "Ess". A plain comparison with 0.5 would fail the first of these two.
    fx.setParameter(4, 0.4999995f);
    EXPECT_EQ(labelOf(fx, 4), "Vox");
    fx.setParameter(4, 0.49999f);
    EXPECT_EQ(labelOf(fx, 4), "Ess");
    fx.setParameter(4, 1.0f);
    EXPECT_EQ(labelOf(fx, 4), "Vox");
    // The other labels are the table's, and an index beyond the table is left alone.
    EXPECT_EQ(labelOf(fx, 0), "");
    // PoarkPlyrk has five controls, 0 to 4, so 5 is the first index past the end.
    EXPECT_EQ(labelOf(fx, 5), "untouched");
}

TEST(BrightnessParameters, KwelmAnswersWithItsBareNameAndZeroForUnknownCapabilities)
{
    Kwelm::Kwelm fx;
    char text[32] = "";
    EXPECT_TRUE(fx.getProductString(text));
    EXPECT_STREQ(text, "Kwelm");
    char known[] = "x2in2out";
    char unknown[] = "sendVstEvents";
    EXPECT_EQ(fx.canDo(known), 1);
    // In the VST 2 convention 1 means yes, -1 means no and 0 means don't know. A host can
    // therefore tell the 0 given here from the -1 that Kwelm2 gives for the same question.
    EXPECT_EQ(fx.canDo(unknown), 0);
    Kwelm2::Kwelm2 other;
    // Kwelm2 and Rilt4 carry the "tavirro" prefix in their product text, which Kwelm leaves out.
    // They serve as the contrast that makes the bare name a deliberate exception.
    expectTemplateTexts(other, "tavirro Kwelm2");
    EXPECT_EQ(other.canDo(unknown), -1);
    Rilt4::Rilt4 rilt;
    expectTemplateTexts(rilt, "tavirro Rilt4");
}
} // namespace
} // namespace taviromnivar::testing
