/*
 * Writes pattern sets to a file, reads them back and checks the bytes, the points and what a
 * failed call leaves behind. A bank owns 24 patterns and lends them to two sets of 12, and the
 * text holds one line per pattern, the cutoff set first. Tests either go through the bank's
 * temporary file or hand text straight to importPatternText, which fills the patterns through the
 * same sets.
 */
#include "engine/PatternFiles.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <memory>

using namespace vorla;

namespace
{
// The sets hold plain pointers into owned, so they are valid only while the bank lives.
struct PatternBank
{
    std::array<std::unique_ptr<Pattern>, 24> owned;
    PatternSet cutoff{}, resonance{};
    juce::TemporaryFile temp{".12pat"};

    PatternBank()
    {
        for (int i = 0; i < 24; ++i)
        {
            // Index 11 lands in cutoff[11], 12 in resonance[0] and 23 in resonance[11], the order
            // of the lines in the file.
            owned[static_cast<std::size_t>(i)] = std::make_unique<Pattern>(i);
            (i < 12 ? cutoff[static_cast<std::size_t>(i)] : resonance[static_cast<std::size_t>(i - 12)]) =
                owned[static_cast<std::size_t>(i)].get();
        }
    }
    // Raw bytes rather than text, so that a comparison also covers the line ends.
    juce::MemoryBlock bytes() const
    {
        juce::MemoryBlock mb;
        temp.getFile().loadFileAsData(mb);
        return mb;
    }
};

struct PatternFileFixture : testing::Test, PatternBank
{
};
} // namespace

TEST_F(PatternFileFixture, EmptyPatternsGive24EmptyLines)
{
    ASSERT_TRUE(exportPatternFile(temp.getFile(), cutoff, resonance));
    const auto mb = bytes();
    // 24 lines of nothing but CR LF, two bytes each.
    EXPECT_EQ(mb.getSize(), 48u);
    std::string expected;
    for (int i = 0; i < 24; ++i) expected += "\r\n";
    EXPECT_EQ(mb.toString().toStdString(), expected);
}

TEST_F(PatternFileFixture, LineFormatAndExactRoundTrip)
{
    cutoff[0]->insertPoint(0.0, 1.0, 0.0, Curve, true);
    cutoff[0]->insertPoint(0.5, 0.0, 0.2, SCurve, true);
    // The export writes this x as 0.25. Precision is lost only on that first write, so a second
    // export can match it byte for byte.
    resonance[11]->insertPoint(0.250000001, 1.0, 0.0, Curve, true);
    resonance[11]->insertPoint(0.75, 0.0, 0.0, Curve, true);
    ASSERT_TRUE(exportPatternFile(temp.getFile(), cutoff, resonance));
    const std::string text = bytes().toString().toStdString();
    // Four numbers a point, each followed by a space, even the last; the second CR LF is the empty
    // line of cutoff[1].
    EXPECT_EQ(text.substr(0, 24), "0 1 0 1 0.5 0 0.2 2 \r\n\r\n");
    EXPECT_NE(text.find("0.25 1 0 1 0.75 0 0 1 \r\n"), std::string::npos);
    for (char ch : text) EXPECT_LT(static_cast<int>(static_cast<unsigned char>(ch)), 128);

    // Read into fresh patterns and write again: the same bytes.
    PatternBank other;
    ASSERT_TRUE(importPatternFile(temp.getFile(), other.cutoff, other.resonance, {0.1, 0.2, 0.3, true}));
    EXPECT_DOUBLE_EQ(other.resonance[11]->getPoints()[0].x, 0.25);
    EXPECT_DOUBLE_EQ(other.cutoff[0]->getTension(), 0.1);
    EXPECT_TRUE(other.cutoff[0]->getDualTension());
    ASSERT_TRUE(exportPatternFile(other.temp.getFile(), other.cutoff, other.resonance));
    EXPECT_EQ(other.bytes(), bytes());
}

TEST_F(PatternFileFixture, ShortFilesChangeOnlyTheirLinesAndLfWorksLikeCrLf)
{
    // A point at y 0.5 tells an untouched pattern from one loaded with 0.25.
    for (auto* p : resonance) p->insertPoint(0.5, 0.5, 0.0, Curve, true);
    std::string text;
    for (int i = 0; i < 13; ++i) text += "0 0.25 0 1\n";
    importPatternText(text, cutoff, resonance, {});
    for (auto* p : cutoff) EXPECT_EQ(p->getPoints().size(), 1u);
    EXPECT_DOUBLE_EQ(resonance[0]->getPoints()[0].y, 0.25);
    EXPECT_DOUBLE_EQ(resonance[1]->getPoints()[0].y, 0.5) << "line 14 missing: untouched";
}

