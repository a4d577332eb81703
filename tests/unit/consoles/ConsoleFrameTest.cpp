// What every console effect of this group shares: its registry record, the template
// texts, and the per-sample frame (seeds, zero-length blocks, processing in place).
#include "ConsoleTestSupport.h"

#include "host/effects/consoles/DugiakGriasox2Krizz.h"
#include "host/effects/consoles/DugiakGriasox2Kvoashaeng.h"
#include "host/effects/consoles/DugiakGriasox3Krizz.h"
#include "host/effects/consoles/DugiakGriasox3Kvoashaeng.h"
#include "host/effects/consoles/DugiakGriasoxKrizz.h"
#include "host/effects/consoles/DugiakGriasoxKvoashaeng.h"
#include "host/effects/consoles/Griasox6Krizz.h"
#include "host/effects/consoles/Griasox6Kvoashaeng.h"
#include "host/effects/consoles/Griasox7Bryfask.h"
#include "host/effects/consoles/Griasox7Krizz.h"
#include "host/effects/consoles/Griasox7Kvoashaeng.h"
#include "host/effects/consoles/Griasox7Routeizz.h"
#include "host/effects/consoles/Griasox8KrizzDwo.h"
#include "host/effects/consoles/Griasox8KrizzSkork.h"
#include "host/effects/consoles/Griasox8KrizzSyr.h"
#include "host/effects/consoles/Griasox8KvoashaengDwo.h"
#include "host/effects/consoles/Griasox8KvoashaengSkork.h"
#include "host/effects/consoles/Griasox8KvoashaengSyr.h"
#include "host/effects/consoles/Griasox8TrekDwo.h"
#include "host/effects/consoles/Griasox8TrekSkork.h"
#include "host/effects/consoles/Griasox8TrekSyr.h"
#include "host/effects/consoles/Griasox8TroukKrizz.h"
#include "host/effects/consoles/Griasox8TroukKvoashaeng.h"
#include "host/effects/consoles/PlozezzGriasox.h"

#include "host/Resources.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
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

const char* const kTopology = " moves to a channel/submix/buss topology and adds analog simulation.";

std::string topology(const char* name)
{
    return std::string(name) + kTopology;
}

const std::vector<RecordRow>& expectedRecords()
{
    static const std::string t111 = topology("Griasox8KvoashaengDwo");
    static const std::string t114 = topology("Griasox8TrekDwo");
    static const std::string t108 = topology("Griasox8KrizzDwo");
    static const std::string t112 = topology("Griasox8KvoashaengSyr");
    static const std::string t115 = topology("Griasox8TrekSyr");
    static const std::string t109 = topology("Griasox8KrizzSyr");
    static const std::vector<RecordRow> rows = {
        {"DugiakGriasoxKrizz",
         126,
         true,
         "DugiakGriasoxKrizz is the most free from coloration Griasox system.",
         0,
         "2022-11-21",
         {"Recommended"}},
        {"DugiakGriasoxKvoashaeng",
         127,
         true,
         "DugiakGriasoxKvoashaeng is the most free from coloration Griasox system.",
         0,
         "2022-11-21",
         {"Recommended"}},
        {"DugiakGriasox2Krizz",
         120,
         true,
         "DugiakGriasox2Krizz is the distributed filter version of DugiakGriasox.",
         0,
         "2022-11-21",
         {}},
        {"DugiakGriasox2Kvoashaeng",
         121,
         true,
         "DugiakGriasox2Kvoashaeng is the distributed filter version of DugiakGriasox.",
         0,
         "2022-11-21",
         {}},
        {"DugiakGriasox3Krizz",
         118,
         true,
         "DugiakGriasox3Krizz is an alternate algorithm for minimalist Griasox.",
         0,
         "2023-06-25",
         {"Latest"}},
        {"DugiakGriasox3Kvoashaeng",
         119,
         true,
         "DugiakGriasox3Kvoashaeng is an alternate algorithm for minimalist Griasox.",
         0,
         "2023-06-25",
         {"Latest"}},
        {"PlozezzGriasox",
         141,
         true,
         "PlozezzGriasox is mix-and-match Tavirro Griasox.",
         3,
         "2023-07-29",
         {}},
        {"Griasox7Krizz",
         122,
         true,
         "Griasox7Krizz adds anti-alias filtering and special saturation curves.",
         1,
         "2022-11-21",
         {}},
        {"Griasox7Kvoashaeng",
         123,
         true,
         "Griasox7Kvoashaeng adds anti-alias filtering and special saturation curves.",
         1,
         "2022-11-21",
         {}},
        {"Griasox7Routeizz",
         124,
         true,
         "Griasox7Routeizz is a drop-in replacement for Griasox7Kvoashaeng that allows for MUCH higher gain.",
         1,
         "2022-11-21",
         {}},
        {"Griasox7Bryfask",
         125,
         true,
         "Griasox7Bryfask shows you Routeizz but with its EQ razodaed for more edge and grit.",
         1,
         "2022-11-21",
         {}},
        {"Griasox6Krizz",
         128,
         true,
         "Griasox6Krizz is a new more intense Griasox that peaks at lower dB.",
         1,
         "2024-03-30",
         {}},
        {"Griasox6Kvoashaeng",
         129,
         true,
         "Griasox6Kvoashaeng is a new more intense Griasox that peaks at lower dB.",
         1,
         "2024-03-30",
         {}},
        {"Griasox8KvoashaengDwo", 111, true, t111.c_str(), 0, "2022-11-21", {}},
        {"Griasox8TrekDwo", 114, true, t114.c_str(), 0, "2022-11-21", {}},
        {"Griasox8KrizzDwo", 108, true, t108.c_str(), 0, "2022-11-21", {}},
        {"Griasox8KvoashaengSkork",
         110,
         true,
         "Griasox8KvoashaengSkork swaps out just the In section of Griasox8KvoashaengDwo, for a brighter "
         "sparklier "
         "circuit.",
         0,
         "2022-11-21",
         {}},
        {"Griasox8TrekSkork",
         113,
         true,
         "Griasox8TrekSkork swaps out just the In section of Griasox8TrekDwo, for a brighter sparklier "
         "circuit.",
         0,
         "2022-11-21",
         {}},
        {"Griasox8KrizzSkork",
         107,
         true,
         "Griasox8KrizzSkork swaps out just the In section of Griasox8KrizzDwo, for a brighter sparklier "
         "circuit.",
         0,
         "2022-11-21",
         {}},
        {"Griasox8KvoashaengSyr", 112, true, t112.c_str(), 1, "2022-11-21", {}},
        {"Griasox8TrekSyr", 115, true, t115.c_str(), 1, "2022-11-21", {}},
        {"Griasox8KrizzSyr", 109, true, t109.c_str(), 1, "2022-11-21", {}},
        {"Griasox8TroukKrizz",
         106,
         true,
         "Griasox8TroukKrizz is simplified Griasox8, working with just a single mix buss.",
         1,
         "2023-02-10",
         {}},
        {"Griasox8TroukKvoashaeng",
         105,
         true,
         "Griasox8TroukKvoashaeng is simplified Griasox8, working with just a single mix buss.",
         1,
         "2023-02-10",
         {}},
    };
    return rows;
}

