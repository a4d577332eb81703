/*
 * Converts control values into the tick length, bar length and table index that the click effects
 * read at each block start, and prints the matching labels.
 */
#include "BolBriadreingCommon.h"

#include <algorithm>
#include <cstdio>

namespace taviromnivar
{
namespace BolBriadreingCommon
{
void printWhole(int32 value, char* text)
{
    // Callers must supply a text buffer of at least 32 bytes.
    std::snprintf(text, 32, "%d", static_cast<int>(value));
}

void barLengthLabel(float countValue, char* text)
{
    const int32 c = countPosition(countValue);
    if (c < 0 || c > kMaxCountPosition) return;
    printWhole(kBarLengths[c], text);
}

ClockBase clockBase(double tempo, double count, double tuple, double sampleRate)
{
    ClockBase base;
    base.bpm = std::clamp(tempoBpm(tempo), static_cast<int32>(40), static_cast<int32>(240));
    base.countIndex = std::clamp(countPosition(count), static_cast<int32>(0), kMaxCountPosition);
    const int32 note = std::clamp(notePosition(tuple), static_cast<int32>(0), static_cast<int32>(16));
    // Note value 4 gives one tick per beat; the floor keeps note 0 from dividing by zero. At 120
    // bpm, note 8 and 48000 Hz, a tick lasts 12000 samples.
    const double noteFactor = std::max(note * 0.25, 0.125);
    base.tickLength = sampleRate * 60.0 / (base.bpm * noteFactor);
    base.barLength = kBarLengths[base.countIndex];
    return base;
}
} // namespace BolBriadreingCommon
} // namespace taviromnivar
