// The registry records, parameter tables, value texts and documentation of the cabinet
// simulators, bass amplifiers and guitar conditioners.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// These two lists must stay above kRecords, which reads them: objects at this level are
// initialised in the order of their definitions.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};

// The fifth value is the parameter count, and the tables below depend on it. Troam has 6, so its
// rows in kParamCases run from 0 to 5, and index 6 serves as the first one out of range in
// kDisplays and kTyped. A new parameter means changing all of them together.
const RecordCase kRecords[] = {
    {"Troam", "Amp Sims", 39, true, 6, "2022-11-21", kNone,
     "Troam is an Tavirro guitar speaker cabinet simulator."},
    {"ZhosPlam", "Amp Sims", 41, true, 4, "2022-11-21", kLatest,
     "ZhosPlam is an old plugin with new tweaks, that gives some bass guitar tones."},
    {"ZhosKaegrong", "Amp Sims", 40, true, 5, "2022-11-21", kLatest,
     "ZhosKaegrong is an old secret weapon, like a kind of bass amp."},
    {"Troam2", "Amp Sims", 27, true, 2, "2025-09-20", kLatest,
     "Troam2 uses really phasey filters to be a speaker cabinet simulator."},
    {"Treiroar", "Amp Sims", 35, true, 0, "2024-05-25", kLatest,
     "Treiroar is an aggressive Kalman bandpass with evil in its heart."},
    {"MaesiamSaejoazz",
     "Amp Sims",
     25,
     true,
     10,
     "2025-11-07",
     {"Recommended", "Latest"},
     "MaesiamSaejoazz is a very flexible compressed DI conditioner."},
    {"MaesiamZheshis2", "Amp Sims", 26, true, 10, "2025-07-27", kLatest,
     "MaesiamZheshis2 is a wilder MaesiamZheshis."},
    {"KveimalZheshis",
     "Amp Sims",
     28,
     true,
     10,
     "2025-04-19",
     {"Basic", "Recommended", "Latest"},
     "KveimalZheshis is a supremely adaptable instrument amp."},
    {"KveimalSaejoazz", "Amp Sims", 29, true, 10, "2025-06-21", kLatest,
     "KveimalSaejoazz devours all mix space."},
    {"MaesiamZheshis",
     "Amp Sims",
     30,
     true,
     10,
     "2025-05-10",
     {"Basic", "Recommended"},
     "MaesiamZheshis is a supremely compressible instrument amp."},
};

TEST(CabinetRecords, EachEffectIsRegisteredAsGiven)
{
    expectRecords(kRecords);
}

