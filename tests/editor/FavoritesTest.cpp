/*
 * Checks how the editor reads, merges and writes the XML file of favourite effects. Content has to
 * be in place before openEditor, because the editor loads the file while it opens; the tests then
 * compare its set, the exact file text and what went to stderr. The fixture removes the data
 * folder before each test, so a test that writes nothing starts without a file.
 */
#include "EditorTestSupport.h"

namespace edtest
{
namespace
{
// The written text is compared whole, so the CRLF line ends and the blank line after the
// declaration count too.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

juce::File favouritesPath()
{
    return favoritesFile(true);
}

// The fixture has deleted the data folder, so it is created first. The null argument leaves line
// ends as given, which lets tests compare the content unchanged afterwards.
void writeText(const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(file.replaceWithText(text, false, false, nullptr));
}

using Names = std::set<std::string>;
} // namespace

TEST_F(EditorTest, FavouritesAreReadSortedAndWrittenBackInOrder)
{
    // Zeta appears twice and out of order; the set holds it once, after Alpha1.
    writeText(
        favouritesPath(),
        "<tqfavorites><favorite fx=\"Zeta\"/><favorite fx=\"Alpha1\"/><favorite fx=\"Zeta\"/></tqfavorites>");
    openEditor();
    EXPECT_EQ(editor->favorites, (Names{"Alpha1", "Zeta"}));
    editor->writeFavorites();
    EXPECT_EQ(favouritesPath().loadFileAsString(),
              juce::String(kDeclaration) + "<tqfavorites>\r\n  <favorite fx=\"Alpha1\"/>\r\n  <favorite "
                                           "fx=\"Zeta\"/>\r\n</tqfavorites>\r\n");
}

TEST_F(EditorTest, AnyRootAndChildTagIsRead)
{
    // Neither the root's name, the child's name nor text inside a child matters; only the fx
    // attribute is taken.
    writeText(favouritesPath(),
              "<mine><thing fx=\"Gamma\"/><other/><favorite fx=\"Echo5\">x</favorite></mine>");
    openEditor();
    // A child without the attribute gives an empty name, which no menu shows.
    EXPECT_EQ(editor->favorites, (Names{"", "Echo5", "Gamma"}));
}

TEST_F(EditorTest, MissingFileGivesNoFavouritesAndNoMessage)
{
    ::testing::internal::CaptureStderr();
    openEditor();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(editor->favorites.empty());
    EXPECT_EQ(err.find("Favorites file is corrupted"), std::string::npos);
}

struct BadFile
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores,
    // and must be unique.
    const char* name;
    const char* content; // null: a folder stands at the path
};

class MalformedFavourites : public EditorTest, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(MalformedFavourites, AreReportedIgnoredAndKept)
{
    const auto c = GetParam();
    const juce::File file = favouritesPath();
    if (c.content != nullptr)
        writeText(file, c.content);
    else
        ASSERT_TRUE(file.createDirectory());

    ::testing::internal::CaptureStderr();
    openEditor();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // A search from the end limited to position 0 is a test for the prefix.
    EXPECT_EQ(err.rfind("Favorites file is corrupted: ", 0), 0u) << err;
    EXPECT_EQ(err.back(), '\n');
    EXPECT_TRUE(editor->favorites.empty());
    // A folder has no content to compare or to set aside, so that case ends here.
    if (c.content == nullptr) return;
    // Opening the editor must leave the unreadable file as it was; only a later change may replace
    // it.
    EXPECT_EQ(file.loadFileAsString(), c.content);

    // The next change writes a good file and keeps the unreadable one beside it.
    select("Gamma");
    ::testing::internal::CaptureStderr();
    // Writes a file with Gamma alone, since nothing could be read from the old one. Output to
    // stderr during this call is captured and dropped, so it does not affect the result.
    editor->addFavorite();
    ::testing::internal::GetCapturedStderr();
    std::set<std::string> names;
    EXPECT_EQ(readFavoritesFile(file, names), FavoritesRead::read);
    EXPECT_EQ(names, (Names{"Gamma"}));
    const juce::File kept = file.getSiblingFile("omnivarFavorites-unreadable.xml");
    ASSERT_TRUE(kept.existsAsFile());
    EXPECT_EQ(kept.loadFileAsString(), c.content);
}