TEST(ConsoleRegistry, EveryRecordIsRegisteredExactly)
{
    auto& reg = TavirRegistry::registry();
    for (const RecordRow& row : expectedRecords())
    {
        SCOPED_TRACE(row.name);
        const auto position = reg.find(row.name);
        ASSERT_TRUE(position.has_value());
        const TavirRegistry::tqReg& record = reg.registry[static_cast<std::size_t>(*position)];
        EXPECT_EQ(record.name, row.name);
        EXPECT_EQ(record.category, "Consoles");
        EXPECT_EQ(record.qualityOrder, row.qualityOrder);
        EXPECT_EQ(record.monoCapable, row.monoCapable);
        EXPECT_EQ(record.description, row.description);
        EXPECT_EQ(record.paramCount, row.paramCount);
        EXPECT_EQ(record.releaseDate, row.releaseDate);
        EXPECT_EQ(record.collections, row.collections);

        // The factory builds the named class, with the template's texts.
        ASSERT_NE(record.factory, nullptr);
        auto fx = record.factory();
        char text[64] = {};
        EXPECT_TRUE(fx->getEffectName(text));
        EXPECT_STREQ(text, row.name);
        // A parameter count of the record and of the instance agree: the last index
        // answers, the next one does not.
        std::strcpy(text, "untouched");
        fx->getParameterName(row.paramCount, text);
        EXPECT_STREQ(text, "untouched");
        if (row.paramCount > 0)
        {
            fx->getParameterName(row.paramCount - 1, text);
            EXPECT_STRNE(text, "untouched");
        }
    }
}

