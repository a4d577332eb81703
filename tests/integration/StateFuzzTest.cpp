// The whole path that a host's state bytes take: the host's VST3 layer, the framework's
// wrapper with its private trailer, the binary XML wrapper and the plug-in's own reader.
// Thousands of damaged variants of a real saved state go in; the plug-in must keep
// running, keep processing audio and hold either the restored effect or the one it had.
#include "IntegrationSupport.h"

#include <cstring>
#include <fstream>
#include <random>

namespace integration
{
namespace
{
using Blob = std::vector<std::uint8_t>;

constexpr std::size_t kTrailer = 8 + 8 + 15; // zero, private size, "JUCEPrivateData"

void putLittleEndian(Blob& blob, std::size_t at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes && at + static_cast<std::size_t>(i) < blob.size(); ++i)
        blob[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

Blob withTrailer(Blob body)
{
    Blob trailer(16, 0);
    body.insert(body.end(), trailer.begin(), trailer.end());
    const char* magic = "JUCEPrivateData";
    body.insert(body.end(), magic, magic + std::strlen(magic));
    return body;
}

std::vector<Blob> damagedVariants(const Blob& good, std::mt19937& random)
{
    std::vector<Blob> variants;
    // Every bit of the trailer and of the plug-in's own header, flipped one at a time.
    const std::size_t n = good.size();
    for (std::size_t at = 0; at < n; ++at)
    {
        if (at >= 8 && at + kTrailer < n) continue;
        for (int bit = 0; bit < 8; ++bit)
        {
            Blob v = good;
            v[at] = static_cast<std::uint8_t>(v[at] ^ (1u << bit));
            variants.push_back(std::move(v));
        }
    }
    // Random flips anywhere, one to eight bytes at a time.
    std::uniform_int_distribution<std::size_t> position(0, n - 1);
    for (int k = 0; k < 9500; ++k)
    {
        Blob v = good;
        const int flips = 1 + k % 8;
        for (int f = 0; f < flips; ++f) v[position(random)] = static_cast<std::uint8_t>(random());
        variants.push_back(std::move(v));
    }
    // Truncation at every length near the end, and near the start.
    for (std::size_t cut = 0; cut < n; ++cut)
        if (cut < 64 || cut + 96 > n)
            variants.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
    // Garbage of many lengths, some ending in the trailer's magic text.
    for (int k = 0; k < 400; ++k)
    {
        Blob v(static_cast<std::size_t>(random() % 600));
        for (auto& b : v) b = static_cast<std::uint8_t>(random());
        if (k % 2 == 0) v = withTrailer(v);
        variants.push_back(std::move(v));
    }
    // Wrong magic, and hostile length fields of the binary XML and of the trailer.
    for (const std::uint64_t length :
         {0ull, 1ull, 0x7fffffffull, 0x80000000ull, 0xffffffffull, 0xfffffff0ull})
    {
        Blob v = good;
        putLittleEndian(v, 4, length, 4);
        variants.push_back(std::move(v));
    }
    const std::uint64_t whole = n;
    const std::uint64_t sizes[] = {1ull,          15ull,         16ull, whole,      whole - 31,   whole - 30,
                                   0x7fffffffull, 0x80000000ull, ~0ull, 1ull << 63, ~0ull - 15ull};
    for (const std::uint64_t size : sizes)
    {
        Blob v = good;
        putLittleEndian(v, n - 23, size, 8);
        variants.push_back(std::move(v));
    }
    Blob magic = good;
    magic[0] = 'X';
    variants.push_back(magic);
    return variants;
}

std::vector<Blob> hostileXmlStates()
{
    const std::string longName(20000, 'A');
    const std::vector<std::string> documents = {
        R"(<tqomnivar currentProcessorName="Krikvoul" tqp_0="nan" tqp_1="inf" tqp_2="-inf" inlev="1e999"/>)",
        R"(<tqomnivar currentProcessorName="NoSuchEffect" tqp_0="-5" tqp_1="5" monoBehaviour="-2147483649"/>)",
        R"(<tqomnivar currentProcessorName=")" + longName +
            R"(" outlev="0x1p3" monoBehaviour="99999999999"/>)",
        R"(<tqomnivar currentProcessorName="" tqp_9="abc" inlev="" outlev="  "/>)",
        R"(<tqomnivar><tqomnivar currentProcessorName="Krikvoul"/></tqomnivar>)",
        R"(<other currentProcessorName="Krikvoul"/>)",
        R"(<tqomnivar currentProcessorName="Krik&#0;voul" tqp_0="&#x7f;"/>)",
        R"(<tqomnivar currentProcessorName="Dravazz" tqp_0="1e-320" tqp_1="-0" tqp_2="0.5)",
    };
    std::vector<Blob> blobs;
    for (const auto& document : documents)
    {
        blobs.push_back(tavirrohost::wrapXmlAsBinary(document));
        blobs.push_back(withTrailer(tavirrohost::wrapXmlAsBinary(document)));
    }
    return blobs;
}