// The cases are a tag that breaks off, a file without any root, text without markup, and a path
// that is a folder.
INSTANTIATE_TEST_SUITE_P(Files, MalformedFavourites,
                         ::testing::Values(BadFile{"broken", "<tqfavorites><favorite fx=\"A\""},
                                           BadFile{"empty", ""}, BadFile{"text", "just some words"},
                                           BadFile{"folder", nullptr}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EditorTest, EmptySetWritesAnEmptyRootThatReadsBackSilently)
{
    openEditor();
    editor->writeFavorites();
    EXPECT_EQ(favouritesPath().loadFileAsString(), juce::String(kDeclaration) + "<tqfavorites/>\r\n");
    ::testing::internal::CaptureStderr();
    // The set starts with an entry to prove that reading replaces its content; a read that only
    // added names would leave "stale" behind.
    std::set<std::string> names{"stale"};
    EXPECT_EQ(readFavoritesFile(favouritesPath(), names), FavoritesRead::read);
    EXPECT_TRUE(::testing::internal::GetCapturedStderr().empty());
    EXPECT_TRUE(names.empty());
}

TEST_F(EditorTest, WritingCreatesTheDataFolders)
{
    openEditor();
    select("Alpha1");
    // Opening the editor and choosing an effect must not create the folder; only the write below
    // does.
    EXPECT_FALSE(userDataDirectory(false).exists());
    editor->removeFavorite(); // not a favourite: the file is still written
    EXPECT_TRUE(favouritesPath().existsAsFile());
    EXPECT_TRUE(userDataDirectory(false).getChildFile("customDocs").isDirectory());
}

TEST_F(EditorTest, HeartAddsAndRemovesTheCurrentEffect)
{
    openEditor();
    select("Echo5");
    auto& heart = *editor->picker->heart;
    EXPECT_FALSE(heart.getToggleState());
    // The notification makes the button act as if clicked, so the set and the file change along
    // with its state.
    heart.setToggleState(true, juce::sendNotification);
    EXPECT_EQ(editor->favorites, (Names{"Echo5"}));
    EXPECT_TRUE(editor->picker->isFavorite());
    std::set<std::string> names;
    readFavoritesFile(favouritesPath(), names);
    EXPECT_EQ(names, (Names{"Echo5"}));

    // The heart shows the state of the current effect, so it goes out for Gamma and lights again
    // for Echo5.
    select("Gamma");
    EXPECT_FALSE(heart.getToggleState());
    select("Echo5");
    EXPECT_TRUE(heart.getToggleState());
    heart.setToggleState(false, juce::sendNotification);
    readFavoritesFile(favouritesPath(), names);
    EXPECT_TRUE(names.empty());
}

TEST_F(EditorTest, ChangesFromTwoWindowsAreBothKept)
{
    openEditor();
    // Both editors open before either writes, so each starts with an empty set. The second one has
    // to take in Alpha1 from the file when it adds Zeta, or its write would drop Alpha1.
    TQOmnivarAudioProcessor otherProcessor;
    std::unique_ptr<TQOmnivarAudioProcessorEditor> other(
        static_cast<TQOmnivarAudioProcessorEditor*>(otherProcessor.createEditor()));
    select("Alpha1");
    editor->addFavorite();
    // The fixture's select acts on its own processor, so the second pair is driven directly.
    otherProcessor.setEffectFromUI(indexOf("Zeta"));
    other->idle();
    other->addFavorite();
    std::set<std::string> names;
    readFavoritesFile(favouritesPath(), names);
    EXPECT_EQ(names, (Names{"Alpha1", "Zeta"}));
    EXPECT_EQ(other->favorites, (Names{"Alpha1", "Zeta"}));
    other.reset();
}
} // namespace edtest