TEST_F(PatternFileFixture, OutOfOrderPointsAreSortedBeforeSegmentsAreBuilt)
{
    importPatternText("0.75 0.8 0 1 0.25 0.2 0 1 \n", cutoff, resonance, {});
    const auto pts = cutoff[0]->getPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_LT(pts[0].x, pts[1].x);
    // Halfway between x 0.25 and 0.75 with no bend, so y is midway between 0.2 and 0.8.
    EXPECT_NEAR(cutoff[0]->get(0.5), 0.5, 1e-12);
    EXPECT_NE(cutoff[0]->get(0.1), -1.0);
}

struct HostileLine
{
    const char* line;
    std::size_t points;
};

class HostilePatternLines : public testing::TestWithParam<HostileLine>
{
};

TEST_P(HostilePatternLines, LoadsWhatIsValid)
{
    Pattern p(0);
    PatternSet c{}, r{};
    c[0] = &p;
    importPatternText(std::string(GetParam().line) + "\r\n", c, r, {});
    EXPECT_EQ(p.getPoints().size(), GetParam().points) << GetParam().line;
    // Steps of 0.125 are exact in binary, so the loop does reach 1.0.
    for (double x = 0.0; x <= 1.0; x += 0.125) EXPECT_FALSE(std::isnan(p.get(x)));
}

// A token that is no number ends the line: the points before it stay, the well-formed one after it
// is not loaded. An incomplete group of four gives no point, while an unknown shape number or a
// coordinate out of range still gives one.
INSTANTIATE_TEST_SUITE_P(Lines, HostilePatternLines,
                         testing::Values(HostileLine{"0.1 0.2 0 1 0.5 x 3 4 0.6 0.6 0 1", 1},
                                         HostileLine{"abc", 0}, HostileLine{"", 0},
                                         HostileLine{"nan nan nan 1", 0}, HostileLine{"0.1 0.2 inf 1", 0},
                                         HostileLine{"1e999 0 0 1", 0}, HostileLine{"0.1 0.2 0", 0},
                                         HostileLine{"0.3 0.2 0 12345 0.6 0.4 0 -7", 2},
                                         HostileLine{"-5 9 3 1 7 -2 -3 1", 2}));

TEST_F(PatternFileFixture, MissingFolderOrOverlongFilesChangeNothing)
{
    cutoff[0]->insertPoint(0.5, 0.5, 0.0, Curve, true);
    EXPECT_FALSE(importPatternFile(juce::File(), cutoff, resonance, {}));
    EXPECT_FALSE(importPatternFile(temp.getFile().getParentDirectory(), cutoff, resonance, {}));
    EXPECT_FALSE(
        importPatternFile(temp.getFile().getSiblingFile("no-such-file.12pat"), cutoff, resonance, {}));
    {
        // The stream's scope ends before the import, so the buffered bytes are on disk by then.
        juce::FileOutputStream out(temp.getFile());
        ASSERT_TRUE(out.openedOk());
        const std::string chunk(1 << 16, '0');
        // Stops only once the count has passed the limit, so the file is too long whatever the
        // limit is.
        for (std::size_t written = 0; written <= kMaxPatternFileBytes; written += chunk.size())
            out.write(chunk.data(), chunk.size());
    }
    EXPECT_FALSE(importPatternFile(temp.getFile(), cutoff, resonance, {}));
    EXPECT_EQ(cutoff[0]->getPoints().size(), 1u);
}

TEST_F(PatternFileFixture, VeryLongLinesAndManyLinesDoNotCrash)
{
    std::string text;
    // All at the same x: points that coincide are kept, not merged.
    for (int i = 0; i < 20000; ++i) text += "0.5 0.5 0 1 ";
    text += "\n";
    // With the long line that makes 101 lines; the 24th fills resonance[11], and those beyond have
    // no pattern to go to.
    for (int i = 0; i < 100; ++i) text += "0 0 0 1\n";
    importPatternText(text, cutoff, resonance, {});
    EXPECT_EQ(cutoff[0]->getPoints().size(), 20000u);
    EXPECT_EQ(resonance[11]->getPoints().size(), 1u);
}

TEST_F(PatternFileFixture, UnwritableTargetReportsFailureAndKeepsWhatWasThere)
{
    // A folder in place of the file cannot be replaced; a file in a missing folder cannot be made.
    const juce::File dir = temp.getFile().getSiblingFile("vorla-export-target");
    dir.createDirectory();
    // Shows whether a failing export emptied the folder on its way.
    dir.getChildFile("inside.txt").replaceWithText("old");
    EXPECT_FALSE(exportPatternFile(dir, cutoff, resonance));
    EXPECT_TRUE(dir.isDirectory());
    EXPECT_EQ(dir.getChildFile("inside.txt").loadFileAsString(), "old");
    dir.deleteRecursively();

    const juce::File missing = temp.getFile().getSiblingFile("vorla-no-such-dir").getChildFile("x.12pat");
    EXPECT_FALSE(exportPatternFile(missing, cutoff, resonance));
    EXPECT_FALSE(missing.exists());
}
