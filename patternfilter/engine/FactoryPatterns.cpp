/*
 * Fills patterns from built-in text tables and supplies the program names. Both loaders empty the
 * pattern, parse the chosen text into points, insert them and then build the segments. An index
 * outside its table is not an error: it gives an empty pattern, or an empty name.
 */
#include "engine/FactoryPatterns.h"

#include <array>

namespace vorla
{

namespace
{
// The position is the program number, so the order matters: "Gate 1" is program 15. A list shorter
// than kNumPrograms would still compile and leave null pointers at the end.
constexpr std::array<const char*, kNumPrograms> kProgramNames = {"Init",
                                                                 "Load Patterns 01-12",
                                                                 "Basic 1",
                                                                 "Basic 2",
                                                                 "Basic 3",
                                                                 "Basic 4",
                                                                 "Basic 5",
                                                                 "Basic 6",
                                                                 "Basic 7",
                                                                 "Basic 8",
                                                                 "Basic 9",
                                                                 "Basic 10",
                                                                 "Basic 11",
                                                                 "Basic 12",
                                                                 "Load Patterns 13-25",
                                                                 "Gate 1",
                                                                 "Gate 2",
                                                                 "Gate 3",
                                                                 "Gate 4",
                                                                 "Gate 5",
                                                                 "Gate 6",
                                                                 "Gate 7",
                                                                 "Gate 8",
                                                                 "Gate 9",
                                                                 "Gate 10",
                                                                 "Gate 11",
                                                                 "Gate 12",
                                                                 "Load Patterns 26-38",
                                                                 "Waves 1",
                                                                 "Waves 2",
                                                                 "Waves 3",
                                                                 "Waves 4",
                                                                 "Waves 5",
                                                                 "Waves 6",
                                                                 "FX 1",
                                                                 "FX 2",
                                                                 "FX 3",
                                                                 "FX 4",
                                                                 "FX 5",
                                                                 "FX 6"};

// A null text is allowed and leaves the pattern empty, which is how an entry outside the table is
// handled.
void replaceWith(Pattern& pattern, const char* text)
{
    pattern.clear();
    if (text != nullptr)
        for (const auto& p : parsePatternPoints(text)) pattern.insertPoint(p.x, p.y, p.tension, p.type, true);
    // Runs after the last insertion, and for an empty pattern too, so the segments do not stay
    // those of the old points.
    pattern.buildSegments();
    // Comes last so that loading leaves no undo step behind.
    pattern.clearUndo();
}
} // namespace

// The pointer refers to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* getProgramNameText(int program)
{
    if (program < 0 || program >= kNumPrograms) return "";
    return kProgramNames[static_cast<std::size_t>(program)];
}

// Takes a table entry, not a program number: there are 40 programs but 39 entries, so 38 is the
// last one that loads and 39 empties the pattern.
void loadFactoryPattern(Pattern& pattern, int entry)
{
    // The pattern's own index picks the table, so the same entry gives different text for pattern
    // 11 (cutoff) and pattern 12 (resonance).
    const char* const* table = pattern.getIndex() < 12 ? factory::kCutoffTable : factory::kResonanceTable;
    const bool inTable = entry >= 0 && static_cast<std::size_t>(entry) < factory::kNumEntries;
    replaceWith(pattern, inTable ? table[entry] : nullptr);
}

// Here n selects only the text; the pattern written is the one passed in, so the caller has to
// match the two.
void loadFactoryPaintPattern(Pattern& pattern, int n)
{
    const bool inTable = n >= 0 && static_cast<std::size_t>(n) < factory::kNumPaintEntries;
    pattern.clear();
    pattern.clearUndo();
    // With n at 8 or below 0 no point is inserted, but the old content is already gone.
    if (inTable)
        for (const auto& p : parsePatternPoints(factory::kPaintTable[n]))
            pattern.insertPoint(p.x, p.y, p.tension, p.type, true);
    pattern.buildSegments();
}

} // namespace vorla
