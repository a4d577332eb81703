#pragma once

// The built-in pattern tables that the programs and the paint palette start from.

#include "engine/Pattern.h"

#include <cstddef>

namespace vorla
{
namespace factory
{
constexpr std::size_t kNumEntries = 39;
constexpr std::size_t kNumPaintEntries = 8;
extern const char* const kCutoffTable[kNumEntries];
extern const char* const kResonanceTable[kNumEntries];
extern const char* const kPaintTable[kNumPaintEntries];
} // namespace factory

constexpr int kNumPrograms = 40;

// Program name, or an empty text outside 0..39.
const char* getProgramNameText(int program);

// Replaces the pattern with a factory entry (cutoff table for indices below 12, else the
// resonance table); an entry outside the table leaves the pattern empty. Empties undo.
void loadFactoryPattern(Pattern& pattern, int entry);

// Replaces paint pattern n (0..7) with its factory entry.
void loadFactoryPaintPattern(Pattern& pattern, int n);

} // namespace vorla
