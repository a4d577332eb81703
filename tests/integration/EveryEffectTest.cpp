// Every effect the registry offers, selected by name through a saved state as a project
// would restore it, renders a block through the bundle, and the plug-in's own state then
// names it.
#include "IntegrationSupport.h"

#include "host/TavirRegistry.h"

#include <iomanip>
#include <set>
#include <sstream>

using namespace integration;
using tavirrohost::HostedPlugin;
using tavirrohost::Layout;
using tavirrohost::Precision;
using tavirrohost::Signal;

namespace
{
// The offered effects: the registry less the records the processor removes.
const taviromnivar::TavirRegistry::Registry& offered()
{
    static const taviromnivar::TavirRegistry::Registry registry = []
    {
        taviromnivar::TavirRegistry::Registry r = taviromnivar::TavirRegistry::registry();
        r.pruneRegistry();
        return r;
    }();
    return registry;
}

// A saved state that names the effect and holds its defaults.
std::vector<std::uint8_t> stateNaming(const taviromnivar::TavirRegistry::tqReg& record)
{
    const auto effect = record.factory();
    std::ostringstream xml;
    xml << std::setprecision(9)
        << R"(<?xml version="1.0" encoding="UTF-8"?> <tqomnivar streamingVersion="8524" )"
        << "currentProcessorName=\"" << record.name << "\"";
    for (int i = 0; i < record.paramCount && i < 10; ++i)
        xml << " tqp_" << i << "=\"" << effect->getParameter(i) << "\"";
    xml << R"( inlev="0.5011872336272724" outlev="0.5011872336272724" monoBehaviour="0"/>)";
    return tavirrohost::wrapXmlAsBinary(xml.str());
}

std::unique_ptr<HostedPlugin> preparedOmnivar(int block)
{
    auto plugin = loadOmnivar();
    if (plugin == nullptr) return nullptr;
    std::string error;
    EXPECT_TRUE(plugin->setLayout(Layout::stereo, error)) << error;
    EXPECT_TRUE(plugin->prepare(48000.0, block, Precision::single, error)) << error;
    return plugin;
}
} // namespace

TEST(OmnivarEveryEffect, EachOfferedEffectIsSelectedByNameThroughASavedState)
{
    // The whole library: every offered effect is built.
    ASSERT_EQ(offered().registry.size(), 507u);
    auto plugin = preparedOmnivar(512);
    ASSERT_NE(plugin, nullptr);
    const Signal input = noise(2, 512, 48000.0, 7u, 0.5);
    std::set<std::string> reached;
    for (const auto& record : offered().registry)
    {
        SCOPED_TRACE(record.name);
        plugin->setComponentState(stateNaming(record));
        std::string error;
        const auto output = plugin->render(input, 512, error);
        ASSERT_TRUE(output.has_value()) << error;
        EXPECT_TRUE(allFinite(*output));
        EXPECT_EQ(currentEffect(*plugin), record.name);
        reached.insert(currentEffect(*plugin));
    }
    EXPECT_EQ(reached.size(), offered().registry.size());
}

// The last Filter effects to arrive: each one, restored by name at its defaults, is heard.
TEST(OmnivarEveryEffect, TheIsolatingAndToneFiltersRenderAudio)
{
    const char* const names[] = {"Beizerv",   "DrekBT",  "SvendBT",  "SvendBT2", "Toakoukeisk", "Vreiroazz",
                                 "Dwoblaerv", "Keflork", "Keflork2", "Keflork3", "MoavyndSSQ",  "Rikeng"};
    auto plugin = preparedOmnivar(256);
    ASSERT_NE(plugin, nullptr);
    const Signal input = noise(2, 9600, 48000.0, 21u, 0.4);
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const auto position = offered().find(name);
        ASSERT_TRUE(position.has_value());
        plugin->setComponentState(stateNaming(offered().registry[static_cast<std::size_t>(*position)]));
        std::string error;
        const auto output = plugin->render(input, 256, error);
        ASSERT_TRUE(output.has_value()) << error;
        EXPECT_EQ(currentEffect(*plugin), name);
        EXPECT_TRUE(allFinite(*output));
        EXPECT_GT(rms(output->channels[0]), 1e-3);
        EXPECT_GT(rms(output->channels[1]), 1e-3);
    }
}
