/*
 * Holds a table of expected registry entries for clipping, distortion and saturation effects and
 * checks the live registry against it. The same table drives each test: two of them hand its rows
 * one by one to shared helpers, and the last searches the whole registry itself for each row's
 * quality order. The table is constant and is the only state the tests share here, so a new row is
 * picked up by all of them.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Both lists are built at run time, in order of definition, so they must stay above kRecords,
// whose initializers read them.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};

// The third value is the quality order. It lies within its category's span: 87 to 96 for Clipping,
// 142 to 155 for Distortion, 367 to 384 for Saturation. No two rows may share one, or the
// uniqueness test below cannot pass. Rows whose collections are neither empty nor just "Latest"
// spell out their own list.
const RecordCase kRecords[] = {
    {"MQHork7", "Clipping", 93, true, 4, "2022-11-21", kNone,
     "MQHork7 is the original Tavirro loudness maximizer/ peak control."},
    {"HorkTus2", "Clipping", 90, true, 0, "2022-11-21", kNone,
     "HorkTus2 suppresses the brightness of digital clipping without affecting unclipped samples, at any "
     "sample rate."},
    {"HorkMouskor", "Clipping", 91, true, 0, "2022-11-21", kLatest,
     "HorkMouskor is HorkTus2 but as a softclipper: a very handy building block."},
    {"TragryltHork", "Clipping", 96, true, 0, "2024-02-10", kLatest,
     "TragryltHork is one stage of MQHork8 set up to clip +6dB for Final Cut Pro."},
    {"MQHork8", "Clipping", 89, true, 3, "2024-02-17", kNone,
     "MQHork8 is a stacked-up Tavirro loudenator based on HorkTus2."},
    {"HorkTus3",
     "Clipping",
     88,
     true,
     0,
     "2026-03-07",
     {"Basic", "Recommended", "Latest"},
     "HorkTus3 is just plain stinkin' loud."},
    {"MQHork9", "Clipping", 87, true, 5, "2026-05-02", kLatest,
     "MQHork9 is the HorkTus3 version of a loudenator/biggenator."},
    {"BlerGroubeskHork",
     "Clipping",
     92,
     true,
     5,
     "2022-11-21",
     {"Recommended", "Latest"},
     "BlerGroubeskHork is an ultimate full-bandwidth clipper."},
    {"Raetweing", "Distortion", 150, true, 4, "2022-11-21", kNone,
     "Raetweing is a Swiss Army Knife of saturation/antisaturation."},
    {"Raetweing2", "Distortion", 148, true, 4, "2022-11-21", kNone,
     "Raetweing2 is a different color for Raetweing, some old code I had that people wanted."},
    {"Raetweing3", "Distortion", 146, true, 4, "2026-05-09", kLatest,
     "Raetweing3 refines Raetweing to keep up with recent developments."},
    {"Kaegrong", "Distortion", 151, true, 4, "2022-11-21", kLatest, "Kaegrong is the angry distortion!"},
    {"Joasvyr", "Saturation", 381, true, 0, "2022-11-21", kNone,
     "Joasvyr is the new best smoothest distortion algorithm."},
    {"Joasvyr2", "Saturation", 376, true, 5, "2022-11-21", kLatest,
     "Joasvyr2 is Joasvyr with controls including Presence."},
    {"Flyn", "Saturation", 379, true, 1, "2022-11-21", kLatest,
     "Flyn is a biggenator that also works as a loudenator."},
    {"Zhusk", "Saturation", 380, true, 1, "2022-11-21", kLatest,
     "Zhusk is a lot like Flyn, but for intensity instead of loudness."},
    {"Skysnelym", "Distortion", 142, true, 4, "2022-11-21", kLatest,
     "Skysnelym is a slightly dark analog-style distortion with several presets, like Shiabran."},
    {"Shiabran", "Saturation", 378, true, 5, "2022-11-21", kLatest,
     "Shiabran brings out clarity by distorting. Aggressive, subtle, flexible."},
    {"Glu", "Distortion", 144, true, 5, "2022-11-21", kLatest,
     "Glu is a soft-clip distortion in the spirit of Shyr."},
    {"Shyr", "Distortion", 143, true, 5, "2022-11-21", kLatest,
     "Shyr is a seven-stage distortion with Nitutwarv filtering and tone shaping controls."},
    {"TyskKvyvind", "Distortion", 153, true, 5, "2022-11-21", kLatest,
     "TyskKvyvind is tube style saturation effects."},
    {"KourkSheiflok", "Distortion", 154, true, 3, "2022-11-21", kLatest,
     "KourkSheiflok is distorted grit and punch without fatness."},
    {"Floark", "Distortion", 152, true, 3, "2022-11-21", kLatest,
     "Floark is distortion and demolition of air molecules, modeled."},
};

TEST(SaturationRecords, EachEffectRegistersItsRecordExactly)
{
    for (const RecordCase& c : kRecords) expectRegistered(c);
}

TEST(SaturationRecords, TheFactoryBuildsTheNamedEffectWithTheTemplateTexts)
{
    for (const RecordCase& c : kRecords) expectFactoryBuilds(c);
}

// The orders looked up are those of the table, but the search covers every registered effect, so a
// clash with an effect of another category or one that has no row here is found too.
TEST(SaturationRecords, QualityOrdersAreUniqueAcrossTheRegistry)
{
    for (const RecordCase& c : kRecords)
    {
        // Starts afresh for each row. The row's own registration is one of the holders, so the
        // right total is 1 and not 0.
        int holders = 0;
        for (const auto& r : TavirRegistry::registry().registry)
            if (r.qualityOrder == c.qualityOrder) ++holders;
        // A total of 0 means that nothing is registered under this order, and 2 or more that it is
        // shared. For MQHork7, exactly one record may carry 93.
        EXPECT_EQ(holders, 1) << c.name << " " << c.qualityOrder;
    }
}
} // namespace
} // namespace taviromnivar::testing
