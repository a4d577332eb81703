/*
 * Checks the figures a manual states against readings taken by a separate measuring program.
 * manualBody strips a manual to its running text, findFigures picks the numbers with units out of
 * it, and parseClaims reads the blocks that tie a quoted figure to a command line. place finds a
 * claim's figure in the body, checkClaim runs the tool through readingThroughTool, and judge
 * converts the reading to the figure's unit and tests it against limits drawn from how the figure
 * is written. unclaimedFigures runs the same search to list the figures that no claim accounts
 * for. Positions are byte offsets into the body, so place and unclaimedFigures need the very text
 * that manualBody returned.
 */
#include "Claims.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavirromeasure
{
namespace
{
// Bytes from 0x80 up count as letters, so a UTF-8 character next to a word or a number belongs to
// it and no boundary is seen there. The casts matter: a negative char handed to std::isalnum is
// undefined behaviour.
bool isAlnum(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80;
}
bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
// Compares in place, without cutting a substring. A word that would run past the end of the text
// is a mismatch, so callers may pass any position up to the end; those that look backwards must
// check first that the subtraction does not wrap.
bool startsWithAt(const std::string& text, std::size_t at, const std::string& word, bool anyCase = false)
{
    if (at + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (anyCase ? lower(text[at + i]) != lower(word[i]) : text[at + i] != word[i]) return false;
    return true;
}
// The word ends here: what follows is no letter or digit.
bool wordEndsAt(const std::string& text, std::size_t at)
{
    return at >= text.size() || !isAlnum(text[at]);
}

// A number as written: its value, the unit of its last digit, and where it ends.
struct Written
{
    double value = 0.0;
    // The place value of the last digit written: 1 for "2,001", 0.01 for "0.62". toleranceOf
    // allows half of it either way, so a figure written more finely is held more tightly.
    double step = 1.0;
    std::size_t end = 0;
    // Opens the units that follow words only, such as "as" in "twice as long", and lets the second
    // end of a range be in words too.
    bool inWords = false;
};

// Digits with an optional sign, thousands groups and decimals: "-6", "+10.8", "2,001", "0.62".
std::optional<Written> digitsAt(const std::string& text, std::size_t at)
{
    std::size_t i = at;
    double sign = 1.0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    {
        sign = text[i] == '-' ? -1.0 : 1.0;
        ++i;
    }
    else if (startsWithAt(text, i, "\xC2\xB1")) // a plus-minus sign: the size is what counts
        i += 2;
    if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
    // Where the number starts it continues no word ("Blaglilt4", "GriasoxT2").
    if (at > 0 && (isAlnum(text[at - 1]) || text[at - 1] == '.' || text[at - 1] == '_')) return std::nullopt;
    // A sign counts only at the start of the text or after a space or an opening bracket.
    // Elsewhere this attempt fails, and the search meets the digits one byte further on without
    // their sign.
    if (i != at && at > 0 && text[at - 1] != ' ' && text[at - 1] != '(' && text[at - 1] != '[')
        return std::nullopt;
    std::string digits;
    while (i < text.size() && isDigit(text[i])) digits += text[i++];
    // Thousands: a comma followed by exactly three digits.
    while (i + 3 < text.size() + 0 && text[i] == ',' && isDigit(text[i + 1]) && isDigit(text[i + 2]) &&
           isDigit(text[i + 3]) && (i + 4 >= text.size() || !isDigit(text[i + 4])))
    {
        // "2,001" gathers "2001" and keeps a step of 1. "1,2345" is no group, because a fourth
        // digit follows the three.
        digits += text.substr(i + 1, 3);
        i += 4;
    }
    double step = 1.0;
    // A point belongs to the number only with a digit behind it, so the full stop in "falls by 6."
    // ends the sentence and the step stays 1.
    if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1]))
    {
        digits += '.';
        ++i;
        while (i < text.size() && isDigit(text[i]))
        {
            digits += text[i++];
            // One division for each decimal: "0.62" goes from 1 to 0.1 to 0.01.
            step /= 10.0;
        }
    }
    // Not a number of a name or a fraction ("24-bit" is, "1/3" and "5th" are not).
    if (i < text.size() && (isAlnum(text[i]) || text[i] == '/')) return std::nullopt;
    return Written{sign * std::strtod(digits.c_str(), nullptr), step, i, false};
}

struct NumberWord
{
    const char* word;
    double value;
    bool fraction; // a fraction or a multiple: held to a tenth of itself
};
// The first row that fits wins, so a phrase must stand above its own first word: with "two" above
// "two thirds" the phrase would read as 2. The size must equal the number of rows, since a row
// left empty holds a null word, from which wordsAt would build a string.
constexpr std::array<NumberWord, 41> kNumberWords{{
    {"two thirds", 2.0 / 3.0, true},
    {"three quarters", 0.75, true},
    {"a half", 0.5, true},
    {"a third", 1.0 / 3.0, true},
    {"a quarter", 0.25, true},
    {"a fifth", 0.2, true},
    {"an eighth", 0.125, true},
    {"a tenth", 0.1, true},
    {"half", 0.5, true},
    {"twice", 2.0, true},
    {"one", 1, false},
    {"two", 2, false},
    {"three", 3, false},
    {"four", 4, false},
    {"five", 5, false},
    {"six", 6, false},
    {"seven", 7, false},
    {"eight", 8, false},
    {"nine", 9, false},
    {"ten", 10, false},
    {"eleven", 11, false},
    {"twelve", 12, false},
    {"thirteen", 13, false},
    {"fourteen", 14, false},
    {"fifteen", 15, false},
    {"sixteen", 16, false},
    {"seventeen", 17, false},
    {"eighteen", 18, false},
    {"nineteen", 19, false},
    {"twenty", 20, false},
    {"thirty", 30, false},
    {"forty", 40, false},
    {"fifty", 50, false},
    {"sixty", 60, false},
    {"seventy", 70, false},
    {"eighty", 80, false},
    {"ninety", 90, false},
    {"a hundred", 100, false},
    {"hundred", 100, false},
    {"a thousand", 1000, false},
    {"thousand", 1000, false},
}};

// A number in words: "six", "fifty-two", "a quarter", "twice".
std::optional<Written> wordsAt(const std::string& text, std::size_t at)
{
    // Keeps number words inside longer words out, such as the "ten" of "often".
    if (at > 0 && isAlnum(text[at - 1])) return std::nullopt;
    for (const auto& w : kNumberWords)
    {
        const std::string word = w.word;
        if (!startsWithAt(text, at, word, true)) continue;
        std::size_t end = at + word.size();
        double value = w.value;
        // "fifty-two"
        if (!w.fraction && value >= 20.0 && end < text.size() && text[end] == '-')
            for (const auto& unit : kNumberWords)
                if (!unit.fraction && unit.value < 10.0 && startsWithAt(text, end + 1, unit.word, true) &&
                    wordEndsAt(text, end + 1 + std::string(unit.word).size()))
                {
                    // "fifty-two" becomes 50 + 2 = 52 and the end moves past "two". When no word
                    // from one to nine follows the hyphen, the end stays before it and "fifty"
                    // stands alone.
                    value += unit.value;
                    end += 1 + std::string(unit.word).size();
                    break;
                }
        // Goes on to later rows instead of giving up: "sixteen" begins with "six", fails here
        // because a letter follows, and is then met in its own row.
        if (!wordEndsAt(text, end)) continue;
        // A fraction gets a step of a tenth of its value: "a quarter" has step 0.025, which
        // toleranceOf turns into 0.0125 either way. Whole numbers in words have step 1, like
        // digits without decimals.
        return Written{value, w.fraction ? 0.1 * value : 1.0, end, true};
    }
    return std::nullopt;
}

