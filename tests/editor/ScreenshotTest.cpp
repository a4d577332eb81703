#include "EditorTestSupport.h"

namespace edtest
{
namespace
{
juce::File saveSnapshot(juce::Component& c, const juce::String& name)
{
    const juce::Image image = c.createComponentSnapshot(c.getLocalBounds());
    const juce::File file = juce::File(EDITOR_TEST_OUTPUT_DIR).getChildFile(name);
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    EXPECT_TRUE(out.openedOk() && png.writeImageToStream(image, out));
    return file;
}
} // namespace

// Saves pictures of the window for a person to look at; checks only that they exist
// and that the palette in force is the one painted.
TEST_F(EditorTest, SnapshotsOfTheWindowAreSaved)
{
    settings().setValue("colorStrategy", 2);
    openEditor();
    select("Alpha1");
    const auto dark = saveSnapshot(*editor, "editor-dark.png");
    EXPECT_GT(dark.getSize(), 1000);

    editor->setColorStrategy(3, false);
    select("KvaelTras");
    editor->setZoomLevel(125, false);
    const auto light = saveSnapshot(*editor, "editor-light-125.png");
    EXPECT_GT(light.getSize(), 1000);

    const juce::Image image = editor->createComponentSnapshot(editor->getLocalBounds());
    EXPECT_EQ(image.getWidth(), 750);
    // The footer band at the bottom has the light palette's footer colour.
    EXPECT_EQ(image.getPixelAt(300, 745).getARGB(), 0xFF5F5F55u);

    // An effect without parameters, with the search open over the window.
    editor->setColorStrategy(2, false);
    editor->setZoomLevel(100, false);
    settings().setValue("collection", "All");
    select("Gamma");
    editor->picker->openTypeahead();
    editor->picker->typeahead->setText("ver", false);
    editor->picker->updateTypeahead();
    EXPECT_GT(saveSnapshot(*editor, "editor-search.png").getSize(), 1000);
}

TEST_F(EditorTest, CurrentEffectOutsideTheRegistryLeavesAnEmptyWindow)
{
    openEditor();
    processor->currentEffectIndex = 100000;
    processor->editorRefresh = true;
    editor->idle();
    EXPECT_EQ(editor->currentRecord(), nullptr);
    EXPECT_EQ(editor->picker->getTitle(), " ()");
    EXPECT_EQ(editor->docText, "No documentation available.");
    editor->jogEffect(1);
    editor->addFavorite();
    editor->removeFavorite();
    editor->picker->openTypeahead();
    EXPECT_FALSE(editor->picker->isFavorite());
    EXPECT_EQ(entryTexts(editor->createSettingsMenu())[7], "Make  your default effect");
    const auto menu = editor->buildEffectMenu(true);
    EXPECT_EQ(itemsOf(menu).front()->text, "Tavirro - ");
    const juce::Image image = editor->createComponentSnapshot(editor->getLocalBounds());
    EXPECT_EQ(image.getWidth(), 600);
    EXPECT_EQ(processor->currentEffectIndex.load(), 100000);
}
} // namespace edtest
