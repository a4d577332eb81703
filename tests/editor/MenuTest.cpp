#include "EditorTestSupport.h"

namespace edtest
{
namespace
{
const juce::PopupMenu& subMenu(const juce::PopupMenu& menu, const juce::String& text)
{
    const auto* item = findItem(menu, text);
    static const juce::PopupMenu empty;
    if (item == nullptr || item->subMenu == nullptr)
    {
        ADD_FAILURE() << "no submenu " << text;
        return empty;
    }
    return *item->subMenu;
}

std::vector<std::string> submenuNames(const juce::PopupMenu& menu)
{
    std::vector<std::string> names;
    for (const auto* item : itemsOf(menu))
        if (item->subMenu != nullptr) names.push_back(item->text.toStdString());
    return names;
}

void choose(const juce::PopupMenu& menu, const juce::String& text)
{
    const auto* item = findItem(menu, text);
    ASSERT_NE(item, nullptr) << text;
    ASSERT_TRUE(item->action != nullptr) << text;
    item->action();
}

using Names = std::vector<std::string>;
} // namespace

TEST_F(EditorTest, EffectMenuListsTheRecommendedCategoriesByDefault)
{
    openEditor();
    select("Alpha1");
    const auto menu = editor->buildEffectMenu(false);
    const auto items = itemsOf(menu);
    ASSERT_GE(items.size(), 3u);
    EXPECT_TRUE(items[0]->isSectionHeader);
    EXPECT_EQ(items[0]->text, "Tavirro Omnivar");
    EXPECT_TRUE(items[1]->isSeparator);
    EXPECT_EQ(items.back()->text, "Read the Plugin Manual");

    EXPECT_EQ(submenuNames(menu), (Names{"Filter by Collection", "Ambience", "Reverb"}));
    EXPECT_TRUE(findItem(menu, "Ambience")->isTicked);
    EXPECT_FALSE(findItem(menu, "Reverb")->isTicked);
    EXPECT_EQ(entryTexts(subMenu(menu, "Ambience")), (Names{"Alpha1", "Beta2"}));
    EXPECT_TRUE(findItem(subMenu(menu, "Ambience"), "Alpha1")->isTicked);
    EXPECT_FALSE(findItem(subMenu(menu, "Ambience"), "Beta2")->isTicked);

    const auto& collections = subMenu(menu, "Filter by Collection");
    EXPECT_EQ(entryTexts(collections), (Names{"Basic", "Latest", "Recommended", "All Zezavar"}));
    EXPECT_TRUE(findItem(collections, "Recommended")->isTicked);
    EXPECT_FALSE(findItem(collections, "All Zezavar")->isTicked);
}

TEST_F(EditorTest, EffectMenuInQualityOrder)
{
    settings().setValue("ordering", "dorvan");
    settings().setValue("collection", "All");
    openEditor();
    const auto menu = editor->buildEffectMenu(false);
    EXPECT_EQ(entryTexts(subMenu(menu, "Ambience")), (Names{"Beta2", "Alpha1"}));
    EXPECT_EQ(entryTexts(subMenu(menu, "Reverb")), (Names{"Echo5", "DeltaVerb"}));
    EXPECT_EQ(submenuNames(menu),
              (Names{"Filter by Collection", "Ambience", "Consoles", "Filler", "Reverb", "Utility"}));
}

TEST_F(EditorTest, LatestCollectionHidesCategoriesWithoutMembers)
{
    settings().setValue("collection", "Latest");
    openEditor();
    const auto menu = editor->buildEffectMenu(false);
    EXPECT_EQ(submenuNames(menu), (Names{"Filter by Collection", "Consoles", "Reverb"}));
    EXPECT_EQ(entryTexts(subMenu(menu, "Reverb")), (Names{"DeltaVerb"}));
}

TEST_F(EditorTest, FavouritesSubmenuListsKnownFavouritesWithTheirCategory)
{
    settings().setValue("collection", "All");
    openEditor();
    editor->favorites = {"Zeta", "Gamma", "NoSuchEffect"};
    const auto menu = editor->buildEffectMenu(false);
    EXPECT_EQ(submenuNames(menu).front(), "Favorites");
    const auto& favourites = subMenu(menu, "Favorites");
    EXPECT_TRUE(itemsOf(favourites).front()->isSectionHeader);
    EXPECT_EQ(entryTexts(favourites), (Names{"Gamma (Consoles)", "Zeta (Utility)"}));
    const auto& collections = subMenu(menu, "Filter by Collection");
    EXPECT_EQ(entryTexts(collections), (Names{"Basic", "Latest", "Recommended", "Favorites", "All Zezavar"}));
    EXPECT_TRUE(findItem(collections, "All Zezavar")->isTicked);
}

TEST_F(EditorTest, FavouritesOfNoKnownEffectGiveNoSubmenu)
{
    settings().setValue("collection", "All");
    openEditor();
    editor->favorites = {"NoSuchEffect"};
    const auto menu = editor->buildEffectMenu(false);
    EXPECT_EQ(findItem(menu, "Favorites"), nullptr);
}

TEST_F(EditorTest, FavouritesCollectionListsOnlyFavourites)
{
    settings().setValue("collection", "Favorites");
    openEditor();
    editor->favorites = {"Zeta", "Gamma"};
    const auto menu = editor->buildEffectMenu(false);
    EXPECT_EQ(findItem(menu, "Favorites"), nullptr);
    EXPECT_EQ(submenuNames(menu), (Names{"Filter by Collection", "Consoles", "Utility"}));
    EXPECT_EQ(entryTexts(subMenu(menu, "Utility")), (Names{"Zeta"}));
    EXPECT_TRUE(findItem(subMenu(menu, "Filter by Collection"), "Favorites")->isTicked);
}

TEST_F(EditorTest, FavouritesCollectionWithoutFavouritesListsEverything)
{
    settings().setValue("collection", "Favorites");
    openEditor();
    const auto menu = editor->buildEffectMenu(false);
    const auto& collections = subMenu(menu, "Filter by Collection");
    EXPECT_EQ(findItem(collections, "Favorites"), nullptr);
    for (const auto* item : itemsOf(collections)) EXPECT_FALSE(item->isTicked) << item->text;
    EXPECT_EQ(submenuNames(menu),
              (Names{"Filter by Collection", "Ambience", "Consoles", "Filler", "Reverb", "Utility"}));
}

struct MonoMenuCase
{
    bool mono;
    bool allowStereo;
    bool alwaysIcons;
    bool stereoEnabled;
    bool icons;
};

class MonoMenu : public EditorTest, public ::testing::WithParamInterface<MonoMenuCase>
{
};

TEST_P(MonoMenu, StereoEffectsFollowTheBusAndPreferences)
{
    const auto c = GetParam();
    if (c.mono) setMonoLayout();
    settings().setValue("stereoZezavarInMono", c.allowStereo);
    settings().setValue("alwaysShowMonoStereoIcon", c.alwaysIcons);
    openEditor();
    const auto menu = editor->buildEffectMenu(false);
    const auto& ambience = subMenu(menu, "Ambience");
    const auto* mono = findItem(ambience, "Alpha1");
    const auto* stereo = findItem(ambience, "Beta2");
    ASSERT_TRUE(mono != nullptr && stereo != nullptr);
    EXPECT_TRUE(mono->isEnabled);
    EXPECT_EQ(stereo->isEnabled, c.stereoEnabled);
    EXPECT_EQ(mono->image != nullptr, c.icons);
    EXPECT_EQ(stereo->image != nullptr, c.icons);
    if (c.icons)
    {
        EXPECT_GT(stereo->image->getDrawableBounds().getWidth(), mono->image->getDrawableBounds().getWidth());
    }
}

const MonoMenuCase kMonoMenuCases[] = {
    {true, false, false, false, true},
    {true, true, false, true, true},
    {false, false, false, true, false},
    {false, true, true, true, true},
};
INSTANTIATE_TEST_SUITE_P(Layouts, MonoMenu, ::testing::ValuesIn(kMonoMenuCases));

TEST_F(EditorTest, CategoryMenuListsTheCurrentCategoryDirectly)
{
    settings().setValue("collection", "All");
    openEditor();
    editor->favorites = {"Zeta"};
    select("Echo5");
    const auto menu = editor->buildEffectMenu(true);
    EXPECT_EQ(itemsOf(menu).front()->text, "Tavirro - Reverb");
    EXPECT_EQ(submenuNames(menu), (Names{"Favorites", "Filter by Collection"}));
    const auto texts = entryTexts(menu);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.end()),
              (Names{"DeltaVerb", "Echo5", "Read the Plugin Manual"}));
    EXPECT_TRUE(findItem(menu, "Echo5")->isTicked);
}