// Digits are tried first. List members, and the second end of a range that began in digits, are
// looked for with words off, so "one" or "half" in ordinary prose does not extend them.
std::optional<Written> numberAt(const std::string& text, std::size_t at, bool words)
{
    if (auto d = digitsAt(text, at)) return d;
    if (words) return wordsAt(text, at);
    return std::nullopt;
}

// Units as written, the longest first where one begins another; "as" ("twice as long") and
// "a dB" ("half a dB") follow numbers in words only.
struct UnitWord
{
    const char* text;
    const char* unit; // the unit it stands for
    bool wordsOnly;
};
// Several spellings map to one unit name, and the rest of the code compares only those names;
// frames and samples are the same unit here. Matching minds the case, so "khz" is no unit. As with
// the number words, the size must equal the number of rows.
constexpr std::array<UnitWord, 38> kUnits{{
    {"dBFS", "dBFS", false},
    {"dB", "dB", false},
    {"kHz", "kHz", false},
    {"Hz", "Hz", false},
    {"ms", "ms", false},
    {"\xC2\xB5s", "us", false},
    {"milliseconds", "ms", false},
    {"millisecond", "ms", false},
    {"seconds", "s", false},
    {"second", "s", false},
    {"sec", "s", false},
    {"s", "s", false},
    {"minutes", "min", false},
    {"minute", "min", false},
    {"min", "min", false},
    {"hours", "h", false},
    {"hour", "h", false},
    {"samples", "samples", false},
    {"sample", "samples", false},
    {"frames", "samples", false},
    {"frame", "samples", false},
    {"%", "%", false},
    {"percent", "%", false},
    {"per cent", "%", false},
    {"times", "times", false},
    {"x", "times", false},
    {"bits", "bits", false},
    {"bit", "bits", false},
    {"of full scale", "fs", false},
    {"octaves", "octaves", false},
    {"octave", "octaves", false},
    {"cm", "cm", false},
    {"degrees", "degrees", false},
    {"bpm", "bpm", false},
    {"as", "times", true},
    {"a dB", "dB", true},
    {"of a second", "s", true},
    {"of a dB", "dB", true},
}};

// The unit after a number (a space between, none before "%"), and where it ends.
std::optional<std::pair<std::string, std::size_t>> unitAt(const std::string& text, std::size_t at,
                                                          bool afterWords)
{
    for (const auto& u : kUnits)
    {
        const std::string written = u.text;
        // Only "%" may touch its number. For the other units the byte after the number is skipped,
        // and the next line demands that it is a space, so "24-bit" gives no unit.
        const std::size_t from = written == "%" && at < text.size() && text[at] == '%' ? at : at + 1;
        if (from != at && (at >= text.size() || text[at] != ' ')) continue;
        if (u.wordsOnly && !afterWords) continue;
        if (!startsWithAt(text, from, written)) continue;
        // Without this check "10 samples" would read as 10 seconds, because the row "s" stands
        // before the row "samples" and fits its first letter. "%" is exempt, since it is no word
        // character.
        if (written != "%" && !wordEndsAt(text, from + written.size())) continue;
        return std::make_pair(std::string(u.unit), from + written.size());
    }
    return std::nullopt;
}

// How many of the base unit one of this unit is, for units that convert into each other.
std::optional<std::pair<std::string, double>> baseOf(const std::string& unit)
{
    if (unit == "Hz") return std::make_pair(std::string("Hz"), 1.0);
    if (unit == "kHz") return std::make_pair(std::string("Hz"), 1000.0);
    if (unit == "s") return std::make_pair(std::string("s"), 1.0);
    if (unit == "ms") return std::make_pair(std::string("s"), 1e-3);
    if (unit == "us") return std::make_pair(std::string("s"), 1e-6);
    if (unit == "min") return std::make_pair(std::string("s"), 60.0);
    if (unit == "h") return std::make_pair(std::string("s"), 3600.0);
    // The two level units share a base with factor 1, so a range or a condition may mix them.
    // Units that get no base, such as "%", "times" and "degrees", combine only with themselves.
    if (unit == "dB" || unit == "dBFS") return std::make_pair(std::string("dB"), 1.0);
    if (unit == "samples") return std::make_pair(std::string("samples"), 1.0);
    return std::nullopt;
}

bool isLevel(const std::string& unit)
{
    return unit == "dB" || unit == "dBFS";
}

// The trailing space is part of each hedge, which makes it stand directly before the number; "~"
// touches its number instead.
const std::array<const char*, 11> kHedges{"approximately ", "close to ", "roughly ", "around ",
                                          "nearly ",        "almost ",   "about ",   "circa ",
                                          "near ",          "some ",     "~"};

// A hedge word just before the figure: where it begins.
std::optional<std::size_t> hedgeBefore(const std::string& text, std::size_t at)
{
    for (const char* h : kHedges)
    {
        const std::string word = h;
        // The size test comes first because the unsigned subtraction would wrap near the start of
        // the text.
        if (at < word.size() || !startsWithAt(text, at - word.size(), word, true)) continue;
        const std::size_t begin = at - word.size();
        // A letter before the hedge means it is only the tail of a longer word: the "near " in
        // "linear 6 dB" does not count.
        if (begin == 0 || !isAlnum(text[begin - 1])) return begin;
    }
    return std::nullopt;
}

struct Scan
{
    std::vector<Figure> figures;
    // Where the search resumes, past the last unit, so that no number in the scan is read a second
    // time.
    std::size_t end = 0;
};

