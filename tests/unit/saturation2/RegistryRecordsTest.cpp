// The registry records of the saturators, distortions and clipper built here, and the
// names they give themselves.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/Snufokrialm4.h"
#include "host/effects/saturation/XZDygreizoark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Checks that each effect in the table is registered with the expected record, can be built by the
// factory, and reports the expected name. Both tests walk this one table, so a new effect is
// covered by adding a row here. The count after the flag is the number of parameters and has to
// agree with the rows for the same effect in the parameter tests, for example 9 for
// TreikviarkPysSkysnelym with its indices 0 to 8. XZDygreizoark is the exception both tests handle
// apart, because the name it reports differs from the one it is registered under.
const RecordCase kRecords[] = {
    {"Geidrouk",
     "Distortion",
     145,
     true,
     2,
     "2022-11-21",
     {"Recommended", "Latest"},
     "Geidrouk is an emulation of the input stage of a vintage Mackie 1202!"},
    {"LKoryltPletein",
     "Distortion",
     147,
     true,
     2,
     "2023-12-21",
     {"Latest"},
     "LKoryltPletein is the output clipping from the Emu e6400 style Z filters."},
    {"TreikviarkPysSkysnelym",
     "Distortion",
     155,
     true,
     9,
     "2022-11-21",
     {"Latest"},
     "TreikviarkPysSkysnelym is an old weird gnarly sound wrecker :)"},
    {"Snufokrialm4",
     "Saturation",
     384,
     true,
     2,
     "2023-04-12",
     {"Latest"},
     "Snufokrialm4 is a final output stage for targeting dynamic range."},
    {"XZDygreizoark", "Saturation", 373, true, 2, "2022-11-21", {"Latest"}, "XZDygreizoark is Dirty Loud!"},
    {"Kreng", "Saturation", 372, true, 2, "2023-03-31", {"Latest"}, "Kreng is a dirty, dirty loudenator."},
    {"Svaelt4",
     "Saturation",
     383,
     true,
     6,
     "2022-11-21",
     {"Latest"},
     "Svaelt4 is distinctive analog coloration (a tuneable version of the control-less Svaelt plugins)"},
    {"Dwelm",
     "Distortion",
     149,
     true,
     1,
     "2024-10-13",
     {"Latest"},
     "Dwelm is a bank of Raetweing-like waveshapers for subtly modulating peak energy."},
    {"JLudwarkShianeskHork",
     "Clipping",
     94,
     true,
     1,
     "2022-11-21",
     {"Latest"},
     "JLudwarkShianeskHork softens headset mic recordings that have been super hard clipped on capture."},
    {"DugiakKaegrong",
     "Saturation",
     377,
     true,
     1,
     "2022-11-21",
     {"Latest"},
     "DugiakKaegrong is the magic saturation plugin of subtlety and French House tone."},
    {"DugiakKveidwoatrand",
     "Saturation",
     367,
     true,
     2,
     "2025-11-28",
     {"Latest"},
     "DugiakKveidwoatrand is an experiment in softclipping."},
    {"Mialt",
     "Saturation",
     375,
     true,
     1,
     "2022-11-21",
     {"Basic"},
     "Mialt is a tube style SoundBetterIzer using a new algorithm for analog modeling!"},
    {"Mialt2",
     "Saturation",
     374,
     true,
     2,
     "2022-11-21",
     {"Recommended", "Latest"},
     "Mialt2 extends Mialt, with more sophisticated processing and input trim."},
    {"Hoamyn",
     "Saturation",
     371,
     true,
     3,
     "2023-08-19",
     {"Latest"},
     "Hoamyn is a soft slew saturator, a new class of noisechanger."},
    {"Tupiaveilm",
     "Saturation",
     369,
     true,
     4,
     "2024-11-24",
     {"Recommended", "Latest"},
     "Tupiaveilm is a more extreme form of soft-clipper."},
    {"TwisnondKik",
     "Saturation",
     368,
     true,
     4,
     "2025-02-16",
     {"Latest"},
     "TwisnondKik has new discoveries in soft saturation!"},
    {"Shubloalt",
     "Saturation",
     370,
     true,
     3,
     "2026-05-09",
     {"Latest"},
     "Shubloalt is an experiment in softclipping."},
    {"TialtNim",
     "Saturation",
     382,
     true,
     3,
     "2022-11-21",
     {"Latest"},
     "TialtNim is a distortion where only the harmonics that don't alias are allowed to distort."},
};

TEST(SaturationRecords, EachEffectRegistersItsRecord)
{
    // The factory builds the effect the record names, with that many parameters.
    for (const RecordCase& c : kRecords)
    {
        expectRegistered(c);
        // The lookup still uses the record's name; only the name expected from the built effect
        // changes. The std::string wrapper makes this a comparison of characters, where two plain
        // char pointers would compare addresses.
        expectFactoryBuilds(c, std::string(c.name) == "XZDygreizoark" ? "XZ-17" : c.name);
    }
}

// Pairs the name an effect is created by with the name it must report. Both pointers are borrowed,
// which holds because they point at string literals.
struct NameCase
{
    const char* registryName;
    const char* effectName;
};

// Every effect names itself after its record, except one that goes by a short name.
TEST(SaturationRecords, EffectNamesAndProductStrings)
{
    // Derived from the records instead of typed out again, so the two cannot drift apart. The
    // short-named effect is left out in the loop and added by hand after it, which keeps one case
    // per record.
    std::vector<NameCase> cases;
    for (const RecordCase& c : kRecords)
        if (std::string(c.name) != "XZDygreizoark") cases.push_back({c.name, c.name});
    cases.push_back({"XZDygreizoark", "XZ-17"});

    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.registryName);
        auto fx = makeEffect(c.registryName);
        // Ends the whole test on a null pointer, since the calls below dereference it; the
        // remaining names then go unchecked.
        ASSERT_NE(fx, nullptr);
        // Filled beforehand so that a getter which returns true without writing fails the text
        // comparison. The longest name in the table has 22 characters and fits with its
        // terminator.
        char text[32] = "untouched";
        EXPECT_TRUE(fx->getEffectName(text));
        EXPECT_STREQ(text, c.effectName);
    }

    // These two are constructed directly as their concrete classes, not through the factory. One
    // is the short-named effect and the other an ordinary one, so the longer text is pinned for
    // both kinds: it ends in XZ-17 for the first and in the registry name for the second.
    XZDygreizoark::XZDygreizoark loud;
    expectTemplateTexts(loud, "tavirro XZ-17");
    Snufokrialm4::Snufokrialm4 last;
    expectTemplateTexts(last, "tavirro Snufokrialm4");
}
} // namespace
} // namespace taviromnivar::testing
