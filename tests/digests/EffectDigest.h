// Digests of what every effect of the module outputs, so that a change meant only to
// make an effect faster can be shown to leave its output the same to the bit.
//
// Each effect the module builds (listed or not) renders one fixed stereo input in place,
// in blocks of varying length, in eight runs: the float and double operations, at 44.1
// and 96 kHz, once at its defaults and once with every control moved after the first
// block. Every run starts from a fresh instance built as the first of the module would
// be (the module's generator restarted first), so seeds and dither are part of it. The
// digest of a run is a 64-bit FNV-1a hash of the bits of every output sample, left then
// right, frame by frame; every non-number counts as the same one.
//
// The math library picks, as a program loads, routines made for the processor it runs
// on. Those for processors with fused multiply-add round some results of exp, log, pow,
// sin, cos and the like to the neighbouring value, and the effects' feedback carries
// such a bit into all that follows: a third of the effects would render otherwise on
// another machine. The digests are made and checked with the routines that every x86-64
// processor runs (runWithBaselineMathRoutines), so they hold on any of them and still
// see every bit.
#pragma once

#include "host/TavirRegistry.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace taviromnivar::digest
{
enum class Precision
{
    Float,
    Double,
};

enum class Setting
{
    Defaults,
    Moved, // every control moved after the first block
};

struct DigestCase
{
    Precision precision;
    float rate;
    Setting setting;
};

// Starts the program again, with the same arguments, with the math library's routines
// for newer processors turned off, unless they are off already. Call it first in main.
void runWithBaselineMathRoutines(char** argv);
// The setting of the library that turns them off.
inline constexpr const char* kBaselineMathTunable =
    "glibc.cpu.hwcaps=-AVX2_Usable,-FMA_Usable,-AVX_Usable,-FMA4_Usable,-AVX2,-FMA,-AVX,-FMA4";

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

// The frames of the fixed input, and the value of each control in the moved setting.
inline constexpr int kInputFrames = 4096;
float movedValue(int32 index);

// One channel of the fixed input; made from arithmetic alone, so it is the same on every
// machine and in every build.
std::vector<double> inputChannel(int channel);
// The sine of a phase in turns from its series, the tone of the input.
double sineOfTurns(double turns);

// The 64-bit FNV-1a hash over a run's output, fed one sample at a time.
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

std::uint64_t digestOf(const TavirRegistry::tqReg& record, const DigestCase& run);
Digests digestsOf(const TavirRegistry::tqReg& record);

// Every effect the module builds, listed or not, by name.
std::vector<const TavirRegistry::tqReg*> digestedEffects();

// The fixture: one line per effect, its name and its digests in the order of kCases as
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

// The fixture's text with the given entries added, each before the first entry whose
// name sorts after it (or at the end); every other line is kept as it was.
std::string withEntriesAdded(const std::string& text, const std::map<std::string, Digests>& added);
// The fixture's text with the entries of the given names written anew in their place.
std::string withEntriesReplaced(const std::string& text, const std::map<std::string, Digests>& replaced);
} // namespace taviromnivar::digest