TEST_F(EditorTest, PickingAnEffectSwitchesAndReturnsFocusToTheMenuButton)
{
    settings().setValue("collection", "All");
    openEditor();
    select("Alpha1");
    const auto menu = editor->buildEffectMenu(false);
    choose(subMenu(menu, "Reverb"), "DeltaVerb");
    EXPECT_EQ(currentName(), "DeltaVerb");
    EXPECT_EQ(editor->pendingFocus, 3);
    editor->idle();
    EXPECT_EQ(editor->pendingFocus, 0);

    choose(subMenu(menu, "Filter by Collection"), "Latest");
    EXPECT_EQ(settings().getValue("collection"), "Latest");
}

TEST_F(EditorTest, MenuActionsDoNothingOnceTheEditorIsClosed)
{
    settings().setValue("collection", "All");
    openEditor();
    select("Alpha1");
    const auto effects = editor->buildEffectMenu(false);
    const auto settingsMenu = editor->createSettingsMenu();
    closeEditor();
    choose(subMenu(effects, "Reverb"), "DeltaVerb");
    choose(subMenu(effects, "Filter by Collection"), "Basic");
    choose(subMenu(settingsMenu, "Zoom"), "150%");
    EXPECT_EQ(currentName(), "Alpha1");
    EXPECT_EQ(settings().getValue("collection"), "All");
    EXPECT_FALSE(settings().containsKey("zoomLevel"));
}

