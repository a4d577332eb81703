#pragma once

// ".12pat" pattern files: 24 lines, the point text of the 12 cutoff patterns and then of
// the 12 resonance patterns, each line ended by CR LF.

#include "engine/Pattern.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace juce
{
class FileChooser;
class File;
} // namespace juce

namespace vorla
{

using PatternSet = std::array<Pattern*, 12>;

struct TensionSettings
{
    double tension = 0.0;
    double tensionAtk = 0.0;
    double tensionRel = 0.0;
    bool dualTension = false;
};

// Files larger than this are not imported: a pattern file of 24 lines is far smaller.
constexpr std::size_t kMaxPatternFileBytes = 8u << 20;

// The file text with CR LF line ends.
std::string buildPatternFileText(const PatternSet& cutoff, const PatternSet& resonance);
// Reads the lines into the patterns; stops at the first missing line. Points are sorted
// by x before the segments are built.
void importPatternText(const std::string& text, const PatternSet& cutoff, const PatternSet& resonance,
                       const TensionSettings& tensions);

// Writes the file; false when it could not be written (the old content then survives).
bool exportPatternFile(const juce::File& file, const PatternSet& cutoff, const PatternSet& resonance);
// Reads the file; false (and nothing changed) when it is missing, a folder or too large.
bool importPatternFile(const juce::File& file, const PatternSet& cutoff, const PatternSet& resonance,
                       const TensionSettings& tensions);

void launchExportChooser(std::unique_ptr<juce::FileChooser>& holder, const PatternSet& cutoff,
                         const PatternSet& resonance);
// `chosen` runs on the message thread with the file the user picked (none when the dialog
// was dismissed).
void launchImportChooser(std::unique_ptr<juce::FileChooser>& holder,
                         std::function<void(const juce::File&)> chosen);

} // namespace vorla
