// Writes the output digests of the effects into the fixture that the digest test reads
// (the command line: recorderMain in DigestFixture.h).
#include "EffectDigest.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace taviromnivar;
    std::vector<std::string> names;
    for (const TavirRegistry::tqReg* record : digest::digestedEffects()) names.push_back(record->name);
    return digest::recorderMain(argc, argv, names,
                                [](const std::string& name)
                                {
                                    for (const TavirRegistry::tqReg* record : digest::digestedEffects())
                                        if (record->name == name) return digest::digestsOf(*record);
                                    return digest::Digests{};
                                });
}
