#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};
const std::vector<std::string> kRecommendedLatest = {"Recommended", "Latest"};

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
};

TEST(TapeRecords, EveryRecordAsCatalogued)
{
    expectRecords(kRecords);
}

TEST(TapeRecords, EveryEffectHasItsDocumentation)
{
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
};

TEST(TapeParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParameters);
}

const DisplayCase kDisplays[] = {
    {"Giask", 0, 0.0f, "-12.0000"},      {"Giask", 0, 1.0f, " 12.0000"},
    {"Giask", 2, 0.5f, "untouched"},     {"Pihysk", 0, 0.25f, "  0.5000"},
    {"Pihysk", 2, 1.0f, "  2.0000"},     {"GiaskVras", 0, 0.125f, "  0.1250"},
    {"GiaskTrox", 3, 0.5f, "untouched"},
};

TEST(TapeParameters, DisplaysOverTheRange)
{
    expectDisplays(kDisplays);
}

const TypedCase kTyped[] = {
    {"Giask", 0, "6", true, 0.75f},       {"Giask", 0, "24", true, 1.5f},
    {"Giask", 1, "1.5abc", true, 1.5f},   {"Giask", 1, "abc", false, 0.0f},
    {"Pihysk", 0, "2", true, 1.0f},       {"Pihysk", 1, "3", true, 1.5f},
    {"Pihysk", 3, "0.25", true, 0.25f},   {"GiaskTrox", 2, "0", true, 0.0f},
    {"GiaskVras", 1, "0.5", false, 0.0f},
};

TEST(TapeParameters, TypedTexts)
{
    expectTypedTexts(kTyped, 0.3f);
}
} // namespace
} // namespace taviromnivar::testing
