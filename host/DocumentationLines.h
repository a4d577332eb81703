// The lines a first documentation text gives each control: its name as the editor shows it
// and the value it starts at. tools/make_docs writes them; the check of the texts recognises
// them, so that a text holding nothing else counts as unfinished.
#pragma once

#include "host/TavirOmnivarBase.h"

#include <string>

namespace taviromnivar
{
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
} // namespace taviromnivar
