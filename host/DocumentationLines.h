// The lines a first documentation text gives each control: its name as the editor shows it
// and the value it starts at, and the facts every text ends with, all from the effect's own
// tables. tools/make_docs writes them and checks the texts against them; the tests of the
// texts recognise them, so that a text holding nothing else counts as unfinished, and
// require every text to end in the facts its effect gives now.
#pragma once

#include "host/TavirOmnivarBase.h"
#include "host/TavirRegistry.h"

#include <cstddef>
#include <sstream>
#include <string>

namespace taviromnivar
{
// The one registered effect that goes without a text of its own.
inline constexpr const char* kUndocumentedEffect = "R5PryrkKvoashaeng";

struct ControlLine
{
    std::string name;
    std::string line; // "- Name: value label"
};

inline ControlLine controlLine(TavirOmnivarBase& effect, int32 index)
{
    char name[32] = {}, label[32] = {}, display[32] = {};
    effect.getParameterName(index, name);
    effect.getParameterLabel(index, label);
    effect.getParameterDisplay(index, display);
    std::string shown = display;
    shown.erase(0, shown.find_first_not_of(' '));
    std::string line = std::string("- ") + name + ": " + shown;
    if (label[0] != 0 && std::string(label) != " ") line += std::string(" ") + label;
    return {name, line};
}

// The facts a text ends with: category, collections, controls with their start values and
// the date of first publication, each line ended by CR LF. A text carries them after a
// blank line, as its last lines.
inline std::string closingFacts(const TavirRegistry::tqReg& record)
{
    const char* crlf = "\r\n";
    std::ostringstream text;
    text << record.name << " is one of the " << record.category << " effects";
    if (!record.collections.empty())
    {
        text << ", in the collection" << (record.collections.size() > 1 ? "s " : " ");
        for (std::size_t i = 0; i < record.collections.size(); ++i)
            text << (i == 0 ? "" : (i + 1 == record.collections.size() ? " and " : ", "))
                 << record.collections[i];
    }
    text << ". It "
         << (record.monoCapable ? "works on mono tracks as well as on stereo ones"
                                : "is a stereo effect: on a mono track it needs both channels")
         << "." << crlf << crlf;

    auto effect = record.factory();
    if (record.paramCount == 0)
        text << "It has no controls: insert it and it does its work." << crlf;
    else
    {
        text << "Controls, with the value each starts at:" << crlf << crlf;
        for (int32 i = 0; i < record.paramCount && i < 10; ++i) text << controlLine(*effect, i).line << crlf;
    }
    text << crlf << "First published " << record.releaseDate << "." << crlf;
    return text.str();
}

// Whether the text ends in its effect's facts as they are now, after a blank line.
inline bool endsInClosingFacts(const std::string& text, const TavirRegistry::tqReg& record)
{
    const std::string wanted = "\r\n\r\n" + closingFacts(record);
    return text.size() >= wanted.size() &&
           text.compare(text.size() - wanted.size(), wanted.size(), wanted) == 0;
}
} // namespace taviromnivar
