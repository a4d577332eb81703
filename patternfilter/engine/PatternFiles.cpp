/*
 * Converts two sets of twelve patterns to line-based text and back, and wraps both directions in
 * file access and asynchronous dialogs. Line order alone ties text to patterns: cutoff slots come
 * first, then resonance slots. Export builds the text in memory and swaps it in through a
 * temporary file, while import loads the file and refills patterns in place. The dialog functions
 * keep their chooser in a holder owned by the caller, which must live until the callback has run.
 */
#include "engine/PatternFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorla
{

std::string buildPatternFileText(const PatternSet& cutoff, const PatternSet& resonance)
{
    std::string text;
    for (const auto* set : {&cutoff, &resonance})
        for (Pattern* p : *set)
        {
            // A null slot still gets its empty line, so later patterns keep their line numbers.
            // The importer likewise uses up one line for a null slot.
            if (p != nullptr) text += writePointText(p->getPoints());
            text += "\r\n";
        }
    return text;
}

namespace
{
void readLineInto(Pattern& p, std::string_view line, const TensionSettings& t)
{
    p.clear();
    p.clearUndo();
    for (const auto& pt : parsePatternPoints(line)) p.insertPoint(pt.x, pt.y, pt.tension, pt.type, false);
    // Points written out of order would break the segment search: put them in x order.
    p.sortPoints();
    p.setTension(t.tension, t.tensionAtk, t.tensionRel, t.dualTension);
    // Runs last, once the points are sorted and the tensions are in place.
    p.buildSegments();
}
} // namespace

void importPatternText(const std::string& text, const PatternSet& cutoff, const PatternSet& resonance,
                       const TensionSettings& tensions)
{
    std::size_t pos = 0;
    // Hands out views into text without copying. For "a\r\nb" the first view is "a\r" and pos
    // becomes 3, the second is "b" and pos becomes 4, and the third call returns false.
    auto nextLine = [&](std::string_view& line)
    {
        if (pos >= text.size()) return false;
        const std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
        {
            line = std::string_view(text).substr(pos);
            pos = text.size();
        }
        else
        {
            line = std::string_view(text).substr(pos, end - pos);
            pos = end + 1;
        }
        return true;
    };
    for (const auto* set : {&cutoff, &resonance})
        for (Pattern* p : *set)
        {
            std::string_view line;
            // Patterns beyond the last line keep their points, but an empty line that is present
            // still clears its pattern.
            if (!nextLine(line)) return;
            if (p != nullptr) readLineInto(*p, line, tensions);
        }
}

bool exportPatternFile(const juce::File& file, const PatternSet& cutoff, const PatternSet& resonance)
{
    // A folder in the file's place is never replaced: the framework's rename can fall back
    // to removing what is there.
    if (file.getFullPathName().isEmpty() || file.isDirectory()) return false;
    // The text already carries CR LF; write it byte for byte through a temporary file.
    const std::string text = buildPatternFileText(cutoff, resonance);
    // Created beside the target; on an early return its destructor deletes it and the target stays
    // untouched.
    juce::TemporaryFile temp(file, juce::TemporaryFile::useHiddenFile);
    {
        // The inner scope closes the stream before the swap, since Windows can refuse to rename an
        // open file.
        juce::FileOutputStream out(temp.getFile());
        if (!out.openedOk()) return false;
        if (!out.write(text.data(), text.size())) return false;
        // Buffered bytes may fail only when they reach the disk, so the status is read after
        // flushing.
        out.flush();
        if (out.getStatus().failed()) return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

bool importPatternFile(const juce::File& file, const PatternSet& cutoff, const PatternSet& resonance,
                       const TensionSettings& tensions)
{
    if (file.getFullPathName().isEmpty() || !file.existsAsFile()) return false;
    if (file.getSize() > static_cast<juce::int64>(kMaxPatternFileBytes)) return false;
    const juce::String content = file.loadFileAsString();
    importPatternText(content.toStdString(), cutoff, resonance, tensions);
    return true;
}

void launchExportChooser(std::unique_ptr<juce::FileChooser>& holder, const PatternSet& cutoff,
                         const PatternSet& resonance)
{
    const juce::File start = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    holder = std::make_unique<juce::FileChooser>("Export Patterns to a file", start, "*.12pat");
    // The captured sets are copies of pointers, not of patterns. The patterns must outlive the
    // chooser, and the file gets their points as they are when the user confirms.
    holder->launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                            juce::FileBrowserComponent::warnAboutOverwriting,
                        [cutoff, resonance](const juce::FileChooser& chooser)
                        {
                            const juce::File file = chooser.getResult();
                            if (file.getFullPathName().isEmpty()) return;
                            const bool ok = exportPatternFile(file, cutoff, resonance);
                            auto options = juce::MessageBoxOptions()
                                               .withIconType(ok ? juce::MessageBoxIconType::InfoIcon
                                                                : juce::MessageBoxIconType::WarningIcon)
                                               .withTitle(ok ? "Export Successful" : "Export Failed")
                                               .withMessage((ok ? "Patterns exported successfully to:\n"
                                                                : "Failed to write pattern file:\n") +
                                                            file.getFullPathName())
                                               .withButton("OK");
                            juce::AlertWindow::showAsync(options, nullptr);
                        });
}

void launchImportChooser(std::unique_ptr<juce::FileChooser>& holder,
                         std::function<void(const juce::File&)> chosen)
{
    holder = std::make_unique<juce::FileChooser>("Import Patterns from a file", juce::File(), "*.12pat");
    holder->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                        [chosen](const juce::FileChooser& chooser)
                        {
                            // Also runs after a dismissal, with an empty file that
                            // importPatternFile turns down.
                            if (chosen) chosen(chooser.getResult());
                        });
}

} // namespace vorla
