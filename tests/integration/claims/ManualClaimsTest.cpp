// Every figure a manual gives is a claim beside it (res/tqpdoc/<Name>.claims): each claim is
// rendered through the bundle by tavirro-measure itself and must lie within what its
// figure allows, its quote must still stand in the manual and carry the figure, and every
// figure of a manual that has claims must be one of them or a condition of one.
#include "Claims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tavirromeasure;

namespace
{
const std::filesystem::path kDocs = TAVIRRO_DOC_DIR;

std::vector<std::string> manualsWithClaims()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kDocs))
        if (entry.path().extension() == ".claims") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ManualClaims : public testing::TestWithParam<std::string>
{
protected:
    std::string effect() const { return GetParam(); }
    std::string body() const { return manualBody(readFile(kDocs / (effect() + ".txt")), effect()); }
    std::vector<Claim> claims() const
    {
        std::vector<std::string> errors;
        auto parsed = parseClaims(readFile(kDocs / (effect() + ".claims")), errors);
        for (const auto& e : errors) ADD_FAILURE() << effect() << ".claims: " << e;
        return parsed;
    }
};

TEST_P(ManualClaims, HoldAsMeasuredThroughTheBundle)
{
    const std::string bundle = std::string(TAVIRRO_BUNDLE_DIR) + "/Tavirro Omnivar.vst3";
    const std::string text = body();
    const std::string file = effect() + ".claims";
    for (const Claim& claim : claims())
    {
        std::string error;
        const auto placed = place(claim, text, error);
        if (!placed)
        {
            ADD_FAILURE() << file << ":" << claim.line << ": " << error;
            continue;
        }
        const Checked checked = checkClaim(claim, *placed, effect(), bundle, TAVIRRO_MEASURE_TOOL);
        EXPECT_TRUE(checked.verdict.holds) << describe(claim, checked, file);
    }
}

TEST_P(ManualClaims, CoverEveryFigureOfTheManual)
{
    const std::string text = body();
    std::vector<std::string> errors;
    const auto unclaimed = unclaimedFigures(text, claims(), effect(), errors);
    for (const auto& e : errors) ADD_FAILURE() << effect() << ".claims: " << e;
    for (const auto& f : unclaimed)
    {
        const std::size_t from = f.begin > 40 ? f.begin - 40 : 0;
        ADD_FAILURE() << effect() << ".txt gives \"" << f.text(text) << "\" with no claim: \"..."
                      << text.substr(from, f.end + 30 - from) << "...\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Manuals, ManualClaims, testing::ValuesIn(manualsWithClaims()),
                         [](const testing::TestParamInfo<std::string>& manual) { return manual.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ManualClaims);
} // namespace
