/*
 * Checks what the pass filters tell a host about themselves: their registry records,
 * documentation, parameter names, defaults, display texts and the reading of typed texts. The
 * expectations stand in tables, and a test hands a whole table to a shared helper, so a new case
 * is usually a new row. No audio is processed here. The tables depend on one another in meaning: a
 * changed control range shows up in the default displays, the other displays and the typed texts
 * together.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// These lists stand before the records that use them, because objects at namespace scope in one
// source file are initialized in the order they are defined.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};
const std::vector<std::string> kRecommendedLatest = {"Recommended", "Latest"};

// The number after the flag is the count of parameters, so Boagraem with 3 has the indexes 0 to 2.
// The tables below rely on it when they ask for an index just past the end.
const RecordCase kRecords[] = {
    {"Boagraem", "Filter", 294, true, 3, "2022-11-21", kNone,
     "Boagraem is a time warp, for retro midrangey sounds."},
    {"Boagraem2", "Filter", 290, true, 4, "2022-11-21", kLatest,
     "Boagraem2 is an unusual-sounding variable-slope highpass filter."},
    {"Vaebliand", "Filter", 293, true, 3, "2022-11-21", kNone,
     "Vaebliand deepens the tone, leaves a gloss and textural modifications."},
    {"Vaebliand2", "Filter", 289, true, 4, "2022-11-21", kLatest,
     "Vaebliand2 is an unusual-sounding variable-slope lowpass filter."},
    {"Gaegrobialm", "Filter", 285, true, 3, "2022-11-21", kNone,
     "Gaegrobialm is a lowpass/highpass filter of a new type."},
    {"Gaegrobialm2", "Filter", 266, true, 4, "2022-11-21", kLatest,
     "Gaegrobialm2 is Gaegrobialm with extra analog modeling and mojo."},
    {"Trumut", "Filter", 291, true, 2, "2022-11-21", kNone,
     "Trumut is a sound design or reverb far-away-izer."},
    {"Trumut2", "Filter", 292, true, 3, "2022-11-21", kNone,
     "Trumut2 is a versatile space shaper for creating depth."},
    {"Trumut3", "Filter", 267, true, 3, "2024-05-10", kRecommendedLatest,
     "Trumut3 combines the best parts of Trumut and Gobasvylm."},
    {"SveizzTrumut", "Filter", 242, true, 1, "2026-09-05", kRecommendedLatest,
     "SveizzTrumut is a sort of ultra-efficient lowpass filter."},
};

TEST(PassFiltersRecords, EveryRecordIsRegisteredAsGiven)
{
    expectRecords(kRecords);
}

TEST(PassFiltersRecords, EveryEffectHasItsDocumentation)
{
    // The description is compared a second time here, so a change of wording has to be made in the
    // record and in the documentation alike.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// The default is the raw setting, while the text shows the converted value. "Loose/Tight" shows
// 0.5 * 2 - 1 = 0, "Poles" 0.25 * 4 = 1, "Distance" 0.5 * 10 = 5 and "Top dB" 70 + 0.5 * 70 = 105.
// The texts are padded to eight characters, and the leading spaces count.
const ParamCase kParameters[] = {
    {"Boagraem", 0, "Boagraem", " ", 0.0f, "  0.0000", true},
    {"Boagraem", 1, "Loose/Tight", " ", 0.5f, "  0.0000", true},
    {"Boagraem", 2, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"Vaebliand", 0, "Vaebliand", " ", 1.0f, "  1.0000", true},
    {"Vaebliand", 1, "Soft/Hard", " ", 0.5f, "  0.0000", true},
    {"Vaebliand", 2, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"Boagraem2", 0, "Hipass", "", 0.0f, "  0.0000", true},
    {"Boagraem2", 1, "Ls/Tite", "", 0.5f, "  0.0000", true},
    {"Boagraem2", 2, "Poles", "", 0.25f, "  1.0000", true},
    {"Boagraem2", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Vaebliand2", 0, "Lowpass", "", 0.0f, "  0.0000", true},
    {"Vaebliand2", 1, "Sft/Hrd", "", 0.5f, "  0.0000", true},
    {"Vaebliand2", 2, "Poles", "", 0.25f, "  1.0000", true},
    {"Gaegrobialm", 0, "Lowpass", " ", 1.0f, "  1.0000", true},
    {"Gaegrobialm", 1, "Highpass", " ", 0.0f, "  0.0000", true},
    {"Gaegrobialm", 2, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"Gaegrobialm2", 2, "NonLin", "", 0.0f, "  0.0000", true},
    {"Gaegrobialm2", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Trumut", 0, "Trumut", "miles", 0.0f, "  0.0000", true},
    {"Trumut", 1, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"Trumut2", 0, "Atmosph", "", 0.85f, "  0.8500", true},
    {"Trumut2", 1, "Darken", "", 0.618f, "  0.6180", true},
    {"Trumut2", 2, "Dry/Wet", "", 0.618f, "  0.6180", true},
    {"Trumut3", 0, "Distance", "miles", 0.5f, "  5.0000", true},
    {"Trumut3", 1, "Top dB", "dB", 0.5f, "105.0000", true},
    {"Trumut3", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"SveizzTrumut", 0, "Distnce", "", 0.0f, "  0.0000", true},
};

TEST(PassFiltersParameters, NamesDefaultsAndDefaultDisplays)
{
    expectParameters(kParameters);
}

// Mostly the ends of the converted ranges, where a wrong scale or offset shows most clearly. The
// rows with "untouched" ask for an index one past the last parameter, for which no display text is
// expected.
const DisplayCase kDisplays[] = {
    {"Boagraem", 1, 0.0f, " -1.0000"},      {"Boagraem", 1, 1.0f, "  1.0000"},
    {"Boagraem", 3, 0.5f, "untouched"},     {"Boagraem2", 2, 1.0f, "  4.0000"},
    {"Trumut", 0, 1.0f, "  2.0000"},        {"Trumut3", 1, 1.0f, "140.0000"},
    {"SveizzTrumut", 1, 0.5f, "untouched"},
};

TEST(PassFiltersParameters, Displays)
{
    expectDisplays(kDisplays);
}

// Typed texts go through the display conversion backwards: "-1" on "Loose/Tight" gives (-1 + 1) /
// 2 = 0, and "140" on "Top dB" gives (140 - 70) / 70 = 1. Numbers beyond the range are accepted as
// they are, such as "3" giving 3.0, so the processing has to cope with them. Text that is no
// number and an index past the end are refused.
const TypedCase kTyped[] = {
    {"Boagraem", 1, "0", true, 0.5f},      {"Boagraem", 1, "-1", true, 0.0f},
    {"Boagraem", 0, "3", true, 3.0f},      {"Vaebliand", 1, "1", true, 1.0f},
    {"Boagraem2", 2, "2", true, 0.5f},     {"Vaebliand2", 2, "4", true, 1.0f},
    {"Trumut", 0, "1", true, 0.5f},        {"Trumut", 0, "x", false, 0.0f},
    {"Trumut3", 0, "5", true, 0.5f},       {"Trumut3", 1, "140", true, 1.0f},
    {"Trumut3", 1, "70", true, 0.0f},      {"SveizzTrumut", 0, "2", true, 2.0f},
    {"SveizzTrumut", 1, "2", false, 0.0f}, {"Gaegrobialm2", 4, "1", false, 0.0f},
};

TEST(PassFiltersParameters, TypedTexts)
{
    expectTypedTexts(kTyped, 0.3f);
}
} // namespace
} // namespace taviromnivar::testing
