// Writes the output digests of the effects into the fixture that the digest test reads.
//
//   record_effect_digests FIXTURE               adds the effects that have no entry yet,
//                                               every other line kept as it is
//   record_effect_digests FIXTURE --update N…   records the named effects anew (their
//                                               output changed on purpose: say why in the
//                                               commit that changes the fixture)
//   record_effect_digests --print N…            prints the entries of the named effects
#include "EffectDigest.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace taviromnivar;
using namespace taviromnivar::digest;

int usage()
{
    std::cerr << "usage: record_effect_digests FIXTURE [--update NAME...]\n"
                 "       record_effect_digests --print NAME...\n";
    return 2;
}

const TavirRegistry::tqReg* effectNamed(const std::string& name)
{
    for (const TavirRegistry::tqReg* record : digestedEffects())
        if (record->name == name) return record;
    return nullptr;
}

int printEntries(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
    {
        const TavirRegistry::tqReg* record = effectNamed(name);
        if (record == nullptr)
        {
            std::cerr << "no effect named " << name << "\n";
            return 1;
        }
        std::cout << formatEntry(name, digestsOf(*record)) << "\n";
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    runWithBaselineMathRoutines(argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    if (args[0] == "--print") return printEntries({args.begin() + 1, args.end()});

    const std::string path = args[0];
    const bool update = args.size() > 1 && args[1] == "--update";
    if (args.size() > 1 && (!update || args.size() == 2)) return usage();

    std::string text;
    {
        std::ifstream in(path);
        if (in)
        {
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
        }
    }
    Fixture fixture;
    std::string error;
    if (!parseFixture(text, fixture, error))
    {
        std::cerr << path << ": " << error << "\n";
        return 1;
    }

    std::map<std::string, Digests> recorded;
    if (update)
    {
        for (auto name = args.begin() + 2; name != args.end(); ++name)
        {
            const TavirRegistry::tqReg* record = effectNamed(*name);
            if (record == nullptr)
            {
                std::cerr << "no effect named " << *name << "\n";
                return 1;
            }
            recorded[*name] = digestsOf(*record);
        }
        std::map<std::string, Digests> replaced, added;
        for (const auto& [name, digests] : recorded)
            (fixture.count(name) > 0 ? replaced : added)[name] = digests;
        text = withEntriesAdded(withEntriesReplaced(text, replaced), added);
        std::cout << "recorded anew: " << recorded.size() << "\n";
    }
    else
    {
        for (const TavirRegistry::tqReg* record : digestedEffects())
            if (fixture.count(record->name) == 0) recorded[record->name] = digestsOf(*record);
        text = withEntriesAdded(text, recorded);
        std::cout << "added: " << recorded.size();
        for (const auto& [name, digests] : recorded) std::cout << " " << name;
        std::cout << "\n";
    }

    std::set<std::string> built;
    for (const TavirRegistry::tqReg* record : digestedEffects()) built.insert(record->name);
    for (const auto& [name, entry] : fixture)
        if (built.count(name) == 0)
            std::cerr << path << ":" << entry.line << ": " << name
                      << " is not built by the module; remove its line if it was renamed or removed\n";

    std::ofstream out(path, std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
