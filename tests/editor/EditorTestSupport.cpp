/*
 * Supplies what the editor tests share: a set of pass-through effects, the registry that holds
 * them, the fixture's methods, and helpers for mouse events and menus. Registrations at namespace
 * level feed a pending list, from which installTestRegistry takes the records whose names
 * testEffectNames lists. The main function needs a strict order: scratch HOME first, then the
 * framework, then the registry, then the tests. The fixture builds a processor for each test, but
 * an editor only when the test asks for one, so stored settings can be prepared in between.
 */
#include "EditorTestSupport.h"

#include "host/EffectFrame.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>

namespace edtest_fx
{
using namespace taviromnivar;

// Copies exactly two channels, so both arrays must hold two valid pointers with at least `frames`
// samples behind each. A count of zero copies nothing. Each sample is read and written at the same
// index, so a channel may be processed in place.
template <typename T> void passThrough(T** inputs, T** outputs, int32 frames)
{
    for (int32 i = 0; i < frames; ++i)
    {
        outputs[0][i] = inputs[0][i];
        outputs[1][i] = inputs[1][i];
    }
}

// Name serves both as the class and, turned into a string, as effectName, so the two cannot drift
// apart. The class hands itself to EffectFrame as a template argument because processSamples is a
// template and therefore cannot be virtual.
#define EDTEST_EFFECT(Name, Params)                                                                          \
    class Name : public EffectFrame<Name, Params>                                                            \
    {                                                                                                        \
    public:                                                                                                  \
        static constexpr const char* effectName = #Name;                                                     \
        template <typename T> void processSamples(T** in, T** out, int32 n) { passThrough(in, out, n); }     \
    };

inline const char* const kModes[] = {"Soft", "Hard"};
// The two Gain functions must stay inverses of each other: the stored 0.5 shows as 0.5 * 2 - 1 =
// 0, and 0 goes back as (0 + 1) * 0.5 = 0.5. The traversal test relies on there being three
// parameters here.
inline constexpr EffectParam kAlphaParams[] = {
    numberParam(
        "Gain", "dB", 0.5f, [](double v) { return v * 2.0 - 1.0; }, [](double x) { return (x + 1.0) * 0.5; }),
    numberParam("Mix", "", 1.0f),
    modeParam("Mode", 0.0f, kModes),
};
// Each default is the parameter's index divided by ten, so a value tells which knob it came from.
// Ten entries make knobs[9] active, which the focus tests use as the last knob.
inline constexpr EffectParam kTenParams[] = {
    numberParam("P0", "", 0.0f), numberParam("P1", "", 0.1f), numberParam("P2", "", 0.2f),
    numberParam("P3", "", 0.3f), numberParam("P4", "", 0.4f), numberParam("P5", "", 0.5f),
    numberParam("P6", "", 0.6f), numberParam("P7", "", 0.7f), numberParam("P8", "", 0.8f),
    numberParam("P9", "", 0.9f),
};
// A std::array is needed here because C++ has no built-in arrays of length zero.
inline constexpr std::array<EffectParam, 0> kNoParams{};
inline constexpr EffectParam kTwoParams[] = {numberParam("Size", "", 0.25f), shownParam("Shown", "", 0.75f)};
inline constexpr EffectParam kOneParam[] = {numberParam("Amount", "", 0.5f)};
// One entry more than the ten knobs the editor has.
inline constexpr EffectParam kElevenParams[] = {
    numberParam("A", "", 0.0f), numberParam("B", "", 0.0f), numberParam("C", "", 0.0f),
    numberParam("D", "", 0.0f), numberParam("E", "", 0.0f), numberParam("F", "", 0.0f),
    numberParam("G", "", 0.0f), numberParam("H", "", 0.0f), numberParam("I", "", 0.0f),
    numberParam("J", "", 0.0f), numberParam("K", "", 0.0f),
};

EDTEST_EFFECT(Alpha1, kAlphaParams)
EDTEST_EFFECT(Beta2, kTenParams)
EDTEST_EFFECT(Gamma, kNoParams)
EDTEST_EFFECT(DeltaVerb, kTwoParams)
EDTEST_EFFECT(Echo5, kOneParam)
EDTEST_EFFECT(Zeta, kTwoParams)
EDTEST_EFFECT(KvaelTras, kOneParam)
EDTEST_EFFECT(Huge, kElevenParams)
EDTEST_EFFECT(Silent, kOneParam)

TAVIR_REGISTER_EFFECT(Alpha1, "Ambience", 10, true, "A first ambience.", "2020-01-01",
                      {"Basic", "Recommended"})
TAVIR_REGISTER_EFFECT(Beta2, "Ambience", 5, false, "Ten knobs of ambience.", "2020-01-02", {"Recommended"})
TAVIR_REGISTER_EFFECT(
    Gamma, "Consoles", 20, true,
    "A console without controls, described at such length that its one line runs over many "
    "lines of the documentation header, far more than three of them, so that the header has "
    "to be shortened to fit: it goes on and on about consoles, busses, channels and summing.",
    "2020-01-03", {"Latest"})
TAVIR_REGISTER_EFFECT(DeltaVerb, "Reverb", 30, false, "A stereo room.", "2020-01-04",
                      {"Recommended", "Latest"})
TAVIR_REGISTER_EFFECT(Echo5, "Reverb", 1, true, "Repeats, mentions reverb nowhere in its name.", "2020-01-05",
                      {})
TAVIR_REGISTER_EFFECT(Zeta, "Utility", 40, true, "The last one; its description says reverb.", "2020-01-06",
                      {"Basic"})
TAVIR_REGISTER_EFFECT(KvaelTras, "Utility", 41, false, "Named like a family text.", "2020-01-07", {})
TAVIR_REGISTER_EFFECT(Huge, "Unclassified", 50, true, "Too many controls.", "2020-01-08", {})
TAVIR_REGISTER_EFFECT(Silent, "Utility", 60, true, "", "2020-01-09", {})

// Enough effects of one category to fill the type-ahead list.
inline constexpr const char* kFillerNames[] = {
    "Filler00", "Filler01", "Filler02", "Filler03", "Filler04", "Filler05", "Filler06",
    "Filler07", "Filler08", "Filler09", "Filler10", "Filler11", "Filler12", "Filler13",
    "Filler14", "Filler15", "Filler16", "Filler17", "Filler18", "Filler19", "Filler20",
    "Filler21", "Filler22", "Filler23", "Filler24", "Filler25", "Filler26", "Filler27",
    "Filler28", "Filler29", "Filler30", "Filler31", "Filler32", "Filler33", "Filler34"};
// Each N makes a distinct type, so each can be registered on its own. N must lie between 0 and 34:
// a larger index into kFillerNames is not a constant expression and fails to compile.
template <int N> class Filler : public EffectFrame<Filler<N>, kOneParam>
{
public:
    static constexpr const char* effectName = kFillerNames[N];
    template <typename T> void processSamples(T** in, T** out, int32 n) { passThrough(in, out, n); }
};
// The alias gives the registration macro a plain identifier instead of a template-id. N also sets
// the number passed along: 7 gives Filler7 with 107, while its effectName is "Filler07". A name
// added to kFillerNames needs its own EDTEST_FILLER entry, or tests would look for an effect that
// was not registered.
#define EDTEST_FILLER(N)                                                                                     \
    using Filler##N = Filler<N>;                                                                             \
    TAVIR_REGISTER_EFFECT(Filler##N, "Filler", 100 + N, true, "Filler effect.", "2020-02-01", {})
// clang-format off
EDTEST_FILLER(0) EDTEST_FILLER(1) EDTEST_FILLER(2) EDTEST_FILLER(3) EDTEST_FILLER(4) EDTEST_FILLER(5)
EDTEST_FILLER(6) EDTEST_FILLER(7) EDTEST_FILLER(8) EDTEST_FILLER(9) EDTEST_FILLER(10) EDTEST_FILLER(11)
EDTEST_FILLER(12) EDTEST_FILLER(13) EDTEST_FILLER(14) EDTEST_FILLER(15) EDTEST_FILLER(16) EDTEST_FILLER(17)
EDTEST_FILLER(18) EDTEST_FILLER(19) EDTEST_FILLER(20) EDTEST_FILLER(21) EDTEST_FILLER(22) EDTEST_FILLER(23)
EDTEST_FILLER(24) EDTEST_FILLER(25) EDTEST_FILLER(26) EDTEST_FILLER(27) EDTEST_FILLER(28) EDTEST_FILLER(29)
EDTEST_FILLER(30) EDTEST_FILLER(31) EDTEST_FILLER(32) EDTEST_FILLER(33) EDTEST_FILLER(34)
// clang-format on
} // namespace edtest_fx

namespace edtest
{
// An effect registered above but not listed here is filtered out by installTestRegistry. The list
// is built on the first call and lives until the program ends, so the reference stays valid. It
// holds 9 + 35 = 44 names.
const std::vector<std::string>& testEffectNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> n{"Alpha1", "Beta2",     "Gamma", "DeltaVerb", "Echo5",
                                   "Zeta",   "KvaelTras", "Huge",  "Silent"};
        for (const char* filler : edtest_fx::kFillerNames) n.push_back(filler);
        return n;
    }();
    return names;
}

