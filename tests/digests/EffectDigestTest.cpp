// Every effect the module builds renders as its recorded digests say (EffectDigest.h
// describes the runs), and the pieces of the digest itself do what the check relies on.
#include "EffectDigest.h"

#include "host/EffectConventions.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace taviromnivar::digest
{
namespace
{
// The fixture's path is pasted between the literals while compiling, so the macro has to expand to
// a string literal.
const char* const kRecordHint =
    "record the effects that lack an entry with\n"
    "    cmake --build <build directory> --target record_missing_digests\n"
    "(adds their lines to " TAVIRRO_DIGEST_FIXTURE ", every other line kept as it is)";

// A non-empty error goes with empty entries, so a test has to assert on the error first; otherwise
// an unreadable fixture would look like one that merely lacks every effect.
struct LoadedFixture
{
    Fixture entries;
    std::string error;
};

// The fixture is read on the first call and kept for the rest of the process, so the hundreds of
// parameterised tests share one parse. A failure is kept as text instead of thrown, and each test
// that needs the fixture reports it.
const LoadedFixture& loadedFixture()
{
    static const LoadedFixture loaded = []
    {
        LoadedFixture result;
        std::ifstream in(TAVIRRO_DIGEST_FIXTURE);
        if (!in)
        {
            result.error = "cannot read " TAVIRRO_DIGEST_FIXTURE;
            return result;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Entries taken in before a bad line are dropped too, so nothing is compared with half a
        // fixture.
        if (!parseFixture(text.str(), result.entries, result.error)) result.entries.clear();
        return result;
    }();
    return loaded;
}

std::vector<std::string> namesOfEffects()
{
    std::vector<std::string> names;
    for (const TavirRegistry::tqReg* record : digestedEffects()) names.push_back(record->name);
    return names;
}

// A linear search that returns the first match. An unknown name throws, since there is no record
// to refer to; GoogleTest turns the exception into a failure of the running test.
const TavirRegistry::tqReg& effectNamed(const std::string& name)
{
    for (const TavirRegistry::tqReg* record : digestedEffects())
        if (record->name == name) return *record;
    throw std::runtime_error("no effect named " + name);
}

class EffectDigest : public ::testing::TestWithParam<std::string>
{
};

// The entry is looked up before anything is rendered, so a missing one costs no rendering. The
// loop uses EXPECT rather than ASSERT, so one failure lists every run that differs: a change in
// the double runs alone, for example, points at the double code path. Comparing the hexadecimal
// text makes the message show digests as the fixture writes them.
TEST_P(EffectDigest, OutputIsAsRecorded)
{
    const LoadedFixture& fixture = loadedFixture();
    ASSERT_TRUE(fixture.error.empty()) << fixture.error;
    const std::string& name = GetParam();
    const auto entry = fixture.entries.find(name);
    if (entry == fixture.entries.end()) FAIL() << "no digest is recorded for " << name << ": " << kRecordHint;
    const Digests digests = digestsOf(effectNamed(name));
    for (std::size_t i = 0; i < kCases.size(); ++i)
        EXPECT_EQ(hexDigest(digests[i]), hexDigest(entry->second.digests[i]))
            << name << " renders otherwise in the " << caseName(kCases[i]) << " run (fixture line "
            << entry->second.line << "). If the change is meant, record it anew with "
            << "record_effect_digests " TAVIRRO_DIGEST_FIXTURE " --update " << name
            << " and give the reason in the commit message";
}

// GoogleTest evaluates the list in InitGoogleTest, after main has begun, so records registered
// during static initialisation are in it. Effect names serve as test names and must therefore be
// distinct, non-empty and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(EveryEffect, EffectDigest, ::testing::ValuesIn(namesOfEffects()),
                         [](const ::testing::TestParamInfo<std::string>& effect) { return effect.param; });

// The opposite direction of OutputIsAsRecorded: that test starts from the effects and would never
// notice an entry whose effect is gone.
TEST(EffectDigests, EveryEntryNamesAnEffectTheModuleBuilds)
{
    const LoadedFixture& fixture = loadedFixture();
    ASSERT_TRUE(fixture.error.empty()) << fixture.error;
    const std::vector<std::string> names = namesOfEffects();
    const std::set<std::string> built(names.begin(), names.end());
    for (const auto& [name, entry] : fixture.entries)
        EXPECT_EQ(built.count(name), 1u) << TAVIRRO_DIGEST_FIXTURE ":" << entry.line << ": " << name
                                         << " is not built by the module; remove its line if it was "
                                            "renamed or removed";
}

TEST(EffectDigests, TheModuleBuildsEffectsUnderDistinctNames)
{
    const std::vector<std::string> names = namesOfEffects();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // An empty list would pass the comparison above, 0 being equal to 0, so a floor on the count
    // catches a build that lost its registrations.
    EXPECT_GT(names.size(), 400u);
}

// A run's digest is the effect's alone: what was built or run before it changes nothing,
// and the seeds it draws are part of it (the one dithering effect renders the same
// twice, even after the generator moved on).
TEST(EffectDigests, ARunIsReproducibleWhateverRanBefore)
{
    const std::vector<const TavirRegistry::tqReg*> effects = digestedEffects();
    // With fewer than two effects, first and last would be the same record and no other effect
    // would have run in between.
    ASSERT_GE(effects.size(), 2u);
    const TavirRegistry::tqReg& first = *effects.front();
    const TavirRegistry::tqReg& last = *effects.back();
    // kCases[1] is the float run at 44100 with moved controls, so parameter changes are covered as
    // well.
    const std::uint64_t alone = digestOf(last, kCases[1]);
    digestOf(first, kCases[1]);
    // Moves the shared generator well away from its start. The digest can only match again because
    // render restarts it before building the instance.
    for (int i = 0; i < 100; ++i) legacyRand();
    EXPECT_EQ(digestOf(last, kCases[1]), alone);
}

// The program runs the math library's baseline routines: two arguments whose results
// those routines round otherwise than the ones for processors with fused multiply-add.
TEST(EffectDigests, TheMathLibraryRunsItsBaselineRoutines)
{
    // volatile keeps the compiler from working out exp and sin itself, which would test its
    // arithmetic and not the library loaded at run time. The hexadecimal literals give the
    // arguments and results to the exact bit.
    volatile double expArgument = 0x1.f3e64d34p+0;
    volatile double sinArgument = 0x1.e512904p-2;
    // Shown in the failure message, to tell a program that was not restarted with the setting from
    // a library that did not heed it.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string shown = tunables != nullptr ? tunables : "(not set)";
    EXPECT_EQ(std::exp(expArgument), 0x1.c31128f5c56fp+2) << "GLIBC_TUNABLES=" << shown;
    EXPECT_EQ(std::sin(sinArgument), 0x1.d322371061ef5p-2) << "GLIBC_TUNABLES=" << shown;
}

TEST(EffectDigests, TheHashSeesEveryBitButOnlyOneNonNumber)
{
    // Feeds the samples from left to right into a fresh hash. Each argument keeps its own type, so
    // 0.25f reaches add(float) and 0.25 reaches add(double).
    const auto hashOf = [](auto... samples)
    {
        OutputHash hash;
        (hash.add(samples), ...);
        return hash.value();
    };
    // nextafter gives the neighbouring value, the smallest change a sample can have.
    EXPECT_NE(hashOf(0.25f, 0.5f), hashOf(std::nextafter(0.25f, 1.0f), 0.5f));
    EXPECT_NE(hashOf(0.25, 0.5), hashOf(0.25, std::nextafter(0.5, 1.0)));
    EXPECT_NE(hashOf(0.25f, 0.5f), hashOf(0.5f, 0.25f));
    // The two zeros compare equal as numbers and differ only in the sign bit, so this fails if the
    // hash works on values instead of bits.
    EXPECT_NE(hashOf(0.0f), hashOf(-0.0f));
    EXPECT_NE(hashOf(0.0), hashOf(-0.0));
    EXPECT_NE(hashOf(1.0f), hashOf(1.0));
    // These non-numbers differ in sign and payload, bits that may vary without the effect's
    // arithmetic having changed.
    EXPECT_EQ(hashOf(std::numeric_limits<float>::quiet_NaN()), hashOf(-std::nanf("7")));
    EXPECT_EQ(hashOf(std::numeric_limits<double>::quiet_NaN()), hashOf(-std::nan("12345")));
    EXPECT_NE(hashOf(std::numeric_limits<double>::quiet_NaN()),
              hashOf(std::numeric_limits<double>::infinity()));
}

// The input holds what the runs are meant to exercise: a true tone, two different
// channels, silence at the start and end, a stretch past full scale and the impulse.
TEST(EffectDigests, TheInputIsTheToneItDescribes)
{
    const std::vector<double> left = inputChannel(0);
    const std::vector<double> right = inputChannel(1);
    ASSERT_EQ(left.size(), static_cast<std::size_t>(kInputFrames));
    ASSERT_EQ(right.size(), left.size());
    EXPECT_EQ(left[0], 0.0);
    EXPECT_EQ(left[31], 0.0);
    EXPECT_EQ(left.back(), 0.0);
    // The impulse has opposite signs and different heights in the two channels, so swapped or
    // copied channels would show here.
    EXPECT_EQ(left[2800], 1.0);
    EXPECT_EQ(right[2800], -0.8);
    double loudest = 0.0;
    // Frames 1024 to 1535 lie in the stretch past full scale.
    for (int n = 1024; n < 1536; ++n)
        loudest = std::max(loudest, std::fabs(left[static_cast<std::size_t>(n)]));
    EXPECT_GT(loudest, 1.0);
    EXPECT_NE(left[100], right[100]);

    // The series sine against the library's, over several turns.
    double worst = 0.0;
    for (int k = 0; k <= 4000; ++k)
    {
        // Runs from -3 to 3 turns (-3 + 0.0015 * 4000 = 3), so negative phases and the wrap at
        // whole turns are covered too.
        const double turns = -3.0 + 0.0015 * k;
        worst = std::max(worst, std::fabs(std::sin(6.283185307179586 * turns) - sineOfTurns(turns)));
    }
    EXPECT_LT(worst, 1e-6);
}

// The set counts distinct values: if two of the first ten controls shared one, it would hold fewer
// than ten, and an effect that mixed up those two could go unnoticed.
TEST(EffectDigests, MovedControlsAreSpreadOverTheRange)
{
    std::set<float> values;
    for (int32 i = 0; i < 10; ++i)
    {
        const float v = movedValue(i);
        EXPECT_GT(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        values.insert(v);
    }
    EXPECT_EQ(values.size(), 10u);
}

// ---- The fixture's text ------------------------------------------------------------

Digests digestsCounting(std::uint64_t from)
{
    // Eight consecutive values, so digestsCounting(1) holds 1 to 8 and a swapped column does not
    // compare equal.
    Digests digests{};
    for (std::uint64_t& value : digests) value = from++;
    return digests;
}

TEST(EffectDigestFixture, EntriesReadBackAsWritten)
{
    // Beta stands before Alpha because the parser must not depend on name order. One entry fills
    // all sixteen digits, the other needs leading zeros.
    const std::string text = "# comment\n\n" + formatEntry("Beta", digestsCounting(0xabcdef0123456789ull)) +
                             "\n" + formatEntry("Alpha", digestsCounting(1)) + "\n";
    Fixture fixture;
    std::string error;
    ASSERT_TRUE(parseFixture(text, fixture, error)) << error;
    ASSERT_EQ(fixture.size(), 2u);
    EXPECT_EQ(fixture.at("Beta").digests, digestsCounting(0xabcdef0123456789ull));
    EXPECT_EQ(fixture.at("Beta").line, 3);
    EXPECT_EQ(fixture.at("Alpha").digests, digestsCounting(1));
}

TEST(EffectDigestFixture, MalformedLinesAndRepeatedNamesAreRefused)
{
    const std::string good = formatEntry("Alpha", digestsCounting(1));
    // Each case breaks one rule of an otherwise good entry. The upper-case one swaps the last
    // sixteen digits for sixteen others, so its length is right and only the case of the letters
    // is wrong.
    const std::string cases[] = {
        "Alpha 0123",                                           // too few digests
        good + " 0000000000000000",                             // too many
        good.substr(0, good.size() - 1) + "g",                  // not hexadecimal
        good.substr(0, good.size() - 16) + "0123456789ABCDEF",  // upper case
        good + "\n" + formatEntry("Alpha", digestsCounting(2)), // twice
    };
    for (const std::string& text : cases)
    {
        Fixture fixture;
        std::string error;
        EXPECT_FALSE(parseFixture(text + "\n", fixture, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(EffectDigestFixture, AddingKeepsEveryLineAndPutsNewOnesInNameOrder)
{
    const std::string alpha = formatEntry("Alpha", digestsCounting(1));
    // The trailing spaces must survive, which shows that existing lines are copied and not parsed
    // and written out again.
    const std::string delta = formatEntry("Delta", digestsCounting(4)) + "   ";
    const std::string text = "# header\n" + alpha + "\n# a note\n" + delta + "\n";
    const std::string added = withEntriesAdded(
        text,
        {{"Charlie", digestsCounting(3)}, {"Aardvark", digestsCounting(0)}, {"Echo", digestsCounting(5)}});
    // Charlie goes directly before Delta and so below the note, Aardvark goes below the header,
    // and Echo, with no later name to precede, goes to the end.
    EXPECT_EQ(added, "# header\n" + formatEntry("Aardvark", digestsCounting(0)) + "\n" + alpha +
                         "\n# a note\n" + formatEntry("Charlie", digestsCounting(3)) + "\n" + delta + "\n" +
                         formatEntry("Echo", digestsCounting(5)) + "\n");
}

// The new digests start at 9 instead of 2, so Beta's line has to change while the header and Alpha
// stay as they were.
TEST(EffectDigestFixture, ReplacingRewritesOnlyTheNamedEntries)
{
    const std::string alpha = formatEntry("Alpha", digestsCounting(1));
    const std::string beta = formatEntry("Beta", digestsCounting(2));
    const std::string text = "# header\n" + alpha + "\n" + beta + "\n";
    EXPECT_EQ(withEntriesReplaced(text, {{"Beta", digestsCounting(9)}}),
              "# header\n" + alpha + "\n" + formatEntry("Beta", digestsCounting(9)) + "\n");
}
} // namespace
} // namespace taviromnivar::digest

int main(int argc, char** argv)
{
    // This comes before InitGoogleTest, which takes its own flags out of argv: a restarted program
    // still needs them, for example a test filter.
    taviromnivar::digest::runWithBaselineMathRoutines(argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The effects that take AVX forms where the processor has them keep their plain forms
    // for processors without: "--plain-lanes" renders every digest through those, so that
    // both forms are held to the same digests on any machine.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--plain-lanes") == 0) taviromnivar::wideLanesSwitchedOn = false;
    return RUN_ALL_TESTS();
}