// The figures that start at a number: one, a range of two, or a list that shares its unit.
std::optional<Scan> figuresAt(const std::string& text, std::size_t at)
{
    const auto first = numberAt(text, at, true);
    if (!first) return std::nullopt;
    Figure f;
    f.lowBegin = at;
    f.lowEnd = first->end;
    f.low = first->value;
    f.lowStep = first->step;
    const bool between = at >= 8 && startsWithAt(text, at - 8, "between ", true);
    // The hedge is looked for before "between" when that word leads, as in "about between 5 and 8
    // kHz". The figure's begin then covers these lead words, while lowBegin stays at the number
    // itself; place and unclaimedFigures rely on that difference.
    const std::size_t leadBegin = between ? at - 8 : at;
    const auto hedge = hedgeBefore(text, leadBegin);
    f.hedged = hedge.has_value();
    f.begin = hedge.value_or(leadBegin);

    auto unit = unitAt(text, first->end, first->inWords);
    std::size_t cursor = unit ? unit->second : first->end;
    // A range: "10 to 18 dB", "300 Hz to 7.3 kHz", "1-10 minutes", "between 5 and 8 kHz".
    for (const char* joint : {" to ", "-", "\xE2\x80\x93", " and "})
    {
        const std::string j = joint;
        // " and " joins a range only after "between"; otherwise "3 dB and 5 dB" would become one
        // range instead of two figures.
        if (j == " and " && !between) continue;
        // A dash joins only bare numbers, as in "1-10 minutes". After a unit only " to " and " and
        // " do.
        if (j != " to " && j != " and " && unit) continue;
        if (!startsWithAt(text, cursor, j)) continue;
        const auto second = numberAt(text, cursor + j.size(), first->inWords);
        if (!second) continue;
        const auto secondUnit = unitAt(text, second->end, second->inWords);
        // A range must end in a unit. Without one the loop moves on, and "300 Hz to 5" is left as
        // the single figure 300 Hz.
        if (!secondUnit) continue;
        if (unit && unit->first != secondUnit->first)
        {
            // Each end in its own unit: both in the second's, when they convert.
            const auto a = baseOf(unit->first), b = baseOf(secondUnit->first);
            // "300 Hz to 7.3 kHz" becomes 0.3 to 7.3 kHz, and the low step shrinks from 1 to 0.001
            // in the same proportion. The low end as written is kept alongside, for place to
            // restore when a claim reads that end alone. Units that do not convert, as in "5 dB to
            // 3 ms", form no range.
            if (!a || !b || a->first != b->first) continue;
            f.lowUnit = unit->first;
            f.lowWritten = f.low;
            f.lowWrittenStep = f.lowStep;
            f.low *= a->second / b->second;
            f.lowStep *= a->second / b->second;
        }
        f.range = true;
        f.high = second->value;
        f.highStep = second->step;
        f.highBegin = cursor + j.size();
        f.highEnd = second->end;
        f.unit = secondUnit->first;
        f.end = secondUnit->second;
        return Scan{{f}, f.end};
    }
    // A single figure carries the same value at both ends, so later code can treat every figure as
    // an interval.
    f.high = f.low;
    f.highStep = f.lowStep;
    f.highBegin = f.lowBegin;
    f.highEnd = f.lowEnd;
    if (unit)
    {
        f.unit = unit->first;
        f.end = unit->second;
        return Scan{{f}, f.end};
    }
    // A list that shares the unit of its last member, joined by "and" or "or": "-34, -14 and
    // -5 dBFS" (in "at 0, 42 dB at 0.5" the 0 is a setting, not a member).
    f.end = f.lowEnd;
    Scan list;
    list.figures.push_back(f);
    // Each turn takes one separator and one number, and the list succeeds only when a unit follows
    // the member after "and" or "or". Otherwise the whole scan yields nothing and findFigures
    // moves on one byte: in "at 0, 42 dB at 0.5" the unit comes before any "and", so the 0 is
    // dropped and 42 dB is found by itself later.
    while (true)
    {
        std::size_t next = cursor;
        bool last = false;
        if (startsWithAt(text, next, ", "))
            next += 2;
        else if (startsWithAt(text, next, " and ") || startsWithAt(text, next, " or "))
        {
            // The letter after the space tells the two joints apart: " and " is 5 bytes long, " or
            // " is 4.
            next += text[next + 1] == 'a' ? 5 : 4;
            last = true;
        }
        else
            return std::nullopt;
        // Covers a comma before the joint, as in "-34, -14, and -5 dBFS".
        if (!last && (startsWithAt(text, next, "and ") || startsWithAt(text, next, "or ")))
        {
            next += text[next] == 'a' ? 4 : 3;
            last = true;
        }
        const auto member = numberAt(text, next, false);
        if (!member) return std::nullopt;
        Figure m;
        m.begin = m.lowBegin = m.highBegin = next;
        m.end = m.lowEnd = m.highEnd = member->end;
        m.low = m.high = member->value;
        m.lowStep = m.highStep = member->step;
        // The hedge stands before the first number only, but it holds for the whole list.
        m.hedged = f.hedged;
        list.figures.push_back(m);
        cursor = member->end;
        if (const auto shared = unitAt(text, cursor, false))
        {
            // Members alike, all signed or none, and no setting first: in "at 0.5 and 12 dB",
            // "the default 0.5 and 6 kHz" and "Voicing 0.5, -4 and -1 dBFS" the 0.5 is a setting.
            const auto signedFigure = [&](const Figure& each)
            { return text[each.lowBegin] == '-' || text[each.lowBegin] == '+'; };
            const auto signedCount = std::count_if(list.figures.begin(), list.figures.end(), signedFigure);
            const bool alike = signedCount == 0 || signedCount == static_cast<long>(list.figures.size());
            const bool afterSetting = (leadBegin >= 3 && startsWithAt(text, leadBegin - 3, "at ")) ||
                                      (leadBegin >= 8 && startsWithAt(text, leadBegin - 8, "default "));
            // Refuses the list as a whole, not the odd member. The search then goes on after the
            // first number, so the "12 dB" of "at 0.5 and 12 dB" still comes out as a figure of
            // its own.
            if (!last || !alike || (afterSetting && !f.hedged)) return std::nullopt;
            // Every member takes the shared unit, but only the last one's end is moved past it,
            // because the unit stands once in the text.
            for (auto& each : list.figures) each.unit = shared->first;
            list.figures.back().end = shared->second;
            list.end = shared->second;
            return list;
        }
        if (last) return std::nullopt;
    }
}

// A figure as a claim's figure line gives it, for a bare number the lister does not take:
// the number where it stands, hedged if the body hedges it.
std::optional<Figure> bareFigureAt(const std::string& text, std::size_t at)
{
    const auto n = numberAt(text, at, true);
    // Unlike figuresAt, this accepts a number with no unit, joins no ranges and no lists. place
    // turns to it only when no listed figure overlaps the claim's words.
    if (!n) return std::nullopt;
    Figure f;
    f.lowBegin = f.highBegin = at;
    f.end = f.lowEnd = f.highEnd = n->end;
    f.low = f.high = n->value;
    f.lowStep = f.highStep = n->step;
    const auto hedge = hedgeBefore(text, at);
    f.hedged = hedge.has_value();
    f.begin = hedge.value_or(at);
    if (const auto unit = unitAt(text, n->end, n->inWords))
    {
        f.unit = unit->first;
        f.end = unit->second;
    }
    return f;
}

