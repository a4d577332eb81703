// The registry rows, parameter tables, display texts and typed-text rules of the subtle
// analogue colourings, as the host and the editor read them.
#include "AllSubtletyEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// The collection lists that several rows share. They have to stay above kRecords, which is
// initialised from them: objects of one source file are set up in the order they are defined.
// Lists that occur once, such as the one for Hoblalm, are written out in their row.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};
const std::vector<std::string> kRecommendedLatest = {"Recommended", "Latest"};

// One row for each of the twenty effects. The third column uses every number from 397 to 416 once,
// so a duplicate there is a slip. The fifth is the number of controls and has to agree with
// kParamCases: Zhysviblae has 6 and fills indices 0 to 5 there. The five effects with 0 controls
// are the ones named in EffectsWithoutControlsAnswerNothing.
const RecordCase kRecords[] = {
    {"Zhysviblae", "Subtlety", 400, false, 6, "2025-01-05", kNone,
     "Zhysviblae is Tavirro style, and can do things nothing else can!"},
    {"Zhysviblae2", "Subtlety", 398, false, 7, "2025-03-17", kRecommendedLatest,
     "Zhysviblae2 is Tavirro style, and can do elliptical EQ now!"},
    {"Svaelt", "Subtlety", 414, true, 0, "2022-11-21", kNone,
     "Svaelt is classic Tavirro subtle analog modeling."},
    {"FlaepyndSvaelt", "Subtlety", 415, true, 0, "2022-11-21", kNone,
     "FlaepyndSvaelt is more of a transistory, rock desk analog modeling."},
    {"MialtSvaelt", "Subtlety", 416, true, 0, "2022-11-21", kNone,
     "MialtSvaelt is a tube recording console type tone coloring."},
    {"Skork", "Subtlety", 402, true, 0, "2022-11-21", kLatest,
     "Skork is a treble softening experiment gone strangely awry :)"},
    {"Skeizeigrom",
     "Subtlety",
     409,
     true,
     0,
     "2022-11-21",
     {"Basic", "Latest"},
     "Skeizeigrom is a subtle and sophisticated analogifier."},
    {"Propyr", "Subtlety", 413, true, 3, "2022-11-21", kNone,
     "Propyr models the types of distortion you'll find in transformers."},
    {"Propyr2", "Subtlety", 408, true, 3, "2022-11-21", kLatest,
     "Propyr2 is a transformer overdrive emulator."},
    {"LiaheizzByfaezzDrytwon", "Subtlety", 412, true, 4, "2022-11-21", kRecommendedLatest,
     "LiaheizzByfaezzDrytwon is unusual analog modeling effects."},
    {"Hoblalm",
     "Subtlety",
     405,
     true,
     1,
     "2023-08-19",
     {"Basic", "Recommended", "Latest"},
     "Hoblalm is where you can find super-clean second harmonic."},
    {"DugiakBryr", "Subtlety", 407, true, 1, "2022-11-21", kNone,
     "DugiakBryr is a subtle tone shaper and warmth adder."},
    {"DugiakBryr2",
     "Subtlety",
     406,
     true,
     2,
     "2022-11-21",
     {"Basic"},
     "DugiakBryr2 adds dual dry/wet controls for each side of the waveform."},
    {"DugiakBryr3", "Subtlety", 397, true, 1, "2026-08-16", kRecommendedLatest,
     "DugiakBryr3 is a subtle tone shaper and warmth adder."},
    {"Gobasvylm", "Subtlety", 401, true, 1, "2024-03-10", kRecommendedLatest,
     "Gobasvylm models air under intense loudness."},
    {"Fliboudror", "Subtlety", 399, true, 1, "2025-09-14", kRecommendedLatest,
     "Fliboudror combines air modeling with tape-style overdrive."},
    {"Traeboarv", "Subtlety", 404, true, 3, "2023-08-12", kRecommendedLatest,
     "Traeboarv is an Tavirrosized take on the waveshapers in Oxford Inflator."},
    {"Traflour", "Subtlety", 403, true, 2, "2022-11-21", kRecommendedLatest,
     "Traflour is an asymmetrical waveshaper for peak manipulating."},
    {"LehakKvameind", "Subtlety", 410, true, 2, "2022-11-21", kLatest,
     "LehakKvameind is a phase rotator/allpass filter."},
    {"Jiasiask", "Subtlety", 411, true, 3, "2022-11-21", kLatest,
     "Jiasiask puts the guts back into overloudenated audio!"},
};

