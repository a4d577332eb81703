// Writes Vorla's output digests into the fixture that its digest test reads (the command
// line: recorderMain in DigestFixture.h).
#include "VorlaDigest.h"

#include <juce_gui_basics/juce_gui_basics.h>

int main(int argc, char** argv)
{
    vorla::digest::IsolatedHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    return vorla::digest::recorderMain(argc, argv, vorla::digest::typeNames(), vorla::digest::digestsOfName);
}
