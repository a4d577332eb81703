// A manual's figures as claims that a test checks. Beside each manual res/tqpdoc/<Name>.txt
// stands res/tqpdoc/<Name>.claims: for every figure the manual gives, the words that carry
// it, the figure as they give it, and the reading of tavirro-measure that checks it.
//
//     # comment
//     quote:  words of the manual, as they stand (one line)
//     figure: the figure, as the quote gives it ("about 28 dB", "-2.6 dBFS", "6 to 8 kHz")
//     read:   a tavirro-measure command line for the effect, less --effect, with --read
//     re:     (optional) a second reading: the claim is read less re (dB), read over re (else);
//             it may name another effect (--effect) the text compares with
//     less:   (optional, instead of re) a second reading taken away: a delay added, a time gained
//     sign:   (optional) "-": the figure gives the size of a fall ("28 dB below")
//     widen:  (optional) a wider tolerance and, after a comma, the reason it needs one
//     given:  (optional) figures of the quote the reading sets in a way its options do not
//             show, separated by ";"
//
// A blank line ends a claim; a claim without a quote takes the one of the claim before.
//
// How far a reading may lie from a figure follows from how the figure is written: to half a
// unit of its last digit ("6.2 dB" holds 6.15 to 6.25, "570 Hz" 569.5 to 570.5), and hedged
// ("about", "near", "some" ...) 0.5 dB further for a level, 5 % of the figure for anything
// else ("about 6 dB" holds 5 to 7, "about 570 Hz" 541 to 599). A figure in words counts a whole number as
// written in digits and a fraction or a multiple ("half", "a quarter", "twice") to a tenth of itself; a range
// holds its ends' tolerances; "below", "under", "at most" and "within" (the size) bound the reading from
// above, "above", "over" and "at least" from below.
#pragma once

#include "Readings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavirromeasure
{
// A figure as a text writes it: a number in digits or in words, or a range of two, with its
// unit and whether it is hedged.
struct Figure
{
    std::size_t begin = 0, end = 0;         // in the text it was found in, the hedge included
    std::size_t lowBegin = 0, lowEnd = 0;   // the first number
    std::size_t highBegin = 0, highEnd = 0; // the second number of a range (else the first)
    bool hedged = false;
    bool range = false;
    double low = 0.0, high = 0.0;         // equal for a single figure
    double lowStep = 0.0, highStep = 0.0; // the unit of each number's last written digit
    std::string unit;                     // as written ("" for a bare number)
    // The first number of a range as written where its unit differs ("300 Hz to 7.3 kHz").
    std::string lowUnit;
    double lowWritten = 0.0, lowWrittenStep = 0.0;

    std::string text(const std::string& in) const { return in.substr(begin, end - begin); }
};

// Every figure with a unit (or one that borrows the unit of the list it stands in) in the
// text, in order.
std::vector<Figure> findFigures(const std::string& text);

// A manual's body: the text less its heading and its closing facts (category, controls with
// their start values, publication date), which make_docs checks; line ends as spaces.
std::string manualBody(const std::string& manual, const std::string& effect);

struct Claim
{
    int line = 0; // of its first line in the claims file
    std::string quote, figure, read, re;
    bool reTakenAway = false; // given as less: the difference, in the readings' unit
    bool negated = false;
    std::optional<double> widenedTo;
    std::string widenReason;
    std::vector<std::string> given;
};

// Parses a claims file; each fault goes into errors as "line N: what".
std::vector<Claim> parseClaims(const std::string& text, std::vector<std::string>& errors);

// A claim's figure found in the manual's body: the quote's place and the figure as the body
// writes it (one end of a range when the claim takes only that end), with the bound the
// claim's figure text puts on it.
enum class Bound
{
    none,
    atMost,
    atLeast,
    within
};
struct Placed
{
    std::size_t quoteBegin = 0;
    Figure figure; // positions in the body
    Bound bound = Bound::none;
};
// Where the claim stands in the body; nothing (with the reason) when the body no longer
// carries its quote or the quote its figure.
std::optional<Placed> place(const Claim& claim, const std::string& body, std::string& error);

// The request of a claim's read or re line for the effect (throws UsageError). A re or less
// line (comparison) may name another effect to compare with, as --effect.
Request claimRequest(const std::string& line, const std::string& effect, const std::string& bundle,
                     bool comparison = false);

// The reading expressed in the figure's unit, and the stretch the figure allows it; the
// rates are those of the read and the re line (samples compare as times).
struct Verdict
{
    bool holds = false;
    double value = 0.0; // the reading in the figure's unit
    double low = 0.0, high = 0.0;
    std::string message; // what failed, or empty
};
Verdict judge(const Claim& claim, const Placed& placed, const Reading& read,
              const std::optional<Reading>& other, double sampleRate, double otherRate);

// The figures of the body no claim gives or names as a condition of its reading.
std::vector<Figure> unclaimedFigures(const std::string& body, const std::vector<Claim>& claims,
                                     const std::string& effect, std::vector<std::string>& errors);

// A claim's read (or re) line run by tavirro-measure (tool), each in a process of its own: the
// reading is the figure the tool prints for it, to the digit, whatever was rendered before
// (an effect's dither draws its seeds from what was built before it in the process).
Reading readingThroughTool(const std::string& tool, const std::string& line, const std::string& effect,
                           const std::string& bundle, bool comparison = false);

// Renders the claim through the bundle by the tool and judges it. Failures to render come
// back as a verdict that does not hold.
struct Checked
{
    Verdict verdict;
    std::optional<Reading> reading, re;
};
Checked checkClaim(const Claim& claim, const Placed& placed, const std::string& effect,
                   const std::string& bundle, const std::string& tool);

// One line per claim for a report: the claim's line, quote, figure, reading and stretch.
std::string describe(const Claim& claim, const Checked& checked, const std::string& file);
} // namespace tavirromeasure
