// What every resonant filter shows a host: its registry record, its documentation text,
// the template texts, and its parameters' names, defaults, displays and typed values.
#include "unit/EffectTestSupport.h"

#include "host/effects/xyzfilters/LPremVaebliand.h"
#include "host/effects/xyzfilters/LZaekias2.h"
#include "host/effects/xyzfilters/QGreinPapulm.h"
#include "host/effects/xyzfilters/TSnotux.h"

#include <gtest/gtest.h>

#include <string>

namespace taviromnivar::testing
{
namespace
{
// One row per filter, 24 in all, and the one list that both XyzRecords loops walk, so a new filter
// gets its registration and documentation checks by gaining a row here. The third column runs from
// 484 to 507 with no value used twice. The fifth agrees with the parameter sets further down:
// TZaekias has 5 here and indexes 0 to 4 there, so adding a parameter means changing both places.
const RecordCase kRecords[] = {
    {"TSnotux",
     "XYZ Filters",
     503,
     true,
     4,
     "2022-11-21",
     {"Recommended", "Latest"},
     "TSnotux is a distorted digital EQ, inspired by retro sampler DSP."},
    {"TBoagraem",
     "XYZ Filters",
     504,
     true,
     4,
     "2022-11-21",
     {"Recommended", "Latest"},
     "TBoagraem is a distorted digital EQ, inspired by retro sampler DSP."},
    {"TVaebliand",
     "XYZ Filters",
     505,
     true,
     4,
     "2022-11-21",
     {"Recommended", "Latest"},
     "TVaebliand is a distorted digital EQ, inspired by retro sampler DSP."},
    {"TPapulm",
     "XYZ Filters",
     506,
     true,
     4,
     "2022-11-21",
     {"Recommended", "Latest"},
     "TPapulm is a distorted digital EQ, not as glitchy as the others."},
    {"TZaekias",
     "XYZ Filters",
     507,
     true,
     5,
     "2022-11-21",
     {"Recommended", "Latest"},
     "TZaekias is distorted staggered bandpasses, for extreme soundmangling."},
    {"QSnotux",
     "XYZ Filters",
     495,
     true,
     6,
     "2022-11-21",
     {"Recommended", "Latest"},
     "QSnotux is soft and smooth to nasty, edgy texture-varying filtering."},
    {"QBoagraem",
     "XYZ Filters",
     497,
     true,
     6,
     "2022-11-21",
     {"Recommended", "Latest"},
     "QBoagraem is soft and smooth to nasty, edgy texture-varying filtering."},
    {"QVaebliand",
     "XYZ Filters",
     499,
     true,
     6,
     "2022-11-21",
     {"Recommended", "Latest"},
     "QVaebliand is soft and smooth to nasty, edgy texture-varying filtering."},
    {"QPapulm",
     "XYZ Filters",
     501,
     true,
     6,
     "2022-11-21",
     {"Recommended", "Latest"},
     "QPapulm is soft and smooth to nasty, edgy texture-varying filtering."},
    {"QGreinSnotux",
     "XYZ Filters",
     496,
     true,
     6,
     "2023-10-01",
     {},
     "QGreinSnotux is soft and smooth to nasty, edgy texture-varying filtering, no control smoothing."},
    {"QGreinBoagraem",
     "XYZ Filters",
     498,
     true,
     6,
     "2023-10-01",
     {},
     "QGreinBoagraem is soft and smooth to nasty, edgy texture-varying filtering, no control smoothing."},
    {"QGreinVaebliand",
     "XYZ Filters",
     500,
     true,
     6,
     "2023-10-01",
     {},
     "QGreinVaebliand is soft and smooth to nasty, edgy texture-varying filtering, no control smoothing."},
    {"QGreinPapulm",
     "XYZ Filters",
     502,
     true,
     6,
     "2023-10-01",
     {},
     "QGreinPapulm is soft and smooth to nasty, edgy texture-varying filtering, no control smoothing."},
    {"LSnotux",
     "XYZ Filters",
     490,
     true,
     4,
     "2022-11-21",
     {},
     "LSnotux is a bandpass made to sound and act like the Emu e6400 Ultra bandpass."},
    {"LBoagraem",
     "XYZ Filters",
     491,
     true,
     4,
     "2022-11-21",
     {},
     "LBoagraem is a highpass made to sound and act like the Emu e6400 Ultra highpass."},
    {"LVaebliand",
     "XYZ Filters",
     492,
     true,
     4,
     "2022-11-21",
     {},
     "LVaebliand is a lowpass made to sound and act like the Emu e6400 Ultra lowpass."},
    {"LPapulm",
     "XYZ Filters",
     493,
     true,
     4,
     "2022-11-21",
     {},
     "LPapulm is a notch filter made to sound and act like the Emu e6400 Phaser."},
    {"LSnotux2",
     "XYZ Filters",
     485,
     true,
     4,
     "2022-11-21",
     {"Basic", "Recommended", "Latest"},
     "LSnotux2 acts more like the Emu e6400 Ultra bandpass in motion, with control smoothing."},
    {"LBoagraem2",
     "XYZ Filters",
     486,
     true,
     4,
     "2022-11-21",
     {"Basic", "Recommended", "Latest"},
     "LBoagraem2 acts more like the Emu e6400 Ultra highpass in motion, with control smoothing."},
    {"LVaebliand2",
     "XYZ Filters",
     487,
     true,
     4,
     "2022-11-21",
     {"Basic", "Recommended", "Latest"},
     "LVaebliand2 acts more like the Emu e6400 Ultra lowpass in motion, with control smoothing."},
    {"LPapulm2",
     "XYZ Filters",
     488,
     true,
     4,
     "2022-11-21",
     {"Basic", "Recommended", "Latest"},
     "LPapulm2 acts more like the Emu e6400 Ultra phaser in motion, with control smoothing."},
    {"LZaekias",
     "XYZ Filters",
     494,
     true,
     5,
     "2022-11-21",
     {},
     "LZaekias is an Emu e6400 style Tavirro Zaekias filter."},
    {"LZaekias2",
     "XYZ Filters",
     489,
     true,
     5,
     "2022-11-21",
     {"Basic", "Recommended", "Latest"},
     "LZaekias2 is an Emu e6400 style Tavirro Zaekias filter, with control smoothing."},
    {"LPremVaebliand",
     "XYZ Filters",
     484,
     true,
     6,
     "2026-02-14",
     {"Latest"},
     "LPremVaebliand is like if an e6400 went insane and grew shark teeth."},
};

// Walks the whole registration list once for each row, since a lookup that stopped at the first
// match could not notice a second record under the same name.
TEST(XyzRecords, EveryFilterRegistersItsRecordOnce)
{
    for (const RecordCase& c : kRecords)
    {
        // Starts again at zero for each row, so that one filter's matches cannot make up for
        // another's absence.
        int found = 0;
        for (const TavirRegistry::tqReg& record : TavirRegistry::pendingRegistrations())
            if (record.name == c.name)
            {
                ++found;
                // Sits inside the match, so that every record under the name is checked,
                // duplicates included. A failed EXPECT lets the loop go on, and the streamed name
                // tells which filter it was.
                EXPECT_EQ(record.alphaIndex, -1) << c.name;
            }
        // Catches both directions: 0 means the filter never registered, 2 or more that it did so
        // repeatedly. Without this count an unregistered filter would pass, because the index
        // check above would simply never run.
        EXPECT_EQ(found, 1) << c.name;
    }
    // The loop reads nothing of a row but its name; the other columns are handed over here with
    // the whole table.
    expectRecords(kRecords);
}

// Takes the expected text from the same description column that goes to expectRecords, so a
// reworded description is edited in one place for both tests.
TEST(XyzRecords, EveryFilterHasItsDocumentation)
{
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// Needs real objects rather than names, which is why the headers of just these four filters are
// included; the other tests reach the filters through strings. The sample takes one filter each
// from the T, Q, smoothed L and LPrem groups.
TEST(XyzRecords, TemplateTexts)
{
    // The temporary unique_ptr lives until the end of the full statement, so the reference made
    // from it stays valid for the whole call and the filter is destroyed right after.
    expectTemplateTexts(*std::make_unique<TSnotux::TSnotux>(), "tavirro TSnotux");
    expectTemplateTexts(*std::make_unique<QGreinPapulm::QGreinPapulm>(), "tavirro QGreinPapulm");
    expectTemplateTexts(*std::make_unique<LZaekias2::LZaekias2>(), "tavirro LZaekias2");
    expectTemplateTexts(*std::make_unique<LPremVaebliand::LPremVaebliand>(), "tavirro LPremVaebliand");
}

// Each family's parameter set, checked on every member.
struct FamilyParams
{
    // Holds pointers, not copies of the text; the callers pass string literals, which last as long
    // as the program.
    std::vector<const char*> members;
    std::vector<ParamCase> params; // effect left empty, filled per member
};

// Expands one parameter set over its members: the eight Q filters with six parameters give 48
// cases. An empty member list would check nothing and still pass.
void expectFamily(const FamilyParams& family)
{
    for (const char* member : family.members)
    {
        // A fresh copy for each member, because the family is const and its rows must keep their
        // blank effect for the next one.
        std::vector<ParamCase> cases = family.params;
        // Must come before expectParameters, as until then no row says which filter it belongs to.
        for (ParamCase& c : cases) c.effect = member;
        expectParameters(cases);
    }
}

// The seven families together name each of the 24 filters in kRecords once. Displays are compared
// as text: four decimals behind two spaces, so 0.5 is "  0.5000".
TEST(XyzParameters, NamesDefaultsAndDisplays)
{
    expectFamily({{"TSnotux"},
                  {{"", 0, "Gain", "", 0.5f, "  0.5000", true},
                   {"", 1, "Freq", "", 0.5f, "  0.5000", true},
                   {"", 2, "Nuke", "", 0.0f, "  0.0000", true},
                   {"", 3, "Dry/Wet", "", 1.0f, "  1.0000", true}}});
    // Apart from TSnotux only because "Freq" starts at 1.0 here instead of 0.5.
    expectFamily({{"TBoagraem", "TVaebliand", "TPapulm"},
                  {{"", 0, "Gain", "", 0.5f, "  0.5000", true},
                   {"", 1, "Freq", "", 1.0f, "  1.0000", true},
                   {"", 2, "Nuke", "", 0.0f, "  0.0000", true},
                   {"", 3, "Dry/Wet", "", 1.0f, "  1.0000", true}}});
    // Two frequencies in place of one push "Nuke" to index 3 and "Dry/Wet" to 4.
    expectFamily({{"TZaekias"},
                  {{"", 0, "Gain", "", 0.5f, "  0.5000", true},
                   {"", 1, "First", "", 0.5f, "  0.5000", true},
                   {"", 2, "Last", "", 0.5f, "  0.5000", true},
                   {"", 3, "Nuke", "", 0.0f, "  0.0000", true},
                   {"", 4, "Dry/Wet", "", 1.0f, "  1.0000", true}}});
    // The QGrein filters share this set with the plain Q ones, so a default changed in one group
    // alone means splitting the family.
    expectFamily({{"QSnotux", "QBoagraem", "QVaebliand", "QPapulm", "QGreinSnotux", "QGreinBoagraem",
                   "QGreinVaebliand", "QGreinPapulm"},
                  {{"", 0, "Gain", "", 0.1f, "  0.1000", true},
                   {"", 1, "Freq", "", 0.5f, "  0.5000", true},
                   {"", 2, "Reson8", "", 0.1f, "  0.1000", true},
                   {"", 3, "ResEdge", "", 0.1f, "  0.1000", true},
                   {"", 4, "Output", "", 1.0f, "  1.0000", true},
                   {"", 5, "Dry/Wet", "", 1.0f, "  1.0000", true}}});
    expectFamily({{"LSnotux", "LBoagraem", "LVaebliand", "LPapulm", "LSnotux2", "LBoagraem2", "LVaebliand2",
                   "LPapulm2"},
                  {{"", 0, "Input", "", 0.1f, "  0.1000", true},
                   {"", 1, "Freq", "", 0.5f, "  0.5000", true},
                   {"", 2, "Output", "", 1.0f, "  1.0000", true},
                   {"", 3, "Poles", "", 0.5f, "  0.5000", true}}});
    expectFamily({{"LZaekias", "LZaekias2"},
                  {{"", 0, "Input", "", 0.1f, "  0.1000", true},
                   {"", 1, "First", "", 0.5f, "  0.5000", true},
                   {"", 2, "Last", "", 0.5f, "  0.5000", true},
                   {"", 3, "Poles", "", 0.5f, "  0.5000", true},
                   {"", 4, "Dry/Wet", "", 1.0f, "  1.0000", true}}});
    expectFamily({{"LPremVaebliand"},
                  {{"", 0, "Cutoff", "", 0.5f, "  0.5000", true},
                   {"", 1, "Over", "", 0.0f, "  0.0000", true},
                   {"", 2, "Under", "", 1.0f, "  1.0000", true},
                   {"", 3, "Meltdwn", "", 0.0f, "  0.0000", true},
                   {"", 4, "Drive", "", 0.1f, "  0.1000", true},
                   {"", 5, "Output", "", 1.0f, "  1.0000", true}}});
}

// The display shows the stored value unscaled, even beyond 0..1.
const DisplayCase kDisplays[] = {
    {"TPapulm", 1, 0.25f, "  0.2500"},       {"QGreinSnotux", 3, 0.0f, "  0.0000"},
    {"LSnotux2", 0, 1.0f, "  1.0000"},       {"LZaekias", 4, 0.123456f, "  0.1235"},
    {"LPremVaebliand", 3, 2.5f, "  2.5000"}, {"TZaekias", 5, 0.5f, "untouched"},
};

TEST(XyzParameters, DisplaysShowTheStoredValue)
{
    // 0.123456 must come out rounded to "  0.1235", not cut to 0.1234. TZaekias ends at index 4,
    // so index 5 is one past its last parameter and the expected text is "untouched".
    expectDisplays(kDisplays);
}

// Typed text becomes the value unchanged, without clamping; no number, no change.
const TypedCase kTyped[] = {
    {"TSnotux", 2, "0.75", true, 0.75f},       {"TZaekias", 4, " 1.5 dry", true, 1.5f},
    {"QPapulm", 3, "-0.25", true, -0.25f},     {"LBoagraem", 1, "0.3", true, 0.3f},
    {"LZaekias2", 0, "abc", false, 0.0f},      {"LPremVaebliand", 5, "2", true, 2.0f},
    {"LPremVaebliand", 6, "0.5", false, 0.0f}, {"QGreinVaebliand", -1, "0.5", false, 0.0f},
};

// Reading skips a leading space and stops at the first character that is no number, so " 1.5 dry"
// gives 1.5. Indexes 6 of LPremVaebliand, one past its last, and -1 are paired with the readable
// "0.5", so that only the index can be the cause of the refusal.
TEST(XyzParameters, TypedTextIsStoredUnscaled)
{
    // -9 is equal to no value in kTyped, which keeps it distinct from any number a row can yield.
    expectTypedTexts(kTyped, -9.0f);
}
} // namespace
} // namespace taviromnivar::testing
