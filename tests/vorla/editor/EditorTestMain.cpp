#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Keep the settings file of the tests away from the user's own.
    const juce::File home = juce::File::createTempFile("vorla-editor-home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);

    testing::InitGoogleTest(&argc, argv);
    int rc;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        rc = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return rc;
}