TEST_F(EditorTest, SettingsMenuHasItsEntriesInOrder)
{
    openEditor();
    select("Alpha1");
    const auto menu = editor->createSettingsMenu();
    EXPECT_EQ(itemsOf(menu).front()->text, "Settings");
    EXPECT_EQ(entryTexts(menu),
              (Names{"Color Scheme", "Zoom", "Documentation Font", "Show Documentation",
                     "Use Accessible Documentation Component", "Alphabetical Order Menus",
                     "Dorvan (Quality) Order Menus", "Make Alpha1 your default effect",
                     "Open Plugin Manual...", "Show Config Dir...", "Channel Layout", "About"}));
    EXPECT_EQ(entryTexts(subMenu(menu, "Zoom")),
              (Names{"75%", "90%", "100%", "125%", "150%", "175%", "200%"}));
    EXPECT_TRUE(findItem(subMenu(menu, "Zoom"), "100%")->isTicked);
    EXPECT_TRUE(findItem(subMenu(menu, "Color Scheme"), "Follow System Settings")->isTicked);
    EXPECT_TRUE(findItem(subMenu(menu, "Documentation Font"), "Regular")->isTicked);
    EXPECT_TRUE(findItem(menu, "Show Documentation")->isTicked);
    EXPECT_TRUE(findItem(menu, "Alphabetical Order Menus")->isTicked);
    EXPECT_FALSE(findItem(menu, "Dorvan (Quality) Order Menus")->isTicked);
    const auto& about = subMenu(menu, "About");
    const auto aboutTexts = entryTexts(about);
    ASSERT_EQ(aboutTexts.size(), 4u);
    EXPECT_EQ(aboutTexts[1], "Download Latest Version...");
    EXPECT_TRUE(juce::String(aboutTexts[2]).startsWith("Built: "));
    EXPECT_TRUE(juce::String(aboutTexts[3]).startsWith("Git Hash: "));
    EXPECT_FALSE(findItem(about, aboutTexts[3])->isEnabled);
}

struct SettingCase
{
    const char* submenu; // empty: top level
    const char* item;
    const char* key;
    const char* stored;
};

class SettingWrites : public EditorTest, public ::testing::WithParamInterface<SettingCase>
{
};

TEST_P(SettingWrites, ItemStoresItsPreference)
{
    const auto c = GetParam();
    openEditor();
    select("Alpha1");
    const auto menu = editor->createSettingsMenu();
    choose(juce::String(c.submenu).isEmpty() ? menu : subMenu(menu, c.submenu), c.item);
    EXPECT_EQ(settings().getValue(c.key), c.stored);
}

const SettingCase kSettingCases[] = {
    {"Color Scheme", "Always Dark", "colorStrategy", "2"},
    {"Color Scheme", "Always Light", "colorStrategy", "3"},
    {"Color Scheme", "Follow System Settings", "colorStrategy", "1"},
    {"Zoom", "175%", "zoomLevel", "175"},
    {"Documentation Font", "Small", "docFontSize", "-2"},
    {"Documentation Font", "Extra-Large", "docFontSize", "4"},
    {"", "Show Documentation", "isDocDisplayed", "0"},
    {"", "Use Accessible Documentation Component", "editorIsReadOnly", "0"},
    {"", "Dorvan (Quality) Order Menus", "ordering", "dorvan"},
    {"", "Alphabetical Order Menus", "ordering", "alpha"},
    {"", "Make Alpha1 your default effect", "startupEffect", "Alpha1"},
    {"Channel Layout", "Allow stereo plugins in mono mode (global)", "stereoZezavarInMono", "0"},
};
INSTANTIATE_TEST_SUITE_P(Items, SettingWrites, ::testing::ValuesIn(kSettingCases));