std::string collapsedSpaces(const std::string& text)
{
    std::string out;
    bool space = false;
    for (char c : text)
    {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank)
        {
            // A blank is only remembered here and written once more text follows, so leading and
            // trailing blanks vanish and a line break with its indentation becomes one space.
            // Bodies and claim values both pass through this, which lets a quote match across the
            // manual's line wraps.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Where part stands in the text as words of their own: "1" does not stand in "17" nor "3 kHz"
// in "7.3 kHz".
std::vector<std::size_t> occurrences(const std::string& text, const std::string& part)
{
    std::vector<std::size_t> at;
    // std::string::find finds an empty part at every position.
    if (part.empty()) return at;
    const auto numberGoesOn = [&](std::size_t i)
    {
        // A point or comma continues the number only when a digit follows: "10" does not stand in
        // "10.5", but it does in "10." at the end of a sentence.
        return isAlnum(text[i]) ||
               ((text[i] == '.' || text[i] == ',') && i + 1 < text.size() && isDigit(text[i + 1]));
    };
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
    {
        const std::size_t end = p + part.size();
        // A sign before the part also blocks it: "3 dB" does not stand in "-3 dB", and the high
        // end of "1-10 minutes" cannot be picked out as "10 minutes", while that of "10 to 18 dB"
        // can be given as "18 dB". A part that itself begins with a sign or bracket is not tested
        // at its front.
        const bool opens =
            p == 0 || !isAlnum(part.front()) ||
            !(isAlnum(text[p - 1]) || text[p - 1] == '.' || text[p - 1] == '-' || text[p - 1] == '+');
        const bool closes = end >= text.size() || !isAlnum(part.back()) || !numberGoesOn(end);
        if (opens && closes) at.push_back(p);
    }
    return at;
}

// Splits a reading's line into arguments the way a simple shell would: blanks separate, double
// quotes hold blanks together, and a backslash takes the next character literally, but only inside
// quotes. The words go to the tool as its argument list with no shell between.
std::vector<std::string> tokens(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (quoted)
        {
            if (c == '\\' && i + 1 < line.size())
                word += line[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
            continue;
        }
        if (c == '"')
        {
            // Marking the word as begun makes an empty pair of quotes yield an empty argument
            // instead of none.
            quoted = inWord = true;
            continue;
        }
        if (c == ' ' || c == '\t')
        {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (quoted) throw UsageError{"a quote in the line is not closed"};
    if (inWord) words.push_back(word);
    return words;
}

// The reading in the figure's unit.
std::optional<double> inUnit(const Reading& r, const std::string& unit, double rate)
{
    // A control's shown number is in whatever unit the text gives it.
    if (r.unit == "shown") return r.value;
    // An empty unit means a plain ratio, which can stand for times, percent, full scale, octaves
    // or a bare number.
    const bool ratio = r.unit.empty();
    const bool level = isLevel(r.unit);
    if (isLevel(unit) && level) return r.value;
    if (unit == "Hz" && r.unit == "Hz") return r.value;
    if (unit == "kHz" && r.unit == "Hz") return r.value / 1000.0;
    // Goes through seconds: a reading of 0.25 s is 0.25 / 0.001 = 250 ms, and 480 samples at a
    // rate of 48000 are 0.01 s, or 10 ms.
    if (const auto base = baseOf(unit); base && base->first == "s")
    {
        if (r.unit == "s") return r.value / base->second;
        if (r.unit == "samples") return r.value / rate / base->second;
    }
    if (unit == "samples" && r.unit == "samples") return r.value;
    if (unit == "samples" && r.unit == "s") return r.value * rate;
    if (unit == "times" || unit == "fs" || unit.empty())
    {
        if (ratio) return r.value;
        if (level) return fromDb(r.value);
    }
    if (unit == "%")
    {
        if (ratio) return 100.0 * r.value;
        if (level) return 100.0 * fromDb(r.value);
    }
    // A ratio of 4 is 2 octaves. Zero and negative ratios have no logarithm and fall through to no
    // answer.
    if (unit == "octaves" && ratio && r.value > 0.0) return std::log2(r.value);
    if (unit == r.unit) return r.value;
    // No conversion is known. judge turns this into a message instead of comparing numbers of
    // different kinds.
    return std::nullopt;
}

// The reading of a claim with a re line: the difference of two levels or phases, else the
// ratio of two readings of one unit.
std::optional<Reading> relative(const Reading& a, const Reading& b)
{
    // Levels are logarithmic, so their difference says what a ratio says for other units: -6 dB
    // against -18 dB is 12 dB.
    if (isLevel(a.unit) && isLevel(b.unit)) return Reading{a.value - b.value, "dB"};
    if (a.unit == "degrees" && b.unit == "degrees") return Reading{a.value - b.value, "degrees"};
    // 880 Hz against 440 Hz gives the bare ratio 2, which inUnit can show as 2 times, 200 % or 1
    // octave. A zero reference gives no result instead of a division by zero.
    if (a.unit == b.unit && b.value != 0.0) return Reading{a.value / b.value, ""};
    return std::nullopt;
}

// How far a figure written with this last step may lie from its reading.
double toleranceOf(double value, double step, bool hedged, const std::string& unit)
{
    // "0.62" may be off by 0.005. "about 8.4 kHz" gets 0.05 + 0.42 = 0.47 kHz, and "about 12 dB"
    // gets 0.5 + 0.5 = 1 dB. Levels take a fixed slack because a share of the value would shrink
    // to nothing near 0 dB.
    double slack = 0.0;
    if (hedged) slack = isLevel(unit) ? 0.5 : 0.05 * std::fabs(value);
    return step / 2.0 + slack;
}

std::string unitText(const std::string& unit)
{
    if (unit == "fs") return "of full scale";
    if (unit == "us") return "\xC2\xB5s";
    if (unit == "h") return "hours";
    return unit;
}

std::string numberText(double v)
{
    char text[48];
    // Bounds with an open side reach this as infinities, in the allowed range that a verdict
    // prints.
    if (!std::isfinite(v)) return v > 0 ? "inf" : "-inf";
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

// The condition values a claim's reading sets, in base units (Hz, dB, s, samples).
struct Condition
{
    std::string base;
    double value;
};
// Adds to the list instead of replacing it, so unclaimedFigures can pool the conditions of a
// claim's read line and of its re or less line. A figure in the quote that equals one of these
// values tells how the reading was taken and needs no claim of its own.
void conditionsOf(const Request& r, std::vector<Condition>& out)
{
    const double rate = r.setup.sampleRate;
    out.push_back({"Hz", rate});
    out.push_back({"dB", r.level});
    // Of a series of levels only the first and the last are conditions; one in between would still
    // need a claim or a given line.
    if (!r.levels.empty())
    {
        out.push_back({"dB", r.levels.front()});
        out.push_back({"dB", r.levels.back()});
    }
    for (double f : r.freqs) out.push_back({"Hz", f});
    for (double f : r.at) out.push_back({"Hz", f});
    // A harmonic is named by its own frequency too: the third of 1000 Hz adds 3000 Hz.
    for (int n : r.harmonics)
        for (double f : r.freqs) out.push_back({"Hz", f * n});
    if (r.command == "spectrum")
    {
        // The stretch of the bands: "up to 10 kHz", "between 20 and 24 kHz".
        out.push_back({"Hz", r.from});
        if (r.toGiven) out.push_back({"Hz", r.to});
    }
    if (r.command == "sweep")
    {
        out.push_back({"Hz", r.from});
        out.push_back({"Hz", r.to});
        // The mark of a corner: "the -3 dB point", "3 dB down".
        out.push_back({"dB", r.drop});
        out.push_back({"dB", -r.drop});
    }
    if (r.ref) out.push_back({"Hz", *r.ref});
    // The marks an envelope's reading holds to: "within 1 dB of it", "under -100 dBFS".
    if (r.command == "envelope")
    {
        // The reading's name may carry an argument after a colon. Without a colon the substring is
        // the whole name and the argument counts as 0.
        const auto colon = r.read.find(':');
        const std::string name = r.read.substr(0, colon);
        const double argument =
            colon == std::string::npos ? 0.0 : std::strtod(r.read.c_str() + colon + 1, nullptr);
        if (name == "fade" || name == "settled" || name == "above" || name == "last")
            out.push_back({"dB", argument});
        if (r.mark) out.push_back({"dB", *r.mark});
    }
    // The fall a decay time is read to: "to fall 60 dB", "60 dB down".
    if (r.command == "decay")
    {
        out.push_back({"dB", 60.0});
        out.push_back({"dB", -60.0});
    }
    for (const char* prefix : {"sine:", "step:"})
        if (r.signal.rfind(prefix, 0) == 0) out.push_back({"Hz", std::strtod(r.signal.c_str() + 5, nullptr)});
    if (r.signal.rfind("step:", 0) == 0)
        if (const auto colon = r.signal.find(':', 5); colon != std::string::npos)
        {
            // The signal reads as "step:", a frequency, a colon and a change in level. With
            // "step:1000:-26" and a level of -10 this adds -26 dB, 26 dB and the level reached,
            // -36 dB; the frequency was added above.
            const double change = std::strtod(r.signal.c_str() + colon + 1, nullptr);
            out.push_back({"dB", change});
            out.push_back({"dB", -change}); // "falls 26 dB"
            out.push_back({"dB", r.level + change});
        }
    // Lengths only as the reading gives them: a default is no condition a sentence names.
    const auto given = [&](const char* option)
    { return std::find(r.words.begin(), r.words.end(), option) != r.words.end(); };
    const std::pair<const char*, double> lengths[] = {{"--seconds", r.seconds},
                                                      {"--tail", r.tail},
                                                      {"--settle", r.settle},
                                                      {"--window", r.window},
                                                      {"--step", r.step}};
    for (const auto& [option, s] : lengths)
        if (given(option))
        {
            // Added both as a time and as a count, since a sentence may use either: 0.01 s at a
            // rate of 48000 is also 480 samples.
            out.push_back({"s", s});
            out.push_back({"samples", s * rate});
        }
    if (given("--block")) out.push_back({"samples", static_cast<double>(r.setup.blockSize)});
    // A setting typed as text in a unit: "Output=text:-12 dB".
    for (const auto& s : r.setup.settings)
        if (const auto at = s.find("=text:"); at != std::string::npos)
        {
            const std::string text = s.substr(at + 6);
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // Nothing numeric after "=text:" means the setting is a name, not a quantity. A number
            // whose unit has no base adds nothing either.
            if (end == text.c_str()) continue;
            const std::string unit = trimmed(end);
            if (const auto base = baseOf(unit)) out.push_back({base->first, v * base->second});
        }
}

bool matchesCondition(const Figure& f, const std::vector<Condition>& conditions)
{
    const auto base = baseOf(f.unit);
    // Figures in units without a base, such as "%" or "times", are never taken for conditions;
    // they need a claim or a given line.
    if (!base) return false;
    // A range is a condition when both its ends are: the stretch a reading covers.
    const auto matches = [&](double written, double step)
    {
        const double value = written * base->second;
        // The condition must round to the figure as written: "7.3 kHz" covers 7250 to 7350 Hz. The
        // tiny relative floor absorbs floating-point error for very fine steps. A hedge widens
        // nothing here.
        const double slack = std::max(step * base->second / 2.0, 1e-9 * std::fabs(value));
        for (const auto& c : conditions)
            if (c.base == base->first && std::fabs(c.value - value) <= slack) return true;
        return false;
    };
    return matches(f.low, f.lowStep) && matches(f.high, f.highStep);
}
} // namespace

namespace
{
bool sameKind(const Figure& a, const Figure& b)
{
    // Units that convert are one kind, so Hz and kHz belong together; others must have the same
    // name.
    const auto ka = baseOf(a.unit), kb = baseOf(b.unit);
    return ka && kb ? ka->first == kb->first : a.unit == b.unit;
}
} // namespace

std::vector<Figure> findFigures(const std::string& text)
{
    std::vector<Figure> found;
    std::size_t at = 0;
    while (at < text.size())
    {
        if (const auto scan = figuresAt(text, at))
        {
            for (Figure f : scan->figures)
            {
                // A hedge carries over a list of figures of one kind, each perhaps with the
                // setting it holds at: in "about 8.4 kHz, 2.5 kHz and 310 Hz" and in "about
                // 90 Hz at 0.1, 550 Hz at 0.25 (the default) and 2.1 kHz at 0.5" each is about.
                const auto before = std::find_if(found.rbegin(), found.rend(),
                                                 [&](const Figure& earlier) { return sameKind(earlier, f); });
                if (before != found.rend() && before->hedged)
                {
                    // Between the two figures there may stand only a short setting, perhaps with a
                    // bracket after it, and then a comma or a joint: " at 0.1, " passes, while a
                    // semicolon or colon breaks the chain. The regex is static so that it is built
                    // once, not for every pair.
                    static const std::regex listed(
                        R"(^( (at|for|with|on) [^,;:()]{1,40}( \([^()]{1,30}\))?)?(, | and |, and | or )$)");
                    if (std::regex_match(text.substr(before->end, f.begin - before->end), listed))
                        f.hedged = true;
                }
                found.push_back(f);
            }
            at = scan->end;
            continue;
        }
        ++at;
    }
    return found;
}

std::string manualBody(const std::string& manual, const std::string& effect)
{
    std::string text = manual;
    // The heading is the effect's one-line description; the closing facts start with their
    // own paragraph.
    if (text.rfind("# ", 0) == 0)
    {
        // A text that is nothing but its heading has an empty body.
        const auto end = text.find('\n');
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
    }
    const auto facts = text.find("\n" + effect + " is one of the ");
    if (facts != std::string::npos) text.resize(facts);
    // Collapsing comes last because both cuts above look for line breaks, which it removes.
    return collapsedSpaces(text);
}

std::vector<Claim> parseClaims(const std::string& text, std::vector<std::string>& errors)
{
    std::vector<Claim> claims;
    std::optional<Claim> open;
    std::string lastQuote;
    const auto fault = [&](int line, const std::string& what)
    { errors.push_back("line " + std::to_string(line) + ": " + what); };
    const auto close = [&]
    {
        if (!open) return;
        if (open->quote.empty())
        {
            // A block without a quote takes that of the claim before it, so several figures of one
            // sentence need the quote only once.
            if (lastQuote.empty()) fault(open->line, "the first claim needs a quote");
            open->quote = lastQuote;
        }
        if (open->figure.empty()) fault(open->line, "a claim needs a figure");
        if (open->read.empty()) fault(open->line, "a claim needs a read line");
        lastQuote = open->quote;
        // A claim with faults is stored all the same; callers have to look at the errors before
        // they use the list.
        claims.push_back(*open);
        open.reset();
    };
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string content = trimmed(line);
        if (content.empty())
        {
            close();
            continue;
        }
        // A comment line neither ends the open claim nor belongs to it; only a blank line or the
        // end of the text closes a claim.
        if (content[0] == '#') continue;
        // Splits at the first colon only, so a value may hold colons of its own, as
        // "Output=text:-12 dB" does.
        const auto colon = content.find(':');
        if (colon == std::string::npos)
        {
            fault(number, "expected \"key: value\", got \"" + content + "\"");
            continue;
        }
        const std::string key = content.substr(0, colon);
        const std::string value = collapsedSpaces(content.substr(colon + 1));
        if (!open)
        {
            open = Claim{};
            open->line = number;
        }
        Claim& c = *open;
        // Reports the repeat but keeps the later value, so parsing goes on and finds further
        // faults in one pass.
        const auto once = [&](std::string& field)
        {
            if (!field.empty()) fault(number, "a second " + key + " line in one claim");
            field = value;
        };
        if (key == "quote")
            once(c.quote);
        else if (key == "figure")
            once(c.figure);
        else if (key == "read")
            once(c.read);
        else if (key == "re" || key == "less")
        {
            // Both keys share this field, so a claim has either a ratio or a difference, and
            // giving both is reported as a repeat. The flag tells judge which of the two to form.
            once(c.re);
            c.reTakenAway = key == "less";
        }
        else if (key == "sign")
        {
            if (value != "-") fault(number, "sign is \"-\" (the figure gives the size of a fall)");
            c.negated = true;
        }
        else if (key == "widen")
        {
            const auto comma = value.find(',');
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            // Written as "not above 0" so that a NaN is refused as well. strtod stops at the
            // comma, so "2, coarse steps" gives 2 and the rest is the reason.
            if (end == value.c_str() || !(v > 0.0))
                fault(number, "widen gives a tolerance above 0 first");
            else if (comma == std::string::npos || trimmed(value.substr(comma + 1)).empty())
                fault(number, "widen needs its reason after a comma");
            else
            {
                c.widenedTo = v;
                c.widenReason = trimmed(value.substr(comma + 1));
            }
        }
        else if (key == "given")
        {
            // Semicolons separate the phrases, because a phrase quoted from a manual may contain
            // commas.
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ';');)
                if (!trimmed(item).empty()) c.given.push_back(trimmed(item));
        }
        else
            fault(number, "unknown key \"" + key + "\" (quote, figure, read, re, less, sign, widen, given)");
    }
    // Closes the last claim when the text does not end in a blank line.
    close();
    return claims;
}

std::optional<Placed> place(const Claim& claim, const std::string& body, std::string& error)
{
    const auto quotes = occurrences(body, claim.quote);
    if (quotes.empty())
    {
        error = "the manual no longer says \"" + claim.quote + "\"";
        return std::nullopt;
    }
    // The quote must be unique: its position decides which figures the claim covers, and a second
    // match would leave that open.
    if (quotes.size() > 1)
    {
        error = "\"" + claim.quote + "\" stands " + std::to_string(quotes.size()) +
                " times in the manual: quote more of its sentence";
        return std::nullopt;
    }
    Placed placed;
    placed.quoteBegin = quotes.front();
    std::string figure = claim.figure;
    for (const auto& [word, bound] : {std::pair<const char*, Bound>{"below ", Bound::atMost},
                                      {"under ", Bound::atMost},
                                      {"less than ", Bound::atMost},
                                      {"at most ", Bound::atMost},
                                      {"within ", Bound::within},
                                      {"above ", Bound::atLeast},
                                      {"over ", Bound::atLeast},
                                      {"more than ", Bound::atLeast},
                                      {"at least ", Bound::atLeast}})
        if (figure.rfind(word, 0) == 0)
        {
            // The bound word is only noted, not removed, so it must stand in the quote too, and
            // "below 10 dB" has to be found there as a whole.
            placed.bound = bound;
            break;
        }
    const auto inQuote = occurrences(claim.quote, figure);
    if (inQuote.size() != 1)
    {
        error = inQuote.empty() ? "the quote \"" + claim.quote + "\" no longer carries \"" + figure + "\""
                                : "\"" + figure + "\" stands more than once in its quote: quote less";
        return std::nullopt;
    }
    const std::size_t from = placed.quoteBegin + inQuote.front();
    const std::size_t to = from + figure.size();
    const auto all = findFigures(body);
    // The figure text may carry words that tell which figure it is, but no other figure.
    const auto inside =
        std::count_if(all.begin(), all.end(), [&](const Figure& f) { return f.end > from && f.begin < to; });
    // The overlap test uses half-open spans including hedge and unit, and counts each member of a
    // list separately, so a claim cannot cover "-34, -14 and -5 dBFS" at once.
    if (inside > 1)
    {
        error = "\"" + figure + "\" holds " + std::to_string(inside) + " figures: a claim gives one";
        return std::nullopt;
    }
    for (const Figure& f : all)
    {
        if (f.end <= from || f.begin >= to) continue;
        placed.figure = f;
        // Only the numbers must lie inside the claimed words. Claiming "8 kHz" out of "about 8
        // kHz" still picks up the hedge, and with it the wider tolerance.
        if (f.lowBegin >= from && f.highEnd <= to) return placed;
        // One end of a range, which the claim reads alone.
        const bool lowEnd = f.lowBegin >= from && f.lowEnd <= to;
        const bool highEnd = f.highBegin >= from && f.highEnd <= to;
        if (f.range && lowEnd != highEnd)
        {
            Figure& end = placed.figure;
            end.range = false;
            if (lowEnd)
            {
                // For "300 Hz" out of "300 Hz to 7.3 kHz" this brings back 300 with step 1 in Hz,
                // instead of the 0.3 kHz it was converted to. A low end without a unit of its own
                // keeps the range's unit.
                if (!end.lowUnit.empty())
                {
                    end.unit = end.lowUnit;
                    end.low = end.lowWritten;
                    end.lowStep = end.lowWrittenStep;
                }
                end.high = end.low;
                end.highStep = end.lowStep;
                end.highBegin = end.lowBegin;
                end.highEnd = end.lowEnd;
            }
            else
            {
                // The high end is already in the range's unit. Moving the low positions here as
                // well lets unclaimedFigures tell which end was claimed.
                end.low = end.high;
                end.lowStep = end.highStep;
                end.lowBegin = end.highBegin;
                end.lowEnd = end.highEnd;
            }
            return placed;
        }
        // Reached when the claim cuts through a number, such as "fifty" out of "fifty-two Hz".
        error = "\"" + figure + "\" holds part of the figure \"" + f.text(body) + "\": give it whole";
        return std::nullopt;
    }
    // A bare number: a ratio, a sample value, a shown number.
    for (std::size_t at = from; at < to; ++at)
        if (auto f = bareFigureAt(body, at))
        {
            placed.figure = *f;
            return placed;
        }
    error = "\"" + figure + "\" holds no number";
    return std::nullopt;
}

// Parses a reading's line and fills in the effect and the bundle that the line may not set for
// itself. Only a comparison line may name another effect, so a claim's main reading is bound to
// the effect its file is about. Violations are thrown as UsageError, with the text meant for the
// user.
Request claimRequest(const std::string& line, const std::string& effect, const std::string& bundle,
                     bool comparison)
{
    Request r = parseRequest(tokens(line));
    if (!r.setup.bundle.empty()) throw UsageError{"a claim's reading names no --bundle: the check gives it"};
    if (!r.setup.effect.empty() && !comparison)
        throw UsageError{"a claim's read line names no --effect: the file gives it (a re or less line may, "
                         "to compare with another effect)"};
    if (r.read.empty()) throw UsageError{"the reading names no --read"};
    if (r.setup.effect.empty()) r.setup.effect = effect;
    r.setup.bundle = bundle;
    return r;
}

Verdict judge(const Claim& claim, const Placed& placed, const Reading& read,
              const std::optional<Reading>& other, double sampleRate, double otherRate)
{
    Verdict v;
    // Two counts of samples are compared as times: the readings may be taken at two rates.
    const auto asTime = [](Reading r, double rate)
    {
        if (r.unit == "samples") r = {r.value / rate, "s"};
        return r;
    };
    // 480 samples at a rate of 48000 and 960 at 96000 are both 0.01 s, so their ratio must be 1,
    // not 0.5. A count with no other count beside it stays as it is, and inUnit converts it with
    // the reading's own rate.
    const bool counts = other && read.unit == "samples" && other->unit == "samples";
    const Reading reading = counts ? asTime(read, sampleRate) : read;
    const std::optional<Reading> re = counts ? std::optional<Reading>(asTime(*other, otherRate)) : other;
    Reading taken = reading;
    if (re && claim.reTakenAway)
    {
        // Subtraction needs one unit on both sides, except that the two level units mix and give
        // dB. For 880 Hz and 440 Hz a less line gives 440 Hz, where a re line gives the ratio 2.
        const bool levels = isLevel(reading.unit) && isLevel(re->unit);
        if (!levels && reading.unit != re->unit)
        {
            v.message = "a reading in " + reading.unit + " cannot lose one in " + re->unit;
            return v;
        }
        taken = {reading.value - re->value, levels ? "dB" : reading.unit};
    }
    else if (re)
    {
        const auto r = relative(reading, *re);
        if (!r)
        {
            v.message = "a reading in " + reading.unit + " cannot be read against one in " + re->unit;
            return v;
        }
        taken = *r;
    }
    const Figure& f = placed.figure;
    const auto value = inUnit(taken, f.unit, sampleRate);
    if (!value)
    {
        v.message = "a reading in \"" + taken.unit + "\" gives no figure in \"" + unitText(f.unit) + "\"";
        return v;
    }
    // Turns a change of -26 dB into 26, for sentences that state the size of a fall.
    v.value = claim.negated ? -*value : *value;
    // Each end has its own tolerance, as the two may be written with different precision: in "1 to
    // 2.5 kHz" they are 0.5 and 0.05.
    const double lowTolerance = toleranceOf(f.low, f.lowStep, f.hedged, f.unit);
    const double highTolerance = toleranceOf(f.high, f.highStep, f.hedged, f.unit);
    double lowSlack = lowTolerance, highSlack = highTolerance;
    if (claim.widenedTo)
    {
        // The widening replaces the rule's tolerance and is not added to it, so one that is no
        // larger than that tolerance is refused as pointless.
        if (*claim.widenedTo <= std::max(lowTolerance, highTolerance))
        {
            v.message = "widen gives " + numberText(*claim.widenedTo) + ", no more than the rule's " +
                        numberText(std::max(lowTolerance, highTolerance));
            return v;
        }
        lowSlack = highSlack = *claim.widenedTo;
    }
    // A bound holds the figure itself, less only the hedge's or the widening's slack.
    const auto boundSlack = [&](double slack, double tolerance, double step)
    { return claim.widenedTo ? slack : tolerance - step / 2.0; };
    constexpr double kNone = std::numeric_limits<double>::infinity();
    switch (placed.bound)
    {
    case Bound::none:
        // A range may be written from either end ("-6 to -8 dBFS").
        if (f.low <= f.high)
        {
            // The two branches keep low under high: "-6 to -8 dBFS" takes the other one and allows
            // -8.5 to -5.5.
            v.low = f.low - lowSlack;
            v.high = f.high + highSlack;
        }
        else
        {
            v.low = f.high - highSlack;
            v.high = f.low + lowSlack;
        }
        break;
    case Bound::atMost:
        v.low = -kNone;
        v.high = f.high + boundSlack(highSlack, highTolerance, f.highStep);
        break;
    case Bound::atLeast:
        v.low = f.low - boundSlack(lowSlack, lowTolerance, f.lowStep);
        v.high = kNone;
        break;
    case Bound::within:
        // Symmetric around zero, so "within 1 dB" allows -1 to 1 and the reading should be a
        // deviation.
        v.high = std::fabs(f.high) + boundSlack(highSlack, highTolerance, f.highStep);
        v.low = -v.high;
        break;
    }
    // Rounding in the last place of the reading itself must not turn a figure at the edge.
    const double edge = 1e-9 * std::max(1.0, std::fabs(v.value));
    // A NaN fails both comparisons, so such a reading never holds.
    v.holds = v.value >= v.low - edge && v.value <= v.high + edge;
    if (!v.holds)
        v.message = "the reading gives " + numberText(v.value) + " " + unitText(f.unit) + ", outside " +
                    numberText(v.low) + " .. " + numberText(v.high);
    return v;
}

// Marks the figures in each claim's quote that are the claim's own, equal a condition of its
// readings, or stand in a given phrase, and returns the rest. A claim that cannot be placed is
// reported and covers nothing, so its figures come back as unclaimed too.
std::vector<Figure> unclaimedFigures(const std::string& body, const std::vector<Claim>& claims,
                                     const std::string& effect, std::vector<std::string>& errors)
{
    const auto figures = findFigures(body);
    // A range counts as covered when it is claimed whole, or when separate claims take its low and
    // its high end; one end alone is not enough.
    std::vector<bool> whole(figures.size(), false), low(figures.size(), false), high(figures.size(), false);
    for (const Claim& claim : claims)
    {
        std::string error;
        const auto placed = place(claim, body, error);
        if (!placed)
        {
            errors.push_back("line " + std::to_string(claim.line) + ": " + error);
            continue;
        }
        std::vector<Condition> conditions;
        try
        {
            // No tool runs here, so "-" merely fills the bundle's place. A line that does not
            // parse is reported, and the figures are still marked with whatever conditions were
            // collected before.
            conditionsOf(claimRequest(claim.read, effect, "-"), conditions);
            if (!claim.re.empty()) conditionsOf(claimRequest(claim.re, effect, "-", true), conditions);
        }
        catch (const UsageError& e)
        {
            errors.push_back("line " + std::to_string(claim.line) + ": " + e.message);
        }
        const std::size_t quoteEnd = placed->quoteBegin + claim.quote.size();
        std::vector<std::pair<std::size_t, std::size_t>> givenSpans;
        for (const auto& g : claim.given)
        {
            const auto where = occurrences(claim.quote, g);
            const auto at = where.empty() ? std::string::npos : where.front();
            if (at == std::string::npos)
                errors.push_back("line " + std::to_string(claim.line) +
                                 ": the quote does not carry the given \"" + g + "\"");
            else
                givenSpans.emplace_back(placed->quoteBegin + at, placed->quoteBegin + at + g.size());
        }
        for (std::size_t i = 0; i < figures.size(); ++i)
        {
            const Figure& f = figures[i];
            // The begin includes the hedge, so the quote has to take it in: quoting only "8 kHz"
            // from "about 8 kHz" leaves that figure unclaimed.
            if (f.begin < placed->quoteBegin || f.end > quoteEnd)
            {
                // The claim's figure may stand partly outside its quote only as a whole one.
                continue;
            }
            // For a claim on one end, place has moved the positions onto that end, so this
            // comparison fails for a range and the next two tell which end it was.
            if (f.lowBegin == placed->figure.lowBegin && f.highEnd == placed->figure.highEnd)
                whole[i] = true;
            else if (f.range && placed->figure.lowBegin == f.lowBegin && placed->figure.lowEnd == f.lowEnd)
                low[i] = true;
            else if (f.range && placed->figure.lowBegin == f.highBegin && placed->figure.highEnd == f.highEnd)
                high[i] = true;
            else if (matchesCondition(f, conditions))
                whole[i] = true;
            else
                for (const auto& [from, to] : givenSpans)
                    if (f.lowBegin >= from && f.highEnd <= to) whole[i] = true;
        }
    }
    std::vector<Figure> unclaimed;
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (!whole[i] && !(low[i] && high[i])) unclaimed.push_back(figures[i]);
    return unclaimed;
}

// Runs the measuring program as a child process, collects everything it prints and takes the one
// marked line out of it. Waits until the child has ended, and throws with the child's own first
// message line when it fails or prints no reading.
Reading readingThroughTool(const std::string& tool, const std::string& line, const std::string& effect,
                           const std::string& bundle, bool comparison)
{
    std::vector<std::string> words = tokens(line);
    // Refuses a line the tool would refuse, with the same words.
    const Request request = claimRequest(line, effect, bundle, comparison);
    for (const std::string& w : {std::string("--effect"), request.setup.effect, std::string("--bundle"),
                                 bundle, std::string("--reading-only")})
        words.push_back(w);
    // The pointers lead into the strings of words and program, so neither may change from here
    // until the spawn. The null at the end is what tells the child where its arguments stop.
    std::vector<char*> argv;
    std::string program = tool;
    argv.push_back(program.data());
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("cannot open a pipe to " + tool);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child drops its read end, sends standard output and standard error into the pipe, and
    // then closes the spare descriptor. The duplications must come before that last close.
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    pid_t child = 0;
    // posix_spawn takes the tool as a path and does not search PATH for it.
    const int spawned = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string output;
    if (spawned == 0)
    {
        char buffer[4096];
        // Zero means that all write ends are closed, which is why the parent closed its own copy
        // above; with it open this loop would never end. The output is drained before waiting,
        // because a child that fills the pipe blocks until someone reads.
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;)
        {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(ends[0]);
    if (spawned != 0) throw std::runtime_error("cannot run " + tool);
    int status = 0;
    // Repeats only when a signal interrupts the wait; collecting the status also keeps the child
    // from staying behind as a zombie.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    const std::string mark = "# claim reading: ";
    const auto at = output.find(mark);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos)
    {
        // The tool's own message, its first line.
        const auto start = output.find("tavirro-measure: ");
        // 17 is the length of the prefix searched for above. Without the prefix the first line of
        // whatever was printed serves as the message.
        const std::string message = start == std::string::npos ? output : output.substr(start + 17);
        throw std::runtime_error(message.substr(0, message.find('\n')));
    }
    const std::string rest = output.substr(at + mark.size(), output.find('\n', at) - at - mark.size());
    char* end = nullptr;
    Reading reading;
    // The marked line holds a number and then its unit: "-12.5 dB" gives -12.5 and "dB". With
    // nothing after the number the unit is empty, which inUnit takes as a ratio.
    reading.value = std::strtod(rest.c_str(), &end);
    reading.unit = trimmed(end);
    return reading;
}

// Takes one or two readings, depending on whether the claim compares, and judges them. Failures of
// parsing, spawning or measuring end up in the verdict's message, so one bad claim does not stop a
// run over many.
Checked checkClaim(const Claim& claim, const Placed& placed, const std::string& effect,
                   const std::string& bundle, const std::string& tool)
{
    Checked checked;
    try
    {
        checked.reading = readingThroughTool(tool, claim.read, effect, bundle, false);
        if (!claim.re.empty()) checked.re = readingThroughTool(tool, claim.re, effect, bundle, true);
        // A Reading does not carry its sample rate, so the lines are parsed again to get the rate
        // each was taken at.
        const double rate = claimRequest(claim.read, effect, bundle).setup.sampleRate;
        const double otherRate =
            claim.re.empty() ? rate : claimRequest(claim.re, effect, bundle, true).setup.sampleRate;
        checked.verdict = judge(claim, placed, *checked.reading, checked.re, rate, otherRate);
    }
    catch (const UsageError& e)
    {
        checked.verdict.message = e.message;
    }
    catch (const std::exception& e)
    {
        checked.verdict.message = e.what();
    }
    return checked;
}

// Begins with the file and line, in the style of a compiler message. The readings appear only as
// far as they were taken, so a claim whose tool run failed shows just the reason and its quote.
std::string describe(const Claim& claim, const Checked& checked, const std::string& file)
{
    std::ostringstream out;
    out << file << ":" << claim.line << ": " << (checked.verdict.holds ? "holds" : "FAILS") << ": \""
        << claim.figure << "\"";
    if (checked.reading)
    {
        out << ", reading " << numberText(checked.reading->value) << " " << checked.reading->unit;
        if (checked.re)
            out << (claim.reTakenAway ? " less " : " re ") << numberText(checked.re->value) << " "
                << checked.re->unit;
        // The value and the allowed range are shown only when judge got as far as computing them.
        // On a failure that is recognised by the opening words of judge's message, so the two
        // texts must be changed together.
        if (checked.verdict.holds || checked.verdict.message.empty() ||
            checked.verdict.message.rfind("the reading gives", 0) == 0)
            out << " (" << numberText(checked.verdict.value) << ", allowed "
                << numberText(checked.verdict.low) << " .. " << numberText(checked.verdict.high) << ")";
    }
    if (!checked.verdict.holds && !checked.verdict.message.empty()) out << ": " << checked.verdict.message;
    out << "\n    in \"" << claim.quote << "\"";
    return out.str();
}
} // namespace tavirromeasure
