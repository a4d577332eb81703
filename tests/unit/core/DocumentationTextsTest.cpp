// The documentation panel is an effect's manual. tools/make_docs writes a first text for a
// new effect from its tables alone (heading, category, starting values, release date); a
// text that is still only that tells a user nothing, so every offered effect's text must
// also say, in its own lines, what the effect does and what each of its controls does.
#include "host/DocumentationLines.h"
#include "host/Resources.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace taviromnivar
{
namespace
{
const TavirRegistry::Registry& offered()
{
    static const TavirRegistry::Registry registry = []
    {
        TavirRegistry::Registry r = TavirRegistry::registry();
        r.pruneRegistry();
        return r;
    }();
    return registry;
}

std::string textOf(const std::string& name)
{
    const auto docs = getDocResources();
    const std::string path = "res/tqpdoc/" + name + ".txt";
    if (!isResourceFile(docs, path)) return {};
    const auto [begin, end] = openResourceFile(docs, path);
    return {reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end)};
}

bool validUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        const auto end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

std::vector<ControlLine> controlsOf(const TavirRegistry::tqReg& record)
{
    std::vector<ControlLine> controls;
    const auto effect = record.factory();
    for (int32 i = 0; i < record.paramCount && i < 10; ++i) controls.push_back(controlLine(*effect, i));
    return controls;
}

// The name stands in the line as a word of its own, not inside a longer one ("Gain" is not
// named by "PreGain").
bool namesWord(const std::string& line, const std::string& name)
{
    const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (auto at = line.find(name); at != std::string::npos; at = line.find(name, at + 1))
    {
        const auto after = at + name.size();
        if ((at == 0 || !isWordChar(line[at - 1]) || !isWordChar(name.front())) &&
            (after >= line.size() || !isWordChar(line[after]) || !isWordChar(name.back())))
            return true;
    }
    return false;
}

// The lines tools/make_docs writes, which say nothing a user could not read off the editor.
bool isGeneratedLine(const std::string& line, const TavirRegistry::tqReg& record,
                     const std::set<std::string>& generatedControlLines)
{
    return line.empty() || line.rfind(record.name + " is one of the ", 0) == 0 ||
           line == "Controls, with the value each starts at:" ||
           line == "It has no controls: insert it and it does its work." ||
           line.rfind("First published ", 0) == 0 || generatedControlLines.count(line) != 0;
}
} // namespace

TEST(DocumentationTexts, EveryOfferedEffectHasAFinishedManual)
{
    int checked = 0;
    for (const auto& record : offered().registry)
    {
        if (record.name == kUndocumentedEffect) continue;
        SCOPED_TRACE(record.name);
        const std::string text = textOf(record.name);
        ASSERT_FALSE(text.empty()) << "no res/tqpdoc/" << record.name << ".txt";
        ++checked;

        EXPECT_EQ(text.rfind("# " + record.description + "\r\n\r\n", 0), 0u)
            << "the first line is \"# \" and the one-line description, then a blank line";
        std::size_t bareLineFeeds = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++bareLineFeeds;
        EXPECT_EQ(bareLineFeeds, 0u) << "every line ends in CR LF";
        EXPECT_TRUE(validUtf8(text)) << "the text is UTF-8";

        const auto controls = controlsOf(record);
        std::set<std::string> generatedControlLines;
        for (const auto& control : controls) generatedControlLines.insert(control.line);
        const auto lines = linesOf(text);
        std::string body;
        std::vector<std::string> bodyLines;
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (!isGeneratedLine(lines[i], record, generatedControlLines))
            {
                bodyLines.push_back(lines[i]);
                body += lines[i] + "\n";
            }
        EXPECT_GE(body.size(), 150u) << "only the lines make_docs writes: the text says nothing about what "
                                        "the effect does";
        for (const auto& control : controls)
        {
            bool named = false;
            for (const auto& line : bodyLines) named = named || namesWord(line, control.name);
            EXPECT_TRUE(named) << "the text never names \"" << control.name << "\" as the editor shows it";
        }
    }
    EXPECT_EQ(checked + 1, static_cast<int>(offered().registry.size()));
}

// A text make_docs has just written is what the check above must refuse.
TEST(DocumentationTexts, AnUnfinishedTextIsRecognised)
{
    const auto& record = offered().registry.front();
    const auto controls = controlsOf(record);
    std::set<std::string> generatedControlLines;
    for (const auto& control : controls) generatedControlLines.insert(control.line);
    EXPECT_TRUE(
        isGeneratedLine(record.name + " is one of the Reverb effects.", record, generatedControlLines));
    EXPECT_TRUE(isGeneratedLine("First published 2022-11-21.", record, generatedControlLines));
    for (const auto& control : controls)
    {
        EXPECT_TRUE(isGeneratedLine(control.line, record, generatedControlLines));
        EXPECT_FALSE(
            isGeneratedLine(control.line + ", the amount of the effect", record, generatedControlLines));
    }
    EXPECT_TRUE(namesWord("- Gain: how loud", "Gain"));
    EXPECT_TRUE(namesWord("Turn Dry/Wet down.", "Dry/Wet"));
    EXPECT_FALSE(namesWord("PreGain sets the drive.", "Gain"));
    EXPECT_FALSE(namesWord("Gainful", "Gain"));
}

// The facts at the end of a text are what make_docs writes from the effect's tables now: a
// start value, a collection or a date changed in the code and not in the text, or facts
// written in another form or elsewhere in the text, are stale.
TEST(DocumentationTexts, EveryOfferedEffectsTextEndsInItsCurrentFacts)
{
    int checked = 0;
    for (const auto& record : offered().registry)
    {
        if (record.name == kUndocumentedEffect) continue;
        SCOPED_TRACE(record.name);
        const std::string text = textOf(record.name);
        ASSERT_FALSE(text.empty()) << "no res/tqpdoc/" << record.name << ".txt";
        ++checked;
        EXPECT_TRUE(endsInClosingFacts(text, record))
            << "the text does not end, after a blank line, in these lines (make_docs --complete "
               "appends them where a text has none):\n"
            << closingFacts(record);
    }
    EXPECT_EQ(checked + 1, static_cast<int>(offered().registry.size()));
}

// What the check above takes for current facts and what it refuses.
TEST(DocumentationTexts, StaleFactsAreRecognised)
{
    const auto& record = offered().registry.front();
    const std::string heading = "# " + record.description + "\r\n\r\n";
    const std::string body = "What the effect does.\r\n";
    const std::string facts = closingFacts(record);
    std::string otherDate = facts;
    const auto date = otherDate.find("First published ");
    ASSERT_NE(date, std::string::npos);
    otherDate.replace(date, std::string("First published ").size(), "First published 1");
    const struct
    {
        std::string text;
        bool current;
    } cases[] = {
        {heading + body + "\r\n" + facts, true},
        {heading + facts + "\r\n" + body, false},                             // the facts above the body
        {heading + body + facts, false},                                      // no blank line before them
        {heading + body + "\r\n" + facts + "\r\nMore.\r\n", false},           // text after them
        {heading + body + "\r\n" + facts.substr(0, facts.size() - 2), false}, // the last line ends short
        {heading + body + "\r\n" + otherDate, false},                         // a fact that changed
    };
    for (const auto& c : cases) EXPECT_EQ(endsInClosingFacts(c.text, record), c.current) << c.text;
}
} // namespace taviromnivar