TEST_F(EditorTest, SettingsItemsActOnTheWindow)
{
    openEditor();
    auto menu = editor->createSettingsMenu();
    choose(subMenu(menu, "Zoom"), "150%");
    EXPECT_EQ(editor->getWidth(), 900);
    choose(menu, "Show Documentation");
    EXPECT_EQ(editor->getWidth(), 495);
    choose(subMenu(menu, "Color Scheme"), "Always Light");
    EXPECT_EQ(editor->colorStrategy, 3);
    EXPECT_EQ(editor->lookAndFeel->findColour(TQLookAndFeel::pickerBackgroundColourId),
              juce::Colour(0xFFFFFFFF));
    choose(subMenu(menu, "Color Scheme"), "Always Dark");
    EXPECT_EQ(editor->lookAndFeel->findColour(TQLookAndFeel::pickerBackgroundColourId),
              juce::Colour(0xFF000000));
    choose(subMenu(menu, "Channel Layout"), "Output L+R channel");
    EXPECT_EQ(processor->monoBehaviourParam->get(), 2);
    menu = editor->createSettingsMenu();
    EXPECT_TRUE(findItem(subMenu(menu, "Channel Layout"), "Output L+R channel")->isTicked);
    EXPECT_FALSE(findItem(subMenu(menu, "Channel Layout"), "Output only L channel")->isTicked);
    choose(subMenu(menu, "Channel Layout"), "Output only L channel");
    EXPECT_EQ(processor->monoBehaviourParam->get(), 0);
}

TEST_F(EditorTest, AccessibleDocumentationItemShowsTheRealState)
{
    openEditor();
    // Nothing stored: the documentation is read-only and the item is not ticked.
    EXPECT_TRUE(editor->documentation->isReadOnly());
    auto menu = editor->createSettingsMenu();
    EXPECT_FALSE(findItem(menu, "Use Accessible Documentation Component")->isTicked);
    choose(menu, "Use Accessible Documentation Component");
    EXPECT_FALSE(editor->documentation->isReadOnly());
    menu = editor->createSettingsMenu();
    EXPECT_TRUE(findItem(menu, "Use Accessible Documentation Component")->isTicked);
    choose(menu, "Use Accessible Documentation Component");
    EXPECT_TRUE(editor->documentation->isReadOnly());
    EXPECT_EQ(settings().getValue("editorIsReadOnly"), "1");
}

TEST_F(EditorTest, UnlistedFontSizeTicksNoFontItem)
{
    settings().setValue("docFontSize", 1);
    openEditor();
    const auto menu = editor->createSettingsMenu();
    for (const auto* item : itemsOf(subMenu(menu, "Documentation Font"))) EXPECT_FALSE(item->isTicked);
}

TEST_F(EditorTest, DefaultEffectItemKeepsTheEffectOfItsOpening)
{
    openEditor();
    select("Gamma");
    const auto menu = editor->createSettingsMenu();
    select("Zeta");
    choose(menu, "Make Gamma your default effect");
    EXPECT_EQ(settings().getValue("startupEffect"), "Gamma");
}

struct LayoutCase
{
    juce::AudioChannelSet in;
    juce::AudioChannelSet out;
    const char* text;
};

class BusLayoutItem : public EditorTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(BusLayoutItem, NamesTheBusLayout)
{
    const auto c = GetParam();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(c.in);
    layout.outputBuses.add(c.out);
    ASSERT_TRUE(processor->setBusesLayout(layout));
    openEditor();
    const auto menu = editor->createSettingsMenu();
    const auto* item = findItem(subMenu(menu, "Channel Layout"), c.text);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled);
    EXPECT_FALSE(item->isTicked);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BusLayoutItem,
    ::testing::Values(LayoutCase{juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(),
                                 "Bus layout: Stereo -> Stereo"},
                      LayoutCase{juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(),
                                 "Bus layout: Mono -> Stereo"},
                      LayoutCase{juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(),
                                 "Bus layout: Mono -> Mono"}));
} // namespace edtest
