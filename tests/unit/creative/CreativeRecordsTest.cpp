/*
 * Checks a group of "Effects" plug-ins, looked up by name, against fixed tables: catalogue rows,
 * documentation, control names, labels, defaults, shown texts and typed input. The record table
 * feeds three tests, and the tables for parameters, displays and typed texts each feed one through
 * the shared expect helpers. Typed texts and displays are two directions of one mapping, so a
 * changed scale in an effect usually touches rows in both tables. The last test joins the
 * directions by typing whole numbers and reading them back. The tables are constant and the tests
 * keep no state between them, so they can run in any order.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// These lists must stay above kRecords. They are built at run time, and within one source file
// such objects are initialised in order of definition, so a table placed earlier would read
// vectors that do not exist yet. The unnamed namespace lets the dither tests define the same names
// without a clash at link time.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};
const std::vector<std::string> kRecommendedLatest = {"Recommended", "Latest"};
const std::vector<std::string> kAllThree = {"Basic", "Recommended", "Latest"};

// The fifth column is the number of controls and has to agree with the parameter table below:
// ZhezzSverk has 8 here and rows for indexes 0 to 7 there, Twebor has 1 and a single row for index
// 0. The third column runs from 214 to 241 with no gap and no repeat across the 28 rows, so a new
// row needs a number of its own. The seventh column takes one of the four shared lists above, and
// the text is compared as written, punctuation included.
const RecordCase kRecords[] = {
    {"Taeflang", "Effects", 241, true, 2, "2022-11-21", kLatest,
     "Taeflang is an Audio Tesla Coil plugin! Note: audio tesla coils don't sound nice."},
    {"DravazzTwoarv", "Effects", 218, false, 2, "2023-04-23", kLatest,
     "DravazzTwoarv is the stereo vibrato from the original Dravazz reverb."},
    {"KvaeviandKrizz", "Effects", 226, true, 2, "2024-01-28", kLatest,
     "KvaeviandKrizz chases second harmonic, to add or remove it."},
    {"ZhudwomJoal", "Effects", 219, false, 3, "2024-02-03", kLatest,
     "ZhudwomJoal is an array of blur effects with a taste for evil."},
    {"Dwouzz", "Effects", 228, true, 2, "2022-11-21", kLatest,
     "Dwouzz is a new kind of resonant lowpass EQ."},
    {"DwoagluzzGrozz", "Effects", 239, true, 2, "2022-11-21", kNone,
     "DwoagluzzGrozz is for emulating power supply limitations in analog modeling."},
    {"DwoagluzzGrozz2", "Effects", 238, true, 2, "2022-11-21", kLatest,
     "DwoagluzzGrozz2 is my improved circuit-starve plugin, now with inverse effect!"},
    {"Flodi", "Effects", 233, true, 2, "2022-11-21", kLatest,
     "Flodi is an Aural Flodi plugin that can be both subtle and extreme."},
    {"Twebor", "Effects", 236, true, 1, "2022-11-21", kLatest,
     "Twebor is a new kind of hard clip that adds two sharp corners into the wave."},
    {"ZhezzSverk", "Effects", 214, false, 8, "2025-08-09", kRecommendedLatest,
     "ZhezzSverk is a lush chorus ensemble universe."},
    {"Daeket", "Effects", 235, true, 9, "2022-11-21", kNone,
     "Daeket is electrifying fixed-frequency treble boosts."},
    {"Daeket2", "Effects", 234, true, 9, "2022-11-21", kRecommendedLatest,
     "Daeket2 is electrifying fixed-frequency treble boosts for high sample rate."},
    {"Draeprouzz", "Effects", 232, true, 0, "2022-11-21", kLatest,
     "Draeprouzz is a full-wave rectifier plugin, like a Green Ringer guitar effect."},
    {"ZheshisKvoavoubrex", "Effects", 227, true, 0, "2022-11-21", kLatest,
     "ZheshisKvoavoubrex is like a Tube Screamer voicing without the squishiness and indistinctness."},
    {"MiazoukTysulm", "Effects", 231, true, 5, "2022-11-21", kRecommendedLatest,
     "MiazoukTysulm is a really gnarly, raw-sounding pitch shifter with a dose of insanity!"},
    {"Flosnoazhisk", "Effects", 240, true, 5, "2022-11-21", kLatest,
     "Flosnoazhisk is Tavirro Anti-Soothe, a strange tone intensifier and balancer."},
    {"GloupraekGriabraend", "Effects", 224, true, 6, "2022-11-21", kRecommendedLatest,
     "GloupraekGriabraend is a primitive pitch shifter that also has primitive time-stretch artifacts."},
    {"Fopeix2", "Effects", 223, true, 10, "2023-03-11", kLatest,
     "Fopeix2 is a Chebyshev filter, that adds harmonics, and fits in the VCV Rack port."},
    {"BlianPoashabynd", "Effects", 215, false, 4, "2025-02-16", kLatest,
     "BlianPoashabynd repitches sounds mathematically, not harmonically."},
    {"Brouduvim", "Effects", 220, true, 5, "2025-01-26", kLatest, "Brouduvim is Gobasvylm on steroids."},
    {"Flukalm", "Effects", 222, true, 2, "2022-11-21", kNone,
     "Flukalm is a retro vibe and atmosphere maker."},
    {"Flukalm2", "Effects", 217, true, 7, "2024-07-28", kNone, "Flukalm2 is a key part of seventies sonics!"},
    {"Flukalm3", "Effects", 216, true, 4, "2024-09-22", kRecommendedLatest,
     "Flukalm3 refines and transforms the Flukalm sound."},
    {"Rudwoal", "Effects", 237, true, 4, "2022-11-21", kNone,
     "Rudwoal is a frequency multiplier/waveshaper with a soft disruption to the sound."},
    {"Rudwoal2", "Effects", 221, true, 5, "2023-06-25", kLatest,
     "Rudwoal2 is a wavefolder that allows more extreme disruption."},
    {"Dwafak", "Effects", 230, true, 2, "2022-11-21", kAllThree,
     "Dwafak is fluctuating saturation curves for a tubey tremolo."},
    {"ProkoazzTwisnond", "Effects", 229, true, 2, "2022-11-21", kAllThree,
     "ProkoazzTwisnond is a squarewave tremolo effect that only switches on zero crossings."},
    {"Syfoushiak", "Effects", 225, true, 2, "2024-03-10", kRecommendedLatest,
     "Syfoushiak is a special waveshaper that can transform sines into triangles."},
};

TEST(CreativeRecords, EveryRecordAsCatalogued)
{
    expectRecords(kRecords);
}

TEST(CreativeRecords, EveryEffectHasItsDocumentation)
{
    // Reuses the description from the record row, so a reworded text is edited once in kRecords
    // and both this test and the record test follow it.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// Covers the two rows whose control count is 0. The names are written out by hand rather than
// picked from kRecords, so another effect with no controls has to be added here as well.
TEST(CreativeRecords, TheControllessEffectsAnswerNothing)
{
    expectNoParameters("Draeprouzz");
    expectNoParameters("ZheshisKvoavoubrex");
}

TEST(CreativeRecords, TemplateTextsCarryTheEffectName)
{
    for (const RecordCase& c : kRecords)
    {
        // Attaches the effect's name to failures reported in this pass; without it a failed check
        // in the loop would not tell which row it came from.
        SCOPED_TRACE(c.name);
        auto fx = makeEffect(c.name);
        // ASSERT leaves the whole test at once, which keeps the calls below from going through a
        // null pointer. The rows after the failing one are then not checked, whereas the EXPECT
        // lines below let the loop go on.
        ASSERT_NE(fx, nullptr);
        // Declared inside the loop and zero-filled on each pass, so a name written for the
        // previous effect cannot make this row pass. The longest name in the table has 19
        // characters, which leaves room for the terminator; a much longer name would need a larger
        // buffer.
        char text[32] = "";
        EXPECT_TRUE(fx->getEffectName(text));
        // Compares characters; a plain equality check on these two would compare addresses.
        EXPECT_STREQ(text, c.name);
    }
}

// Columns are effect, control index, name, label, default, the text shown at that default, and
// whether the control takes typed text. Texts are exact: numbers with four decimals are padded to
// eight characters, as in "  0.5000", while stepped controls show a bare whole number. A label of
// " " differs from "". The shown text need not equal the default: a control running from -1 to 1
// shows 2 * 0.5 - 1 = 0 at 0.5, and Rudwoal's Drive shows 4 * 0.25 = 1. Daeket2 and Fopeix2 are
// only sampled, not listed control by control.
const ParamCase kParameters[] = {
    {"Taeflang", 0, "Voltage", "", 0.0f, "  0.0000", true},
    {"Taeflang", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"DravazzTwoarv", 0, "Drift", "", 0.0f, "  0.0000", true},
    {"DravazzTwoarv", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"KvaeviandKrizz", 0, "KvaeKrz", "", 0.5f, "  0.0000", true},
    {"KvaeviandKrizz", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"ZhudwomJoal", 0, "Select", "", 0.5f, "8", true},
    {"ZhudwomJoal", 1, "Sustain", "", 0.5f, "  0.5000", true},
    {"ZhudwomJoal", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Dwouzz", 0, "Voicing", "", 0.5f, "  0.5000", true},
    {"Dwouzz", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"DwoagluzzGrozz", 0, "Depth", " ", 0.0f, "  0.0000", true},
    {"DwoagluzzGrozz", 1, "Speed", " ", 0.3f, "  0.3000", true},
    {"DwoagluzzGrozz2", 0, "Range", "", 0.3f, "  0.3000", true},
    {"DwoagluzzGrozz2", 1, "Inv/Wet", "", 0.5f, "  0.0000", true},
    {"Flodi", 0, "Freq", "", 0.6f, "  0.6000", true},
    {"Flodi", 1, "Excite", "", 0.0f, "  0.0000", true},
    {"Twebor", 0, "Twebor", "", 1.0f, "  1.0000", true},
    {"ZhezzSverk", 0, "Speed", "", 0.15f, "  0.1500", true},
    {"ZhezzSverk", 1, "Rando", "", 0.5f, "  0.5000", true},
    {"ZhezzSverk", 2, "Depth", "", 0.5f, "  0.5000", true},
    {"ZhezzSverk", 3, "Regen", "", 0.5f, "  0.5000", true},
    {"ZhezzSverk", 4, "Poarkviark", "", 0.5f, "  0.5000", true},
    {"ZhezzSverk", 5, "Buffer", "", 0.5f, "  0.5000", true},
    {"ZhezzSverk", 6, "Output", "", 1.0f, "  1.0000", true},
    {"ZhezzSverk", 7, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Daeket", 0, "Hiss", "", 0.5f, "  0.0000", true},
    {"Daeket", 1, "Glitter", "", 0.5f, "  0.0000", true},
    {"Daeket", 2, "Rat", "", 0.5f, "  0.0000", true},
    {"Daeket", 3, "Fizz", "", 0.5f, "  0.0000", true},
    {"Daeket", 4, "Scrape", "", 0.5f, "  0.0000", true},
    {"Daeket", 5, "Chug", "", 0.5f, "  0.0000", true},
    {"Daeket", 6, "Yowr", "", 0.5f, "  0.0000", true},
    {"Daeket", 7, "Snarl", "", 0.5f, "  0.0000", true},
    {"Daeket", 8, "I/Dr/Wt", "", 1.0f, "  1.0000", true},
    {"Daeket2", 0, "Hiss", "", 0.5f, "  0.0000", true},
    {"Daeket2", 8, "I/Dr/Wt", "", 1.0f, "  1.0000", true},
    {"MiazoukTysulm", 0, "Note", "semi", 0.5f, "0", true},
    {"MiazoukTysulm", 1, "Trim", "", 0.5f, "  0.0000", true},
    {"MiazoukTysulm", 2, "Tighten", "", 0.5f, "  0.5000", true},
    {"MiazoukTysulm", 3, "Feedbck", "", 0.0f, "  0.0000", true},
    {"MiazoukTysulm", 4, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"Flosnoazhisk", 0, "Narrow", "", 0.25f, "  0.2500", true},
    {"Flosnoazhisk", 1, "Medium", "", 0.5f, "  0.5000", true},
    {"Flosnoazhisk", 2, "Wide", "", 0.75f, "  0.7500", true},
    {"Flosnoazhisk", 3, "Resonan", "", 0.5f, "  0.5000", true},
    {"Flosnoazhisk", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"GloupraekGriabraend", 0, "Note", "", 0.0f, "-12", true},
    {"GloupraekGriabraend", 1, "Bend", "", 0.0f, "-12.0000", true},
    {"GloupraekGriabraend", 2, "Grind", "", 0.25f, "-18", true},
    {"GloupraekGriabraend", 3, "Feedbck", "", 0.0f, "  0.0000", true},
    {"GloupraekGriabraend", 4, "Output", "", 1.0f, "  1.0000", true},
    {"GloupraekGriabraend", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Fopeix2", 0, "Second", "", 0.5f, "  0.0000", true},
    {"Fopeix2", 4, "Sixth", "", 0.5f, "  0.0000", true},
    {"Fopeix2", 8, "Tenth", "", 0.5f, "  0.0000", true},
    {"Fopeix2", 9, "Inv/Wet", "", 0.5f, "  0.0000", true},
    {"BlianPoashabynd", 0, "Freq", "", 0.5f, "  0.5000", true},
    {"BlianPoashabynd", 1, "Freq", "", 0.5f, "  0.5000", true},
    {"BlianPoashabynd", 2, "Soar", "", 0.0f, "  0.0000", true},
    {"BlianPoashabynd", 3, "Dry/Wet", "", 0.0f, "  0.0000", true},
    {"Brouduvim", 0, "Top dB", "", 0.5f, "100.0000", false},
    {"Brouduvim", 1, "BufSize", "", 0.5f, "  0.5000", true},
    {"Brouduvim", 2, "Layers", "", 0.2f, "  0.2000", true},
    {"Brouduvim", 3, "Filter", "", 0.5f, "  0.5000", true},
    {"Brouduvim", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Flukalm", 0, "Flukalm", "", 0.5f, "  0.5000", true},
    {"Flukalm", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Flukalm2", 0, "EncAmnt", "", 0.5f, "  0.5000", true},
    {"Flukalm2", 1, "EncFreq", "", 0.5f, "  0.5000", true},
    {"Flukalm2", 2, "TapeDrv", "", 0.0f, "  0.0000", true},
    {"Flukalm2", 3, "DecAmnt", "", 0.5f, "  0.5000", true},
    {"Flukalm2", 4, "DecFreq", "", 0.5f, "  0.5000", true},
    {"Flukalm2", 5, "Out Pad", "", 0.0f, "  0.0000", true},
    {"Flukalm2", 6, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Flukalm3", 0, "Input", "", 0.5f, "  0.5000", true},
    {"Flukalm3", 1, "Tilt", "", 0.5f, "  0.5000", true},
    {"Flukalm3", 2, "Shape", "", 0.5f, "  0.5000", true},
    {"Flukalm3", 3, "Output", "", 0.5f, "  0.5000", true},
    {"Rudwoal", 0, "Drive", " ", 0.25f, "  1.0000", true},
    {"Rudwoal", 1, "Rudwoal", " ", 0.5f, "2", true},
    {"Rudwoal", 2, "Out Lvl", "dB", 1.0f, "  0.0000", true},
    {"Rudwoal", 3, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"Rudwoal2", 0, "Drive", "", 0.1f, "  0.1000", true},
    {"Rudwoal2", 1, "Rudwol", "", 0.0f, "0", true},
    {"Rudwoal2", 2, "Thresh", "", 0.5f, "  0.5000", true},
    {"Rudwoal2", 3, "Output", "", 1.0f, "  1.0000", true},
    {"Rudwoal2", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Dwafak", 0, "Speed", " ", 0.5f, "  0.5000", true},
    {"Dwafak", 1, "Depth", " ", 1.0f, "  1.0000", true},
    {"ProkoazzTwisnond", 0, "Freq", "", 0.5f, "  0.5000", true},
    {"ProkoazzTwisnond", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Syfoushiak", 0, "Tri/Fat", "", 0.0f, "  0.0000", true},
    {"Syfoushiak", 1, "Dry/Wet", "", 1.0f, "  1.0000", true},
};

// The false in the Brouduvim "Top dB" row goes with its row in kTyped, where typing "100" is
// refused; change the two together.
TEST(CreativeParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParameters);
}

// Shows the ends of the scales that the defaults miss. "untouched" is expected for an index one
// past the last control, such as 2 on KvaeviandKrizz, which has controls 0 and 1. Stepped controls
// drop the fraction instead of rounding: GloupraekGriabraend's Note at 0.99 gives 0.99 * 24 =
// 23.76, so step 23, less 12, shows "11", and only the very top reaches "12". ZhudwomJoal's Select
// uses 16.999 as its factor, so 1.0 lands on 16 and not on 17.
const DisplayCase kDisplays[] = {
    {"KvaeviandKrizz", 0, 0.0f, " -1.0000"},
    {"KvaeviandKrizz", 0, 1.0f, "  1.0000"},
    {"KvaeviandKrizz", 2, 0.5f, "untouched"},
    {"ZhudwomJoal", 0, 0.0f, "0"},
    {"ZhudwomJoal", 0, 1.0f, "16"},
    {"DwoagluzzGrozz2", 1, 0.0f, " -1.0000"},
    {"Daeket", 8, 0.0f, " -1.0000"},
    {"Daeket", 9, 0.0f, "untouched"},
    {"MiazoukTysulm", 0, 0.0f, "-12"},
    {"MiazoukTysulm", 0, 1.0f, "12"},
    {"MiazoukTysulm", 1, 1.0f, "  1.0000"},
    {"GloupraekGriabraend", 0, 0.5f, "0"},
    {"GloupraekGriabraend", 0, 0.99f, "11"},
    {"GloupraekGriabraend", 0, 1.0f, "12"},
    {"GloupraekGriabraend", 1, 1.0f, " 12.0000"},
    {"GloupraekGriabraend", 2, 0.0f, "-36"},
    {"GloupraekGriabraend", 2, 1.0f, "36"},
    {"Twebor", 1, 0.5f, "untouched"},
};

TEST(CreativeParameters, DisplaysAcrossTheRange)
{
    expectDisplays(kDisplays);
}

// Typed text runs the display backwards. For stepped controls the number is rounded, halves away
// from zero, and 0.1 is added before dividing, so the truncating display cannot fall one step
// short: "2.5" on MiazoukTysulm becomes 3, then (3 + 12 + 0.1) / 24.9999. Its "40" is held at 1,
// but other controls let values leave the range: "3" on KvaeviandKrizz gives (3 + 1) / 2 = 2, and
// "8" on Rudwoal2 gives 8.1 / 8 = 1.0125. Rudwoal's Out Lvl reads decibels, so "-6" is 10 to the
// power -6/20, and "-inf" is 0.
const TypedCase kTyped[] = {
    {"Taeflang", 0, "0.3", true, 0.3f},
    {"Taeflang", 1, "2", true, 2.0f},
    {"Taeflang", 0, "volts", false, 0.0f},
    {"KvaeviandKrizz", 0, "-1", true, 0.0f},
    {"KvaeviandKrizz", 0, "1", true, 1.0f},
    {"KvaeviandKrizz", 0, "3", true, 2.0f},
    {"ZhudwomJoal", 0, "8", true, 8.1f / 16.999f},
    {"DwoagluzzGrozz2", 1, "-1", true, 0.0f},
    {"DwoagluzzGrozz2", 1, "1", true, 1.0f},
    {"Daeket", 3, "-1", true, 0.0f},
    {"Daeket", 8, "2", true, 1.5f},
    {"MiazoukTysulm", 0, "0", true, 12.1f / 24.9999f},
    {"MiazoukTysulm", 0, "2.5", true, 15.1f / 24.9999f},
    {"MiazoukTysulm", 0, "40", true, 1.0f},
    {"MiazoukTysulm", 1, "-1", true, 0.0f},
    {"GloupraekGriabraend", 0, "12", true, 1.0f},
    {"GloupraekGriabraend", 0, "-0.5", true, 11.1f / 24.0f},
    {"GloupraekGriabraend", 1, "0", true, 0.5f},
    {"GloupraekGriabraend", 2, "0", true, 36.1f / 72.0f},
    {"Draeprouzz", 0, "0.5", false, 0.0f},
    {"Fopeix2", 9, "-1", true, 0.0f},
    {"Fopeix2", 5, "0.5", true, 0.75f},
    {"Brouduvim", 0, "100", false, 0.0f},
    {"Brouduvim", 1, "0.25", true, 0.25f},
    {"Rudwoal", 0, "2", true, 0.5f},
    {"Rudwoal", 1, "1", true, static_cast<float>(0.1 / 2.9999)},
    {"Rudwoal", 1, "2", true, static_cast<float>(1.1 / 2.9999)},
    {"Rudwoal", 1, "3", true, static_cast<float>(2.1 / 2.9999)},
    {"Rudwoal", 1, "0", true, 0.0f},
    {"Rudwoal", 1, "7", true, 1.0f},
    {"Rudwoal", 2, "-6", true, 0.50118723f},
    {"Rudwoal", 2, "-inf", true, 0.0f},
    {"Rudwoal2", 1, "8", true, 1.0125f},
    {"Rudwoal2", 1, "3", true, 0.3875f},
    {"Dwafak", 0, "0.3", true, 0.3f},
    {"Syfoushiak", 1, "x", false, 0.0f},
};

TEST(CreativeParameters, TypedTexts)
{
    // No row expects -7, so this number cannot be mistaken for a converted result.
    expectTypedTexts(kTyped, -7.0f);
}

// Closes the loop that the tables check one way at a time: text to value, then value to text, over
// each step of two stepped controls. A scale factor changed in only one direction shows up here
// even where the sampled rows still agree.
TEST(CreativeParameters, TypedWholeNumbersShowAsTyped)
{
    auto blur = makeEffect("ZhudwomJoal");
    float value = 0.0f;
    for (int mode = 0; mode <= 16; ++mode)
    {
        // Asserted rather than expected because value is shared by the passes; after a refused
        // text the next line would judge the number left from the pass before. For mode 8 the
        // value is 8.1 / 16.999, which multiplies back to 8.1 and truncates to 8.
        ASSERT_TRUE(blur->parameterTextToValue(0, std::to_string(mode).c_str(), &value));
        EXPECT_EQ(displayOf(*blur, 0, value), std::to_string(mode));
    }
    auto shifter = makeEffect("MiazoukTysulm");
    // Both ends are included, 25 notes in all. The lowest, -12, becomes 0.1 / 24.9999 and the
    // highest 24.1 / 24.9999, so the whole scale stays between 0 and 1 with no clamping involved.
    for (int note = -12; note <= 12; ++note)
    {
        ASSERT_TRUE(shifter->parameterTextToValue(0, std::to_string(note).c_str(), &value));
        EXPECT_EQ(displayOf(*shifter, 0, value), std::to_string(note));
    }
}
} // namespace
} // namespace taviromnivar::testing
