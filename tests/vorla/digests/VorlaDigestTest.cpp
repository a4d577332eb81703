// Vorla renders with every filter type as its recorded digests say (VorlaDigest.h
// describes the runs).
#include "VorlaDigest.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace vorla::digest
{
namespace
{
// The file is read and parsed once, when the static fixture is first initialised; every later call
// hands back the same entries and the same error text. A failed read or parse leaves the map
// empty, so callers check error before looking up a name.
const Fixture& loadedFixture(std::string& error)
{
    // Declared ahead of fixture because the initialiser below writes to it.
    static std::string loadError;
    static const Fixture fixture = []
    {
        Fixture entries;
        std::ifstream in(VORLA_DIGEST_FIXTURE);
        if (!in)
        {
            loadError = "cannot read " VORLA_DIGEST_FIXTURE;
            return entries;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (!parseFixture(text.str(), entries, loadError)) entries.clear();
        return entries;
    }();
    error = loadError;
    return fixture;
}

class VorlaDigest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(VorlaDigest, OutputIsAsRecorded)
{
    std::string error;
    const Fixture& fixture = loadedFixture(error);
    ASSERT_TRUE(error.empty()) << error;
    const std::string& name = GetParam();
    const auto entry = fixture.find(name);
    if (entry == fixture.end())
        FAIL() << "no digest is recorded for " << name << ": record the missing entries with\n"
               << "    cmake --build <build directory> --target record_missing_vorla_digests";
    const Digests digests = digestsOfName(name);
    // EXPECT rather than ASSERT, so one differing run does not hide the results of the others.
    for (std::size_t i = 0; i < kCases.size(); ++i)
        EXPECT_EQ(hexDigest(digests[i]), hexDigest(entry->second.digests[i]))
            << name << " renders otherwise in the " << caseName(kCases[i]) << " run (fixture line "
            << entry->second.line << "). If the change is meant, record it anew with "
            << "record_vorla_digests " VORLA_DIGEST_FIXTURE " --update " << name
            << " and give the reason in the commit message";
}

// The type's name becomes the suffix of the test's name. GoogleTest needs such suffixes to be
// unique and free of punctuation, which "ftype00" and its like are.
INSTANTIATE_TEST_SUITE_P(EveryFilterType, VorlaDigest, ::testing::ValuesIn(typeNames()),
                         [](const ::testing::TestParamInfo<std::string>& type) { return type.param; });

TEST(VorlaDigests, EveryEntryNamesAFilterType)
{
    std::string error;
    const Fixture& fixture = loadedFixture(error);
    ASSERT_TRUE(error.empty()) << error;
    const std::vector<std::string> names = typeNames();
    const std::set<std::string> known(names.begin(), names.end());
    for (const auto& [name, entry] : fixture)
        EXPECT_EQ(known.count(name), 1u) << VORLA_DIGEST_FIXTURE ":" << entry.line << ": " << name;
    // The loop has already checked each recorded name against the known ones, so equal counts mean
    // that no type lacks an entry.
    EXPECT_EQ(fixture.size(), names.size());
}
} // namespace
} // namespace vorla::digest

int main(int argc, char** argv)
{
    vorla::digest::runWithBaselineMathRoutines(argv);
    // Set up before JUCE starts and before a test builds a processor. Being declared ahead of gui,
    // it is also destroyed after it.
    vorla::digest::IsolatedHome home;
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
