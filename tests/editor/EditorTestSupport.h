// The test effects every editor test runs against, and a fixture that builds a fresh
// processor and editor with empty settings, favourites and custom texts.
#pragma once

#include "host/TQOmnivarAudioProcessor.h"
#include "host/TavirRegistry.h"
#include "host/editor/TQOmnivarAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace edtest
{
using namespace taviromnivar;

// Names of the test effects in the registry the tests run against.
const std::vector<std::string>& testEffectNames();
// Keeps only the test effects in the module registry and builds its indices.
void installTestRegistry();
int32 indexOf(const std::string& name);

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new editor through the processor's own creation call.
    void openEditor();
    void closeEditor();
    // Switches the effect the way the editor does and lets the editor notice it.
    void select(const std::string& name);
    std::string currentName() const;
    void setMonoLayout();
    juce::PropertiesFile& settings() { return *processor->properties; }

    std::unique_ptr<TQOmnivarAudioProcessor> processor;
    std::unique_ptr<TQOmnivarAudioProcessorEditor> editor;
};

// A mouse event on the component at a local position.
juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position,
                            juce::ModifierKeys mods = {});

// Counts the change gestures and value changes of one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~GestureCounter() override { parameter.removeListener(this); }
    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool starting) override { ++(starting ? begins : ends); }
    juce::AudioProcessorParameter& parameter;
    int begins = 0;
    int ends = 0;
    int changes = 0;
};

// The items of a menu, in order (separators and headers included).
std::vector<const juce::PopupMenu::Item*> itemsOf(const juce::PopupMenu& menu);
// The item with this exact text at the top level of the menu, or null.
const juce::PopupMenu::Item* findItem(const juce::PopupMenu& menu, const juce::String& text);
// The texts of the items that are neither separators nor headers.
std::vector<std::string> entryTexts(const juce::PopupMenu& menu);
} // namespace edtest
