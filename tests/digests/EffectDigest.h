// Digests of what every effect of the module outputs, so that a change meant only to
// make an effect faster can be shown to leave its output the same to the bit.
//
// Each effect the module builds (listed or not) renders the fixed input (DigestFixture.h)
// in place, in the eight runs: the float and double operations, at 44.1 and 96 kHz, once
// at its defaults and once with every control moved after the first block. Every run
// starts from a fresh instance built as the first of the module would be (the module's
// generator restarted first), so seeds and dither are part of it. The digest of a run
// is the hash of every output sample, left then right, frame by frame.
#pragma once

#include "DigestFixture.h"
#include "host/TavirRegistry.h"

#include <vector>

namespace taviromnivar::digest
{
// The value of each control in the moved setting.
float movedValue(int32 index);

std::uint64_t digestOf(const TavirRegistry::tqReg& record, const DigestCase& run);
Digests digestsOf(const TavirRegistry::tqReg& record);

// Every effect the module builds, listed or not, by name.
std::vector<const TavirRegistry::tqReg*> digestedEffects();
} // namespace taviromnivar::digest
