// What the output digests of the plug-ins share: the eight runs, the fixed input, the
// hash, the fixture's text and the recorder's command line.
//
// The math library picks, as a program loads, routines made for the processor it runs
// on. Those for processors with fused multiply-add round some results of exp, log, pow,
// sin, cos and the like to the neighbouring value, and feedback carries such a bit into
// all that follows: a third of the effects would render otherwise on another machine.
// The digests are made and checked with the routines that every x86-64 processor runs
// (runWithBaselineMathRoutines), so they hold on any of them and still see every bit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace taviromnivar::digest
{
// Starts the program again, with the same arguments, with the math library's routines
// for newer processors turned off, unless they are off already. Call it first in main.
void runWithBaselineMathRoutines(char** argv);
// The setting of the library that turns them off.
inline constexpr const char* kBaselineMathTunable =
    "glibc.cpu.hwcaps=-AVX2_Usable,-FMA_Usable,-AVX_Usable,-FMA4_Usable,-AVX2,-FMA,-AVX,-FMA4";

enum class Precision
{
    Float,
    Double,
};

enum class Setting
{
    Defaults,
    Moved, // the controls moved after the first block
};

struct DigestCase
{
    Precision precision;
    float rate;
    Setting setting;
};

// The runs, in the order of the fixture's columns.
inline constexpr std::array<DigestCase, 8> kCases{{
    {Precision::Float, 44100.0f, Setting::Defaults},
    {Precision::Float, 44100.0f, Setting::Moved},
    {Precision::Float, 96000.0f, Setting::Defaults},
    {Precision::Float, 96000.0f, Setting::Moved},
    {Precision::Double, 44100.0f, Setting::Defaults},
    {Precision::Double, 44100.0f, Setting::Moved},
    {Precision::Double, 96000.0f, Setting::Defaults},
    {Precision::Double, 96000.0f, Setting::Moved},
}};

using Digests = std::array<std::uint64_t, kCases.size()>;

// "float 44100 defaults" and the like.
std::string caseName(const DigestCase& run);

// The fixed input: kInputFrames frames, made from arithmetic alone, so it is the same on
// every machine and in every build; cut into blocks of blockLength(k) frames, over and
// over (single frames, odd lengths, and some longer than a host usually sends).
inline constexpr int kInputFrames = 4096;
std::vector<double> inputChannel(int channel);
int blockLength(int block);
// The sine of a phase in turns from its series, the tone of the input.
double sineOfTurns(double turns);

// The 64-bit FNV-1a hash over a run's output, fed one sample at a time: every bit of
// every sample, every non-number as the same one.
class OutputHash
{
public:
    void add(float sample);
    void add(double sample);
    std::uint64_t value() const { return state; }

private:
    void addBytes(std::uint64_t bits, int bytes);
    std::uint64_t state = 14695981039346656037ull;
};

// The fixture: one line per entry, its name and its digests in the order of kCases as
// sixteen hexadecimal digits each; lines starting with '#' and empty lines are skipped.
struct FixtureEntry
{
    Digests digests{};
    int line = 0;
};
using Fixture = std::map<std::string, FixtureEntry>;

// False, with the reason, for a line that is neither a comment nor an entry, or a name
// given twice.
bool parseFixture(const std::string& text, Fixture& fixture, std::string& error);
std::string formatEntry(const std::string& name, const Digests& digests);
std::string hexDigest(std::uint64_t value);
// The fixture's text with the given entries added, each before the first entry whose
// name sorts after it (or at the end); every other line is kept as it was.
std::string withEntriesAdded(const std::string& text, const std::map<std::string, Digests>& added);
// The fixture's text with the entries of the given names written anew in their place.
std::string withEntriesReplaced(const std::string& text, const std::map<std::string, Digests>& replaced);

// The recorder's command line, over the given names and their digests:
//   PROGRAM FIXTURE               adds the names that have no entry yet, every other
//                                 line kept as it is
//   PROGRAM FIXTURE --update N…   records the named entries anew (their output changed
//                                 on purpose: say why in the commit that changes them)
//   PROGRAM --print N…            prints the named entries
int recorderMain(int argc, char** argv, const std::vector<std::string>& names,
                 const std::function<Digests(const std::string&)>& digestsOf);
} // namespace taviromnivar::digest
