/*
 * Checks the catalogue entries, documentation, parameter descriptions and text conversions of tape
 * and lo-fi effects. The expectations live in four tables, and each test passes its table, or the
 * rows of it, to a shared helper. Effects are reached by their name string, so no effect header is
 * included and a new effect needs rows here but no new test. The record table feeds two tests,
 * while the parameter, display and typed-text tables follow the same mappings between the 0 to 1
 * setting and the number shown, so a changed mapping touches all three.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// These lists are shared by the rows of kRecords. Objects at namespace scope in one source file
// are initialised in the order of their definition, so the lists must stay above the table that is
// built from them.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};
const std::vector<std::string> kRecommendedLatest = {"Recommended", "Latest"};
const std::vector<std::string> kBasicRecommendedLatest = {"Basic", "Recommended", "Latest"};

// The fifth value of a row is the number of parameters and has to agree with kParameters:
// PoarkViark5 has 6 here and rows for indices 0 to 5 there, ShiaTweiskaek 10 and rows for 0 to 9.
// Adding a parameter to an effect means changing both tables. The numbers in the third column are
// all different, so a row copied for a new effect needs its own.
const RecordCase kRecords[] = {
    {"Giask", "Tape", 424, true, 2, "2022-11-21", kNone,
     "Giask is simplified, all-purpose tape mojo: my personal jam."},
    {"GiaskVras", "Lo-Fi", 309, true, 1, "2024-07-28", kLatest,
     "GiaskVras is a new piece of KvaelGiask allowing you to underbias or overbias."},
    {"GiaskTrox", "Tape", 423, true, 3, "2025-08-16", kNone,
     "GiaskTrox is a new dimension in tape realism, abstracted to software."},
    {"GiaskTrox2", "Tape", 418, true, 3, "2026-01-18", kRecommendedLatest,
     "GiaskTrox2 brings Tavirro tape to a new level."},
    {"Pihysk", "Lo-Fi", 311, true, 5, "2022-11-21", kLatest, "Pihysk is a new kind of distorty."},
    {"HoaRiplasSkypaet2", "Tape", 425, true, 3, "2022-11-21", kLatest,
     "HoaRiplasSkypaet2 is my bandpassy tape sim, updated for high sample rate and aliasing control."},
    {"LyvrutRiplas", "Lo-Fi", 310, true, 2, "2022-11-21", kLatest,
     "LyvrutRiplas is an alternate path to vibey old tape sonics."},
    {"PoarkViark", "Lo-Fi", 308, true, 2, "2022-11-21", kNone,
     "PoarkViark is an analog-style bit and sample rate crusher with continuous adjustments."},
    {"PoarkViark2", "Lo-Fi", 306, true, 4, "2022-11-21", kNone,
     "PoarkViark2 brings more authentic retro-digital hardware tones."},
    {"PoarkViark3", "Lo-Fi", 300, true, 3, "2024-06-23", kNone, "PoarkViark3 reinvents retro digital tones."},
    {"PoarkViark4", "Lo-Fi", 296, true, 4, "2026-06-20", kNone, "PoarkViark4 perfects retro digital tones."},
    {"PoarkViark5", "Lo-Fi", 295, true, 6, "2026-08-22", kRecommendedLatest,
     "PoarkViark5 adds new forms of poarkviarking."},
    {"PoarkFylt", "Lo-Fi", 297, true, 3, "2025-08-09", kRecommendedLatest,
     "PoarkFylt gives you retro sampley textures!"},
    {"ShiaTweiskaek", "Lo-Fi", 298, true, 10, "2025-10-24", kRecommendedLatest,
     "ShiaTweiskaek is the poark-viark section for GriasoxG."},
    {"SniskBreproult", "Lo-Fi", 307, true, 4, "2022-11-21", kLatest,
     "SniskBreproult is an old-sampler style digital lo-fi plugin."},
    {"Lael", "Lo-Fi", 313, true, 2, "2022-11-21", kLatest, "Lael is an unusual edge-maker."},
    {"Mebraesk", "Lo-Fi", 304, true, 3, "2022-11-21", kNone,
     "Mebraesk is 12 bit (and under) lo-fi hiphop in a plugin."},
    {"Mebraesk2", "Lo-Fi", 301, true, 3, "2022-11-21", kRecommendedLatest,
     "Mebraesk2 is more efficient, more intense lo-fi hiphop in a plugin."},
    {"SheshongBos", "Lo-Fi", 303, true, 2, "2022-11-21", kBasicRecommendedLatest,
     "SheshongBos is for scrubbing highs off mechanically like a stylus would."},
    {"SnitwulmSheshongBos", "Lo-Fi", 302, true, 2, "2022-11-21", kRecommendedLatest,
     "SnitwulmSheshongBos is a version of SheshongBos for more edge and distortion."},
    {"BlorvSaekreik", "Lo-Fi", 315, true, 1, "2022-11-21", kLatest,
     "BlorvSaekreik is unpredictable distorty noise, like dust wedged under your turntable needle."},
    {"Koaplougu", "Lo-Fi", 314, true, 1, "2022-11-21", kLatest, "Koaplougu fattens and dirties up beats."},
};

TEST(TapeRecords, EveryRecordAsCatalogued)
{
    // The whole array goes in at once, so a row added to the table is checked without a change
    // here.
    expectRecords(kRecords);
}

TEST(TapeRecords, EveryEffectHasItsDocumentation)
{
    // Name and description come from the same rows as the record test, so a reworded description
    // is edited in one place and both tests follow it.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

const ParamCase kParameters[] = {
    {"Giask", 0, "Slam", "dB", 0.5f, "  0.0000", true},
    {"Giask", 1, "Bump", "", 0.5f, "  0.5000", true},
    {"GiaskVras", 0, "Bias", "", 0.5f, "  0.5000", true},
    {"GiaskTrox", 0, "Input", "", 0.1f, "  0.1000", true},
    {"GiaskTrox", 1, "Output", "", 1.0f, "  1.0000", true},
    {"GiaskTrox", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"GiaskTrox2", 0, "Input", "", 0.1f, "  0.1000", true},
    {"GiaskTrox2", 1, "Output", "", 1.0f, "  1.0000", true},
    {"GiaskTrox2", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Pihysk", 0, "Breathy", "", 0.5f, "  1.0000", true},
    {"Pihysk", 1, "Pihysk", "", 0.5f, "  1.0000", true},
    {"Pihysk", 2, "Body", "", 0.5f, "  1.0000", true},
    {"Pihysk", 3, "Output", "", 1.0f, "  1.0000", true},
    {"Pihysk", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"HoaRiplasSkypaet2", 0, "Input Trim", "dB", 0.5f, "  0.0000", true},
    {"HoaRiplasSkypaet2", 1, "Tape Speed", "ips", 0.56234133f, " 16.3500", true},
    {"HoaRiplasSkypaet2", 2, "Output Trim", "dB", 0.5f, "  0.0000", true},
    {"LyvrutRiplas", 0, "Intense", "", 0.5f, "  0.5000", true},
    {"LyvrutRiplas", 1, "Bias", "", 0.5f, "  0.5000", true},
    {"PoarkViark", 0, "Rate", "", 1.0f, "  1.0000", true},
    {"PoarkViark", 1, "Rez", "", 1.0f, "  1.0000", true},
    {"PoarkViark2", 0, "Rate", "", 1.0f, "  1.0000", true},
    {"PoarkViark2", 1, "Rez", "", 1.0f, "  1.0000", true},
    {"PoarkViark2", 2, "Hard", "", 1.0f, "  1.0000", true},
    {"PoarkViark2", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"PoarkViark3", 0, "Rate", "", 1.0f, "  1.0000", true},
    {"PoarkViark3", 1, "Rez", "", 1.0f, "  1.0000", true},
    {"PoarkViark3", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"PoarkViark4", 0, "DownRez", "", 0.618f, "  0.6180", true},
    {"PoarkViark4", 1, "Bright", "", 0.618f, "  0.6180", true},
    {"PoarkViark4", 2, "Bassis", "", 0.382f, "  0.3820", true},
    {"PoarkViark4", 3, "Output", "", 1.0f, "  1.0000", true},
    {"PoarkViark5", 0, "Poarkviark", "", 1.0f, "  1.0000", true},
    {"PoarkViark5", 1, "Trim", "", 1.0f, "  1.0000", true},
    {"PoarkViark5", 2, "Square", "", 0.0f, "  0.0000", true},
    {"PoarkViark5", 3, "Bright", "", 1.0f, "  1.0000", true},
    {"PoarkViark5", 4, "Bassis", "", 0.0f, "  0.0000", true},
    {"PoarkViark5", 5, "Output", "", 1.0f, "  1.0000", true},
    {"PoarkFylt", 0, "PoarkFylt", "", 0.5f, "  0.5000", true},
    {"PoarkFylt", 1, "PoarkViark", "", 0.5f, "  0.5000", true},
    {"PoarkFylt", 2, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"ShiaTweiskaek", 0, "Hi Freq", "High", 0.5f, "  0.5000", true},
    {"ShiaTweiskaek", 1, "High", "", 0.0f, "  0.0000", true},
    {"ShiaTweiskaek", 2, "HiCrush", "", 0.5f, "  0.5000", true},
    {"ShiaTweiskaek", 3, "MidFreq", "Mid", 0.5f, "  0.5000", true},
    {"ShiaTweiskaek", 4, "Mid", "", 0.0f, "  0.0000", true},
    {"ShiaTweiskaek", 5, "MdCrush", "", 0.5f, "  0.5000", true},
    {"ShiaTweiskaek", 6, "Lo Freq", "Low", 0.5f, "  0.5000", true},
    {"ShiaTweiskaek", 7, "Low", "", 0.0f, "  0.0000", true},
    {"ShiaTweiskaek", 8, "LoCrush", "", 0.5f, "  0.5000", true},
    {"ShiaTweiskaek", 9, "Dry/Wet", "Wet", 1.0f, "  1.0000", true},
    {"SniskBreproult", 0, "Input", "", 0.5f, "  0.0000", true},
    {"SniskBreproult", 1, "Glitter", "", 0.0f, "  0.0000", true},
    {"SniskBreproult", 2, "Output", "", 0.5f, "  0.0000", true},
    {"SniskBreproult", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Lael", 0, "Lael", " ", 0.5f, "  0.0000", true},
    {"Lael", 1, "Output Level", " ", 1.0f, "  1.0000", true},
    {"Mebraesk", 0, "DeFreq", "", 0.0f, "  0.0000", true},
    {"Mebraesk", 1, "PoarkViark", "", 0.0f, "  0.0000", true},
    {"Mebraesk", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Mebraesk2", 0, "DeFreq", "", 0.0f, "  0.0000", true},
    {"Mebraesk2", 1, "PoarkViark", "", 0.66f, " 11.9200", true},
    {"Mebraesk2", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"SheshongBos", 0, "Wear", "", 0.064f, "  0.0640", true},
    {"SheshongBos", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"SnitwulmSheshongBos", 0, "Freq", "", 0.064f, "  0.0640", true},
    {"SnitwulmSheshongBos", 1, "Apply", "", 1.0f, "  1.0000", true},
    {"BlorvSaekreik", 0, "Bunny", " ", 0.0f, "  0.0000", true},
    {"Koaplougu", 0, "Wreck", "", 0.0f, "  0.0000", true},
};

// For each effect in kRecords the indices run from 0 without a gap up to its parameter count less
// one, so this test covers the defaults of the full set.
TEST(TapeParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParameters);
}

// Settings away from the default, chiefly the two ends of mapped parameters, which pin both offset
// and span: Input of SniskBreproult runs from -18 to 18, that is 36 x setting - 18. The rows that
// expect the word "untouched" use an index equal to the effect's parameter count, one past its
// last parameter, such as 2 for Giask with its parameters 0 and 1.
const DisplayCase kDisplays[] = {
    {"Giask", 0, 0.0f, "-12.0000"},
    {"Giask", 0, 1.0f, " 12.0000"},
    {"Giask", 2, 0.5f, "untouched"},
    {"Pihysk", 0, 0.25f, "  0.5000"},
    {"Pihysk", 2, 1.0f, "  2.0000"},
    {"GiaskVras", 0, 0.125f, "  0.1250"},
    {"GiaskTrox", 3, 0.5f, "untouched"},
    {"HoaRiplasSkypaet2", 1, 0.0f, "  1.5000"},
    {"HoaRiplasSkypaet2", 1, 1.0f, "150.0000"},
    {"HoaRiplasSkypaet2", 0, 1.0f, " 18.0000"},
    {"SniskBreproult", 0, 0.0f, "-18.0000"},
    {"SniskBreproult", 2, 1.0f, " 18.0000"},
    {"Lael", 0, 0.0f, " -1.0000"},
    {"Lael", 0, 1.0f, "  1.0000"},
    {"Mebraesk2", 1, 0.0f, "  4.0000"},
    {"Mebraesk2", 1, 1.0f, " 16.0000"},
    {"PoarkViark5", 6, 0.5f, "untouched"},
    {"ShiaTweiskaek", 10, 0.5f, "untouched"},
    {"Koaplougu", 1, 0.5f, "untouched"},
};

TEST(TapeParameters, DisplaysOverTheRange)
{
    expectDisplays(kDisplays);
}

// The way back from typed text to a setting: text, whether it is accepted, and the setting
// expected. Most mappings are simply inverted and may leave the range 0 to 1: "24" for Slam gives
// (24 + 12) / 24 = 1.5. Tape Speed and PoarkViark of Mebraesk2 are held to the range, so "500"
// gives 1 and "2" gives 0. A leading number is enough, as in "1.5abc", while "abc" and an index
// past the last parameter are refused. Tape Speed needs the fourth root: (38.625 - 1.5) / 148.5 =
// 0.25, whose root is 0.7071.
const TypedCase kTyped[] = {
    {"Giask", 0, "6", true, 0.75f},
    {"Giask", 0, "24", true, 1.5f},
    {"Giask", 1, "1.5abc", true, 1.5f},
    {"Giask", 1, "abc", false, 0.0f},
    {"Pihysk", 0, "2", true, 1.0f},
    {"Pihysk", 1, "3", true, 1.5f},
    {"Pihysk", 3, "0.25", true, 0.25f},
    {"GiaskTrox", 2, "0", true, 0.0f},
    {"GiaskVras", 1, "0.5", false, 0.0f},
    {"HoaRiplasSkypaet2", 0, "6", true, 24.0f / 36.0f},
    {"HoaRiplasSkypaet2", 2, "36", true, 1.5f},
    {"HoaRiplasSkypaet2", 1, "150", true, 1.0f},
    {"HoaRiplasSkypaet2", 1, "500", true, 1.0f},
    {"HoaRiplasSkypaet2", 1, "0", true, 0.0f},
    {"HoaRiplasSkypaet2", 1, "38.625", true, 0.5f * 1.4142135f},
    {"LyvrutRiplas", 1, "0.75", true, 0.75f},
    {"PoarkViark", 0, "1.5abc", true, 1.5f},
    {"PoarkViark", 1, "abc", false, 0.0f},
    {"PoarkViark4", 2, "0.25", true, 0.25f},
    {"PoarkViark5", 5, "2", true, 2.0f},
    {"ShiaTweiskaek", 9, "0.25", true, 0.25f},
    {"ShiaTweiskaek", 10, "0.25", false, 0.0f},
    {"SniskBreproult", 0, "18", true, 1.0f},
    {"SniskBreproult", 2, "-9", true, 0.25f},
    {"SniskBreproult", 1, "0.4", true, 0.4f},
    {"Lael", 0, "-1", true, 0.0f},
    {"Lael", 0, "0.5", true, 0.75f},
    {"Lael", 1, "0.5", true, 0.5f},
    {"Mebraesk", 1, "0.3", true, 0.3f},
    {"Mebraesk2", 1, "8", true, 1.0f / 3.0f},
    {"Mebraesk2", 1, "20", true, 1.0f},
    {"Mebraesk2", 1, "2", true, 0.0f},
    {"Mebraesk2", 0, "0.5", true, 0.5f},
    {"SheshongBos", 0, "0.2", true, 0.2f},
    {"BlorvSaekreik", 0, "0.75", true, 0.75f},
    {"BlorvSaekreik", 1, "0.75", false, 0.0f},
    {"Koaplougu", 0, "x", false, 0.0f},
};

TEST(TapeParameters, TypedTexts)
{
    expectTypedTexts(kTyped, 0.3f);
}
} // namespace
} // namespace taviromnivar::testing
