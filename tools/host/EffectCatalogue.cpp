/*
 * Looks effects up by name in a catalogue and switches a hosted plug-in to one of them by
 * rewriting its saved state. selectEffect reads the state, checks that it holds the expected
 * element, builds a new element from the catalogue entry's defaults, hands it over and reads the
 * state again to see whether it took. A name that findEffect misses goes to closestEffectNames,
 * whose ranking fills the error text. Nothing is kept here between calls.
 */
#include "EffectCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <tuple>

namespace tavirrohost
{
namespace
{
std::string lowered(std::string_view text)
{
    std::string result(text);
    // std::tolower is undefined for negative values other than EOF, so a char above 127 must pass
    // through unsigned char first.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Edits between two texts, a swap of neighbouring letters counting as one.
std::size_t editDistance(const std::string& a, const std::string& b)
{
    // d[i][j] is the cost of turning the first i letters of a into the first j of b; row and
    // column 0 stand for an empty text.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap builds on the cell two back in both directions: "ab" to "ba" costs d[0][0] +
            // 1 = 1, where two replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The plug-in's saved element, when the state is Omnivar's.
std::optional<std::string> omnivarXml(const std::vector<std::uint8_t>& blob)
{
    auto xml = unwrapBinaryXml(blob);
    if (!xml || xml->find("<tqomnivar ") == std::string::npos) return std::nullopt;
    return xml;
}

std::optional<std::string> attribute(const std::string& xml, const std::string& name)
{
    // The leading whitespace keeps a name from matching the tail of a longer one. The name goes
    // into the pattern as it is, so it must hold no regex special characters.
    const std::regex pattern("\\s" + name + "=\"([^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(xml, match, pattern)) return std::nullopt;
    return match[1].str();
}

std::string escaped(const std::string& text)
{
    std::string result;
    for (const char c : text) switch (c)
        {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    return result;
}

std::string decimal(float value)
{
    // Nine significant digits are enough for a float to be read back unchanged.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
} // namespace

const EffectEntry* findEffect(std::string_view name)
{
    const auto all = effectCatalogue();
    // The binary search needs the catalogue sorted by name, case-sensitively. It yields the first
    // entry not less than the name, hence the check for equality below.
    const auto at = std::lower_bound(all.begin(), all.end(), name,
                                     [](const EffectEntry& e, std::string_view n) { return e.name < n; });
    return at != all.end() && at->name == name ? &*at : nullptr;
}

std::vector<std::string> closestEffectNames(std::string_view wanted, std::size_t count)
{
    const std::string typed = lowered(wanted);
    std::vector<std::tuple<int, std::size_t, std::string_view>> ranked;
    for (const auto& entry : effectCatalogue())
    {
        const std::string name = lowered(entry.name);
        // 0 sorts first: for "verb", "reverb" (distance 2) comes before "herb" (distance 1)
        // because it contains the text. Under three letters only the distance counts.
        const int holds = typed.size() >= 3 && name.find(typed) != std::string::npos ? 0 : 1;
        ranked.emplace_back(holds, editDistance(typed, name), entry.name);
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i) names.emplace_back(std::get<2>(ranked[i]));
    return names;
}

// No value means the state is not the expected element; an empty string means the element names no
// effect.
std::optional<std::string> activeEffect(HostedPlugin& plugin)
{
    const auto xml = omnivarXml(plugin.componentState());
    if (!xml) return std::nullopt;
    return attribute(*xml, "currentProcessorName").value_or("");
}

// The first two failures leave the plug-in untouched; the last comes after it was handed the new
// state.
bool selectEffect(HostedPlugin& plugin, const std::string& name, std::string& error)
{
    const auto blob = plugin.componentState();
    const auto xml = omnivarXml(blob);
    if (!xml)
    {
        error = plugin.name() + " has no effect to choose (--effect is for Tavirro Omnivar)";
        return false;
    }
    const EffectEntry* entry = findEffect(name);
    if (entry == nullptr)
    {
        error = "Tavirro Omnivar has no effect named \"" + name + "\"; the closest names:";
        const auto closest = closestEffectNames(name);
        for (std::size_t i = 0; i < closest.size(); ++i)
            error += (i == 0 ? " " : ", ") + closest[i] + " (" +
                     std::string(findEffect(closest[i])->category) + ")";
        return false;
    }

    // The element as the plug-in writes it, attribute for attribute.
    std::string element = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <tqomnivar streamingVersion=\"8524\" "
                          "currentProcessorName=\"" +
                          escaped(name) + "\"";
    // All ten parameters are written: an effect with three gets its defaults in tqp_0 to tqp_2 and
    // 0 in the rest.
    for (int i = 0; i < 10; ++i)
        element += " tqp_" + std::to_string(i) + "=\"" +
                   decimal(i < entry->paramCount ? entry->defaults[static_cast<std::size_t>(i)] : 0.0f) +
                   "\"";
    // The levels and monoBehaviour carry over from the current state. Their text comes straight
    // out of XML, so it is not escaped again.
    element += " inlev=\"" + attribute(*xml, "inlev").value_or("0.5011872336272724") + "\"";
    element += " outlev=\"" + attribute(*xml, "outlev").value_or("0.5011872336272724") + "\"";
    element += " monoBehaviour=\"" + attribute(*xml, "monoBehaviour").value_or("0") + "\"/>";

    // What follows the plug-in's part (magic, length, text, a zero byte) is the framework's own.
    auto state = wrapXmlAsBinary(element);
    // The length is stored low byte first: 2C 01 00 00 is 300, which puts the end at 4 + 4 + 300 +
    // 1 = 309.
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(blob[4 + i]) << (8 * i);
    const std::size_t ownEnd = 9 + static_cast<std::size_t>(length);
    if (blob.size() > ownEnd)
        state.insert(state.end(), blob.begin() + static_cast<std::ptrdiff_t>(ownEnd), blob.end());
    plugin.setComponentState(state);

    const auto now = activeEffect(plugin);
    // A state that can no longer be read gives no value, which also compares unequal to the name.
    if (now != name)
    {
        error = "the plug-in did not take the effect \"" + name + "\" (its state names \"" +
                now.value_or("") + "\"): is the bundle from another build than this tool?";
        return false;
    }
    return true;
}
} // namespace tavirrohost
