#include "EditorTestSupport.h"

namespace edtest
{
namespace
{
struct ZoomCase
{
    int level;
    bool docShown;
    int width;
    int height;
};

class ZoomSizes : public EditorTest, public ::testing::WithParamInterface<ZoomCase>
{
};

const ZoomCase kZoomCases[] = {
    {75, true, 450, 450},    {75, false, 248, 450},   {90, true, 540, 540},    {90, false, 297, 540},
    {100, true, 600, 600},   {100, false, 330, 600},  {125, true, 750, 750},   {125, false, 412, 750},
    {150, true, 900, 900},   {150, false, 495, 900},  {175, true, 1050, 1050}, {175, false, 578, 1050},
    {200, true, 1200, 1200}, {200, false, 660, 1200},
};
} // namespace

TEST_P(ZoomSizes, WindowSizeFollowsZoomAndDocumentation)
{
    const ZoomCase c = GetParam();
    settings().setValue("isDocDisplayed", c.docShown);
    openEditor();
    editor->setZoomLevel(c.level, true);
    EXPECT_EQ(editor->getWidth(), c.width);
    EXPECT_EQ(editor->getHeight(), c.height);
    EXPECT_EQ(settings().getValue("zoomLevel"), juce::String(c.level));
    // The widgets stay in design units; only the frame's transform scales.
    EXPECT_EQ(editor->zoomFrame->getWidth(), c.docShown ? 600 : 330);
    EXPECT_EQ(editor->picker->getBounds(), juce::Rectangle<int>(5, 5, (c.docShown ? 600 : 330) - 10, 60));
    float sx = 100.0f, sy = 100.0f;
    editor->zoomFrame->getTransform().transformPoint(sx, sy);
    EXPECT_FLOAT_EQ(sx, static_cast<float>(c.level));
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ZoomSizes, ::testing::ValuesIn(kZoomCases));

TEST_F(EditorTest, StoredZoomOutsideTheTableOpensAtHundredAndStaysStored)
{
    settings().setValue("zoomLevel", 110);
    openEditor();
    EXPECT_EQ(editor->zoomLevel, 100);
    EXPECT_EQ(editor->getWidth(), 600);
    EXPECT_EQ(settings().getIntValue("zoomLevel"), 110);

    editor->setZoomLevel(333, false);
    EXPECT_EQ(editor->zoomLevel, 100);
    EXPECT_EQ(settings().getIntValue("zoomLevel"), 110);
}

TEST_F(EditorTest, StoredZoomIsUsedAtOpening)
{
    settings().setValue("zoomLevel", 150);
    openEditor();
    EXPECT_EQ(editor->getWidth(), 900);
}

TEST_F(EditorTest, HiddenDocumentationNarrowsDisplaysAndMovesTheFooter)
{
    openEditor();
    EXPECT_EQ(editor->displays[3]->getBounds(), juce::Rectangle<int>(50, 70 + 45 * 3, 180, 40));
    EXPECT_EQ(editor->outLevelKnob->getBounds(), juce::Rectangle<int>(522, 565, 32, 32));
    EXPECT_EQ(editor->bypassButton->getBounds(), juce::Rectangle<int>(558, 564, 32, 32));

    settings().setValue("isDocDisplayed", false);
    editor->resizeToZoom();
    for (auto& display : editor->displays) EXPECT_EQ(display->getWidth(), 275);
    EXPECT_EQ(editor->outLevelKnob->getX(), 252);
    EXPECT_EQ(editor->bypassButton->getX(), 288);
    EXPECT_EQ(editor->settingsCog->getBounds(), juce::Rectangle<int>(6, 564, 32, 32));
    EXPECT_EQ(editor->inLevelKnob->getBounds(), juce::Rectangle<int>(42, 565, 32, 32));
    EXPECT_FALSE(editor->docHeader->isVisible());
    EXPECT_FALSE(editor->documentation->isVisible());
}

TEST_F(EditorTest, KnobsAndDisplaysStandInAColumn)
{
    openEditor();
    for (int i = 0; i < 10; ++i)
    {
        const auto slot = static_cast<std::size_t>(i);
        EXPECT_EQ(editor->knobs[slot]->getBounds(), juce::Rectangle<int>(5, 70 + 45 * i, 40, 40));
        EXPECT_EQ(editor->knobs[slot]->getName(), "kb" + juce::String(i));
        EXPECT_EQ(editor->displays[slot]->getName(), "lb" + juce::String(i));
        EXPECT_EQ(editor->displays[slot]->isFirst, i == 0);
    }
    EXPECT_EQ(editor->docArea, juce::Rectangle<int>(235, 70, 355, 485));
}

TEST_F(EditorTest, PickerButtonsAreLaidOutFromThePickerSize)
{
    openEditor();
    auto& p = *editor->picker;
    EXPECT_EQ(p.jogPrevious->getBounds(), juce::Rectangle<int>(562, 10, 20, 20));
    EXPECT_EQ(p.jogNext->getBounds(), juce::Rectangle<int>(562, 30, 20, 20));
    EXPECT_EQ(p.heart->getBounds(), juce::Rectangle<int>(538, 19, 22, 22));
    EXPECT_EQ(p.hamburger->getBounds(), juce::Rectangle<int>(8, 16, 28, 28));
    EXPECT_EQ(p.typeahead->getBounds(), juce::Rectangle<int>(90, 22, 410, 32));
}

TEST_F(EditorTest, IconsAndFontsComeFromTheEmbeddedResources)
{
    openEditor();
    EXPECT_NE(editor->clipperIcon, nullptr);
    EXPECT_NE(editor->monoIcon, nullptr);
    EXPECT_NE(editor->stereoIcon, nullptr);
    EXPECT_NE(editor->lookAndFeel->mediumTypeface, nullptr);
    EXPECT_NE(editor->lookAndFeel->semiBoldTypeface, nullptr);
    EXPECT_NE(editor->lookAndFeel->monoTypeface, nullptr);
    EXPECT_EQ(editor->lookAndFeel->semiBoldTypeface->getName(), "Plus Jakarta Sans");
    EXPECT_EQ(editor->lookAndFeel->monoTypeface->getName(), "Fira Mono");
    // The drawings keep their own proportions.
    EXPECT_NEAR(editor->stereoIcon->getDrawableBounds().getAspectRatio(), 74.0 / 50.0, 0.1);
}
} // namespace edtest
