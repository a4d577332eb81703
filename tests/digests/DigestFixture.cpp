/*
 * Builds a fixed test input from plain arithmetic, turns samples into 64-bit digests and keeps
 * those digests in a text fixture with one entry a line. The recorder parses the fixture, computes
 * the digests it needs through a function passed in, and writes the whole text back with entries
 * replaced or added. Editing works on the lines of text and not on the parsed map, so comments and
 * blank lines survive. The math routines have to be chosen before other work, as this may restart
 * the program.
 */
#include "DigestFixture.h"

#include "host/EffectConventions.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace taviromnivar::digest
{
namespace
{
// The block lengths the input is cut into, over and over: single frames, odd lengths
// and lengths longer than a host would usually send.
constexpr int kBlockLengths[] = {1, 17, 256, 64, 512, 3, 1024, 173};

// The level of the input over its length: silence (where the denormal guard works), a
// moderate stretch, one past full scale (for the clippers), a very quiet one, a loud one,
// a gap with one impulse in it, and silence again at the end for the tails.
double levelAt(int frame)
{
    // Each bound is the first frame of the next stretch, so frame 1024 already has 1.6. From 3584
    // on the silence lasts to the end, whatever the length.
    if (frame < 32) return 0.0;
    if (frame < 1024) return 0.5;
    if (frame < 1536) return 1.6;
    if (frame < 2048) return 1e-4;
    if (frame < 2560) return 0.9;
    if (frame < 3072) return 0.0;
    if (frame < 3584) return 0.7;
    return 0.0;
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

std::uint32_t bitsOf(float x)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

bool parseHex(const std::string& word, std::uint64_t& value)
{
    // Takes exactly the form hexDigest() writes: 16 digits in lower case. Sixteen digits of four
    // bits fill the 64-bit value, so the shift below loses nothing.
    if (word.size() != 16) return false;
    value = 0;
    for (const char c : word)
    {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return true;
}

bool isEntry(const std::string& line)
{
    return !line.empty() && line[0] != '#';
}

std::string nameOf(const std::string& line)
{
    return line.substr(0, line.find(' '));
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}
} // namespace

void runWithBaselineMathRoutines(char** argv)
{
    const char* current = std::getenv("GLIBC_TUNABLES");
    // glibc reads this variable when a program starts, so setting it needs a fresh start. The
    // restarted program finds the tunable here and goes on; without this test it would restart
    // itself for ever.
    if (current != nullptr && std::strstr(current, kBaselineMathTunable) != nullptr) return;
    const std::string tunables = current != nullptr && *current != 0
                                     ? std::string(current) + ":" + kBaselineMathTunable
                                     : std::string(kBaselineMathTunable);
    setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    execv("/proc/self/exe", argv);
    // Still here: the program goes on with the routines it has, and the digest test's
    // check of the routines in use says so.
    std::perror("runWithBaselineMathRoutines: execv");
}

std::string caseName(const DigestCase& run)
{
    std::string name = run.precision == Precision::Float ? "float " : "double ";
    name += std::to_string(static_cast<int>(run.rate));
    name += run.setting == Setting::Defaults ? " defaults" : " moved";
    return name;
}

int blockLength(int block)
{
    return kBlockLengths[static_cast<std::size_t>(block) % std::size(kBlockLengths)];
}

// Plain arithmetic, so that no library routine (whose last bit may depend on the
// processor) shapes the input.
double sineOfTurns(double turns)
{
    double x = turns - std::floor(turns + 0.5); // -0.5 .. 0.5
    // Folds the angle into a quarter turn either side of zero, where the short series is accurate:
    // 0.4 turns becomes 0.5 - 0.4 = 0.1, which has the same sine.
    if (x > 0.25) x = 0.5 - x;
    if (x < -0.25) x = -0.5 - x;
    const double t = 6.283185307179586 * x;
    const double t2 = t * t;
    // The Taylor series of the sine up to the eleventh power, nested: the divisors are 2 * 3, 4 *
    // 5 and so on up to 10 * 11, which multiply up to the factorials.
    return t *
           (1.0 - t2 / 6.0 * (1.0 - t2 / 20.0 * (1.0 - t2 / 42.0 * (1.0 - t2 / 72.0 * (1.0 - t2 / 110.0)))));
}

std::vector<double> inputChannel(int channel)
{
    std::vector<double> samples(static_cast<std::size_t>(kInputFrames));
    // A rising sweep with a steady partial above it and a little noise; the right channel
    // sweeps from another start and has its own noise.
    double sweep = channel == 0 ? 0.0 : 0.3;
    double partial = 0.0;
    // The seeds must not be zero, since xorshift turns zero into zero and the noise would be
    // constant.
    std::uint32_t noise = channel == 0 ? 0x2545f491u : 0x9e3779b9u;
    const double partialStep = channel == 0 ? 0.0731 : 0.0913;
    for (int n = 0; n < kInputFrames; ++n)
    {
        const double position = static_cast<double>(n) / static_cast<double>(kInputFrames);
        sweep += 0.001 + 0.2 * position;
        partial += partialStep;
        noise = xorshift32(noise);
        const double white = static_cast<double>(noise) / 2147483648.0 - 1.0;
        double x = 0.6 * sineOfTurns(sweep) + 0.25 * sineOfTurns(partial) + 0.05 * white;
        x *= levelAt(n);
        // Set after the level is applied, because frame 2800 lies in the silent stretch from 2560
        // to 3072 and would be multiplied by 0.
        if (n == 2800) x = channel == 0 ? 1.0 : -0.8;
        samples[static_cast<std::size_t>(n)] = x;
    }
    return samples;
}

void OutputHash::addBytes(std::uint64_t bits, int bytes)
{
    // Shifting takes the lowest byte first, so the digest does not depend on the byte order of the
    // machine. Xor and then multiply, the order FNV-1a uses, makes the order of the samples count;
    // the overflow wraps, as unsigned arithmetic defines.
    for (int i = 0; i < bytes; ++i)
    {
        state ^= (bits >> (8 * i)) & 0xffu;
        state *= 1099511628211ull;
    }
}

void OutputHash::add(float sample)
{
    // NaNs can differ in sign and payload, so all count as one pattern. Other samples count bit
    // for bit: 0.0 and -0.0 give different digests.
    addBytes(std::isnan(sample) ? 0x7fc00000u : bitsOf(sample), 4);
}

void OutputHash::add(double sample)
{
    addBytes(std::isnan(sample) ? 0x7ff8000000000000ull : bitsOf(sample), 8);
}

bool parseFixture(const std::string& text, Fixture& fixture, std::string& error)
{
    const std::vector<std::string> lines = linesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        if (!isEntry(line)) continue;
        const int lineNumber = static_cast<int>(i) + 1;
        std::istringstream words(line);
        std::string name;
        words >> name;
        FixtureEntry entry;
        entry.line = lineNumber;
        for (std::uint64_t& value : entry.digests)
        {
            std::string word;
            if (!(words >> word) || !parseHex(word, value))
            {
                error = "line " + std::to_string(lineNumber) + ": expected a name and " +
                        std::to_string(kCases.size()) + " digests of 16 hexadecimal digits";
                return false;
            }
        }
        std::string extra;
        if (words >> extra)
        {
            error = "line " + std::to_string(lineNumber) + ": more than " + std::to_string(kCases.size()) +
                    " digests";
            return false;
        }
        // emplace keeps the first entry when the name is already there and reports it. As with the
        // other errors, entries read so far remain in fixture.
        if (!fixture.emplace(name, entry).second)
        {
            error = "line " + std::to_string(lineNumber) + ": " + name + " is given twice";
            return false;
        }
    }
    return true;
}

std::string hexDigest(std::uint64_t value)
{
    char word[17];
    std::snprintf(word, sizeof word, "%016llx", static_cast<unsigned long long>(value));
    return word;
}

std::string formatEntry(const std::string& name, const Digests& digests)
{
    std::string line = name;
    for (const std::uint64_t value : digests) line += ' ' + hexDigest(value);
    return line;
}

std::string withEntriesAdded(const std::string& text, const std::map<std::string, Digests>& added)
{
    std::vector<std::string> lines = linesOf(text);
    for (const auto& [name, digests] : added)
    {
        // Inserts in front of the first entry with a greater name, or at the end, which keeps a
        // sorted fixture sorted. The search starts afresh for each name because inserting
        // invalidates iterators. A name already present would end up twice, which parseFixture()
        // refuses.
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& line) { return isEntry(line) && nameOf(line) > name; });
        lines.insert(at, formatEntry(name, digests));
    }
    return joined(lines);
}

