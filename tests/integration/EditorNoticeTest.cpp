// Changes made in a plug-in's editor that no parameter shows reach the host as the VST3
// "dirty" notice by which a DAW marks a project modified: clicks on the editors of the built
// bundles, sent as the X server would send them.
#include "IntegrationSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace integration
{
namespace
{
std::unique_ptr<tavirrohost::HostedPlugin> loadBundle(const std::string& name)
{
    std::string error;
    auto plugin =
        tavirrohost::HostedPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + name + ".vst3", error);
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
}

using Input = tavirrohost::HostedPlugin::EditorInput;

// Gives the editor the inputs and tells how many notices the host heard meanwhile.
int noticesOf(tavirrohost::HostedPlugin& plugin, const std::vector<Input>& inputs)
{
    plugin.clearStateChangeNotices();
    std::string error;
    EXPECT_TRUE(plugin.useEditor(inputs, error)) << error;
    tavirrohost::HostRuntime::pumpMessages(60);
    return plugin.stateChangeNotices();
}
} // namespace

// The pattern tool bar: shifting the pattern, its undo and its redo.
TEST(EditorNotice, VorlasPatternEditsUndoAndRedoMarkTheProjectModified)
{
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto plugin = loadBundle("Vorla");
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, 512, tavirrohost::Precision::single, error)) << error;
    tavirrohost::HostRuntime::pumpMessages(60);
    const auto pattern = [&] { return xmlAttribute(pluginXml(*plugin), "pattern0").value_or(""); };
    const std::string before = pattern();

    const Input shiftRight{480, 207, {}}, undo{390, 207, {}}, redo{425, 207, {}};
    EXPECT_GE(noticesOf(*plugin, {shiftRight}), 1) << "shift";
    const std::string shifted = pattern();
    EXPECT_NE(shifted, before);
    EXPECT_GE(noticesOf(*plugin, {undo}), 1) << "undo";
    EXPECT_EQ(pattern(), before);
    EXPECT_GE(noticesOf(*plugin, {redo}), 1) << "redo";
    EXPECT_EQ(pattern(), shifted);
}

// The settings menu, worked with the keyboard once the button has opened it: "Invert" (a
// pattern edit) and, in the options, "Dual tension" (a setting kept in the state).
TEST(EditorNotice, VorlasSettingsMenuChoicesMarkTheProjectModified)
{
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto plugin = loadBundle("Vorla");
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, 512, tavirrohost::Precision::single, error)) << error;
    ASSERT_TRUE(plugin->setProgram(2)); // a pattern that inverting changes
    tavirrohost::HostRuntime::pumpMessages(60);
    const auto attribute = [&](const char* name)
    { return xmlAttribute(pluginXml(*plugin), name).value_or(""); };
    const std::string pattern = attribute("pattern0");
    const Input settings{612, 27, {}};

    EXPECT_GE(noticesOf(*plugin, {settings,
                                  {0, 0, "Down"},
                                  {0, 0, "Down"},
                                  {0, 0, "Down"},
                                  {0, 0, "Down"},
                                  {0, 0, "Down"},
                                  {0, 0, "Return"}}),
              1)
        << "invert";
    EXPECT_NE(attribute("pattern0"), pattern);

    const std::string dual = attribute("dualTension");
    EXPECT_GE(
        noticesOf(
            *plugin,
            {settings, {0, 0, "Down"}, {0, 0, "Down"}, {0, 0, "Right"}, {0, 0, "Up"}, {0, 0, "Return"}}),
        1)
        << "dual tension";
    EXPECT_NE(attribute("dualTension"), dual);
}

// The picker's arrow: the next effect of the list.
TEST(EditorNotice, ChoosingAnEffectInOmnivarsEditorMarksTheProjectModified)
{
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto plugin = loadBundle("Tavirro Omnivar");
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, 512, tavirrohost::Precision::single, error)) << error;
    tavirrohost::HostRuntime::pumpMessages(60);
    const std::string before = currentEffect(*plugin);
    EXPECT_GE(noticesOf(*plugin, {{577, 45, {}}}), 1);
    EXPECT_NE(currentEffect(*plugin), before);

    // A restore chooses an effect too, and tells nothing.
    const auto saved = plugin->componentState();
    plugin->clearStateChangeNotices();
    auto other = loadBundle("Tavirro Omnivar");
    ASSERT_NE(other, nullptr);
    other->setComponentState(saved);
    tavirrohost::HostRuntime::pumpMessages(60);
    EXPECT_EQ(other->stateChangeNotices(), 0);
    EXPECT_EQ(currentEffect(*other), currentEffect(*plugin));
}
} // namespace integration

namespace integration
{
namespace
{
// Puts a file in place for the length of a test and gives back what was there before.
class FileForTest
{
public:
    FileForTest(std::filesystem::path pathIn, const std::string& content) : path(std::move(pathIn))
    {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        if (std::ifstream in{path, std::ios::binary}; in)
            previous = std::string(std::istreambuf_iterator<char>(in), {});
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    ~FileForTest()
    {
        std::error_code ignored;
        if (previous)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << *previous;
        else
            std::filesystem::remove(path, ignored);
    }
    FileForTest(const FileForTest&) = delete;
    FileForTest& operator=(const FileForTest&) = delete;

private:
    std::filesystem::path path;
    std::optional<std::string> previous;
};
} // namespace

// With the picker showing the favourites, its arrow steps from one favourite to the next:
// a choice of effect like any other, which the host hears of.
TEST(EditorNotice, SteppingThroughOmnivarsFavouritesMarksTheProjectModified)
{
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    const std::filesystem::path home = std::getenv("HOME");
    const FileForTest favourites(home / "Documents" / "Tavirro" / "omnivarFavorites.xml",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tqfavorites>"
                                 "<favorite fx=\"Dravazz\"/><favorite fx=\"Krikvoul\"/></tqfavorites>\n");
    const FileForTest settings(home / "TavirroOmnivar" / "TavirroOmnivar.settings",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>"
                               "<VALUE name=\"collection\" val=\"Favorites\"/>"
                               "<VALUE name=\"startupEffect\" val=\"Dravazz\"/></PROPERTIES>\n");
    auto plugin = loadBundle("Tavirro Omnivar");
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, 512, tavirrohost::Precision::single, error)) << error;
    tavirrohost::HostRuntime::pumpMessages(60);
    ASSERT_EQ(currentEffect(*plugin), "Dravazz");
    const Input next{577, 45, {}};
    EXPECT_GE(noticesOf(*plugin, {next}), 1) << "to the second favourite";
    EXPECT_EQ(currentEffect(*plugin), "Krikvoul");
    EXPECT_GE(noticesOf(*plugin, {next}), 1) << "round to the first";
    EXPECT_EQ(currentEffect(*plugin), "Dravazz");
}
} // namespace integration