std::optional<std::string> namedEffect(const Blob& blob)
{
    const auto xml = tavirrohost::unwrapBinaryXml(blob);
    if (!xml) return std::nullopt;
    return xmlAttribute(*xml, "currentProcessorName");
}

bool processesFiniteAudio(tavirrohost::HostedPlugin& plugin)
{
    std::vector<float> left(256, 0.25f), right(256, -0.25f);
    float* channels[2] = {left.data(), right.data()};
    if (!plugin.process(channels, 2, 256)) return false;
    for (int i = 0; i < 256; ++i)
        if (!std::isfinite(left[static_cast<std::size_t>(i)]) ||
            !std::isfinite(right[static_cast<std::size_t>(i)]))
            return false;
    return true;
}
} // namespace

TEST(OmnivarStateFuzz, DamagedStatesLeaveThePluginRunning)
{
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, 256, tavirrohost::Precision::single, error)) << error;
    const Blob good = plugin->componentState();
    ASSERT_GT(good.size(), kTrailer + 8);
    ASSERT_EQ(std::memcmp(good.data() + good.size() - 15, "JUCEPrivateData", 15), 0);

    std::mt19937 random(20261221u);
    std::vector<Blob> variants = damagedVariants(good, random);
    for (auto& hostile : hostileXmlStates()) variants.push_back(std::move(hostile));
    ASSERT_GE(variants.size(), 10000u);

    int failures = 0;
    for (std::size_t k = 0; k < variants.size() && failures < 5; ++k)
    {
        const std::string before = currentEffect(*plugin);
        plugin->setComponentState(variants[k]);
        const bool runs = processesFiniteAudio(*plugin);
        const std::string after = currentEffect(*plugin);
        const auto named = namedEffect(variants[k]);
        const bool sameOrRestored = after == before || (named && after == *named);
        if (!runs || after.empty() || !sameOrRestored)
        {
            ++failures;
            ADD_FAILURE() << "variant " << k << " of " << variants[k].size() << " bytes: runs " << runs
                          << ", effect before \"" << before << "\", after \"" << after << "\"";
        }
        for (const auto& [id, value] : omnivarValues(*plugin))
            if (!(value >= 0.0f && value <= 1.0f))
            {
                ++failures;
                ADD_FAILURE() << "variant " << k << " left " << id << " at " << value;
            }
    }
}

TEST(OmnivarStateFuzz, StatesOfThePackagedWrapperRestoreExactly)
{
    // Saved by a build with the framework's wrapper as packaged, before it was patched:
    // the Krikvoul effect with its Wetness at 0.3, the input level at 0.4 and mono
    // behaviour 2.
    const std::string fixture = std::string(TAVIRRO_FIXTURE_DIR) + "/omnivar-packaged-wrapper.state";
    std::ifstream in(fixture, std::ios::binary);
    ASSERT_TRUE(in.good()) << fixture;
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->loadState(fixture, error)) << error;
    EXPECT_EQ(currentEffect(*plugin), "Krikvoul");
    const auto values = omnivarValues(*plugin);
    EXPECT_FLOAT_EQ(values.at("ctrl_0"), 0.3f);
    EXPECT_FLOAT_EQ(values.at("inlev"), 0.4f);
    EXPECT_FLOAT_EQ(values.at("monoBehaviour"), 1.0f);
    ASSERT_TRUE(plugin->prepare(48000.0, 256, tavirrohost::Precision::single, error)) << error;
    EXPECT_TRUE(processesFiniteAudio(*plugin));
}
} // namespace integration
