// The registry rows, parameter tables, display texts and typed-text rules of the dithers
// and noise sources, as the host and the editor read them.
#include "AllDitherEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Defined before the record table because that table is filled from them at run time, in order of
// definition. Only combinations used as they stand get a name here; JMRRZiadriang, GiaskBlorv and
// PoarkDeflian spell out their two-entry lists in their own rows.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};
const std::vector<std::string> kRecommended = {"Recommended"};

// Two categories share the table, each with its own unbroken run of numbers in the third column:
// 156 to 178 for the 23 dithers and 316 to 324 for the 9 noise effects. The fifth column counts
// controls, so TiaskaeSkoflyrk's 10 matches the index 9 used below. The \x escapes spell UTF-8
// punctuation byte by byte. A hex escape swallows each hex digit that follows it, so when
// rewording, a letter from a to f or a digit right after one needs the literal split in two.
const RecordCase kRecords[] = {
    {"Snialm", "Dithers", 163, true, 3, "2022-11-21", kNone,
     "Snialm is a wordlength reducer that tries to heighten sonority."},
    {"Snoum", "Dithers", 156, true, 2, "2022-11-21", kLatest,
     "Snoum is a wordlength reducer that gives your music a blacker backdrop."},
    {"TiaskaeSkoflyrk", "Dithers", 169, true, 10, "2022-11-21", kNone,
     "TiaskaeSkoflyrk is a dither-making toolkit."},
    {"ZiadriangBriblik", "Dithers", 178, true, 2, "2022-11-21", kNone,
     "ZiadriangBriblik is a demo of floating point truncation: can also dither to 32 bit float output."},
    {"ZiadriangBondZheifliat", "Dithers", 173, true, 0, "2022-11-21", kNone,
     "ZiadriangBondZheifliat is dark deep 'dither' in a 16 bit version."},
    {"ZiadriangBondGiasnyn", "Dithers", 172, true, 0, "2022-11-21", kNone,
     "ZiadriangBondGiasnyn is dark deep 'dither' in a 24 bit version."},
    {"PryrkBraeneirk", "Dithers", 175, true, 2, "2022-11-21", kLatest,
     "PryrkBraeneirk is just the quantization from Ziadriang Bond Giasnyn\xE2\x80\xA6 and the opposite, as a "
     "brightener."},
    {"PryrkGiasnyn", "Dithers", 174, true, 2, "2022-11-21", kLatest,
     "PryrkGiasnyn is just the quantization from Ziadriang Bond Giasnyn\xE2\x80\xA6 and the opposite, as a "
     "brightener."},
    {"KourkTraetoskZiadriang", "Dithers", 177, true, 0, "2022-11-21", kNone,
     "KourkTraetoskZiadriang is a hybrid between shiny dither and truncation! Unnatural science experiment."},
    {"BryrodreirZiadriang", "Dithers", 176, true, 0, "2023-04-12", kNone,
     "BryrodreirZiadriang is deterministic dither that uses Benford Realness calculations for each sample."},
    {"Nebretoalt", "Dithers", 168, true, 1, "2023-04-12", kNone,
     "Nebretoalt is a switchable selection of dithers in 16 and 24 bit, plus monitoring tools."},
    {"BranatJeing", "Dithers", 167, true, 0, "2022-11-21", kNone,
     "BranatJeing is like JeingZiadriang but more so."},
    {"KvexZiadriang", "Dithers", 170, true, 2, "2022-11-21", kNone,
     "KvexZiadriang is adjusta-TPDF-dither, like a dither flanger. Can do Jeing and Giask settings."},
    {"GreinTwervTrysveskQJ", "Dithers", 162, true, 0, "2023-04-12", kNone,
     "GreinTwervTrysveskQJ is a next-gen wordlength reducers for 16 bit with PoarkViark."},
    {"GreinTwervTrysveskZiadriang", "Dithers", 161, true, 2, "2022-11-21", kNone,
     "GreinTwervTrysveskZiadriang is a next-gen wordlength reducers for 24 bit with PoarkViark."},
    {"JeingZiadriang", "Dithers", 158, true, 2, "2022-11-21", kRecommended,
     "JeingZiadriang is a highpassed TPDF dither. (quieter, airier)"},
    {"JeingDweizz", "Dithers", 157, false, 2, "2022-11-21", kRecommended,
     "JeingDweizz is a highpassed TPDF wide dither. (quieter, airier AND wider)"},
    {"JMRRZiadriang",
     "Dithers",
     160,
     true,
     2,
     "2022-11-21",
     {"Basic", "Recommended"},
     "JMRRZiadriang is TPDF dither. With 16/24 bit output and a PoarkViark control."},
    {"JMRRDweizz", "Dithers", 159, false, 2, "2022-11-21", kLatest,
     "JMRRDweizz is still TPDF dither but better and wider. With 16/24 bit output and a PoarkViark control."},
    {"GiaskZiadriang", "Dithers", 164, true, 2, "2022-11-21", kNone,
     "GiaskZiadriang is TPDF dither with noise like reel-to-reel tape."},
    {"LudrerkZiadriang", "Dithers", 166, true, 2, "2022-11-21", kNone,
     "LudrerkZiadriang is a high-performance dither that converts digital noise to \xE2\x80\x98groove "
     "noise\xE2\x80\x99."},
    {"NoaseikexZiadriang", "Dithers", 165, true, 2, "2022-11-21", kNone,
     "NoaseikexZiadriang is a high-performance clarity and accuracy dither."},
    {"ProuplianDrilt", "Dithers", 171, true, 1, "2022-11-21", kNone,
     "ProuplianDrilt is all the 'non-dither' dithers, up to date and convenient."},
    {"Treidwaevaerk", "Noise", 323, true, 1, "2022-11-21", kLatest,
     "Treidwaevaerk replaces the sound with raw noise sculpted to match its dynamics."},
    {"SnoumDeflian", "Noise", 321, true, 4, "2022-11-21", kLatest,
     "SnoumDeflian is an alternative method for producing bassier noise directly. Sound design stuff."},
    {"Deflian", "Noise", 317, true, 6, "2022-11-21", kLatest,
     "Deflian is the Tavirro deep noise oscillator, as a sound reinforcer."},
    {"ShianeskGrindDriarPrushalm", "Noise", 320, true, 2, "2022-11-21", kLatest,
     "ShianeskGrindDriarPrushalm is a deep noise tone source."},
    {"GiaskBlorv",
     "Noise",
     324,
     true,
     2,
     "2022-11-21",
     {"Recommended", "Latest"},
     "GiaskBlorv is just a special treble-erode noise, a \xE2\x80\x98slew noise\xE2\x80\x99 plugin."},
    {"PoarkDeflian",
     "Noise",
     316,
     true,
     8,
     "2025-10-12",
     {"Recommended", "Latest"},
     "PoarkDeflian can work as a multiband gate and as a wild effect."},
    {"PenuTeilt", "Noise", 322, true, 5, "2022-11-21", kLatest,
     "PenuTeilt is a hi-hat tone generator that uses the original sound as a control voltage."},
    {"Vroskabek", "Noise", 318, true, 3, "2022-11-21", kLatest,
     "Vroskabek is a hidden-noise plugin for adding sonic texture to things."},
    {"VroskabekBB", "Noise", 319, false, 6, "2022-11-21", kLatest,
     "VroskabekBB is a hidden-noise plugin for adding mid-side sonic texture to things."},
};

