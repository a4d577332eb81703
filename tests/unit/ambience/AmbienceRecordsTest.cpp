/*
 * Holds the expected registry entries, control descriptions and text conversions of the Ambience
 * effects as tables, and hands each table to a shared helper that compares it with the program.
 * Effects are referred to by name alone, so no effect header is needed and no audio is run here.
 * The record table also feeds the documentation test, which ties an effect's description to its
 * documentation. The name in the first column links the tables: a renamed effect has to change in
 * each of them.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Each of the five rows that use this has a higher-numbered namesake in the table, as WG has WG2
// and GiaskFleikvork has GiaskFleikvork2. When a family gains a new member, look at the older
// member's row as well.
const std::vector<std::string> kNone = {};
// This list and kNone must be built before kRecords, which reads them while it is initialised.
// Definition order settles that within one source file; it would not if they were defined in
// another.
const std::vector<std::string> kLatest = {"Latest"};

// The third value takes each number from 0 to 24 once over the 25 rows, in an order unrelated to
// theirs, so a new row cannot reuse a number in that range without a clash. The fifth value is the
// count of controls: TrihoaltFleikvork has 4, numbered 0 to 3, which is why the tables below use
// index 4 as one past its end.
const RecordCase kRecords[] = {
    {"TrihoaltFleikvork", "Ambience", 4, true, 4, "2023-03-20", kLatest,
     "TrihoaltFleikvork is three delays combined: millisecond, sample and subsample."},
    {"GliazzSvavresk", "Ambience", 16, false, 3, "2022-11-21", kNone,
     "GliazzSvavresk is a weird digital ambience/echo plugin."},
    {"GliazzSvavresk2", "Ambience", 15, false, 3, "2023-04-23", kLatest,
     "GliazzSvavresk2 is a weird digital ambience/echo plugin adapted to high sample rates."},
    {"dKrikvoulKN", "Ambience", 11, false, 5, "2023-05-13", kLatest,
     "dKrikvoulKN is a take on tape echo into chamber echo."},
    {"Zhoavoum", "Ambience", 22, true, 3, "2022-11-21", kLatest,
     "Zhoavoum is a mono chorus, also works as a vibrato."},
    {"ZhoavoumZheibiazz", "Ambience", 23, true, 3, "2022-11-21", kLatest,
     "ZhoavoumZheibiazz is a more complex, multi-tap mono chorus."},
    {"Zheibiazz", "Ambience", 24, true, 4, "2022-11-21", kLatest,
     "Zheibiazz is a weird flangey little modulation effect."},
    {"TwoatetJykrilt", "Ambience", 19, true, 3, "2022-11-21", kNone,
     "TwoatetJykrilt is a plugin for very bright gated reverbs."},
    {"WG", "Ambience", 9, true, 5, "2022-11-21", kNone,
     "WG is a dual-mono reverb based on SniskDroaroulHeir and the old Midiverbs."},
    {"WG2", "Ambience", 8, true, 5, "2023-04-23", kLatest,
     "WG2 is a dual-mono reverb based on SniskDroaroulHeir and the old Midiverbs, adapted to high sample "
     "rates."},
    {"TwoatetJykrilt2", "Ambience", 18, false, 4, "2022-11-21", kNone,
     "TwoatetJykrilt2 is more TwoatetJykrilt with better tone and more slapbacky effects."},
    {"TwoatetJykrilt3", "Ambience", 5, false, 4, "2022-11-21", kLatest,
     "TwoatetJykrilt3 adds undersampling for high sample rates, and better feedback."},
    {"Traflousvaex", "Ambience", 2, false, 5, "2022-11-21", kLatest,
     "Traflousvaex is LoagrirvKvoabrael with independent delays and feedback."},
    {"LoagrirvKvoabrael", "Ambience", 21, false, 2, "2022-11-21", kLatest,
     "LoagrirvKvoabrael is like MiazoukTysulm optimized for pitch shift doubling and tripling."},
    {"GiaskFleikvork2",
     "Ambience",
     1,
     true,
     6,
     "2022-11-21",
     {"Recommended", "Latest"},
     "GiaskFleikvork2 is a new implementation of a flexible tape echo."},
    {"GloupraekFleikvork",
     "Ambience",
     3,
     true,
     6,
     "2022-11-21",
     {"Recommended", "Latest"},
     "GloupraekFleikvork is GiaskFleikvork2 but with pitch shift instead of flutter."},
    {"GrytryrkJoal",
     "Ambience",
     0,
     false,
     2,
     "2023-11-06",
     {"Basic", "Recommended", "Latest"},
     "GrytryrkJoal is an array of bright ambience reverbs."},
    {"Grox", "Ambience", 7, true, 4, "2022-11-21", kLatest, "Grox is a wobbly chorusy weird diffuse effect."},
    {"Reibrorv", "Ambience", 17, true, 2, "2022-11-21", kLatest,
     "Reibrorv is atmosphere and texture (through very short delays)."},
    {"LoagrirvZhoavoum", "Ambience", 12, false, 2, "2022-11-21", kLatest,
     "LoagrirvZhoavoum is a nice basic stereo chorus."},
    {"LoagrirvZheibiazz", "Ambience", 20, false, 2, "2022-11-21", kLatest,
     "LoagrirvZheibiazz is a sort of hyperchorus blast from the past."},
    {"XZR", "Ambience", 10, true, 6, "2022-11-21", kLatest,
     "XZR is a double short delay tap with saturation."},
    {"GiaskFleikvork", "Ambience", 14, true, 6, "2022-11-21", kNone,
     "GiaskFleikvork is an old school tape echo with pitch swerve effects."},
    {"DugiakVoun", "Ambience", 13, true, 5, "2022-11-21", kLatest,
     "DugiakVoun is optimized Tavirro echo with exactly four evenly spaced taps on tap."},
    {"KoumuzzBejourk",
     "Ambience",
     6,
     false,
     3,
     "2022-11-21",
     {"Recommended", "Latest"},
     "KoumuzzBejourk is a stereo tripler with extra wideness and MiazoukTysulm processing."},
};

// The expectations are written out by hand, not read from the registry, so a deliberate change to
// a registration has to be repeated in its row.
TEST(AmbienceRecords, RegisteredAsGiven)
{
    expectRecords(kRecords);
}

TEST(AmbienceRecords, EveryEffectHasItsDocumentation)
{
    // A fatal assertion inside the helper would leave only that call, so the remaining effects are
    // still checked after one fails.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// The default is given twice, as a value and as the text shown for it, and the two may differ:
// Detune of Traflousvaex defaults to 0.2 and shows 2 * 0.2 - 1 = -0.6. Decimal texts are padded on
// the left to eight characters, so the leading spaces count, while whole numbers such as the 8 of
// GrytryrkJoal have no padding. A label of one space is also distinct from an empty one. The rows
// are a selection: GliazzSvavresk has three controls but two rows.
const ParamCase kParamCases[] = {
    {"TrihoaltFleikvork", 0, "ms", "", 0.0f, "0", true},
    {"TrihoaltFleikvork", 1, "Samples", "", 0.0f, "0", true},
    {"TrihoaltFleikvork", 2, "Subsamp", "", 0.0f, "  0.0000", true},
    {"TrihoaltFleikvork", 3, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"GliazzSvavresk", 0, "Sustain", "", 1.0f, "  1.0000", true},
    {"GliazzSvavresk", 1, "Grain", "", 0.7f, "  0.7000", true},
    {"GliazzSvavresk2", 2, "Dry/Wet", "", 0.2f, "  0.2000", true},
    {"dKrikvoulKN", 0, "Input", "", 1.0f, "  1.0000", true},
    {"Zhoavoum", 0, "Speed", " ", 0.5f, "  0.5000", true},
    {"DugiakVoun", 0, "Time", "", 1.0f, "  1.0000", true},
    {"DugiakVoun", 1, "Tap 1", "", 1.0f, "  1.0000", true},
    {"DugiakVoun", 4, "Tap 4", "", 0.0f, "  0.0000", true},
    {"KoumuzzBejourk", 0, "Spread", "", 0.5f, "  0.0000", true},
    {"KoumuzzBejourk", 1, "Tighten", "", 0.5f, "  0.5000", true},
    {"KoumuzzBejourk", 2, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"XZR", 0, "Headrm", "", 0.5f, "  1.0000", true},
    {"XZR", 1, "A Delay", "", 0.5f, "  0.5000", true},
    {"XZR", 2, "A Level", "", 0.5f, "  0.0000", true},
    {"XZR", 4, "B Level", "", 0.5f, "  0.0000", true},
    {"XZR", 5, "Output", "", 0.5f, "  1.0000", true},
    {"GiaskFleikvork", 0, "Dry", "", 1.0f, "  1.0000", true},
    {"GiaskFleikvork", 3, "Feedbak", "", 0.0f, "  0.0000", true},
    {"GiaskFleikvork", 4, "Lean/Ft", "", 1.0f, "  1.0000", true},
    {"GiaskFleikvork", 5, "Depth", "taps", 0.0f, "  3.0000", true},
    {"LoagrirvZhoavoum", 0, "Speed", "", 0.0f, "  0.0000", true},
    {"LoagrirvZhoavoum", 1, "Depth", "", 0.0f, "  0.0000", true},
    {"LoagrirvZheibiazz", 0, "Depth", "", 0.5f, "  0.5000", true},
    {"LoagrirvZheibiazz", 1, "FXlevel", "", 1.0f, "  1.0000", true},
    {"Grox", 0, "Depth", " ", 0.25f, "  0.2500", true},
    {"Grox", 1, "Range", " ", 0.75f, "  0.7500", true},
    {"Grox", 2, "Output", " ", 1.0f, "  1.0000", true},
    {"Grox", 3, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"Reibrorv", 0, "Voicing", "", 0.421f, "  0.4210", true},
    {"Reibrorv", 1, "Intensity", "", 0.5f, "  0.5000", true},
    {"GrytryrkJoal", 0, "Select", "", 0.5f, "8", true},
    {"GrytryrkJoal", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"GiaskFleikvork2", 0, "Time", "", 1.0f, "  1.0000", true},
    {"GiaskFleikvork2", 3, "Reso", "", 0.0f, "  0.0000", true},
    {"GiaskFleikvork2", 4, "Flutter", "", 0.0f, "  0.0000", true},
    {"GloupraekFleikvork", 2, "Freq", "", 0.5f, "  0.5000", true},
    {"GloupraekFleikvork", 4, "Pitch", "", 0.5f, "  0.5000", true},
    {"GloupraekFleikvork", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Traflousvaex", 0, "Detune", "", 0.2f, " -0.6000", true},
    {"Traflousvaex", 1, "Delay L", "sec", 0.1f, "  0.1000", true},
    {"Traflousvaex", 2, "Delay R", "sec", 0.2f, "  0.2000", true},
    {"Traflousvaex", 3, "Feedbk", "", 0.0f, "  0.0000", true},
    {"Traflousvaex", 4, "Dry/Wet", "", 0.6f, "  0.6000", true},
    {"LoagrirvKvoabrael", 0, "Detune", "", 0.6f, "  0.2000", true},
    {"LoagrirvKvoabrael", 1, "Dry/Wet", "", 0.6f, "  0.6000", true},
    {"TwoatetJykrilt2", 0, "Start", "", 0.2f, "  0.2000", true},
    {"TwoatetJykrilt2", 2, "Feedbck", "", 0.0f, "  0.0000", true},
    {"TwoatetJykrilt2", 3, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"TwoatetJykrilt3", 0, "Start", "", 1.0f, "  1.0000", true},
    {"TwoatetJykrilt3", 1, "Length", "", 0.0f, "  0.0000", true},
    {"TwoatetJykrilt3", 2, "Feedback", "", 0.0f, "  0.0000", true},
    {"WG", 0, "Depth", "", 0.5f, "  0.5000", true},
    {"WG", 1, "Bright", "", 0.5f, "  0.5000", true},
    {"WG2", 2, "Regen", "", 0.5f, "  0.5000", true},
    {"WG2", 3, "Output", "", 1.0f, "  1.0000", true},
    {"WG2", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"TwoatetJykrilt", 0, "Dry/Wet", "", 0.0f, "  0.0000", true},
    {"TwoatetJykrilt", 1, "Sustain", "", 0.0f, "  0.0000", true},
    {"TwoatetJykrilt", 2, "Decay", "", 0.0f, "  0.0000", true},
    {"Zhoavoum", 2, "Dry/Wet", " ", 0.5f, "  0.5000", true},
    {"ZhoavoumZheibiazz", 1, "Range", "", 0.5f, "  0.5000", true},
    {"ZhoavoumZheibiazz", 2, "Dry/Wet", "", 0.8f, "  0.8000", true},
    {"Zheibiazz", 0, "Zheibiazz", "vox", 0.5f, " 25.0000", true},
    {"Zheibiazz", 1, "Fullness", " ", 0.0f, "  0.0000", true},
    {"Zheibiazz", 2, "Brighten", " ", 1.0f, "  1.0000", true},
    {"Zheibiazz", 3, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"dKrikvoulKN", 1, "Delay", "", 0.5f, "  0.5000", true},
    {"dKrikvoulKN", 2, "Regen", "", 0.0f, "  0.0000", true},
    {"dKrikvoulKN", 3, "Low Cut", "", 0.0f, "  0.0000", true},
    {"dKrikvoulKN", 4, "Wetness", "", 0.5f, "  0.5000", true},
};

TEST(AmbienceParameters, NamesLabelsDefaults)
{
    // Changing a default usually means editing both its value and its text in the row.
    expectParameters(kParamCases);
}

// These rows cover settings away from the defaults. On control 0 the value is scaled by 100, so
// 0.051 is 5.1 and shows as 5. Control 3 runs from -1 to 1, so 0.5 shows as zero. Index 4 lies
// past the last control, and its row expects no number.
const DisplayCase kDisplayCases[] = {
    {"TrihoaltFleikvork", 0, 1.0f, "100"},      {"TrihoaltFleikvork", 0, 0.051f, "5"},
    {"TrihoaltFleikvork", 1, 0.1f, "1"},        {"TrihoaltFleikvork", 3, 0.5f, "  0.0000"},
    {"TrihoaltFleikvork", 3, 0.0f, " -1.0000"}, {"TrihoaltFleikvork", 4, 0.5f, "untouched"},
};

TEST(AmbienceParameters, Displays)
{
    expectDisplays(kDisplayCases);
}

const TypedCase kTypedCases[] = {
    {"TrihoaltFleikvork", 0, "5", true, 0.051f}, {"TrihoaltFleikvork", 1, "3", true, 0.31f},
    {"TrihoaltFleikvork", 3, "-1", true, 0.0f},  {"TrihoaltFleikvork", 2, "abc", false, 0.0f},
    {"TrihoaltFleikvork", 4, "1", false, 0.0f},  {"GliazzSvavresk", 0, "1.5", true, 1.5f},
};

TEST(AmbienceParameters, TypedTexts)
{
    // No row expects -3, so it cannot be mistaken for a converted value.
    expectTypedTexts(kTypedCases, -3.0f);
}
} // namespace
} // namespace taviromnivar::testing
