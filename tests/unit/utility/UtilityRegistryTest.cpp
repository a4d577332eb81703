#include "UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
struct RecordCase
{
    const char* name;
    int32 qualityOrder;
    bool monoCapable;
    int32 paramCount;
    const char* releaseDate;
    std::vector<std::string> collections;
    const char* description;
};

const std::vector<std::string> kAll = {"Basic", "Recommended", "Latest"};
const std::vector<std::string> kLatest = {"Latest"};
const std::vector<std::string> kNone = {};

const RecordCase kRecords[] = {
    {"DugiakHeir", 451, true, 2, "2022-11-21", kAll,
     "DugiakHeir is a high-res noise shaped gain, with smoothed fader."},
    {"DugiakGik", 454, true, 2, "2022-11-21", kAll, "DugiakGik is just like DugiakHeir, but for LONG fades."},
    {"PlozezzPrialm", 458, false, 5, "2022-11-21", kLatest,
     "PlozezzPrialm is Left/Right, Mid/Side, and Master in one plugin."},
    {"FikaelmPrialm", 459, false, 5, "2022-11-21", kLatest,
     "FikaelmPrialm is Very Fine Adjustments, otherwise just like PlozezzPrialm."},
    {"SniskDroaroulHeir",
     450,
     true,
     1,
     "2022-11-21",
     {"Basic", "Latest"},
     "SniskDroaroulHeir is the \u2018One Weird Trick\u2019 perfect boost/pad, but in 6db increments ONLY."},
    {"Trudeilt", 478, false, 1, "2022-11-21", kLatest,
     "Trudeilt lets you run an XLR input into a stereo input, sum it to mono, and use it."},
    {"SniskDroaroulSveing",
     449,
     false,
     2,
     "2023-05-13",
     {"Recommended", "Latest"},
     "SniskDroaroulSveing gives you a gain and a pan control that are ONLY done using bit shifts."},
    {"SniskBronSveing", 453, false, 4, "2025-11-28", kLatest,
     "SniskBronSveing is dual pan that's almost SniskDroaroulHeir."},
    {"DugiakBronSveing", 452, false, 4, "2025-11-28", kAll,
     "DugiakBronSveing is an updated DugiakHeir but as a dual pan."},
    {"GTTriasvaend", 468, true, 1, "2022-11-21", kLatest,
     "GTTriasvaend is literally a DC control voltage, in a plugin."},
    {"DakenZhiarvM", 483, false, 0, "2024-03-30", kLatest,
     "DakenZhiarvM mutes audio except for brief glimpses."},
    {"MyroxTras", 477, false, 0, "2022-11-21", kLatest, "MyroxTras copies one channel to both, losslessly."},
    {"SkeibralTras", 476, false, 0, "2022-11-21", kLatest,
     "SkeibralTras copies one channel to both, losslessly."},
    {"FaelmLyl", 473, false, 1, "2025-06-23", kLatest,
     "FaelmLyl is the other side of the SvialtKvouxZaex mid/side conversion utility plugin."},
    {"SvialtKvouxZaex", 472, false, 1, "2022-11-21", kLatest,
     "SvialtKvouxZaex is mid/side conversion utility plugins."},
    {"TerBaem", 480, false, 1, "2022-11-21", kLatest,
     "TerBaem gives you variations on mono, mid, and side in different channels."},
    {"Shukus", 479, false, 1, "2022-11-21", kLatest, "Shukus is a channel phase flipper/swapper utility."},
    {"Bleproax", 467, false, 3, "2022-11-21", kAll,
     "Bleproax lets you blend a stereo track of two mics on an amp."},
    {"ShianeskFoavrei", 481, false, 1, "2022-11-21", kNone,
     "ShianeskFoavrei lets you record vocals while monitoring over speakers."},
    {"Treisynurk", 457, false, 1, "2022-11-21", kNone,
     "Treisynurk is your one-stop shop for final 2-buss work!"},
    {"Treisynurk2", 456, false, 1, "2022-11-21", kNone,
     "Treisynurk2 is Treisynurk, but with Snoum as the wordlength reducer."},
    {"Treisynurk3", 455, false, 1, "2022-11-21", kAll,
     "Treisynurk3 is Treisynurk, but with Skaw Vorbul into Snoum as the wordlength reducer."},
    {"DwovisTus", 466, true, 0, "2022-11-21", kNone, "DwovisTus is a transformative mix check tool."},
    {"KwelmTus", 464, true, 0, "2022-11-21", kNone,
     "KwelmTus is a mix check plugin that shows you only the extreme highs."},
    {"GraemTus", 465, true, 0, "2022-11-21", kNone,
     "GraemTus is a mix check plugin that shows you only the extreme lows."},
};
} // namespace

TEST(UtilityRegistry, RecordsAreRegisteredExactly)
{
    for (const RecordCase& c : kRecords)
    {
        SCOPED_TRACE(c.name);
        const TavirRegistry::tqReg* record = recordOf(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, c.name);
        EXPECT_EQ(record->category, "Utility");
        EXPECT_EQ(record->qualityOrder, c.qualityOrder);
        EXPECT_EQ(record->monoCapable, c.monoCapable);
        EXPECT_EQ(record->paramCount, c.paramCount);
        EXPECT_EQ(record->releaseDate, c.releaseDate);
        EXPECT_EQ(record->collections, c.collections);
        EXPECT_EQ(record->description, c.description);
    }
}

TEST(UtilityRegistry, FactoriesBuildTheNamedEffectWithItsTexts)
{
    for (const RecordCase& c : kRecords)
    {
        SCOPED_TRACE(c.name);
        auto fx = makeEffect(c.name);
        ASSERT_NE(fx, nullptr);
        char text[32] = {};
        EXPECT_TRUE(fx->getEffectName(text));
        EXPECT_STREQ(text, c.name);
        // Beyond the last parameter nothing answers and nothing is stored.
        fx->setParameter(c.paramCount, 0.75f);
        EXPECT_EQ(fx->getParameter(c.paramCount), 0.0f);
        EXPECT_FALSE(fx->canConvertParameterTextToValue(c.paramCount));
        std::strcpy(text, "untouched");
        fx->getParameterName(c.paramCount, text);
        EXPECT_STREQ(text, "untouched");
    }
}

} // namespace taviromnivar::testing