TEST(DitherRecords, EachEffectRegistersItsRecordAndItsFactoryBuildsIt)
{
    expectRecords(kRecords);
}

TEST(DitherRecords, EachEffectHasItsDocumentationText)
{
    // Takes name and text from the same rows as the record test, so the two checks cannot drift
    // apart when a description is edited.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// A sample of controls, not a full list: TiaskaeSkoflyrk is checked at its first and last index
// only. The final column tells whether typed text is accepted, and here the rows with false are
// those whose display is a word or mode name, such as "HD 24" or "Out", instead of a number.
// Nebretoalt's label "24" holds only for its default of 0.86, since that label changes with the
// position. KvexZiadriang's Node shows its value on a scale of 100, so 0.04 reads "4".
const ParamCase kParamCases[] = {
    {"Snialm", 0, "Quant", "", 1.0f, "HD 24", false},
    {"Snialm", 1, "Focus", "", 0.5f, "  0.5000", true},
    {"Snialm", 2, "PoarkViark", "", 0.0f, "  0.0000", true},
    {"Snoum", 0, "Quant", "", 1.0f, "HD 24", false},
    {"Snoum", 1, "PoarkViark", "", 0.0f, "  0.0000", true},
    {"TiaskaeSkoflyrk", 0, "First", " ", 0.5f, "  0.0000", true},
    {"TiaskaeSkoflyrk", 9, "Tenth", " ", 0.5f, "  0.0000", true},
    {"ZiadriangBriblik", 0, "Offset", "", 0.0f, "0", true},
    {"ZiadriangBriblik", 1, "Dither", "", 1.0f, "  1.0000", true},
    {"PryrkGiasnyn", 0, "Quant", "", 1.0f, "HD 24", false},
    {"PryrkBraeneirk", 1, "PoarkViark", "", 0.0f, "  0.0000", true},
    {"KvexZiadriang", 0, "Node", "samples", 0.04f, "4", true},
    {"KvexZiadriang", 1, "Phase", " ", 0.0f, "Out", false},
    {"GreinTwervTrysveskZiadriang", 0, "Quant", "", 1.0f, "HD 24", false},
    {"JMRRDweizz", 1, "PoarkViark", "", 0.0f, "  0.0000", true},
    {"NoaseikexZiadriang", 0, "Quant", "", 1.0f, "HD 24", false},
    {"ProuplianDrilt", 0, "Quantzr", "", 0.0f, "Prou 24", false},
    {"Nebretoalt", 0, "Type", "24", 0.86f, "GTTZ", false},
    {"Treidwaevaerk", 0, "Dry/Wet", "", 0.0f, "  0.0000", true},
    {"SnoumDeflian", 0, "Freq", "", 0.5f, "  0.5000", true},
    {"SnoumDeflian", 1, "Dark", "", 1.0f, "  1.0000", true},
    {"SnoumDeflian", 2, "Output", "", 1.0f, "  1.0000", true},
    {"SnoumDeflian", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Deflian", 0, "HighCut", "", 0.5f, "  0.5000", true},
    {"Deflian", 1, "LowCut", "", 0.5f, "  0.5000", true},
    {"Deflian", 2, "LShape", "", 0.5f, "  0.5000", true},
    {"Deflian", 3, "Decay", "", 1.0f, "  1.0000", true},
    {"Deflian", 4, "Distnc", "", 0.0f, "  0.0000", true},
    {"Deflian", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"ShianeskGrindDriarPrushalm", 0, "Filter", "", 0.5f, "  0.5000", true},
    {"ShianeskGrindDriarPrushalm", 1, "Algrthm", "", 0.0f, "  0.0000", true},
    {"GiaskBlorv", 0, "Dust", "", 0.0f, "  0.0000", true},
    {"GiaskBlorv", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"PoarkDeflian", 0, "High", "", 0.0f, "  0.0000", true},
    {"PoarkDeflian", 5, "Sub", "", 0.0f, "  0.0000", true},
    {"PoarkDeflian", 6, "Speed", "", 0.25f, "  0.2500", true},
    {"PoarkDeflian", 7, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"PenuTeilt", 0, "HiHat", "", 0.0f, "Syn Hat", false},
    {"PenuTeilt", 1, "Trim", "", 0.5f, "  0.5000", true},
    {"PenuTeilt", 2, "Bright", "", 1.0f, "  1.0000", true},
    {"PenuTeilt", 3, "Output", "", 0.1f, "  0.1000", true},
    {"PenuTeilt", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Vroskabek", 0, "Bright", "", 0.5f, "  0.5000", true},
    {"Vroskabek", 1, "Punchy", "", 0.5f, "  0.5000", true},
    {"Vroskabek", 2, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"VroskabekBB", 0, "BrightM", "", 0.5f, "  0.5000", true},
    {"VroskabekBB", 2, "DryWetM", "", 0.5f, "  0.5000", true},
    {"VroskabekBB", 5, "DryWetS", "", 0.5f, "  0.5000", true},
};

TEST(DitherParameters, NamesLabelsDefaultsAndWhichTakeTypedText)
{
    expectParameters(kParamCases);
}

TEST(DitherParameters, EffectsWithoutControlsAnswerNothing)
{
    // These six are the rows of kRecords with a control count of 0. The list is kept by hand, so
    // an effect that gains its first control has to leave it, and a new one without controls has
    // to join it.
    for (const char* name : {"ZiadriangBondZheifliat", "ZiadriangBondGiasnyn", "KourkTraetoskZiadriang",
                             "BryrodreirZiadriang", "BranatJeing", "GreinTwervTrysveskQJ"})
        expectNoParameters(name);
}

const DisplayCase kDisplayCases[] = {
    // "Quant" turns to 24 bits at 1 / 1.999.
    {"Snoum", 0, 0.5f, "CD 16"},
    {"Snoum", 0, 0.5003f, "HD 24"},
    {"Snoum", 0, 1.5f, "untouched"},
    {"JMRRZiadriang", 0, 0.0f, "CD 16"},
    {"TiaskaeSkoflyrk", 3, 0.0f, " -1.0000"},
    {"TiaskaeSkoflyrk", 3, 1.0f, "  1.0000"},
    {"ZiadriangBriblik", 0, 1.0f, "32"},
    {"ZiadriangBriblik", 0, 0.5f, "16"},
    {"KvexZiadriang", 0, 1.0f, "100"},
    {"KvexZiadriang", 1, 0.5f, "Out"},
    {"KvexZiadriang", 1, 0.50026f, "In"},
    {"ProuplianDrilt", 0, 0.5f, "GTTZ 24"},
    {"ProuplianDrilt", 0, 0.5001f, "Prou 16"},
    {"ProuplianDrilt", 0, 1.0f, "GTTZ 16"},
    {"Nebretoalt", 0, 0.0f, "Trunc"},
    {"Nebretoalt", 0, 0.44f, "GTTZ"},
    {"Nebretoalt", 0, 0.45f, "Trunc"},
    {"Nebretoalt", 0, 0.5f, "Flat"},
    {"Nebretoalt", 0, 0.88f, "GTTZ"},
    {"Nebretoalt", 0, 0.9f, "KwelmTu"},
    {"Nebretoalt", 0, 0.96f, "GraemTu"},
    {"Nebretoalt", 0, 1.0f, "Treidwa"},
    {"Nebretoalt", 0, 1.1f, "untouched"},
    {"ShianeskGrindDriarPrushalm", 1, 1.0f, " 16.0000"},
    {"ShianeskGrindDriarPrushalm", 1, 0.06f, "  1.0000"},
    {"PenuTeilt", 0, 0.5f, "Dense"},
    {"PenuTeilt", 0, 0.5001f, "606 St"},
    {"PenuTeilt", 0, 1.0f, "909 St"},
};

TEST(DitherParameters, DisplayTexts)
{
    expectDisplays(kDisplayCases);
}

// The label of this control is not a constant: it gives the bit depth in the dither positions and
// the tail of a word in the last three. At 1.0 the display "Treidwa" and the label "evaerk" read
// together as "Treidwaevaerk", so display rows and label rows for a position must change together.
TEST(DitherParameters, NebretoaltLabelFollowsThePosition)
{
    // 0.44 and 0.45 lie on either side of the change from 16 to 24 bits, the same place where the
    // display goes from "GTTZ" back to "Trunc". Positions beyond either end, 1.1 and -0.5, are
    // expected to give no label.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "16"}, {0.44f, "16"},    {0.45f, "24"},       {0.86f, "24"},       {0.9f, "s"},
        {0.96f, "s"}, {1.0f, "evaerk"}, {1.1f, "untouched"}, {-0.5f, "untouched"}};
    for (const auto& [value, label] : cases)
    {
        SCOPED_TRACE(value);
        // A new instance for each position, so no label can depend on the value set in the pass
        // before.
        auto fx = makeEffect("Nebretoalt");
        // Has to come before the label is read, because the label follows the value the control
        // holds at that moment.
        fx->setParameter(0, value);
        EXPECT_EQ(labelOf(*fx, 0), label);
    }
}

// Whole-number controls add 0.1 before dividing, so that truncation gives back the typed number:
// "5" on ZiadriangBriblik is 5.1 / 32 = 0.159375, and "10" on KvexZiadriang is 10.1 / 100.
// Clamping differs by control. "32" on ZiadriangBriblik is 32.1 / 32 = 1.003125 and stays above 1,
// while "40" and "-3" on ShianeskGrindDriarPrushalm are held at 1 and 0. TiaskaeSkoflyrk maps -1
// to 1 onto 0 to 1, so "0.25" is 1.25 / 2 = 0.625. Rows with false cover two refusals: text that
// is no number, and controls that take no typed text at all.
const TypedCase kTypedCases[] = {
    {"Snialm", 1, "2", true, 2.0f}, // not clamped
    {"Snialm", 0, "1", false, 0.0f},
    {"Snoum", 1, "0.25", true, 0.25f},
    {"Snoum", 1, "none", false, 0.0f},
    {"TiaskaeSkoflyrk", 0, "0.25", true, 0.625f},
    {"TiaskaeSkoflyrk", 0, "-1", true, 0.0f},
    {"TiaskaeSkoflyrk", 0, "3", true, 2.0f},
    {"ZiadriangBriblik", 0, "5", true, 0.159375f},
    {"ZiadriangBriblik", 0, "32", true, 1.003125f},
    {"ZiadriangBriblik", 1, "0.5", true, 0.5f},
    {"ZiadriangBriblik", 0, "x", false, 0.0f},
    {"KvexZiadriang", 0, "10", true, 0.101f},
    {"KvexZiadriang", 0, "0", true, 0.001f},
    {"KvexZiadriang", 1, "1", false, 0.0f},
    {"PryrkBraeneirk", 1, "2", true, 2.0f},
    {"ProuplianDrilt", 0, "0.5", false, 0.0f},
    {"Nebretoalt", 0, "0.5", false, 0.0f},
    {"ShianeskGrindDriarPrushalm", 1, "16", true, 16.1f / 16.9f},
    {"ShianeskGrindDriarPrushalm", 1, "40", true, 1.0f},
    {"ShianeskGrindDriarPrushalm", 1, "-3", true, 0.0f},
    {"ShianeskGrindDriarPrushalm", 1, "2.4", true, 2.1f / 16.9f},
    {"ShianeskGrindDriarPrushalm", 1, "2.5", true, 3.1f / 16.9f}, // halves away from zero
    {"SnoumDeflian", 0, "1.5", true, 1.5f},
    {"PenuTeilt", 0, "1", false, 0.0f},
    {"PenuTeilt", 3, "2", true, 2.0f},
    {"PoarkDeflian", 6, "3", true, 3.0f},
};

TEST(DitherParameters, TypedTexts)
{
    // The second argument is a number that no row of the table expects, which keeps it distinct
    // from a real conversion.
    expectTypedTexts(kTypedCases, -7.0f);
}

TEST(DitherParameters, TypedValuesShowAsTyped)
{
    auto briblik = makeEffect("ZiadriangBriblik");
    float value = 0.0f;
    // The assertion stops the test if the text is refused, since the display check after it would
    // otherwise use a value that was never converted.
    ASSERT_TRUE(briblik->parameterTextToValue(0, "5", &value));
    EXPECT_EQ(displayOf(*briblik, 0, value), "5");
    auto shianesk = makeEffect("ShianeskGrindDriarPrushalm");
    ASSERT_TRUE(shianesk->parameterTextToValue(1, "5", &value));
    // The stored value is 5.1 / 16.9, yet the text must read 5.0000 and not 5.1000: the control
    // truncates to its step before the number is formatted. Unlike the other two controls here it
    // prints decimals, padded to eight characters.
    EXPECT_EQ(displayOf(*shianesk, 1, value), "  5.0000");
    auto kvex = makeEffect("KvexZiadriang");
    ASSERT_TRUE(kvex->parameterTextToValue(0, "10", &value));
    // Typed 10 is stored as 0.101, and 0.101 * 100 = 10.1 truncates to 10. Without the added 0.1
    // the product would sit right on the step, where float rounding could tip it down to 9.
    EXPECT_EQ(displayOf(*kvex, 0, value), "10");
}
} // namespace
} // namespace taviromnivar::testing