TEST(CabinetRecords, EachEffectHasItsDocumentation)
{
    // The name and description come from kRecords, so the registry and the documentation are held
    // to the same wording, and a changed description has to be changed in both.
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

// Names, defaults and the display at the default of every parameter.
const ParamCase kParamCases[] = {
    {"Troam", 0, "CabType", "", 0.0f, "HPStack", false},
    {"Troam", 1, "Intense", "", 0.66f, "  0.6600", true},
    {"Troam", 2, "Rm Loud", "", 0.33f, "  0.3300", true},
    {"Troam", 3, "CabSize", "", 0.66f, "  0.6600", true},
    {"Troam", 4, "OffAxis", "", 0.33f, "  0.3300", true},
    {"Troam", 5, "Output", "", 0.5f, "  0.5000", true},
    {"ZhosPlam", 0, "High", "", 0.75f, "  0.7500", true},
    {"ZhosPlam", 1, "Dry", "", 0.0f, "  0.0000", true},
    {"ZhosPlam", 2, "Dub", "", 0.75f, "  0.7500", true},
    {"ZhosPlam", 3, "Sub", "", 0.0f, "  0.0000", true},
    {"ZhosKaegrong", 0, "Presnce", "", 0.5f, "  0.5000", true},
    {"ZhosKaegrong", 1, "High", "", 0.5f, "  0.5000", true},
    {"ZhosKaegrong", 2, "Mid", "", 0.5f, "  0.5000", true},
    {"ZhosKaegrong", 3, "Low", "", 0.5f, "  0.5000", true},
    {"ZhosKaegrong", 4, "Drive", "", 0.5f, "  0.5000", true},
    {"Troam2", 0, "Lowpass", "", 1.0f, "  1.0000", true},
    {"Troam2", 1, "Hipass", "", 0.0f, "  0.0000", true},
    {"MaesiamSaejoazz", 0, "Hell", "", 0.5f, "  0.5000", true},
    {"MaesiamSaejoazz", 1, "Fizz", "", 0.5f, "  0.5000", true},
    {"MaesiamSaejoazz", 2, "Pick", "", 0.5f, "  0.5000", true},
    {"MaesiamSaejoazz", 3, "Satan", "", 0.5f, "  0.5000", true},
    {"MaesiamSaejoazz", 4, "Danger", "", 0.5f, "  0.5000", true},
    {"MaesiamSaejoazz", 5, "Crtical", "", 0.5f, "  0.5000", true},
    {"MaesiamSaejoazz", 6, "H Meat", "", 0.5f, "  0.5000", true},
    {"MaesiamSaejoazz", 7, "L Meat", "", 0.5f, "  0.5000", true},
    {"MaesiamSaejoazz", 8, "Swing", "", 0.5f, "  0.5000", true},
    {"MaesiamSaejoazz", 9, "Rarely", "", 0.5f, "  0.5000", true},
    {"KveimalSaejoazz", 0, "Hell", "", 0.5f, "  0.5000", true},
    {"KveimalSaejoazz", 9, "Rarely", "", 0.5f, "  0.5000", true},
    {"MaesiamZheshis", 0, "Compres", "", 0.5f, "  0.5000", true},
    {"MaesiamZheshis", 1, "Presnce", "", 0.8f, nullptr, true},
    {"MaesiamZheshis", 2, "High", "", 0.7f, nullptr, true},
    {"MaesiamZheshis", 3, "Mid", "", 0.5f, nullptr, true},
    {"MaesiamZheshis", 4, "Low", "", 0.7f, nullptr, true},
    {"MaesiamZheshis", 5, "Sub", "", 0.4f, nullptr, true},
    {"MaesiamZheshis", 6, "HSpeakr", "", 0.8f, nullptr, true},
    {"MaesiamZheshis", 7, "LSpeakr", "", 0.4f, nullptr, true},
    {"MaesiamZheshis", 8, "Speed", "", 0.3f, nullptr, true},
    {"MaesiamZheshis", 9, "Output", "", 1.0f, "  1.0000", true},
    {"MaesiamZheshis2", 0, "Compres", "", 0.6f, nullptr, true},
    {"MaesiamZheshis2", 8, "Speed", "", 0.8f, nullptr, true},
    {"MaesiamZheshis2", 9, "Output", "", 0.8f, nullptr, true},
    {"KveimalZheshis", 0, "Drive", "", 0.6f, nullptr, true},
    {"KveimalZheshis", 1, "Presnce", "", 0.5f, nullptr, true},
    {"KveimalZheshis", 2, "High", "", 0.8f, nullptr, true},
    {"KveimalZheshis", 3, "Mid", "", 0.6f, nullptr, true},
    {"KveimalZheshis", 4, "Low", "", 0.4f, nullptr, true},
    {"KveimalZheshis", 5, "Sub", "", 0.5f, nullptr, true},
    {"KveimalZheshis", 6, "HSpeakr", "", 0.7f, nullptr, true},
    {"KveimalZheshis", 7, "LSpeakr", "", 0.4f, nullptr, true},
    {"KveimalZheshis", 8, "Gate", "", 0.0f, "  0.0000", true},
    {"KveimalZheshis", 9, "Output", "", 0.7f, nullptr, true},
};

// Rows with nullptr state no display text. The others spell it out with its padding, so 0.66 is
// two spaces and 0.6600. The last value is false for Troam's CabType alone, the one parameter
// shown as a model name; kTyped also has it refuse a typed number.
TEST(CabinetParameters, NamesDefaultsAndDefaultDisplays)
{
    expectParameters(kParamCases);
}

// kParamCases lists only some rows for KveimalSaejoazz and MaesiamZheshis2. Comparing names index
// by index with MaesiamSaejoazz and MaesiamZheshis, which are listed in full, covers the names of
// the rest.
TEST(CabinetParameters, TheDeluxeConditionersShareOneNamingSet)
{
    auto maesiam = makeEffect("MaesiamSaejoazz");
    auto kveimal = makeEffect("KveimalSaejoazz");
    auto compressor = makeEffect("MaesiamZheshis");
    auto compressor2 = makeEffect("MaesiamZheshis2");
    // All four have 10 parameters in kRecords, so this visits every index.
    for (int32 i = 0; i < 10; ++i)
    {
        EXPECT_EQ(nameOf(*maesiam, i), nameOf(*kveimal, i)) << i;
        EXPECT_EQ(nameOf(*compressor, i), nameOf(*compressor2, i)) << i;
        // The defaults are compared for this pair's shared 0.5 only. The other two differ in
        // theirs: Compres is 0.5 in MaesiamZheshis and 0.6 in MaesiamZheshis2.
        EXPECT_EQ(kveimal->getParameter(i), 0.5f) << i;
    }
}

// The six CabType names change slightly above each sixth, as if the value were multiplied by a
// little less than 6 and cut to a whole number. With 5.999, 0.5 gives 2.9995 and so the third
// name, 0.6667 gives 3.9995 and the fourth, 0.6669 gives 4.0007 and the fifth, and 1.0 still gives
// the last. Values outside the list, such as 1.2 or -0.5, and indices out of range write nothing,
// so the text stays "untouched".
const DisplayCase kDisplays[] = {
    {"Troam", 0, 0.5f, "Boutiqe"},
    {"Troam", 0, 1.0f, "ZhosPlam"},
    {"Troam", 0, 0.1666f, "HPStack"},
    {"Troam", 0, 0.1668f, "Vintage"},
    {"Troam", 0, 0.3333f, "Vintage"},
    {"Troam", 0, 0.3335f, "Boutiqe"},
    {"Troam", 0, 0.6667f, "Large C"},
    {"Troam", 0, 0.6669f, "Small C"},
    {"Troam", 0, 0.8334f, "Small C"},
    {"Troam", 0, 0.8336f, "ZhosPlam"},
    {"Troam", 0, 1.2f, "untouched"},
    {"Troam", 0, -0.5f, "untouched"},
    {"Troam", 1, 0.66f, "  0.6600"},
    {"MaesiamSaejoazz", 0, 1.0f, "  1.0000"},
    {"KveimalZheshis", 9, 0.25f, "  0.2500"},
    {"ZhosPlam", 0, 1.5f, "  1.5000"},
    {"Troam2", 1, 0.125f, "  0.1250"},
    {"KveimalZheshis", 10, 0.5f, "untouched"},
    {"ZhosKaegrong", 5, 0.5f, "untouched"},
    {"Troam", 6, 0.5f, "untouched"},
    {"Troam2", 2, 0.5f, "untouched"},
    {"ZhosPlam", 4, 0.5f, "untouched"},
    {"MaesiamZheshis", -1, 0.5f, "untouched"},
};

TEST(CabinetParameters, DisplaysShowTheStoredValueOrTheModel)
{
    expectDisplays(kDisplays);
}

// The flag says whether the text is accepted, and the last number is the value it then gives.
// Numbers outside 0 to 1, such as -2 or 1.5, are accepted as they are. Refused are text that is no
// number, any index out of range, and CabType even for a valid number.
const TypedCase kTyped[] = {
    {"Troam", 0, "0.5", false, 0.0f},
    {"Troam", 5, "1.5", true, 1.5f},
    {"Troam", 1, "0.25", true, 0.25f},
    {"Troam", 6, "0.25", false, 0.0f},
    {"ZhosPlam", 3, "0.8", true, 0.8f},
    {"ZhosPlam", 4, "0.8", false, 0.0f},
    {"ZhosKaegrong", 4, "-2", true, -2.0f},
    {"ZhosKaegrong", 5, "0.1", false, 0.0f},
    {"Troam2", 0, "0.002", true, 0.002f},
    {"Troam2", 1, "x", false, 0.0f},
    {"MaesiamSaejoazz", 3, "0.25", true, 0.25f},
    {"MaesiamZheshis2", 9, "2", true, 2.0f},
    {"KveimalZheshis", 8, "words", false, 0.0f},
    {"KveimalSaejoazz", 10, "0.5", false, 0.0f},
    {"MaesiamZheshis", -1, "0.5", false, 0.0f},
};

TEST(CabinetParameters, TypedValuesAreStoredUnscaled)
{
    // No row of kTyped expects -3, so this value cannot be confused with a typed result.
    expectTypedTexts(kTyped, -3.0f);
}

// With a parameter count of 0 even index 0 is out of range, so Treiroar has a check of its own. In
// the loop of the next test, count - 1 would be -1 for it.
TEST(CabinetParameters, TreiroarHasNoParameters)
{
    expectNoParameters("Treiroar");
}

TEST(CabinetParameters, ValuesAreStoredUnclampedAndOtherIndicesIgnored)
{
    for (const char* name : {"Troam", "ZhosPlam", "ZhosKaegrong", "Troam2", "MaesiamSaejoazz",
                             "KveimalSaejoazz", "MaesiamZheshis", "MaesiamZheshis2", "KveimalZheshis"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        // Taken from the registry, so that count - 1 is the last valid index and count the first
        // invalid one for each effect, even after a parameter is added.
        const int32 count = recordOf(name)->paramCount;
        // 1.75 lies above 1 and is exact in binary, so the comparison below can be exact and would
        // show any clamping or scaling.
        fx->setParameter(count - 1, 1.75f);
        EXPECT_EQ(fx->getParameter(count - 1), 1.75f);
        fx->setParameter(count, 0.3f);
        fx->setParameter(-1, 0.3f);
        // Reading back 0 rather than 0.3 shows that the writes at both ends of the range were
        // dropped. The name and label calls likewise leave the caller's text alone instead of
        // giving an empty one.
        EXPECT_EQ(fx->getParameter(count), 0.0f);
        EXPECT_EQ(fx->getParameter(-1), 0.0f);
        EXPECT_EQ(nameOf(*fx, count), "untouched");
        EXPECT_EQ(labelOf(*fx, count), "untouched");
    }
}
} // namespace
} // namespace taviromnivar::testing