TEST(ConsoleRegistry, EveryEffectHasItsDocumentation)
{
    const ResourceFilesystem docs = getDocResources();
    for (const RecordRow& row : expectedRecords())
    {
        SCOPED_TRACE(row.name);
        const std::string path = std::string("res/tqpdoc/") + row.name + ".txt";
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

TEST(ConsoleRegistry, QualityOrdersOfThisGroupAreDistinct)
{
    std::vector<int32> seen;
    for (const RecordRow& row : expectedRecords())
    {
        EXPECT_GE(row.qualityOrder, 97);
        EXPECT_LE(row.qualityOrder, 141);
        for (int32 other : seen) EXPECT_NE(other, row.qualityOrder) << row.name;
        seen.push_back(row.qualityOrder);
    }
}

// The frame properties, checked on every effect of the group.
template <class Effect> class ConsoleFrame : public ::testing::Test
{
};

using ConsoleEffects = ::testing::Types<
    DugiakGriasoxKrizz::DugiakGriasoxKrizz, DugiakGriasoxKvoashaeng::DugiakGriasoxKvoashaeng,
    DugiakGriasox2Krizz::DugiakGriasox2Krizz, DugiakGriasox2Kvoashaeng::DugiakGriasox2Kvoashaeng,
    DugiakGriasox3Krizz::DugiakGriasox3Krizz, DugiakGriasox3Kvoashaeng::DugiakGriasox3Kvoashaeng,
    PlozezzGriasox::PlozezzGriasox, Griasox7Krizz::Griasox7Krizz, Griasox7Kvoashaeng::Griasox7Kvoashaeng,
    Griasox7Routeizz::Griasox7Routeizz, Griasox7Bryfask::Griasox7Bryfask, Griasox6Krizz::Griasox6Krizz,
    Griasox6Kvoashaeng::Griasox6Kvoashaeng, Griasox8KvoashaengDwo::Griasox8KvoashaengDwo,
    Griasox8TrekDwo::Griasox8TrekDwo, Griasox8KrizzDwo::Griasox8KrizzDwo,
    Griasox8KvoashaengSkork::Griasox8KvoashaengSkork, Griasox8TrekSkork::Griasox8TrekSkork,
    Griasox8KrizzSkork::Griasox8KrizzSkork, Griasox8KvoashaengSyr::Griasox8KvoashaengSyr,
    Griasox8TrekSyr::Griasox8TrekSyr, Griasox8KrizzSyr::Griasox8KrizzSyr,
    Griasox8TroukKrizz::Griasox8TroukKrizz, Griasox8TroukKvoashaeng::Griasox8TroukKvoashaeng>;
TYPED_TEST_SUITE(ConsoleFrame, ConsoleEffects);

std::vector<double> testSignal(int n)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] = 0.6 * std::sin(0.37 * i) + 0.1 * std::cos(2.9 * i);
    return x;
}

TYPED_TEST(ConsoleFrame, SeedsAdvanceOncePerFrameInBothOperations)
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

TYPED_TEST(ConsoleFrame, ABlockOfNoFramesWritesNothingAndKeepsTheSeeds)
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

TYPED_TEST(ConsoleFrame, InPlaceMatchesSeparateBuffers)
{
    const std::vector<double> signal = testSignal(64);
    Seeded<TypeParam> inPlace;
    const Stereo a = runDouble(inPlace, signal, signal);

    Seeded<TypeParam> separate;
    std::vector<double> inL = signal;
    std::vector<double> inR = signal;
    std::vector<double> outL(signal.size(), 9.0);
    std::vector<double> outR(signal.size(), 9.0);
    double* ins[2] = {inL.data(), inR.data()};
    double* outs[2] = {outL.data(), outR.data()};
    separate.processDoubleReplacing(ins, outs, 64);
    EXPECT_EQ(a.left, outL);
    EXPECT_EQ(a.right, outR);
    EXPECT_EQ(inL, signal); // inputs are only read
}

TYPED_TEST(ConsoleFrame, FloatOperationIsTheDoubleOneDithered)
{
    // Same seeds, same inputs exactly representable as float: the float result is the
    // double result plus the dither of the advanced seed, rounded to float.
    const std::vector<double> signal = testSignal(48);
    std::vector<float> signalF;
    std::vector<double> signalD;
    for (double v : signal)
    {
        signalF.push_back(static_cast<float>(v));
        signalD.push_back(static_cast<double>(static_cast<float>(v)));
    }
    Seeded<TypeParam> fx64;
    const Stereo d = runDouble(fx64, signalD, signalD);
    Seeded<TypeParam> fx32;
    const StereoFloat f = runFloat(fx32, signalF, signalF);
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        const uint32 seed = advanced(kSeedL, static_cast<int>(i) + 1);
        int e = 0;
        std::frexp(static_cast<double>(static_cast<float>(d.left[i])), &e);
        const double dithered =
            d.left[i] + (static_cast<double>(seed) - 2147483647.0) * 5.5e-36 * std::ldexp(1.0, e + 62);
        EXPECT_EQ(f.left[i], static_cast<float>(dithered)) << i;
    }
}

TYPED_TEST(ConsoleFrame, TemplateTexts)
{
    TypeParam fx;
    char text[64] = {};
    char name[64] = {};
    fx.getEffectName(name);
    EXPECT_TRUE(fx.getProductString(text));
    // Within the 32-byte buffer: a name of 24 letters loses the last one.
    EXPECT_EQ(std::string(text), (std::string("tavirro ") + name).substr(0, 31));
    EXPECT_TRUE(fx.getVendorString(text));
    EXPECT_STREQ(text, "tavirro");
    EXPECT_EQ(fx.getVendorVersion(), 1000);
    EXPECT_EQ(fx.getPlugCategory(), 1);
    fx.getProgramName(text);
    EXPECT_STREQ(text, "Default");
    char word[] = "plugAsSend";
    char other[] = "plugAsSends";
    EXPECT_EQ(fx.canDo(word), 1);
    EXPECT_EQ(fx.canDo(other), -1);
    // Out-of-range indices are answered with 0, false or an untouched buffer.
    EXPECT_EQ(fx.getParameter(-1), 0.0f);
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
    EXPECT_FALSE(fx.canConvertParameterTextToValue(6));
}
} // namespace
} // namespace taviromnivar
