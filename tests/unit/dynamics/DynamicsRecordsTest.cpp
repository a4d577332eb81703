/*
 * Fixes the registry entries of the dynamics effects in one table and runs two checks over it: one
 * compares the registered records, the other each effect's documentation. Both read the same rows,
 * so an effect's name or description is edited in one place and both checks follow. The table is
 * constant and the tests share nothing else, so they can run in either order.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Both lists must stay above kRecords. Objects at namespace scope that need construction at run
// time are built in the order they are written within a file, so a table placed before them would
// read vectors that don't exist yet.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};

// After the category come a number, a flag, the parameter count, a date, the tags and the
// description. The numbers run from 179 to 213 without a gap or a repeat, though not in table
// order. The count agrees with the parameter table of the sibling test: Nelm3 has 8 here and
// indices 0 to 7 there, and Kyzheil, with 0, has no rows there. Lists with several tags keep the
// order Basic, Recommended, Latest. In a numbered family only the highest number carries Latest,
// as Blaglilt6 does and Blaglilt4 and Blaglilt5 don't, so a successor also changes its
// predecessor's row.
const RecordCase kRecords[] = {
    {"Blaglilt4", "Dynamics", 211, false, 4, "2022-11-21", kNone,
     "Blaglilt4 is a compressor adjustable between vari-mu and \u2018new york\u2019 peak-retaining "
     "behaviors."},
    {"Blaglilt5", "Dynamics", 186, false, 6, "2022-11-21", kNone,
     "Blaglilt5 expands Blaglilt4 with after-boost and built-in HorkTus2."},
    {"Blaglilt6", "Dynamics", 180, false, 2, "2025-07-13", kLatest,
     "Blaglilt6 refines the Blaglilt compressor and how it moves."},
    {"HytSvaerk", "Dynamics", 192, true, 4, "2022-11-21", kNone,
     "HytSvaerk is a more organic variation on Blaglilt (a compressor)"},
    {"Nelm", "Dynamics", 189, true, 3, "2022-11-21", kNone,
     "Nelm is a crazy overcompressor with a very exaggerated sound."},
    {"Nelm2",
     "Dynamics",
     184,
     true,
     5,
     "2022-11-21",
     {"Recommended"},
     "Nelm2 adds control and punch to Nelm."},
    {"Nelm3",
     "Dynamics",
     183,
     false,
     8,
     "2024-05-25",
     {"Recommended", "Latest"},
     "Nelm3 is the dynamics from GriasoxT."},
    {"Shodwael", "Dynamics", 188, false, 4, "2022-11-21", kNone,
     "Shodwael is a combination compressor gate."},
    {"Shodwael2", "Dynamics", 181, false, 4, "2025-10-04", kNone,
     "Shodwael2 is the compressor gate for new Griasox plugins!"},
    {"Shodwael3", "Dynamics", 179, false, 4, "2026-06-20", kLatest,
     "Shodwael3 morphs between vari-mu and expander!"},
    {"BretrinGiaVa",
     "Dynamics",
     187,
     false,
     10,
     "2024-05-25",
     {"Recommended", "Latest"},
     "BretrinGiaVa is some of the dynamics for GriasoxT."},
    {"Jaekreind", "Dynamics", 200, false, 2, "2022-11-21", kLatest,
     "Jaekreind is a compressor that retains or exaggerates subsonic bass when you push it."},
    {"T2Krizz", "Dynamics", 185, false, 10, "2026-06-20", kLatest,
     "T2Krizz is an updated version of the buss processing from GriasoxT2."},
    {"Kyzheil", "Dynamics", 196, false, 0, "2022-11-21", kLatest,
     "Kyzheil is a special buss compressor with no threshold point."},
    {"plerouzz", "Dynamics", 194, false, 0, "2022-11-21", kLatest,
     "plerouzz is the simplest, purest form of Kyzheil with no extra boosts."},
    {"Treidwulm", "Dynamics", 208, true, 2, "2022-11-21", kLatest,
     "Treidwulm is a simpler pile of plerouzz-style compressors with hard clipping."},
    {"TreidwulmSaejoazz", "Dynamics", 207, true, 1, "2022-11-21", kLatest,
     "TreidwulmSaejoazz is a pile of compressors (plerouzz style) and phase rotators."},
    {"Glufyn", "Dynamics", 209, true, 3, "2022-11-21", kLatest,
     "Glufyn is Dial-an-attack, like sidechaining."},
    {"DoamVa",
     "Dynamics",
     182,
     false,
     3,
     "2025-03-17",
     {"Basic", "Recommended", "Latest"},
     "DoamVa is a radical compressor that eliminates aliasing!"},
    {"PikreimVa", "Dynamics", 203, true, 2, "2022-11-21", kNone,
     "PikreimVa is my softest, smoothest compressor."},
    {"PikreimVa2", "Dynamics", 193, true, 3, "2022-11-21", kLatest,
     "PikreimVa2 is improved PikreimVa with an output control and sound upgrades."},
    {"PufeirShoujyl", "Dynamics", 198, true, 2, "2022-11-21", kLatest,
     "PufeirShoujyl is like a moderately saturated analog limiter."},
    {"DugiakToaflum", "Dynamics", 210, true, 4, "2022-11-21", kLatest,
     "DugiakToaflum is an open-sounding compressor with bass bloom."},
    {"Shiavryzesk", "Dynamics", 201, true, 5, "2022-11-21", kLatest,
     "Shiavryzesk fades between compressing and soft clipping."},
    {"TiskiandZhaeny",
     "Dynamics",
     190,
     true,
     2,
     "2022-11-21",
     {"Basic", "Recommended", "Latest"},
     "TiskiandZhaeny is a quick, staccato gate."},
    {"BolVrork",
     "Dynamics",
     199,
     false,
     3,
     "2022-11-21",
     {"Recommended", "Latest"},
     "BolVrork is a gate that can mute hiss and smooth sample tails."},
    {"Vikriand",
     "Dynamics",
     206,
     true,
     5,
     "2022-11-21",
     {"Recommended", "Latest"},
     "Vikriand is a special gate that applies filters."},
    {"Skiakiam4", "Dynamics", 191, false, 5, "2022-11-21", kLatest,
     "Skiakiam4 is a classic 2-buss compressor."},
    {"PengBroand", "Dynamics", 202, true, 3, "2022-11-21", kLatest,
     "PengBroand is a heavy-processing tape modeler."},
    {"Robryng", "Dynamics", 205, true, 3, "2022-11-21", kLatest,
     "Robryng is an explosive transient designer."},
    {"Floglygund",
     "Dynamics",
     197,
     false,
     3,
     "2022-11-21",
     {"Recommended", "Latest"},
     "Floglygund is an old school compressor for high definition transients. Adds no fatness, just energy."},
    {"Prialusk", "Dynamics", 212, false, 2, "2022-11-21", kNone,
     "Prialusk is a compressor for accentuating beats and pulses."},
    {"PrialuskSveil", "Dynamics", 213, false, 3, "2022-11-21", kLatest,
     "PrialuskSveil is a surge and flow dynamics plugin."},
    {"ShyjyzzLeisvyzz", "Dynamics", 204, false, 2, "2022-11-21", kLatest,
     "ShyjyzzLeisvyzz is One Weird Trick for drum overheads in metal!"},
    {"Gleiblifoalt", "Dynamics", 195, false, 3, "2023-12-16", kLatest,
     "Gleiblifoalt is for compressing only part of the sound, strangely!"},
};

TEST(DynamicsRecords, EachEffectIsRegisteredAsGivenAndItsFactoryBuildsIt)
{
    expectRecords(kRecords);
}

// Only the name and the description matter here. The quotation marks in the Blaglilt4 text are the
// typographic characters U+2018 and U+2019, which are not the same characters as a plain
// apostrophe.
TEST(DynamicsRecords, EachEffectHasItsDocumentation)
{
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}
} // namespace
} // namespace taviromnivar::testing