std::string withEntriesReplaced(const std::string& text, const std::map<std::string, Digests>& replaced)
{
    std::vector<std::string> lines = linesOf(text);
    for (std::string& line : lines)
    {
        if (!isEntry(line)) continue;
        const auto found = replaced.find(nameOf(line));
        if (found != replaced.end()) line = formatEntry(found->first, found->second);
    }
    return joined(lines);
}
namespace
{
int recorderUsage()
{
    std::cerr << "usage: RECORDER FIXTURE [--update NAME...]\n"
                 "       RECORDER --print NAME...\n";
    return 2;
}
} // namespace

int recorderMain(int argc, char** argv, const std::vector<std::string>& names,
                 const std::function<Digests(const std::string&)>& digestsOf)
{
    runWithBaselineMathRoutines(argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::set<std::string> known(names.begin(), names.end());
    const auto check = [&](const std::string& name)
    {
        if (known.count(name) > 0) return true;
        std::cerr << "no entry named " << name << " is built\n";
        return false;
    };
    if (args.empty()) return recorderUsage();
    if (args[0] == "--print")
    {
        for (auto name = args.begin() + 1; name != args.end(); ++name)
        {
            if (!check(*name)) return 1;
            std::cout << formatEntry(*name, digestsOf(*name)) << "\n";
        }
        return 0;
    }

    const std::string path = args[0];
    const bool update = args.size() > 1 && args[1] == "--update";
    // After the fixture only --update with at least one name is accepted; "FIXTURE --update" alone
    // has two arguments and gets the usage text.
    if (args.size() > 1 && (!update || args.size() == 2)) return recorderUsage();
    std::string text;
    if (std::ifstream in{path})
    {
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    Fixture fixture;
    std::string error;
    // A fixture that does not parse ends the run before anything is written, so the file stays as
    // it was. A file that does not exist yet gives an empty text, which parses as no entries.
    if (!parseFixture(text, fixture, error))
    {
        std::cerr << path << ": " << error << "\n";
        return 1;
    }

    // Without --update only names missing from the fixture are computed; digests already recorded
    // stay, even where a new run would differ.
    std::map<std::string, Digests> added, replaced;
    if (update)
        for (auto name = args.begin() + 2; name != args.end(); ++name)
        {
            if (!check(*name)) return 1;
            (fixture.count(*name) > 0 ? replaced : added)[*name] = digestsOf(*name);
        }
    else
        for (const std::string& name : names)
            if (fixture.count(name) == 0) added[name] = digestsOf(name);
    text = withEntriesAdded(withEntriesReplaced(text, replaced), added);
    std::cout << "recorded anew: " << replaced.size() << ", added: " << added.size();
    for (const auto& [name, digests] : added) std::cout << " " << name;
    std::cout << "\n";
    for (const auto& [name, entry] : fixture)
        if (known.count(name) == 0)
            std::cerr << path << ":" << entry.line << ": " << name
                      << " is not built; remove its line if it was renamed or removed\n";

    // Truncates the file, so it comes after all digests are computed: an unknown name has returned
    // by then with the old fixture intact.
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
} // namespace taviromnivar::digest
