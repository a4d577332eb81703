// The second group of console effects as the host core sees them: their registry
// records, the counts of the whole "Consoles" category, their parameter tables, their
// documentation texts and the per-sample frame they share.
#include "Consoles2Effects.h"
#include "unit/consoles/ConsoleTestSupport.h"

#include "host/Resources.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace taviromnivar
{
namespace
{
using namespace consoletest;

struct RecordRow
{
    const char* name;
    int32 qualityOrder;
    bool monoCapable;
    const char* description;
    int32 paramCount;
    const char* releaseDate;
    std::vector<std::string> collections;
};

const char* const kWKKrizz =
    "WKKrizz is Griasox5 and DugiakKaegrong, sittin\xE2\x80\x99 in a tree\xE2\x80\xA6 (i.e. both "
    "at once, on channels and buss)";
const char* const kWKKvoashaeng = "WKKvoashaeng is Griasox5 and DugiakKaegrong, sittin\xE2\x80\x99 in a "
                                  "tree\xE2\x80\xA6 (i.e. both at once, on channels and buss)";

const std::vector<RecordRow> kRecords = {
    {"Griasox0Krizz",
     117,
     false,
     "Griasox0Krizz is a radical, minimalist Griasox system.",
     2,
     "2023-05-13",
     {"Recommended"}},
    {"Griasox0Kvoashaeng",
     116,
     false,
     "Griasox0Kvoashaeng is a radical, minimalist Griasox system.",
     2,
     "2023-05-13",
     {"Recommended"}},
    {"Griasox4Krizz",
     139,
     true,
     "Griasox4Krizz is the original Tavirro ITB mixing system, a two-plugin mix buss replacement for DAWs.",
     1,
     "2022-11-21",
     {}},
    {"Griasox4Kvoashaeng",
     140,
     true,
     "Griasox4Kvoashaeng is the original Tavirro ITB mixing system, a two-plugin mix buss replacement for "
     "DAWs.",
     1,
     "2022-11-21",
     {}},
    {"Griasox9Krizz",
     97,
     false,
     "Griasox9Krizz is just the summing from GriasoxT.",
     2,
     "2024-03-30",
     {"Recommended", "Latest"}},
    {"Griasox9Kvoashaeng",
     98,
     false,
     "Griasox9Kvoashaeng is just the summing from GriasoxT.",
     2,
     "2024-05-19",
     {"Recommended", "Latest"}},
    {"GriasoxTNKrizz",
     99,
     false,
     "GriasoxTNKrizz is the Tavirro take on the Quad Eight console.",
     1,
     "2025-03-17",
     {"Recommended"}},
    {"GriasoxTNKvoashaeng",
     100,
     false,
     "GriasoxTNKvoashaeng is the Tavirro take on the Quad Eight console.",
     5,
     "2023-12-16",
     {"Recommended"}},
    {"GriasoxRPKrizz",
     101,
     false,
     "GriasoxRPKrizz is the initial, bright take on the MCI console.",
     1,
     "2023-11-26",
     {"Recommended"}},
    {"GriasoxRPKvoashaeng",
     102,
     false,
     "GriasoxRPKvoashaeng is the initial, bright take on the MCI console.",
     6,
     "2023-11-26",
     {"Recommended"}},
    {"GriasoxGFKrizz",
     103,
     false,
     "GriasoxGFKrizz goes for the tone shaping of the classic MCI console!",
     1,
     "2023-10-30",
     {}},
    {"GriasoxGFKvoashaeng",
     104,
     false,
     "GriasoxGFKvoashaeng goes for the tone shaping of the classic MCI console!",
     6,
     "2023-10-30",
     {}},
    {"Griasox5Krizz", 132, true, "Griasox5Krizz is a richer, warmer Griasox system.", 1, "2022-11-21", {}},
    {"Griasox5Kvoashaeng",
     133,
     true,
     "Griasox5Kvoashaeng is a richer, warmer Griasox system.",
     1,
     "2022-11-21",
     {}},
    {"Griasox5SnoumBind",
     134,
     true,
     "Griasox5SnoumBind is a richer, warmer Griasox system.",
     1,
     "2022-11-21",
     {}},
    {"R5PryrkKrizz",
     135,
     true,
     "R5PryrkKrizz is the original Griasox5 algorithm, with optional very gentle DC suppression.",
     1,
     "2022-11-21",
     {}},
    {"R5PryrkKvoashaeng",
     136,
     true,
     "R5PryrkKvoashaeng is the original Griasox5 algorithm, with optional very gentle DC suppression.",
     1,
     "2022-11-21",
     {}},
    {"GuzokvomKrizz",
     137,
     true,
     "GuzokvomKrizz is Griasox5 processing with powerful new acoustic distance effects.",
     1,
     "2022-11-21",
     {}},
    {"GuzokvomKvoashaeng",
     138,
     true,
     "GuzokvomKvoashaeng is Griasox5 processing with powerful new acoustic distance effects.",
     1,
     "2022-11-21",
     {}},
    {"WKKrizz", 130, true, kWKKrizz, 2, "2022-11-21", {}},
    {"WKKvoashaeng", 131, true, kWKKvoashaeng, 2, "2022-11-21", {}},
};

const TavirRegistry::tqReg* findRecord(const std::string& name)
{
    auto& reg = TavirRegistry::registry();
    const auto position = reg.find(name);
    return position ? &reg.registry[static_cast<std::size_t>(*position)] : nullptr;
}

TEST(Consoles2Registry, EveryRecordIsRegisteredExactly)
{
    for (const RecordRow& row : kRecords)
    {
        SCOPED_TRACE(row.name);
        const TavirRegistry::tqReg* record = findRecord(row.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->category, "Consoles");
        EXPECT_EQ(record->qualityOrder, row.qualityOrder);
        EXPECT_EQ(record->monoCapable, row.monoCapable);
        EXPECT_EQ(record->description, row.description);
        EXPECT_EQ(record->paramCount, row.paramCount);
        EXPECT_EQ(record->releaseDate, row.releaseDate);
        EXPECT_EQ(record->collections, row.collections);

        ASSERT_NE(record->factory, nullptr);
        auto fx = record->factory();
        char text[64] = {};
        EXPECT_TRUE(fx->getEffectName(text));
        EXPECT_STREQ(text, row.name);
        // The record's count and the instance's agree: the last index answers, the next not.
        std::strcpy(text, "untouched");
        fx->getParameterName(row.paramCount, text);
        EXPECT_STREQ(text, "untouched");
        fx->getParameterName(row.paramCount - 1, text);
        EXPECT_STRNE(text, "untouched");
    }
}

TEST(Consoles2Registry, TheConsolesCategoryIsComplete)
{
    auto& reg = TavirRegistry::registry();
    std::vector<int32> orders;
    int mono = 0;
    for (const auto& record : reg.registry)
        if (record.category == "Consoles")
        {
            orders.push_back(record.qualityOrder);
            if (record.monoCapable) ++mono;
            EXPECT_LE(record.paramCount, 10) << record.name; // so all of them are offered
        }
    ASSERT_EQ(orders.size(), 45u);
    EXPECT_EQ(mono, 35);
    std::sort(orders.begin(), orders.end());
    for (std::size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(orders[i], 97 + static_cast<int32>(i));
    ASSERT_EQ(reg.fxByCategoryAlpha.count("Consoles"), 1u);
    EXPECT_EQ(reg.fxByCategoryAlpha.at("Consoles").size(), 45u);
    const std::vector<std::string>& byQuality = reg.fxByCategoryQuality.at("Consoles");
    ASSERT_EQ(byQuality.size(), 45u);
    EXPECT_EQ(byQuality.front(), "Griasox9Krizz");
    EXPECT_EQ(byQuality.back(), "PlozezzGriasox");
}

TEST(Consoles2Registry, DocumentationTextsInTheirForm)
{
    const ResourceFilesystem docs = getDocResources();
    for (const RecordRow& row : kRecords)
    {
        SCOPED_TRACE(row.name);
        const std::string path = std::string("res/tqpdoc/") + row.name + ".txt";
        if (std::string(row.name) == "R5PryrkKvoashaeng")
        {
            EXPECT_FALSE(isResourceFile(docs, path)); // the one offered effect without a text
            continue;
        }
        ASSERT_TRUE(isResourceFile(docs, path));
        const auto [begin, end] = openResourceFile(docs, path);
        const std::string text(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end));
        const std::string heading = std::string("# ") + row.description + "\r\n\r\n";
        EXPECT_EQ(text.substr(0, heading.size()), heading);
        EXPECT_GT(text.size(), heading.size() + 100);
        std::size_t bareLineFeeds = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++bareLineFeeds;
        EXPECT_EQ(bareLineFeeds, 0u);
    }
}

// One row per parameter: what a host reads and types.
struct ParamRow
{
    const char* effect;
    int32 index;
    const char* name;
    const char* label;
    float defaultValue;
    const char* display; // at the default
    bool typeable;
};

const ParamRow kParamRows[] = {
    {"Griasox0Krizz", 0, "Vol", "", 0.5f, "  0.5000", true},
    {"Griasox0Krizz", 1, "Pan", "", 0.5f, "  0.5000", true},
    {"Griasox0Kvoashaeng", 0, "Vol", "", 0.5f, "  0.5000", true},
    {"Griasox0Kvoashaeng", 1, "Pan", "", 0.5f, "  0.5000", true},
    {"Griasox4Krizz", 0, "Trim", " ", 1.0f, "  1.0000", false},
    {"Griasox4Kvoashaeng", 0, "Trim", " ", 1.0f, "  1.0000", false},
    {"Griasox9Krizz", 0, "Pan", "", 0.5f, "  0.5000", true},
    {"Griasox9Krizz", 1, "Fader", "", 0.5f, "  0.5000", true},
    {"Griasox9Kvoashaeng", 0, "Pan", "", 0.5f, "  0.5000", true},
    {"Griasox9Kvoashaeng", 1, "Fader", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKrizz", 0, "Master", "", 1.0f, "  1.0000", true},
    {"GriasoxTNKvoashaeng", 0, "Treble", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKvoashaeng", 1, "Mid", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKvoashaeng", 2, "Bass", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKvoashaeng", 3, "Pan", "", 0.5f, "  0.5000", true},
    {"GriasoxTNKvoashaeng", 4, "Fader", "", 0.5f, "  0.5000", true},
    {"GriasoxRPKrizz", 0, "Master", "", 1.0f, "  1.0000", true},
    {"GriasoxRPKvoashaeng", 0, "Treble", "", 0.5f, "  0.5000", true},
    {"GriasoxRPKvoashaeng", 1, "MidFreq", "", 0.25f, "  0.2500", true},
    {"GriasoxRPKvoashaeng", 2, "MidPeak", "", 0.0f, "  0.0000", true},
    {"GriasoxRPKvoashaeng", 3, "Bass", "", 0.5f, "  0.5000", true},
    {"GriasoxRPKvoashaeng", 4, "Pan", "", 0.5f, "  0.5000", true},
    {"GriasoxRPKvoashaeng", 5, "Fader", "", 0.5f, "  0.5000", true},
    {"GriasoxGFKrizz", 0, "Master", "", 1.0f, "  1.0000", true},
    {"GriasoxGFKvoashaeng", 0, "Treble", "", 0.5f, "  0.5000", true},
    {"GriasoxGFKvoashaeng", 1, "MidFreq", "", 0.25f, "  0.2500", true},
    {"GriasoxGFKvoashaeng", 2, "MidPeak", "", 0.0f, "  0.0000", true},
    {"GriasoxGFKvoashaeng", 3, "Bass", "", 0.5f, "  0.5000", true},
    {"GriasoxGFKvoashaeng", 4, "Pan", "", 0.5f, "  0.5000", true},
    {"GriasoxGFKvoashaeng", 5, "Fader", "", 0.5f, "  0.5000", true},
    {"Griasox5Krizz", 0, "Input", "", 1.0f, "  1.0000", true},
    {"Griasox5Kvoashaeng", 0, "Input", "", 1.0f, "  1.0000", true},
    {"Griasox5SnoumBind", 0, "Input", "", 1.0f, "  1.0000", true},
    {"R5PryrkKrizz", 0, "Center", "", 0.0f, "  0.0000", true},
    {"R5PryrkKvoashaeng", 0, "Center", "", 0.0f, "  0.0000", true},
    {"GuzokvomKrizz", 0, "Input", "", 1.0f, "  1.0000", true},
    {"GuzokvomKvoashaeng", 0, "Input", "", 1.0f, "  1.0000", true},
    {"WKKrizz", 0, "Gain", "", 1.0f, "  1.0000", true},
    {"WKKrizz", 1, "Drive", "", 1.0f, "  1.0000", true},
    {"WKKvoashaeng", 0, "Gain", "", 1.0f, "  1.0000", true},
    {"WKKvoashaeng", 1, "Drive", "", 1.0f, "  1.0000", true},
};

TEST(Consoles2Registry, ParameterTables)
{
    std::set<std::string> covered;
    for (const ParamRow& row : kParamRows)
    {
        SCOPED_TRACE(std::string(row.effect) + " " + std::to_string(row.index));
        covered.insert(row.effect);
        auto fx = findRecord(row.effect)->factory();
        char text[32];
        fx->getParameterName(row.index, text);
        EXPECT_STREQ(text, row.name);
        fx->getParameterLabel(row.index, text);
        EXPECT_STREQ(text, row.label);
        EXPECT_EQ(fx->getParameter(row.index), row.defaultValue);
        fx->getParameterDisplay(row.index, text);
        EXPECT_STREQ(text, row.display);
        // Every display is the stored value itself, unscaled.
        fx->setParameter(row.index, 0.8125f);
        EXPECT_EQ(fx->getParameter(row.index), 0.8125f);
        fx->getParameterDisplay(row.index, text);
        EXPECT_STREQ(text, "  0.8125");
        fx->setParameter(row.index, 1.75f); // stored unclamped
        EXPECT_EQ(fx->getParameter(row.index), 1.75f);

        EXPECT_EQ(fx->canConvertParameterTextToValue(row.index), row.typeable);
        float value = 0.125f;
        EXPECT_EQ(fx->parameterTextToValue(row.index, " 0.35 dB", &value), row.typeable);
        EXPECT_EQ(value, row.typeable ? 0.35f : 0.125f); // typed numbers are stored as they are
        EXPECT_FALSE(fx->parameterTextToValue(row.index, "loud", &value));
        EXPECT_EQ(value, row.typeable ? 0.35f : 0.125f);
    }
    EXPECT_EQ(covered.size(), kRecords.size());
}

// The frame properties, checked on every effect of the group.
template <class Effect> class Consoles2Frame : public ::testing::Test
{
};

using Consoles2EffectTypes =
    ::testing::Types<Griasox0Krizz::Griasox0Krizz, Griasox0Kvoashaeng::Griasox0Kvoashaeng,
                     Griasox4Krizz::Griasox4Krizz, Griasox4Kvoashaeng::Griasox4Kvoashaeng,
                     Griasox9Krizz::Griasox9Krizz, Griasox9Kvoashaeng::Griasox9Kvoashaeng,
                     GriasoxTNKrizz::GriasoxTNKrizz, GriasoxTNKvoashaeng::GriasoxTNKvoashaeng,
                     GriasoxRPKrizz::GriasoxRPKrizz, GriasoxRPKvoashaeng::GriasoxRPKvoashaeng,
                     GriasoxGFKrizz::GriasoxGFKrizz, GriasoxGFKvoashaeng::GriasoxGFKvoashaeng,
                     Griasox5Krizz::Griasox5Krizz, Griasox5Kvoashaeng::Griasox5Kvoashaeng,
                     Griasox5SnoumBind::Griasox5SnoumBind, R5PryrkKrizz::R5PryrkKrizz,
                     R5PryrkKvoashaeng::R5PryrkKvoashaeng, GuzokvomKrizz::GuzokvomKrizz,
                     GuzokvomKvoashaeng::GuzokvomKvoashaeng, WKKrizz::WKKrizz, WKKvoashaeng::WKKvoashaeng>;
TYPED_TEST_SUITE(Consoles2Frame, Consoles2EffectTypes);

std::vector<double> testSignal(int n)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] = 0.6 * std::sin(0.37 * i) + 0.1 * std::cos(2.9 * i);
    return x;
}

TYPED_TEST(Consoles2Frame, SeedsAdvanceOncePerFrameInBothOperations)
{
    Seeded<TypeParam> fx64;
    runDouble(fx64, testSignal(37));
    EXPECT_EQ(fx64.seedL(), advanced(kSeedL, 37));
    EXPECT_EQ(fx64.seedR(), advanced(kSeedR, 37));
    Seeded<TypeParam> fx32;
    std::vector<float> block(37, 0.25f);
    runFloat(fx32, block, block);
    EXPECT_EQ(fx32.seedL(), advanced(kSeedL, 37));
    EXPECT_EQ(fx32.seedR(), advanced(kSeedR, 37));
}

TYPED_TEST(Consoles2Frame, ABlockOfNoFramesWritesNothingAndKeepsTheSeeds)
{
    Seeded<TypeParam> fx;
    double left = 0.25;
    double right = -0.25;
    double* channels[2] = {&left, &right};
    fx.processDoubleReplacing(channels, channels, 0);
    fx.processDoubleReplacing(channels, channels, -3);
    float leftF = 0.5f;
    float rightF = -0.5f;
    float* channelsF[2] = {&leftF, &rightF};
    fx.processReplacing(channelsF, channelsF, 0);
    EXPECT_EQ(left, 0.25);
    EXPECT_EQ(right, -0.25);
    EXPECT_EQ(leftF, 0.5f);
    EXPECT_EQ(rightF, -0.5f);
    EXPECT_EQ(fx.seedL(), kSeedL);
    EXPECT_EQ(fx.seedR(), kSeedR);
}

TYPED_TEST(Consoles2Frame, InPlaceMatchesSeparateBuffers)
{
    const std::vector<double> signal = testSignal(300);
    Seeded<TypeParam> inPlace;
    const Stereo a = runDouble(inPlace, signal, signal);
    Seeded<TypeParam> separate;
    std::vector<double> inL = signal;
    std::vector<double> inR = signal;
    std::vector<double> outL(signal.size(), 9.0);
    std::vector<double> outR(signal.size(), 9.0);
    double* ins[2] = {inL.data(), inR.data()};
    double* outs[2] = {outL.data(), outR.data()};
    separate.processDoubleReplacing(ins, outs, static_cast<int32>(signal.size()));
    EXPECT_EQ(a.left, outL);
    EXPECT_EQ(a.right, outR);
    EXPECT_EQ(inL, signal);
}

TYPED_TEST(Consoles2Frame, FloatOperationIsTheDoubleOneDithered)
{
    std::vector<float> signalF;
    std::vector<double> signalD;
    for (double v : testSignal(48))
    {
        signalF.push_back(static_cast<float>(v));
        signalD.push_back(static_cast<double>(static_cast<float>(v)));
    }
    Seeded<TypeParam> fx64;
    const Stereo d = runDouble(fx64, signalD, signalD);
    Seeded<TypeParam> fx32;
    const StereoFloat f = runFloat(fx32, signalF, signalF);
    for (std::size_t i = 0; i < signalD.size(); ++i)
    {
        const uint32 seed = advanced(kSeedR, static_cast<int>(i) + 1);
        int e = 0;
        std::frexp(static_cast<double>(static_cast<float>(d.right[i])), &e);
        const double dithered =
            d.right[i] + (static_cast<double>(seed) - 2147483647.0) * 5.5e-36 * std::ldexp(1.0, e + 62);
        EXPECT_EQ(f.right[i], static_cast<float>(dithered)) << i;
    }
}

TYPED_TEST(Consoles2Frame, LeftAndRightAreIndependent)
{
    // A signal on the left only leaves the right channel as it would be on silence.
    const std::vector<double> signal = testSignal(200);
    const std::vector<double> silence(200, 0.0);
    Seeded<TypeParam> both;
    const Stereo a = runDouble(both, signal, silence);
    Seeded<TypeParam> quiet;
    const Stereo b = runDouble(quiet, silence, silence);
    EXPECT_EQ(a.right, b.right);
}

TYPED_TEST(Consoles2Frame, TemplateTexts)
{
    TypeParam fx;
    char name[64] = {};
    char text[64] = {};
    fx.getEffectName(name);
    const bool bare = std::string(name).rfind("Griasox4", 0) == 0;
    EXPECT_TRUE(fx.getProductString(text));
    EXPECT_EQ(std::string(text), bare ? std::string(name) : std::string("tavirro ") + name);
    EXPECT_TRUE(fx.getVendorString(text));
    EXPECT_STREQ(text, "tavirro");
    EXPECT_EQ(fx.getVendorVersion(), 1000);
    EXPECT_EQ(fx.getPlugCategory(), 1);
    fx.getProgramName(text);
    EXPECT_STREQ(text, "Default");
    char word[] = "x2in2out";
    char other[] = "x2in2outs";
    EXPECT_EQ(fx.canDo(word), 1);
    EXPECT_EQ(fx.canDo(other), bare ? 0 : -1);
    EXPECT_EQ(fx.getParameter(6), 0.0f);
    fx.setParameter(6, 0.3f);
    EXPECT_EQ(fx.getParameter(6), 0.0f);
    std::strcpy(text, "untouched");
    fx.getParameterDisplay(6, text);
    fx.getParameterLabel(6, text);
    EXPECT_STREQ(text, "untouched");
    float value = 0.125f;
    EXPECT_FALSE(fx.parameterTextToValue(6, "0.5", &value));
    EXPECT_EQ(value, 0.125f);
}
} // namespace
} // namespace taviromnivar
