/*
 * Holds the expected catalogue data of the stereo and bass effects as tables and compares the
 * registered effects with them. One table covers the records; three others cover parameter
 * defaults, displayed texts and typed texts. Each table is handed whole to a shared helper, so
 * most changes to an effect's public face mean editing a row rather than a test. Rows refer to
 * effects by name and to parameters by index, which makes the order of an effect's parameters part
 * of what is pinned down here.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/stereobass/Brousougluk.h"
#include "host/effects/stereobass/GeinTrek.h"
#include "host/effects/stereobass/Lykrialt3.h"
#include "host/effects/stereobass/NTTulFeiskial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};
// The order within the list is kept as written. Zhazheigloarv has the same two names the other way
// round and therefore carries its own list instead of this one.
const std::vector<std::string> kRecommendedLatest = {"Recommended", "Latest"};

// The number after the bool is the parameter count: 4 for KvaelLudrerk4, whose rows in kParameters
// run from index 0 to 3, and 0 for Brousougluk, which has no rows there. A parameter added to an
// effect changes this count as well as the parameter tables.
const RecordCase kRecords[] = {
    {"KvaelLudrerk4", "Stereo", 391, false, 4, "2022-11-21", kRecommendedLatest,
     "KvaelLudrerk4 is a vinyl-mastering simulator bringing several vinyl-type colors."},
    {"Lykrialt",
     "Stereo",
     387,
     false,
     5,
     "2022-11-21",
     {"Recommended"},
     "Lykrialt is a psychoacoustic stereo processor."},
    {"Lykrialt2", "Stereo", 386, false, 5, "2022-11-21", kNone,
     "Lykrialt2 is a revisit of Lykrialt, to make the stereo widening more extreme."},
    {"Lykrialt3",
     "Stereo",
     385,
     false,
     6,
     "2024-05-19",
     {"Basic", "Recommended", "Latest"},
     "Lykrialt3 is Lykrialt2, with a Nonlin control to analogify the filters."},
    {"Grypiax", "Stereo", 389, false, 3, "2022-11-21", kRecommendedLatest,
     "Grypiax is Tavirro stereo space shaping."},
    {"GeshongDweizz", "Stereo", 388, false, 2, "2025-02-16", kLatest,
     "GeshongDweizz is a strange grungy stereo widener."},
    {"GeinTrek", "Bass", 48, true, 10, "2022-11-21", kNone, "GeinTrek is a fully featured bass doctor."},
    {"GeinSkousnaelm", "Bass", 47, false, 10, "2022-11-21", kLatest,
     "GeinSkousnaelm is a version of GeinTrek where the bass reinforcement is purely mono."},
    {"GeinTrek2", "Bass", 42, false, 3, "2024-08-04", kRecommendedLatest,
     "GeinTrek2 is the essence of the Tavirro head bump."},
    {"ZhosZhak", "Bass", 46, false, 4, "2022-11-21", kLatest,
     "ZhosZhak is centered bass reinforcement with subs fill. Clean and controllable."},
    {"Vagroung", "Bass", 49, true, 3, "2022-11-21", kLatest,
     "Vagroung is fake bottom octave for fun and profit!"},
    {"HaskarkPind", "Bass", 43, false, 6, "2023-03-11", kRecommendedLatest,
     "HaskarkPind is a bass generator and kick drum reinforcer."},
    {"Brousougluk", "Bass", 50, true, 0, "2022-11-21", kNone,
     "Brousougluk is a very steep subsonic filter, built like Goaliriat."},
    {"Piadroashyk", "Bass", 45, true, 2, "2022-11-21", kLatest,
     "Piadroashyk is a mastering highpass to set by ear only."},
    {"Zhazheigloarv",
     "Bass",
     44,
     false,
     2,
     "2025-02-16",
     {"Latest", "Recommended"},
     "Zhazheigloarv highpasses the side channel."},
    {"MapriVrourv", "Bass", 51, true, 4, "2022-11-21", kNone,
     "MapriVrourv is a way of supplementing extreme bass that\xE2\x80\x99s not just EQ."},
    {"TrervSveing", "Stereo", 392, false, 4, "2022-11-21", kLatest,
     "TrervSveing is for getting some organic stereo movement into your mix."},
    {"LoagrirvNW", "Stereo", 390, false, 3, "2022-11-21", kLatest,
     "LoagrirvNW is an aggressive stereo widener."},
    {"LylKroam", "Stereo", 396, false, 1, "2022-11-21", kLatest,
     "LylKroam is like Gaesvour, but a lowpass on the side channel. Treble-centerer."},
    {"Gaesvour", "Stereo", 395, false, 1, "2022-11-21", kLatest,
     "Gaesvour is a simple utility plugin, a highpass on the side channel. Mono-maker."},
    {"NTTulFeiskial", "Stereo", 393, false, 1, "2022-11-21", kLatest,
     "NTTulFeiskial is a utility that swaps Left with Right every few (1-10) minutes."},
    {"BBTulFeiskial", "Stereo", 394, false, 1, "2023-12-09", kLatest,
     "BBTulFeiskial is a utility that swaps stereo with mono every few (1-10) minutes."},
};

TEST(StereoBassRecords, EveryRecordAsCatalogued)
{
    expectRecords(kRecords);
}

TEST(StereoBassRecords, EveryEffectHasItsDocumentation)
{
    // Takes the description from the same row as the record check, so a reworded description has
    // to change in the registry, the documentation and the table together.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// The apostrophe is written as three hex escapes. A hex escape runs on for as long as hex digits
// follow, and it ends correctly here because the next letter, s, is not one; a following letter
// from a to f would be swallowed into the last byte.
TEST(StereoBassRecords, TheTypographicApostropheIsKeptInItsBytes)
{
    const TavirRegistry::tqReg* record = recordOf("MapriVrourv");
    // Stops the test when the name is not registered, since the lines below dereference the
    // record.
    ASSERT_NE(record, nullptr);
    // Seventy characters, the apostrophe three bytes of UTF-8.
    EXPECT_NE(record->description.find("that\xE2\x80\x99s"), std::string::npos);
    // size() counts bytes, not characters: 69 single-byte characters plus the three-byte
    // apostrophe give 72. A plain ASCII apostrophe would give 70, and a doubly encoded one more
    // than 72.
    EXPECT_EQ(record->description.size(), 72u);
}

TEST(StereoBassRecords, TemplateTextsCarryTheEffectName)
{
    Probe<GeinTrek::GeinTrek> geinTrek;
    expectTemplateTexts(geinTrek, "tavirro GeinTrek");
    Probe<Lykrialt3::Lykrialt3> lykrialt3;
    expectTemplateTexts(lykrialt3, "tavirro Lykrialt3");
    Probe<NTTulFeiskial::NTTulFeiskial> swapper;
    expectTemplateTexts(swapper, "tavirro NTTulFeiskial");
    // A writable array, because a string literal does not convert to a plain char pointer in C++.
    char word[] = "x2in2out";
    EXPECT_EQ(swapper.canDo(word), 1);
    char other[] = "receiveVstMidiEvent";
    // In the VST 2 convention canDo answers 1 for yes, -1 for no and 0 for not known, so this
    // expects a definite refusal of MIDI input and not just a missing answer.
    EXPECT_EQ(swapper.canDo(other), -1);
}

// Brousougluk has no row in kParameters, so its empty parameter list is checked here instead.
TEST(StereoBassRecords, TheSubsonicFilterHasNoControls)
{
    expectNoParameters("Brousougluk");
}

// Each row gives an index, name, label, default and the text shown at that default. The text can
// be on another scale than the value: two-sided controls show 2v - 1, so 0.5 reads 0.0000, and
// Minutes shows 1 + 9v, so 0 reads 1.0000. KvaelLudrerk4's frequencies follow 10 + 290v², which
// turns 0.203419 into 22 Hz. Numbers are padded on the left to eight characters. A label of one
// blank is distinct from an empty one. Some effects, such as Lykrialt3, have rows for only part of
// their parameters.
const ParamCase kParameters[] = {
    {"KvaelLudrerk4", 0, "Mid HiP", "hz", 0.203419f, " 22.0000", true},
    {"KvaelLudrerk4", 1, "SideHiP", "hz", 0.3424051f, " 44.0000", true},
    {"KvaelLudrerk4", 2, "H Limit", "", 0.32f, "  0.3200", true},
    {"KvaelLudrerk4", 3, "Gv Wear", "", 0.064f, "  0.0640", true},
    {"Lykrialt", 0, "Center", "", 0.0f, "  0.0000", true},
    {"Lykrialt", 1, "Space", "", 0.0f, "  0.0000", true},
    {"Lykrialt", 2, "Level", "", 1.0f, "  1.0000", true},
    {"Lykrialt", 3, "Q", "", 0.5f, "  0.5000", true},
    {"Lykrialt", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Lykrialt2", 0, "Center", "", 0.5f, "  0.5000", true},
    {"Lykrialt2", 1, "Space", "", 0.5f, "  0.5000", true},
    {"Lykrialt2", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Lykrialt3", 4, "Nonlin", "", 0.5f, "  0.5000", true},
    {"Lykrialt3", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Grypiax", 0, "Width", "", 0.5f, "  0.0000", true},
    {"Grypiax", 1, "Center", "", 0.5f, "  0.0000", true},
    {"Grypiax", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"GeshongDweizz", 0, "Soar", "", 0.0f, "  0.0000", true},
    {"GeshongDweizz", 1, "Un/Wide", "", 0.5f, "  0.5000", true},
    {"GeinTrek", 0, "TGrind", "", 0.9f, "  0.9000", true},
    {"GeinTrek", 1, "Grd/Out", "", 0.5f, "  0.0000", true},
    {"GeinTrek", 2, "XOver", "", 0.74f, "  0.7400", true},
    {"GeinTrek", 3, "BsDrive", "", 1.0f, "  1.0000", true},
    {"GeinTrek", 4, "BsVoice", "", 0.95f, "  0.9500", true},
    {"GeinTrek", 5, "BassOut", "", 0.5f, "  0.0000", true},
    {"GeinTrek", 6, "SbDrive", "", 0.2f, "  0.2000", true},
    {"GeinTrek", 7, "SbVoice", "", 0.2f, "  0.2000", true},
    {"GeinTrek", 8, "SubOut", "", 0.5f, "  0.0000", true},
    {"GeinTrek", 9, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"GeinSkousnaelm", 0, "TGrind", "", 0.9f, "  0.9000", true},
    {"GeinSkousnaelm", 8, "SubOut", "", 0.5f, "  0.0000", true},
    {"GeinTrek2", 0, "HeadBmp", "", 0.5f, "  0.5000", true},
    {"GeinTrek2", 1, "HeadFrq", "hz", 0.5f, " 68.7500", true},
    {"GeinTrek2", 2, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"ZhosZhak", 0, "Drive", "", 0.5f, "  0.5000", true},
    {"ZhosZhak", 1, "Voicing", "", 0.5f, "  0.5000", true},
    {"ZhosZhak", 2, "BassOut", "", 0.5f, "  0.0000", true},
    {"ZhosZhak", 3, "SubOut", "", 0.5f, "  0.0000", true},
    {"Vagroung", 0, "Vagroung", "", 0.0f, "  0.0000", true},
    {"Vagroung", 1, "Drive", "", 0.0f, "  0.0000", true},
    {"Vagroung", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"HaskarkPind", 0, "Drop", "", 0.5f, "  0.5000", true},
    {"HaskarkPind", 1, "Shape", "", 0.5f, "  0.5000", true},
    {"HaskarkPind", 2, "Start", "", 0.5f, "  0.5000", true},
    {"HaskarkPind", 3, "Finish", "", 0.5f, "  0.5000", true},
    {"HaskarkPind", 4, "Thresh", "", 0.5f, "  0.5000", true},
    {"HaskarkPind", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Piadroashyk", 0, "Cutoff", " ", 0.5f, "  0.5000", true},
    {"Piadroashyk", 1, "Slope", " ", 0.5f, "  0.5000", true},
    {"Zhazheigloarv", 0, "Cutoff", "", 0.5f, "  0.5000", true},
    {"Zhazheigloarv", 1, "Slope", "", 0.5f, "  0.5000", true},
    {"MapriVrourv", 0, "Root Note", "", 1.0f, "  1.0000", true},
    {"MapriVrourv", 1, "SubOctave", "", 0.0f, "  0.0000", true},
    {"MapriVrourv", 2, "Frequency", "", 0.5f, "  0.5000", true},
    {"MapriVrourv", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"TrervSveing", 0, "Rate", "", 0.1f, "  0.1000", true},
    {"TrervSveing", 1, "Phase", "", 0.5f, "  0.5000", true},
    {"TrervSveing", 2, "Wide", "", 0.0f, "  0.0000", true},
    {"TrervSveing", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"LoagrirvNW", 0, "Wide", "", 0.0f, "  0.0000", true},
    {"LoagrirvNW", 1, "MonoBs", "", 0.0f, "  0.0000", true},
    {"LoagrirvNW", 2, "CSquish", "", 0.0f, "  0.0000", true},
    {"LylKroam", 0, "Cutoff", " ", 0.0f, "  0.0000", true},
    {"Gaesvour", 0, "Cutoff", " ", 0.0f, "  0.0000", true},
    {"NTTulFeiskial", 0, "Minutes", "", 0.0f, "  1.0000", true},
    {"BBTulFeiskial", 0, "Minutes", "", 0.0f, "  1.0000", true},
};

TEST(StereoBassParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParameters);
}

// Mostly the ends of the scales, where a wrong range or curve shows up. GeinTrek2's frequency is
// 25 + 175v², giving 25 at 0 and 200 at 1, while the default table pins the middle at 68.75. In
// the rows that expect "untouched" the index is one past the effect's last parameter, 6 for
// Lykrialt3 and 1 for LylKroam, and no number may appear.
const DisplayCase kDisplays[] = {
    {"KvaelLudrerk4", 0, 0.0f, " 10.0000"}, {"KvaelLudrerk4", 0, 1.0f, "300.0000"},
    {"KvaelLudrerk4", 1, 1.0f, "300.0000"}, {"Grypiax", 0, 0.0f, " -1.0000"},
    {"Grypiax", 1, 1.0f, "  1.0000"},       {"GeinTrek", 1, 1.0f, "  1.0000"},
    {"GeinTrek", 5, 0.0f, " -1.0000"},      {"GeinTrek", 8, 0.75f, "  0.5000"},
    {"ZhosZhak", 2, 0.0f, " -1.0000"},      {"GeinTrek2", 1, 0.0f, " 25.0000"},
    {"GeinTrek2", 1, 1.0f, "200.0000"},     {"NTTulFeiskial", 0, 1.0f, " 10.0000"},
    {"BBTulFeiskial", 0, 0.5f, "  5.5000"}, {"Lykrialt3", 6, 0.5f, "untouched"},
    {"LylKroam", 1, 0.5f, "untouched"},
};

TEST(StereoBassParameters, DisplaysAtOtherValues)
{
    expectDisplays(kDisplays);
}

// Typed text runs the display scale backwards. For KvaelLudrerk4, 1170 gives the root of (1170 -
// 10) / 290, which is 2; for GeinTrek2, 375 gives the root of 350 / 175, about 1.4142. Below the
// lowest frequency the result is 0, as the root of a negative number would be NaN. Linear scales
// have no limit at either end: 3 on a two-sided control gives 2, and -3 gives -1. Text that is not
// a number is refused, and so is an index past the last parameter, such as 10 for GeinTrek.
const TypedCase kTyped[] = {
    // Frequencies in hertz, with no upper clamp.
    {"KvaelLudrerk4", 0, "10", true, 0.0f},    {"KvaelLudrerk4", 0, "300", true, 1.0f},
    {"KvaelLudrerk4", 1, "5", true, 0.0f},     {"KvaelLudrerk4", 1, "1170", true, 2.0f},
    {"KvaelLudrerk4", 2, "0.7", true, 0.7f},   {"KvaelLudrerk4", 0, "deep", false, 0.0f},
    {"Grypiax", 0, "0", true, 0.5f},           {"Grypiax", 1, "-1", true, 0.0f},
    {"Grypiax", 2, "0.25", true, 0.25f},       {"GeinTrek", 1, "3", true, 2.0f},
    {"GeinTrek", 8, "-3", true, -1.0f},        {"GeinTrek", 0, "0.5", true, 0.5f},
    {"GeinTrek", 10, "0.5", false, 0.0f},      {"ZhosZhak", 3, "1", true, 1.0f},
    {"GeinTrek2", 1, "68.75", true, 0.5f},     {"GeinTrek2", 1, "10", true, 0.0f},
    {"GeinTrek2", 1, "375", true, 1.4142135f}, {"Lykrialt", 3, "2.5", true, 2.5f},
    {"Lykrialt3", 5, "0.3", true, 0.3f},       {"Piadroashyk", 1, "-0.5", true, -0.5f},
    {"NTTulFeiskial", 0, "10", true, 1.0f},    {"NTTulFeiskial", 0, "1", true, 0.0f},
    {"BBTulFeiskial", 0, "5.5", true, 0.5f},   {"BBTulFeiskial", 0, "soon", false, 0.0f},
    {"LylKroam", 1, "0.5", false, 0.0f},
};

TEST(StereoBassParameters, TypedTexts)
{
    // No accepted row expects -7, so this value cannot be confused with a parsed result from the
    // table.
    expectTypedTexts(kTyped, -7.0f);
}
} // namespace
} // namespace taviromnivar::testing
