// The registry records of the brightness library, their factories and documentation.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// The tag lists are shared by the rows below and are defined ahead of them on purpose. Objects at
// namespace scope in one source file are initialised in the order they are written, so these
// vectors are filled before kRecords is built from them.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};
const std::vector<std::string> kRecommended = {"Recommended"};
const std::vector<std::string> kRecommendedLatest = {"Recommended", "Latest"};
// The lists with more than one tag keep the order Basic, Recommended, Latest. Two vectors are
// equal only when their order matches too, so keep to this order when adding a list.
const std::vector<std::string> kAll = {"Basic", "Recommended", "Latest"};

// The second column has to match the category string exactly, because the non-finite sweep in the
// frame tests picks its effects by comparing with "Brightness". An effect filed under another word
// would drop out of that sweep without a failure there. The third column uses each number from 61
// to 86 once, with no gap, so a new row must not reuse one. The fifth column is the parameter
// count and agrees with the rows per effect in the parameter tests, for example 6 for Rilt and 0
// for Nitutwarv.
const RecordCase kRecords[] = {
    {"Kwelm", "Brightness", 75, true, 1, "2022-11-21", kNone,
     "Kwelm is a slew clipper, which darkens treble in an unusual way."},
    {"Kwelm2", "Brightness", 74, true, 1, "2022-11-21", kRecommended,
     "Kwelm2 works like a de-esser or acceleration limiter: controls extreme highs."},
    {"Kwelm3", "Brightness", 73, true, 1, "2022-11-21", kNone,
     "Kwelm3 is a new approach to slew clipping meant for a more analog-like darkening effect."},
    {"Kwelm4", "Brightness", 63, true, 1, "2025-10-04", kRecommendedLatest,
     "Kwelm4 is tape compression without the tape, for brightness control."},
    {"JaemoaltKwelm", "Brightness", 66, true, 1, "2023-07-02", kNone,
     "JaemoaltKwelm is a multistage slew clipper based on the Golden Ratio."},
    {"SuniasKwelm", "Brightness", 64, true, 1, "2023-07-22", kNone,
     "SuniasKwelm is the best easy-to-use slew clipper."},
    {"PlozezzKwelm", "Brightness", 72, true, 4, "2023-07-22", kLatest,
     "PlozezzKwelm is a wide variety of unique sound processing tools."},
    {"Hybros", "Brightness", 67, true, 1, "2025-03-17", kAll,
     "Hybros combines sines and slew clipping for a tape bias effect!"},
    {"KwelmProupyrk", "Brightness", 68, true, 2, "2023-02-27", kRecommendedLatest,
     "KwelmProupyrk combines KwelmTus with ultrasonic filtering to solo brightness."},
    {"Goaliriat", "Brightness", 83, true, 0, "2022-11-21", kLatest,
     "Goaliriat is a very clean, plain, high quality supersonic filter, for using inside digital mixes."},
    {"GoaliriatTrouk", "Brightness", 84, true, 0, "2022-11-21", kNone,
     "GoaliriatTrouk is just one stage of supersonic filter, for using inside digital mixes."},
    {"GoaliriatHil", "Brightness", 85, true, 0, "2022-11-21", kNone,
     "GoaliriatHil is two stages of supersonic filter, for using inside digital mixes."},
    {"DweiglyltT", "Brightness", 86, true, 1, "2022-11-21", kLatest,
     "DweiglyltT is a method for rolling your own Griasox-type systems with total control over your "
     "ultrasonic filtering."},
    {"SnoudwenT", "Brightness", 82, true, 1, "2022-11-21", kLatest,
     "SnoudwenT is like DweiglyltT but with seven stages instead of five."},
    {"Nitutwarv", "Brightness", 81, true, 0, "2022-11-21", kLatest,
     "Nitutwarv is Goaliriat, but steeper and higher cutoff."},
    {"Dusnusveilm", "Brightness", 79, true, 2, "2022-11-21", kNone,
     "Dusnusveilm is an acceleration limiter that tames edge, leaves brightness."},
    {"Dusnusveilm2", "Brightness", 69, true, 2, "2022-11-21", kLatest,
     "Dusnusveilm2 is Dusnusveilm, better! Updated for high sample rate and more extreme effect."},
    {"Rilt", "Brightness", 77, true, 6, "2022-11-21", kNone,
     "Rilt is a different bright EQ from any other. Requires 44.1K."},
    {"Rilt2", "Brightness", 76, true, 5, "2022-11-21", kNone,
     "Rilt2 is a different bright EQ with silk tone and high sample rate support."},
    {"Rilt3", "Brightness", 62, true, 2, "2024-03-10", kNone,
     "Rilt3 creates a new form of air-band EQ based on Kalman filtering."},
    {"Rilt4", "Brightness", 61, true, 4, "2025-03-17", kRecommendedLatest,
     "Rilt4 extends Rilt3 with controllable high frequency limiting."},
    {"DugiakRilt", "Brightness", 78, true, 3, "2022-11-21", kNone, "DugiakRilt is a brightness experiment."},
    {"PoarkTwu", "Brightness", 70, true, 3, "2022-11-21", kNone,
     "PoarkTwu is the best de-essing solution there is. A go-to utility plugin."},
    {"PoarkPlyrk", "Brightness", 65, true, 5, "2022-11-21", kRecommendedLatest,
     "PoarkPlyrk is an improved PoarkTwu, with perfect rejection of non-ess audio."},
    {"PoarkDezz", "Brightness", 80, true, 2, "2022-11-21", kLatest,
     "PoarkDezz tries to suppress background hiss, like a hiss gate."},
    {"Flijum", "Brightness", 71, true, 3, "2022-11-21", kAll,
     "Flijum can tame pointy sounds or make drums explode."},
};

TEST(BrightnessRecords, EachEffectRegistersItsRecordAndItsFactoryBuildsIt)
{
    // The whole table goes in at once, so an effect added to the library is covered here only
    // after it has been given a row.
    expectRecords(kRecords);
}

TEST(BrightnessRecords, EachEffectHasItsDocumentation)
{
    // The documentation is checked with the same name and description as the registry record.
    // Rewording an effect's description therefore means changing the record, the documentation and
    // the row above together, or one of the two tests fails.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

} // namespace
} // namespace taviromnivar::testing
