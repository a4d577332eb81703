// Writes the source of the host tool's catalogue of Tavirro Omnivar's effects: every effect the
// plug-in offers, with its category and the values its parameters start at, in name order.
// The tool names an effect to the plug-in through a saved state and needs these to write one as
// a project freshly set to that effect would hold it.
// Usage: make_effect_catalogue <OUT.cpp>
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

using namespace taviromnivar;

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_effect_catalogue <OUT.cpp>\n";
        return 2;
    }
    // The effects a processor offers: the module's records less those it removes.
    TavirRegistry::Registry offered = TavirRegistry::registry();
    offered.pruneRegistry();
    std::vector<const TavirRegistry::tqReg*> records;
    for (const auto& record : offered.registry) records.push_back(&record);
    std::sort(records.begin(), records.end(), [](const auto* a, const auto* b) { return a->name < b->name; });

    std::ostringstream out;
    out << "// Made by make_effect_catalogue from the effects' own registrations; not to be edited.\n"
        << "#include \"EffectCatalogue.h\"\n\n"
        << "namespace tavirrohost\n{\nnamespace\n{\n"
        << "constexpr EffectEntry kEntries[] = {\n";
    for (const auto* record : records)
    {
        const auto effect = record->factory();
        const int count = std::min<int>(record->paramCount, 10);
        out << "    {\"" << record->name << "\", \"" << record->category << "\", " << count << ", {";
        for (int i = 0; i < count; ++i)
        {
            char number[32];
            std::snprintf(number, sizeof number, "%#.9g", static_cast<double>(effect->getParameter(i)));
            out << (i == 0 ? "" : ", ") << number << "f";
        }
        out << "}},\n";
    }
    out << "};\n} // namespace\n\n"
        << "std::span<const EffectEntry> effectCatalogue()\n{\n    return kEntries;\n}\n"
        << "} // namespace tavirrohost\n";

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file)
    {
        std::cerr << "make_effect_catalogue: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
