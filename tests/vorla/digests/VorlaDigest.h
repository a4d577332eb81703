// Digests of what Vorla outputs with each of its filter types, so that a change meant
// only to make it faster can be shown to leave its output the same to the bit.
//
// For each type, a fresh processor renders the fixed input of the effect digests
// (tests/digests/DigestFixture.h) through processBlock in the eight runs: float and
// double buffers, at 44.1 and 96 kHz, once at the defaults with only the type chosen and
// once with the filter's controls moved, a stereo offset and a moving factory pattern
// after the first block. The digest of a run is the hash of both output channels, left
// then right, frame by frame.
#pragma once

#include "DigestFixture.h"

#include <string>
#include <vector>

namespace vorla::digest
{
using namespace taviromnivar::digest;

// "ftype00" to "ftype37".
std::vector<std::string> typeNames();
Digests digestsOfType(int ftype);
Digests digestsOfName(const std::string& name);

// Points HOME and XDG_CONFIG_HOME at a fresh directory, so that no settings file of the
// user's changes what the processor does; removed again when it goes.
class IsolatedHome
{
public:
    IsolatedHome();
    ~IsolatedHome();

private:
    std::string path;
};
} // namespace vorla::digest