void installTestRegistry()
{
    // This has to be a reference: the assignment below must empty the shared registry, not a copy.
    // Starting from empty also means that a second call does not register anything twice.
    auto& reg = TavirRegistry::registry();
    reg = TavirRegistry::Registry{};
    std::vector<TavirRegistry::tqReg> pending;
    for (const auto& record : TavirRegistry::pendingRegistrations())
    {
        const auto& names = testEffectNames();
        if (std::find(names.begin(), names.end(), record.name) != names.end()) pending.push_back(record);
    }
    // The order of static initialisation across source files is not fixed, so sorting by name
    // gives the tests the same indices in every build. Alpha1 and Beta2 become neighbours this
    // way.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& record : pending) reg.registerEffect(record);
    // The indices describe the registered list, so they are built after the last registration.
    reg.buildRegistryIndices();
}

// An unknown name fails the test but does not stop it; the caller carries on with index 0.
int32 indexOf(const std::string& name)
{
    const auto found = TavirRegistry::registry().find(name);
    EXPECT_TRUE(found.has_value()) << name;
    return found.value_or(0);
}

// Files and the cached texts go before the processor is made, so that nothing left by the previous
// test can be picked up by it.
void EditorTest::SetUp()
{
    userDataDirectory(false).deleteRecursively();
    TQOmnivarAudioProcessor::settingsOptions().getDefaultFile().deleteFile();
    forgetCustomDocCache();
    processor = std::make_unique<TQOmnivarAudioProcessor>();
}

