// The compact family as the field's validator drives it through a JUCE host, with the host's message
// loop running between the steps: load, process, choose the programs, open and close the editor
// (choosing a program while it is open), let the plug-in go, and all of it again. Such a host takes a
// plug-in's request to read its values back from another thread by queueing it for its message
// thread, addressed to the instance it names; the request must never wait in that queue once the
// host has let the instance go. Another instance of the same bundle stays loaded all the while, as
// in a session with two of them, so that the module and what it holds of the host outlive the one
// let go.
#include "IntegrationSupport.h"

#include <string>

namespace integration
{
namespace
{
using tavirrohost::HostedPlugin;
using tavirrohost::HostRuntime;

bool prepared(HostedPlugin& plugin, tavirrohost::Layout layout)
{
    std::string error;
    const bool done = plugin.setLayout(layout, error) &&
                      plugin.prepare(48000.0, 512, tavirrohost::Precision::single, error);
    EXPECT_TRUE(done) << error;
    return done;
}

void processBlocks(HostedPlugin& plugin, int blocks)
{
    std::vector<std::vector<float>> buffers(size_t(std::max(plugin.numInputs(), plugin.numOutputs())),
                                            std::vector<float>(512, 0.25f));
    std::vector<float*> channels;
    for (auto& b : buffers) channels.push_back(b.data());
    for (int b = 0; b < blocks; ++b) EXPECT_TRUE(plugin.process(channels.data(), int(channels.size()), 512));
}
} // namespace

TEST(CompactLifecycle, LoadChooseEditLetGoAndAgain)
{
    if (!HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    for (const auto& member : kCompactMembers)
    {
        SCOPED_TRACE(member.name);
        auto keeper = loadCompactMember(member.name);
        ASSERT_NE(keeper, nullptr);

        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            auto plugin = loadCompactMember(member.name);
            ASSERT_NE(plugin, nullptr);
            ASSERT_TRUE(prepared(*plugin, member.layout));
            processBlocks(*plugin, 4);
            HostRuntime::pumpMessages(20);

            const int programs = int(plugin->programNames().size());
            for (int p = programs - 1; p >= 0; --p)
            {
                EXPECT_TRUE(chooseProgram(*plugin, p)) << "the host never heard of program " << p;
                processBlocks(*plugin, 1);
            }

            const auto saved = plugin->componentState();

            // With the editor open the host hears of a change on its message thread, between its
            // events. One made just before the host closes the editor, within the same turn of its
            // message loop, reaches the host as the editor closes: the host lets the plug-in go right
            // after, and a request that waited in its queue would then be addressed to an instance it
            // has deleted.
            std::string error;
            int heard = -1;
            EXPECT_TRUE(plugin->withEditor(
                [&]
                {
                    const int before = plugin->valueNotices();
                    plugin->setComponentState(saved);
                    EXPECT_TRUE(plugin->awaitValueNotices(before + 1)) << "restored with the editor open";
                    if (programs > 1)
                    {
                        EXPECT_TRUE(chooseProgram(*plugin, 1)) << "chosen with the editor open";
                    }
                    processBlocks(*plugin, 1);
                    heard = plugin->valueNotices();
                    if (programs > 1)
                        plugin->setProgram(programs - 1);
                    else
                        plugin->setComponentState(saved);
                },
                error, 100))
                << error;
            EXPECT_EQ(plugin->valueNotices(), heard + 1)
                << "the host had not heard of the last change when it "
                   "closed the editor and let the plug-in go";
            plugin.reset();
            HostRuntime::pumpMessages(100);
        }
        keeper.reset();
        HostRuntime::pumpMessages(20);
    }
}
} // namespace integration
