// The editor's rules that need no window: stepping through the orderings, the
// mono filter, type-ahead matching, the favourites file and the custom texts.
#pragma once

#include "host/TavirRegistry.h"

#include <juce_core/juce_core.h>

#include <set>
#include <string>
#include <vector>

namespace taviromnivar
{
// The registry position next to current in the chosen ordering, wrapping at both ends.
// An effect missing from the quality ordering steps by its alphabetical position.
int32 stepEffectIndex(bool quality, int32 current, int step);

// Moves the names to keep to the front and returns the new end (remove-if contract).
// With monoOnly only names of mono-capable effects stay; names that are no effect never
// stay when monoOnly is set.
std::vector<std::string>::iterator filterMonoCapable(std::vector<std::string>::iterator begin,
                                                     std::vector<std::string>::iterator end, bool monoOnly);

// The first 31 effects, in category-then-name order, whose name or category contains
// the query (any case), filtered by collection and, on a mono bus, by mono capability.
std::vector<int32> typeaheadRows(const juce::String& query, const std::string& collection, bool monoBus,
                                 bool allowStereo);

// What reading the favourites file found.
enum class FavoritesRead
{
    missing,   // nothing at that path
    read,      // a document with a root element
    malformed, // something there that is no XML document (reported on stderr)
};

// Reads every child element's "fx" attribute of any root element into names (which is
// cleared first).
FavoritesRead readFavoritesFile(const juce::File& file, std::set<std::string>& names);
// Writes the names under "tqfavorites", through a temporary file. False on failure.
bool writeFavoritesFile(const juce::File& file, const std::set<std::string>& names);

// The folder "Tavirro" in the user's documents folder, with its "customDocs" folder
// created when create is set.
juce::File userDataDirectory(bool create);
juce::File favoritesFile(bool create);

// The user's own text for an effect, with a one-entry cache shared by every editor.
bool readCustomDoc(const std::string& name, juce::String& out);
// Forgets the cached entry (a fresh module starts this way).
void forgetCustomDocCache();

// The fixed build texts.
juce::String buildDateText();
juce::String buildTimeText();
juce::String sourceRevisionText();
} // namespace taviromnivar