// The editor works on the processor and must be destroyed first.
void EditorTest::TearDown()
{
    closeEditor();
    processor.reset();
}

void EditorTest::openEditor()
{
    // The processor returns a base pointer that the caller owns. The cast is unchecked and relies
    // on createEditor making this type. The explicit idle call brings the editor up to date
    // without a running message loop.
    editor.reset(static_cast<TQOmnivarAudioProcessorEditor*>(processor->createEditor()));
    editor->idle();
}

void EditorTest::closeEditor()
{
    editor.reset();
}

void EditorTest::select(const std::string& name)
{
    // Works without an editor too; then only the processor changes.
    processor->setEffectFromUI(indexOf(name));
    if (editor) editor->idle();
}

std::string EditorTest::currentName() const
{
    return TavirRegistry::registry()
        .registry[static_cast<std::size_t>(processor->currentEffectIndex.load())]
        .name;
}

void EditorTest::setMonoLayout()
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::mono());
    layout.outputBuses.add(juce::AudioChannelSet::mono());
    // A failed ASSERT leaves only this method, not the test that called it.
    ASSERT_TRUE(processor->setBusesLayout(layout));
}

juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods)
{
    // One time and one position serve for both the press and the event, which describes a single
    // click without dragging.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f,
                            0.0f, 0.0f, 0.0f, &component, &component, now, position, now, 1, false);
}

