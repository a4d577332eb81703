/*
 * Holds the editor's rules as free functions over the effect registry and the user's files. The
 * stepping, filter and type-ahead functions read the registry's orderings and exchange effects as
 * registry positions or names. The favourites and custom texts live below one user folder, which
 * userDataDirectory locates for both. The custom text cache is the only state kept between calls.
 */
#include "EditorLogic.h"

#include <algorithm>
#include <iostream>

#ifndef TAVIRRO_SOURCE_REVISION
#define TAVIRRO_SOURCE_REVISION "unknown"
#endif

namespace taviromnivar
{
namespace
{
// Goes to the opposite end rather than counting on by the remainder: with 5 entries, -1 gives 4,
// and both 5 and 7 give 0. The count must not be zero.
int32 wrap(int64_t q, std::size_t count)
{
    if (q < 0) return static_cast<int32>(count) - 1;
    if (q >= static_cast<int64_t>(count)) return 0;
    return static_cast<int32>(q);
}

// Changes the bytes A to Z only, so multi-byte UTF-8 characters pass through intact.
std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

juce::String& cachedName()
{
    static juce::String name;
    return name;
}

juce::String& cachedText()
{
    static juce::String text;
    return text;
}
} // namespace

int32 stepEffectIndex(bool quality, int32 current, int step)
{
    const auto& reg = TavirRegistry::registry();
    if (quality)
    {
        const auto& order = reg.fxQualityOrder;
        // Records carry no position for the quality ordering, so it has to be searched for; the
        // alphabetical branch below reads alphaIndex instead.
        const auto found = std::find(order.begin(), order.end(), current);
        if (found != order.end())
            return order[static_cast<std::size_t>(wrap((found - order.begin()) + step, order.size()))];
    }
    const auto& order = reg.fxAlphaOrder;
    if (order.empty() || current < 0 || current >= reg.size()) return current;
    const int32 alpha = reg.registry[static_cast<std::size_t>(current)].alphaIndex;
    if (alpha < 0) return current;
    return order[static_cast<std::size_t>(wrap(static_cast<int64_t>(alpha) + step, order.size()))];
}

std::vector<std::string>::iterator filterMonoCapable(std::vector<std::string>::iterator begin,
                                                     std::vector<std::string>::iterator end, bool monoOnly)
{
    // Without the filter the range is left as it is and its old end returned. With it, the names
    // past the returned end are unspecified, as after std::remove_if, and are for the caller to
    // erase.
    if (!monoOnly) return end;
    const auto& reg = TavirRegistry::registry();
    return std::remove_if(begin, end,
                          [&reg](const std::string& name)
                          {
                              const auto index = reg.find(name);
                              return !index || !reg.registry[static_cast<std::size_t>(*index)].monoCapable;
                          });
}

std::vector<int32> typeaheadRows(const juce::String& query, const std::string& collection, bool monoBus,
                                 bool allowStereo)
{
    const auto& reg = TavirRegistry::registry();
    const std::string q = query.toLowerCase().toStdString();
    // Stays empty for a collection the registry does not know, and the test below then lets
    // effects of any collection through.
    std::unordered_set<std::string> members;
    if (const auto found = reg.fxByCollection.find(collection); found != reg.fxByCollection.end())
        members = found->second;

    std::vector<int32> rows;
    for (const int32 i : reg.fxAlphaOrder)
    {
        if (i < 0 || i >= reg.size()) continue;
        const auto& e = reg.registry[static_cast<std::size_t>(i)];
        if (!allowStereo && monoBus && !e.monoCapable) continue;
        const bool matches = q.empty() || asciiLower(e.name).find(q) != std::string::npos ||
                             asciiLower(e.category).find(q) != std::string::npos;
        if (matches && (collection == "All" || members.empty() || members.count(e.name) > 0))
            rows.push_back(i);
        // Checked after the push, so the list stops with its 31st row.
        if (rows.size() > 30) break;
    }
    return rows;
}

FavoritesRead readFavoritesFile(const juce::File& file, std::set<std::string>& names)
{
    names.clear();
    if (!file.exists()) return FavoritesRead::missing;
    juce::XmlDocument document(file);
    const std::unique_ptr<juce::XmlElement> root = document.getDocumentElement();
    // A null root also covers a folder or an unreadable file at the path, where the parser may
    // have no message of its own; a text is then supplied for the log.
    if (root == nullptr)
    {
        juce::String error = document.getLastParseError();
        if (error.isEmpty()) error = file.isDirectory() ? "the path is a folder" : "no XML element found";
        std::cerr << "Favorites file is corrupted: " << error.toStdString() << std::endl;
        return FavoritesRead::malformed;
    }
    for (const auto* child : root->getChildIterator())
        if (child->isTextElement() == false) names.insert(child->getStringAttribute("fx").toStdString());
    return FavoritesRead::read;
}

bool writeFavoritesFile(const juce::File& file, const std::set<std::string>& names)
{
    juce::XmlElement root("tqfavorites");
    for (const auto& name : names)
        root.createNewChildElement("favorite")->setAttribute("fx", juce::String::fromUTF8(name.c_str()));
    return root.writeTo(file);
}

juce::File userDataDirectory(bool create)
{
    const juce::File folder =
        juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("Tavirro");
    // With create false the disk is left untouched, so a mere lookup leaves no folders behind.
    if (create)
    {
        if (!folder.isDirectory()) folder.createDirectory();
        const juce::File docs = folder.getChildFile("customDocs");
        if (!docs.isDirectory()) docs.createDirectory();
    }
    return folder;
}

juce::File favoritesFile(bool create)
{
    return userDataDirectory(create).getChildFile("omnivarFavorites.xml");
}

bool readCustomDoc(const std::string& name, juce::String& out)
{
    const juce::String wanted = juce::String::fromUTF8(name.c_str());
    // A hit skips the disk, so an edit to the file shows only after another effect's text has
    // replaced the entry or forgetCustomDocCache has run.
    if (wanted == cachedName())
    {
        out = cachedText();
        return true;
    }
    const juce::File file = userDataDirectory(false).getChildFile("customDocs").getChildFile(wanted + ".txt");
    // On this and the next failure both out and the cached entry keep their old contents.
    if (!file.existsAsFile()) return false;
    juce::FileInputStream stream(file);
    if (!stream.openedOk()) return false;
    cachedText() = stream.readEntireStreamAsString();
    cachedName() = wanted;
    out = cachedText();
    return true;
}

void forgetCustomDocCache()
{
    cachedName() = juce::String();
    cachedText() = juce::String();
}

juce::String buildDateText()
{
    // Fixed when this source file is compiled, so a build that does not recompile it keeps the
    // earlier date; the same holds for the time.
    return __DATE__;
}

juce::String buildTimeText()
{
    return __TIME__;
}

juce::String sourceRevisionText()
{
    return TAVIRRO_SOURCE_REVISION;
}
} // namespace taviromnivar
