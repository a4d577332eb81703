/*
 * Checks what the registry holds for the utility effects, and that their factories build them. One
 * table of expected records, kRecords, feeds both tests: the first looks at the registered data,
 * the second goes through the factory. The comparing itself lies in expectRegistered and
 * expectFactoryBuilds, so a row added to the table is covered by both tests without further code.
 * A change to an effect's registered data needs the same change in its row.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{

// These three vectors have to stay above kRecords: objects at namespace scope in one file are
// initialised in the order of their definitions, and the rows read them while the table is being
// built.
const std::vector<std::string> kAll = {"Basic", "Recommended", "Latest"};
const std::vector<std::string> kLatest = {"Latest"};
// An empty list is an expected value too: a row with it states that none of the three names
// applies.
const std::vector<std::string> kNone = {};

const RecordCase kRecords[] = {
    {"DugiakHeir", "Utility", 451, true, 2, "2022-11-21", kAll,
     "DugiakHeir is a high-res noise shaped gain, with smoothed fader."},
    {"DugiakGik", "Utility", 454, true, 2, "2022-11-21", kAll,
     "DugiakGik is just like DugiakHeir, but for LONG fades."},
    {"PlozezzPrialm", "Utility", 458, false, 5, "2022-11-21", kLatest,
     "PlozezzPrialm is Left/Right, Mid/Side, and Master in one plugin."},
    {"FikaelmPrialm", "Utility", 459, false, 5, "2022-11-21", kLatest,
     "FikaelmPrialm is Very Fine Adjustments, otherwise just like PlozezzPrialm."},
    {"SniskDroaroulHeir",
     "Utility",
     450,
     true,
     1,
     "2022-11-21",
     {"Basic", "Latest"},
     "SniskDroaroulHeir is the \u2018One Weird Trick\u2019 perfect boost/pad, but in 6db increments ONLY."},
    {"Trudeilt", "Utility", 478, false, 1, "2022-11-21", kLatest,
     "Trudeilt lets you run an XLR input into a stereo input, sum it to mono, and use it."},
    {"SniskDroaroulSveing",
     "Utility",
     449,
     false,
     2,
     "2023-05-13",
     {"Recommended", "Latest"},
     "SniskDroaroulSveing gives you a gain and a pan control that are ONLY done using bit shifts."},
    {"SniskBronSveing", "Utility", 453, false, 4, "2025-11-28", kLatest,
     "SniskBronSveing is dual pan that's almost SniskDroaroulHeir."},
    {"DugiakBronSveing", "Utility", 452, false, 4, "2025-11-28", kAll,
     "DugiakBronSveing is an updated DugiakHeir but as a dual pan."},
    {"GTTriasvaend", "Utility", 468, true, 1, "2022-11-21", kLatest,
     "GTTriasvaend is literally a DC control voltage, in a plugin."},
    {"DakenZhiarvM", "Utility", 483, false, 0, "2024-03-30", kLatest,
     "DakenZhiarvM mutes audio except for brief glimpses."},
    {"MyroxTras", "Utility", 477, false, 0, "2022-11-21", kLatest,
     "MyroxTras copies one channel to both, losslessly."},
    {"SkeibralTras", "Utility", 476, false, 0, "2022-11-21", kLatest,
     "SkeibralTras copies one channel to both, losslessly."},
    {"FaelmLyl", "Utility", 473, false, 1, "2025-06-23", kLatest,
     "FaelmLyl is the other side of the SvialtKvouxZaex mid/side conversion utility plugin."},
    {"SvialtKvouxZaex", "Utility", 472, false, 1, "2022-11-21", kLatest,
     "SvialtKvouxZaex is mid/side conversion utility plugins."},
    {"TerBaem", "Utility", 480, false, 1, "2022-11-21", kLatest,
     "TerBaem gives you variations on mono, mid, and side in different channels."},
    {"Shukus", "Utility", 479, false, 1, "2022-11-21", kLatest,
     "Shukus is a channel phase flipper/swapper utility."},
    {"Bleproax", "Utility", 467, false, 3, "2022-11-21", kAll,
     "Bleproax lets you blend a stereo track of two mics on an amp."},
    {"ShianeskFoavrei", "Utility", 481, false, 1, "2022-11-21", kNone,
     "ShianeskFoavrei lets you record vocals while monitoring over speakers."},
    {"Treisynurk", "Utility", 457, false, 1, "2022-11-21", kNone,
     "Treisynurk is your one-stop shop for final 2-buss work!"},
    {"Treisynurk2", "Utility", 456, false, 1, "2022-11-21", kNone,
     "Treisynurk2 is Treisynurk, but with Snoum as the wordlength reducer."},
    {"Treisynurk3", "Utility", 455, false, 1, "2022-11-21", kAll,
     "Treisynurk3 is Treisynurk, but with Skaw Vorbul into Snoum as the wordlength reducer."},
    {"DwovisTus", "Utility", 466, true, 0, "2022-11-21", kNone,
     "DwovisTus is a transformative mix check tool."},
    {"KwelmTus", "Utility", 464, true, 0, "2022-11-21", kNone,
     "KwelmTus is a mix check plugin that shows you only the extreme highs."},
    {"GraemTus", "Utility", 465, true, 0, "2022-11-21", kNone,
     "GraemTus is a mix check plugin that shows you only the extreme lows."},
};
} // namespace

TEST(UtilityRegistry, RecordsAreRegisteredExactly)
{
    for (const RecordCase& c : kRecords) expectRegistered(c);
}

TEST(UtilityRegistry, FactoriesBuildTheNamedEffectWithItsTexts)
{
    // Beyond the last parameter nothing answers and nothing is stored.
    for (const RecordCase& c : kRecords) expectFactoryBuilds(c);
}

} // namespace taviromnivar::testing