// The pointers refer to items inside the menu, so they are valid only while the menu lives
// unchanged. Submenus are not entered.
std::vector<const juce::PopupMenu::Item*> itemsOf(const juce::PopupMenu& menu)
{
    std::vector<const juce::PopupMenu::Item*> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) items.push_back(&it.getItem());
    return items;
}

// The first match wins. Section headers are searched as well; only separators are passed over.
const juce::PopupMenu::Item* findItem(const juce::PopupMenu& menu, const juce::String& text)
{
    for (const auto* item : itemsOf(menu))
        if (!item->isSeparator && item->text == text) return item;
    return nullptr;
}

std::vector<std::string> entryTexts(const juce::PopupMenu& menu)
{
    std::vector<std::string> texts;
    for (const auto* item : itemsOf(menu))
        if (!item->isSeparator && !item->isSectionHeader) texts.push_back(item->text.toStdString());
    return texts;
}
} // namespace edtest

namespace
{
// Without a window manager the X server knows none of the window-manager atoms, and the
// framework then sets window properties with an empty atom. Defining them first lets
// the tests put the window on the screen of a bare virtual display.
Display* defineWindowManagerAtoms()
{
    // A null name selects the display from the DISPLAY variable. Without a server the function
    // returns null and the tests still run.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    const char* const names[] = {"WM_PROTOCOLS",
                                 "WM_TAKE_FOCUS",
                                 "WM_DELETE_WINDOW",
                                 "WM_CHANGE_STATE",
                                 "WM_STATE",
                                 "_NET_WM_PING",
                                 "_NET_WM_WINDOW_TYPE",
                                 "_NET_WM_WINDOW_TYPE_NORMAL",
                                 "_NET_WM_WINDOW_TYPE_COMBO",
                                 "_NET_WM_STATE",
                                 "_NET_WM_STATE_HIDDEN",
                                 "_NET_WM_STATE_SKIP_TASKBAR",
                                 "_NET_WM_STATE_ABOVE",
                                 "_NET_FRAME_EXTENTS",
                                 "_NET_WORKAREA",
                                 "_MOTIF_WM_HINTS",
                                 "_NET_WM_ALLOWED_ACTIONS",
                                 "_NET_WM_ACTION_RESIZE",
                                 "_NET_WM_ACTION_FULLSCREEN",
                                 "_NET_WM_ACTION_MINIMIZE",
                                 "_NET_WM_ACTION_CLOSE"};
    // False means that a missing atom is created instead of only looked up.
    for (const char* name : names) XInternAtom(display, name, False);
    XSync(display, False);
    return display;
}
} // namespace

int main(int argc, char** argv)
{
    // Settings, favourites and custom texts all live below HOME: use a scratch one.
    char home[] = "/tmp/editor_tests_XXXXXX";
    // mkdtemp replaces the X characters in place, which is why `home` is a writable array and not
    // a pointer to a literal.
    if (mkdtemp(home) == nullptr) return 2;
    // Must come before the framework starts, so that the paths it derives from HOME lie in the
    // scratch folder.
    setenv("HOME", home, 1);

    ::testing::InitGoogleTest(&argc, argv);
    // The connection stays open through all tests: an X server may reset when its last client
    // leaves, and the atoms would be lost with it.
    Display* atoms = defineWindowManagerAtoms();
    int result = 0;
    {
        // The inner block ends the framework before the display is closed and the scratch folder
        // is deleted.
        juce::ScopedJuceInitialiser_GUI gui;
        edtest::installTestRegistry();
        result = RUN_ALL_TESTS();
    }
    if (atoms != nullptr) XCloseDisplay(atoms);
    juce::File(home).deleteRecursively();
    return result;
}
