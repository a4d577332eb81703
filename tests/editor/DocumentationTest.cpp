/*
 * Checks what the editor's documentation panel shows for the selected effect: its header, its
 * body, their sizes and what screen readers are told. The tests mostly write custom text files or
 * settings first, then open the editor, select an effect and read the editor's fields. That order
 * matters, because custom text is cached and a file changed later is not picked up at once.
 */
#include "EditorTestSupport.h"

namespace edtest
{
namespace
{
const char* const kSeparator = "\n\n# --------------------\n\n";

juce::File customDoc(const juce::String& name)
{
    return userDataDirectory(true).getChildFile("customDocs").getChildFile(name + ".txt");
}
} // namespace

TEST_F(EditorTest, EmbeddedTextGivesHeaderAndBody)
{
    openEditor();
    select("KvaelTras");
    // docHeaderText keeps the leading "# " of the source text, while the header component holds
    // the text without it.
    EXPECT_EQ(editor->docHeaderText, "# The KvaelTras family: notes on the effects that carry this name.");
    EXPECT_EQ(editor->docHeader->text, "The KvaelTras family: notes on the effects that carry this name.");
    EXPECT_TRUE(editor->docText.startsWith("The effects whose names begin with KvaelTras"));
    EXPECT_FALSE(editor->docText.endsWithChar('\n'));
    // The text box shows the CR LF line ends as plain line breaks.
    EXPECT_EQ(editor->documentation->getText(), editor->docText.replace("\r\n", "\n"));
    EXPECT_EQ(editor->docHeader->getX(), 235);
    EXPECT_EQ(editor->documentation->getY(), editor->docHeader->getBottom() + 4);
}

TEST_F(EditorTest, EffectWithoutTextShowsItsDescription)
{
    openEditor();
    select("Alpha1");
    // With no embedded text, the effect's description becomes the header, in the same "# " form,
    // and a fixed sentence fills the body.
    EXPECT_EQ(editor->docHeaderText, "# A first ambience.");
    EXPECT_EQ(editor->docText, "No documentation available.");
}

TEST_F(EditorTest, CustomTextStandsAboveTheEmbeddedOne)
{
    ASSERT_TRUE(customDoc("Alpha1").replaceWithText("My own notes."));
    // An empty file counts as no custom text, so Beta2 gets no separator above its body.
    ASSERT_TRUE(customDoc("Beta2").replaceWithText(""));
    openEditor();
    select("Alpha1");
    EXPECT_EQ(editor->docText, juce::String("My own notes.") + kSeparator + "No documentation available.");
    select("Beta2");
    EXPECT_EQ(editor->docText, "No documentation available.");
}

TEST_F(EditorTest, CustomTextIsReadAgainOnlyAfterAnotherCustomText)
{
    ASSERT_TRUE(customDoc("Alpha1").replaceWithText("first"));
    openEditor();
    select("Alpha1");
    EXPECT_TRUE(editor->docText.startsWith("first"));

    // The file changes on disk while Alpha1 is the cached name, so even an explicit update still
    // shows the old text.
    ASSERT_TRUE(customDoc("Alpha1").replaceWithText("second"));
    editor->updateDocumentation();
    EXPECT_TRUE(editor->docText.startsWith("first"));
    select("Gamma"); // no custom text: the cache keeps Alpha1
    select("Alpha1");
    EXPECT_TRUE(editor->docText.startsWith("first"));

    // The cache holds one custom text. Gamma's now takes the place of Alpha1's, so the next
    // selection of Alpha1 reads its file again.
    ASSERT_TRUE(customDoc("Gamma").replaceWithText("console notes"));
    select("Gamma");
    EXPECT_TRUE(editor->docText.startsWith("console notes"));
    select("Alpha1");
    EXPECT_TRUE(editor->docText.startsWith("second"));
}

TEST(CustomDoc, FolderOfThatNameIsNoText)
{
    // The cache belongs to the process and may hold a text from an earlier test.
    forgetCustomDocCache();
    // A directory named Zeta.txt exists at the path but is not a file; the read must return false
    // and leave the output string alone.
    const juce::File folder = customDoc("Zeta");
    ASSERT_TRUE(folder.createDirectory());
    juce::String out = "untouched";
    EXPECT_FALSE(readCustomDoc("Zeta", out));
    EXPECT_EQ(out, "untouched");
    folder.deleteRecursively();
}

// The body's height is 16 plus the preference: -2 gives 14 and 4 gives 20.
struct FontCase
{
    int size;
    float body;
};

class DocumentationFont : public EditorTest, public ::testing::WithParamInterface<FontCase>
{
};

TEST_P(DocumentationFont, BodyFollowsTheFontSizePreference)
{
    settings().setValue("docFontSize", GetParam().size);
    openEditor();
    select("KvaelTras");
    EXPECT_FLOAT_EQ(editor->documentation->getFont().getHeight(), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DocumentationFont,
                         ::testing::Values(FontCase{-2, 14.0f}, FontCase{0, 16.0f}, FontCase{1, 17.0f},
                                           FontCase{2, 18.0f}, FontCase{4, 20.0f}));

TEST_F(EditorTest, LongHeaderNeverTakesMoreThanThreeLines)
{
    openEditor();
    select("Alpha1");
    const int oneLine = editor->docHeader->getHeight();
    select("Gamma");
    const int header = editor->docHeader->getHeight();
    // More than ten pixels above a one-line header proves that Gamma's text wraps, without which
    // the upper limit would test nothing.
    EXPECT_GT(header, oneLine + 10);
    // Three lines of a 19-pixel font at 1.2 line spacing plus 4: 68.4 is cut to 68, giving 72.
    // Preference 4 raises the font to 23 and the limit to 82 + 4 = 86.
    EXPECT_LE(header, static_cast<int>(3 * 19 * 1.2f) + 4);
    settings().setValue("docFontSize", 4);
    editor->updateDocumentation();
    EXPECT_LE(editor->docHeader->getHeight(), static_cast<int>(3 * 23 * 1.2f) + 4);
    EXPECT_GT(editor->docHeader->getHeight(), header);
}

TEST_F(EditorTest, HiddenDocumentationKeepsTheLastTexts)
{
    openEditor();
    select("KvaelTras");
    const auto header = editor->docHeaderText;
    const auto body = editor->docText;
    settings().setValue("isDocDisplayed", false);
    editor->resizeToZoom();
    // Selecting while the panel is hidden leaves both texts alone; showing it again has to catch
    // up with Alpha1.
    select("Alpha1");
    EXPECT_EQ(editor->docHeaderText, header);
    EXPECT_EQ(editor->docText, body);
    settings().setValue("isDocDisplayed", true);
    editor->resizeToZoom();
    EXPECT_EQ(editor->docHeaderText, "# A first ambience.");
    EXPECT_TRUE(editor->documentation->isVisible());
}

TEST_F(EditorTest, HeaderReadsItsTextToScreenReaders)
{
    openEditor();
    select("Alpha1");
    const auto handler = editor->docHeader->createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::label);
    EXPECT_EQ(handler->getTitle(), "A first ambience.");
    // Without a value interface the header is announced by its title alone.
    EXPECT_EQ(handler->getValueInterface(), nullptr);
}
} // namespace edtest