TEST(SubtletyRecords, EachEffectRegistersItsRecordAndItsFactoryBuildsIt)
{
    expectRecords(kRecords);
}

TEST(SubtletyRecords, EachEffectHasItsDocumentationText)
{
    // The expected text is the last column of the same row, so the description in the record and
    // the documentation are held to one string and have to change together.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// The product string, vendor, version, category, program and capability words of the
// template, for every class.
template <class... Effects> void expectTemplateOfEach()
{
    (
        [](const char* name)
        {
            // The fold over the comma operator calls this lambda once per type, in the order of
            // the list. The pack is expanded in the body as well as in the argument, so the object
            // built and the name traced belong to the same effect.
            SCOPED_TRACE(name);
            // The instance is destroyed when the lambda returns, so only one effect built here is
            // alive at a time.
            auto fx = std::make_unique<Effects>();
            // The expected product string is the class name behind a lower-case prefix, for
            // example "tavirro Propyr2".
            expectTemplateTexts(*fx, std::string("tavirro ") + name);
            char word[32] = "x2in2out";
            EXPECT_EQ(fx->canDo(word), 1);
            char other[32] = "midiProgramNames";
            // An unsupported word gets a definite -1, not the 0 that would leave the question
            // open.
            EXPECT_EQ(fx->canDo(other), -1);
        }(Effects::effectName),
        ...);
}

TEST(SubtletyRecords, TemplateTextsAndCapabilities)
{
    // The types are listed by hand because a template cannot take them from the names in kRecords.
    // A new effect therefore has to be added here as well as to the table, or its template texts
    // go untested.
    expectTemplateOfEach<
        Zhysviblae::Zhysviblae, Zhysviblae2::Zhysviblae2, Svaelt::Svaelt, FlaepyndSvaelt::FlaepyndSvaelt,
        MialtSvaelt::MialtSvaelt, Skork::Skork, Skeizeigrom::Skeizeigrom, Propyr::Propyr, Propyr2::Propyr2,
        LiaheizzByfaezzDrytwon::LiaheizzByfaezzDrytwon, Hoblalm::Hoblalm, DugiakBryr::DugiakBryr,
        DugiakBryr2::DugiakBryr2, DugiakBryr3::DugiakBryr3, Gobasvylm::Gobasvylm, Fliboudror::Fliboudror,
        Traeboarv::Traeboarv, Traflour::Traflour, LehakKvameind::LehakKvameind, Jiasiask::Jiasiask>();
}

// Each row gives the effect, the control's index, name, unit label and default, the text shown at
// that default, and whether typed text is accepted. The shown text is not always the raw value:
// Core DC maps 0..1 to -1..1, so 0.5 shows 0.0000, and Top dB shows 70 + 70 * 0.5 = 105. The rows
// marked false are the controls that show a word instead of a number. The label of LehakKvameind
// is one space, not an empty string.
const ParamCase kParamCases[] = {
    {"Zhysviblae", 0, "Glue", "", 0.0f, "  0.0000", true},
    {"Zhysviblae", 1, "Scope", "", 0.5f, "  0.5000", true},
    {"Zhysviblae", 2, "Skronk", "", 0.5f, "  0.5000", true},
    {"Zhysviblae", 3, "Girth", "", 0.5f, "  0.5000", true},
    {"Zhysviblae", 4, "Drive", "", 0.5f, "  0.5000", true},
    {"Zhysviblae", 5, "Dither", "", 1.0f, "Bypass", false},
    {"Zhysviblae2", 0, "Gaesvou", "", 0.0f, "  0.0000", true},
    {"Zhysviblae2", 1, "Glue", "", 0.0f, "  0.0000", true},
    {"Zhysviblae2", 2, "Scope", "", 0.5f, "  0.5000", true},
    {"Zhysviblae2", 3, "Skronk", "", 0.5f, "  0.5000", true},
    {"Zhysviblae2", 4, "Girth", "", 0.5f, "  0.5000", true},
    {"Zhysviblae2", 5, "Drive", "", 0.5f, "  0.5000", true},
    {"Zhysviblae2", 6, "Dither", "", 1.0f, "Bypass", false},
    {"Propyr", 0, "Saturat", "", 0.0f, "  0.0000", true},
    {"Propyr", 1, "Core DC", "", 0.5f, "  0.0000", true},
    {"Propyr", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Propyr2", 0, "Saturate", "", 0.0f, "  0.0000", true},
    {"Propyr2", 1, "Cheapness", "", 0.0f, "  0.0000", true},
    {"Propyr2", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"LiaheizzByfaezzDrytwon", 0, "Triode", "", 0.0f, "  0.0000", true},
    {"LiaheizzByfaezzDrytwon", 1, "Clas AB", "", 0.0f, "  0.0000", true},
    {"LiaheizzByfaezzDrytwon", 2, "Clas B", "", 0.0f, "  0.0000", true},
    {"LiaheizzByfaezzDrytwon", 3, "Dry/Wet", "", 0.0f, "  0.0000", true},
    {"Hoblalm", 0, "Hoblalm", "", 0.0f, "  0.0000", true},
    {"DugiakBryr", 0, "Polarity", "", 0.0f, "Normal", false},
    {"DugiakBryr2", 0, "Dry/Pos", "", 0.0f, "  0.0000", true},
    {"DugiakBryr2", 1, "Dry/Neg", "", 0.0f, "  0.0000", true},
    {"DugiakBryr3", 0, "Asym", "", 0.5f, "  0.5000", true},
    {"Gobasvylm", 0, "Top dB", "dB", 0.5f, "105.0000", true},
    {"Fliboudror", 0, "More", "", 0.0f, "  0.0000", true},
    {"Traeboarv", 0, "Drive", "", 0.5f, "  0.5000", true},
    {"Traeboarv", 1, "Curve", "", 0.5f, "  0.5000", true},
    {"Traeboarv", 2, "Effect", "", 1.0f, "  1.0000", true},
    {"Traflour", 0, "Traflour", "", 0.5f, "  0.5000", true},
    {"Traflour", 1, "Neg/Pos", "", 0.5f, "  0.5000", true},
    {"LehakKvameind", 0, "Lehak Kvameind", " ", 0.0f, "  0.0000", true},
    {"LehakKvameind", 1, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"Jiasiask", 0, "Jiasiask", "", 0.5f, "  0.5000", true},
    {"Jiasiask", 1, "Output", "", 1.0f, "  1.0000", true},
    {"Jiasiask", 2, "Dry/Wet", "", 1.0f, "  1.0000", true},
};

// The 40 rows equal the sum of the control counts in kRecords, so every control of every effect is
// covered.
TEST(SubtletyParameters, NamesLabelsDefaultsAndWhichTakeTypedText)
{
    expectParameters(kParamCases);
}

const DisplayCase kDisplayCases[] = {
    // The six word-length positions start at k / 5.999.
    {"Zhysviblae", 5, 0.0f, "Snoum"},          {"Zhysviblae", 5, 0.1666f, "Snoum"},
    {"Zhysviblae", 5, 0.16670f, "SkawVorbul"}, {"Zhysviblae", 5, 0.3333f, "SkawVorbul"},
    {"Zhysviblae", 5, 0.33339f, "JMRRDw"},     {"Zhysviblae", 5, 0.5f, "JMRRDw"},
    {"Zhysviblae", 5, 0.50009f, "JeingDw"},    {"Zhysviblae", 5, 0.6667f, "JeingDw"},
    {"Zhysviblae", 5, 0.66678f, "GTTZ"},       {"Zhysviblae", 5, 0.8334f, "GTTZ"},
    {"Zhysviblae", 5, 0.83348f, "Bypass"},     {"Zhysviblae", 5, 1.5f, "untouched"},
    {"Zhysviblae", 5, -0.5f, "untouched"},     {"Zhysviblae2", 6, 0.0f, "Snoum"},
    {"Zhysviblae2", 6, 0.7f, "GTTZ"},          {"Zhysviblae2", 0, 0.25f, "  0.2500"},
    {"Propyr", 1, 0.0f, " -1.0000"},           {"Propyr", 1, 1.0f, "  1.0000"},
    {"Propyr", 1, 0.75f, "  0.5000"},          {"Propyr", 0, 0.3f, "  0.3000"},
    {"DugiakBryr", 0, 0.5f, "Normal"},         {"DugiakBryr", 0, 0.5002f, "Normal"},
    {"DugiakBryr", 0, 0.5003f, "Inverse"},     {"DugiakBryr", 0, 1.0f, "Inverse"},
    {"DugiakBryr", 0, 1.2f, "untouched"},      {"DugiakBryr", 0, -0.2f, "Normal"}, // truncated toward zero
    {"DugiakBryr", 0, -0.6f, "untouched"},     {"Gobasvylm", 0, 0.0f, " 70.0000"},
    {"Gobasvylm", 0, 1.0f, "140.0000"},        {"Gobasvylm", 0, 0.25f, " 87.5000"},
    {"Hoblalm", 0, 0.95f, "  0.9500"},
};

TEST(SubtletyParameters, DisplayTexts)
{
    expectDisplays(kDisplayCases);
}

// Each row gives the text, whether it is accepted and the control value it becomes, the inverse of
// the display mapping. Core DC takes (t + 1) / 2, so -3 becomes -1; Top dB takes (t - 70) / 70, so
// 0 becomes -1 and 105 becomes 0.5, with a trailing unit ignored. Refused are text without a
// number, controls that show words, and indices past the last control, such as 6 on Zhysviblae or
// 0 on Svaelt.
const TypedCase kTypedCases[] = {
    {"Zhysviblae", 0, "0.25", true, 0.25f},  {"Zhysviblae", 4, "2", true, 2.0f}, // not clamped
    {"Zhysviblae", 5, "0.5", false, 0.0f},   {"Zhysviblae", 0, "glue", false, 0.0f},
    {"Zhysviblae", 6, "0.5", false, 0.0f},   {"Zhysviblae2", 0, "-0.5", true, -0.5f},
    {"Zhysviblae2", 5, "0.75", true, 0.75f}, {"Zhysviblae2", 6, "1", false, 0.0f},
    {"Propyr", 1, "0", true, 0.5f},          {"Propyr", 1, "1", true, 1.0f},
    {"Propyr", 1, "-3", true, -1.0f},        {"Propyr", 0, "0.5", true, 0.5f},
    {"Propyr2", 1, "1.5", true, 1.5f},       {"LiaheizzByfaezzDrytwon", 3, "0.4", true, 0.4f},
    {"Hoblalm", 0, "7", true, 7.0f},         {"DugiakBryr", 0, "1", false, 0.0f},
    {"DugiakBryr2", 1, "0.3", true, 0.3f},   {"DugiakBryr3", 0, "0", true, 0.0f},
    {"Gobasvylm", 0, "140", true, 1.0f},     {"Gobasvylm", 0, "70", true, 0.0f},
    {"Gobasvylm", 0, "0", true, -1.0f},      {"Gobasvylm", 0, "105 dB", true, 0.5f},
    {"Gobasvylm", 0, "loud", false, 0.0f},   {"Fliboudror", 0, "0.9", true, 0.9f},
    {"Traeboarv", 2, "0.5", true, 0.5f},     {"Traflour", 1, "0.1", true, 0.1f},
    {"LehakKvameind", 0, "0.5", true, 0.5f}, {"Jiasiask", 1, "2", true, 2.0f},
    {"Svaelt", 0, "0.5", false, 0.0f},
};

// Results outside 0..1 are expected here, so code that receives a typed value cannot assume that
// range.
TEST(SubtletyParameters, TypedTextIsMappedBackWithoutClamping)
{
    // The lowest value in the table is -1, so -9 cannot be confused with a mapped result.
    expectTypedTexts(kTypedCases, -9.0f);
}

TEST(SubtletyParameters, EffectsWithoutControlsAnswerNothing)
{
    // These names have to match the rows of kRecords whose control count is 0; an effect that
    // gains a control moves from here to kParamCases.
    for (const char* name : {"Svaelt", "FlaepyndSvaelt", "MialtSvaelt", "Skork", "Skeizeigrom"})
        expectNoParameters(name);
}
} // namespace
} // namespace taviromnivar::testing
