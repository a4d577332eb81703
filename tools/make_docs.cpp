// Writes a documentation text for every registered effect that has none yet in
// res/tqpdoc/: the one-line description as the heading, then the effect's category,
// collections and parameters with their defaults, from the effect's own tables.
// Usage: make_docs <res/tqpdoc folder>. Texts that exist are never overwritten.
// make_docs --complete <res/tqpdoc folder> instead appends those facts (all but the heading)
// to every existing text that does not carry them yet, and changes nothing else;
// make_docs --check <res/tqpdoc folder> lists the texts that do not end in the facts their
// effect's tables give now.
#include "host/DocumentationLines.h"
#include "host/TavirRegistry.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

using namespace taviromnivar;

namespace
{
std::string describe(const TavirRegistry::tqReg& record)
{
    return "# " + record.description + "\r\n\r\n" + closingFacts(record);
}

bool carriesFacts(const std::string& text, const TavirRegistry::tqReg& record)
{
    return text.find("\r\n" + record.name + " is one of the ") != std::string::npos;
}

// The texts whose facts differ from what the effect's tables give now (a default changed,
// a collection added) or stand elsewhere than at the end.
int check(const std::filesystem::path& folder)
{
    int differing = 0;
    for (const auto& record : TavirRegistry::registry().registry)
    {
        if (record.name == kUndocumentedEffect) continue;
        const auto path = folder / (record.name + ".txt");
        if (!std::filesystem::exists(path)) continue;
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (endsInClosingFacts(text, record)) continue;
        std::cout << record.name << "\n";
        ++differing;
    }
    return differing == 0 ? 0 : 1;
}

int complete(const std::filesystem::path& folder)
{
    int completed = 0;
    for (const auto& record : TavirRegistry::registry().registry)
    {
        if (record.name == kUndocumentedEffect) continue;
        const auto path = folder / (record.name + ".txt");
        if (!std::filesystem::exists(path)) continue;
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (carriesFacts(text, record)) continue;
        while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            text.resize(text.size() - 2);
        std::ofstream out(path, std::ios::binary);
        out << text << "\r\n\r\n" << closingFacts(record);
        if (!out)
        {
            std::cerr << "make_docs: cannot write " << path << "\n";
            return 1;
        }
        ++completed;
    }
    std::cout << "make_docs: completed " << completed << " texts\n";
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--complete") return complete(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--check") return check(argv[2]);
    // An option it does not know ("--help") is not a folder to write every text into.
    if (argc != 2 || argv[1][0] == '-')
    {
        std::cerr << "usage: make_docs [--complete | --check] <res/tqpdoc folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int written = 0;
    for (const auto& record : TavirRegistry::registry().registry)
    {
        if (record.name == kUndocumentedEffect) continue;
        const auto path = folder / (record.name + ".txt");
        if (std::filesystem::exists(path)) continue;
        std::ofstream out(path, std::ios::binary);
        out << describe(record);
        if (!out)
        {
            std::cerr << "make_docs: cannot write " << path << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "make_docs: wrote " << written << " texts\n";
    return 0;
}
